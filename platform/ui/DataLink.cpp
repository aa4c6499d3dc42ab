/*
 * Turns query values into display text and ties widgets and look-up lists to queries. The free
 * functions read a cell by buffered row and field index, giving an invalid QVariant or empty text
 * for a null or closed query or an index out of range; Numeric fields show their scale as
 * decimals. DatasetWatch keeps the connections to a query's open, close, destroy and scroll
 * signals and drops them on each new watch; DataLink re-emits changed through it and
 * DataLookupList reloads. reportViewReadError queues at most one error dialog at a time and logs
 * the rest.
 */
#include "platform/ui/DataLink.h"

#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QScopeGuard>
#include <QTime>

namespace platform::ui {

QString dataDisplayText(const QVariant& value, int decimals) {
    // Invalid and null values both give empty text before any type is looked at.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return db::fromCp932(value.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float:
        // Example: 36.5 with decimals 2 reads "36.50"; a negative count falls through to the 'g'
        // form.
        if (decimals >= 0)
            return QString::number(value.toDouble(), 'f', decimals);
        // 'g' with 15 digits drops trailing zeros: 37.0 reads "37", 36.5 reads "36.5".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    default:
        return value.toString();
    }
}

QString storedLinesToText(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is replaced first so it becomes one LF; in the other order "\r\n" would become two
    // breaks. Example: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString storedLinesToOneLine(const QString& stored) {
    // Each line break becomes one blank: "a\r\nb" reads "a b".
    return storedLinesToText(stored).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

int dataRowCount(const db::Query* query) {
    return query && query->isOpen() ? query->recordCount() : 0;
}

int dataCurrentRow(const db::Query* query) {
    if (!query || !query->isOpen() || query->isEmpty())
        return -1;
    // Subtracting 1 turns recNo into the zero-based row0 the other functions take.
    return query->recNo() - 1;
}

QVariant dataCellValue(const db::Query* query, int row0, int column) {
    // dataRowCount is 0 for a null or closed query, so any row0 fails there and
    // query->fieldCount() is only reached on an open query.
    if (row0 < 0 || column < 0 || row0 >= dataRowCount(query) || column >= query->fieldCount())
        return {};
    return query->valueAt(row0, column);
}

namespace {
int shownDecimals(const db::Field& field) {
    // Only Numeric fields fix their decimals; -1 leaves doubles of other types to the 'g' form.
    return field.type() == db::FieldType::Numeric ? field.scale() : -1;
}
} // namespace

QString dataFieldText(const db::Field& field) {
    return dataDisplayText(field.value(), shownDecimals(field));
}

QString dataCellText(const db::Query* query, int row0, int column) {
    const QVariant value = dataCellValue(query, row0, column);
    return value.isValid() ? dataDisplayText(value, shownDecimals(query->field(column))) : QString();
}

// ---------------------------------------------------------------------------------------------------

namespace {
// Shared by every view: while one error is queued or shown, further errors are only logged.
bool viewReadErrorWaiting = false; // one error of a view is queued or on screen

QString viewReadErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}
} // namespace

void reportViewReadError(std::exception_ptr error, bool* told) {
    // A caller's told flag is set on its first report, so each flag lets one dialog through until
    // its owner clears it.
    if (viewReadErrorWaiting || (told && *told) || !QCoreApplication::instance()) {
        qWarning().noquote() << "a view's read failed:" << viewReadErrorText(error);
        return;
    }
    if (told)
        *told = true;
    viewReadErrorWaiting = true;
    // Queued on the application object, the dialog opens from the event loop after the failing
    // read has returned, not inside it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [error] {
            // The guard clears the flag when the lambda exits, even if showException throws, so a
            // later error can be shown.
            const auto shown = qScopeGuard([] { viewReadErrorWaiting = false; });
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                showException(e);
            }
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------------

void DatasetWatch::watch(db::Query* query, QObject* context, DatasetHandlers handlers) {
    // Stopping first keeps a repeated watch from doubling the connections; a null query leaves
    // none.
    stop();
    if (!query)
        return;
    connections_.push_back(QObject::connect(query, &db::Query::afterOpen, context, handlers.opened));
    connections_.push_back(QObject::connect(query, &db::Query::afterClose, context, handlers.closed));
    // A destroyed query reaches the closed handler, so its watchers treat it as closed.
    connections_.push_back(QObject::connect(query, &QObject::destroyed, context, handlers.closed));
    // An empty scrolled handler is not connected at all.
    if (handlers.scrolled)
        connections_.push_back(QObject::connect(query, &db::Query::afterScroll, context, handlers.scrolled));
}

void DatasetWatch::stop() {
    for (const auto& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
}

// ---------------------------------------------------------------------------------------------------

DataLink::DataLink(QObject* parent) : QObject(parent) {}

void DataLink::connectQuery(db::Query* query) {
    query_ = query;
    // All three handlers emit changed, so opening, closing, destroying or scrolling the query
    // makes bound widgets read again.
    auto changed = [this] { emit this->changed(); };
    watch_.watch(query, this, {changed, changed, changed});
}

void DataLink::bind(db::Query* query, const QString& field) {
    field_ = field;
    connectQuery(query);
    emit changed();
}

void DataLink::setQuery(db::Query* query) {
    connectQuery(query);
    emit changed();
}

db::Query* DataLink::query() const {
    return query_.data();
}

void DataLink::setField(const QString& name) {
    field_ = name;
    emit changed();
}

bool DataLink::active() const {
    return query_ && query_->isOpen();
}

int DataLink::currentRow() const {
    return dataCurrentRow(query_.data());
}

int DataLink::fieldIndex() const {
    // An inactive link or empty field name gives -1, which dataCellValue treats as out of range.
    return active() && !field_.isEmpty() ? query_->fieldIndex(field_) : -1;
}

QVariant DataLink::value() const {
    return dataCellValue(query_.data(), currentRow(), fieldIndex());
}

void DataLink::setLookup(const DataLookupList* lookup) {
    // The old list's connection goes first so a replaced list no longer signals this link.
    disconnect(lookupConnection_);
    lookup_ = lookup;
    if (lookup)
        lookupConnection_ = connect(lookup, &DataLookupList::changed, this, &DataLink::changed);
    emit changed();
}

QString DataLink::text() const {
    // With a look-up list a key it lacks shows empty text.
    return lookup_ ? lookup_->text(value()) : dataDisplayText(value());
}

// ---------------------------------------------------------------------------------------------------

DataLookupList::DataLookupList(QObject* parent) : QObject(parent) {}

DataLookupList::DataLookupList(db::Query* list, const QString& keyField, const QString& resultField,
                               QObject* parent)
    : QObject(parent) {
    setList(list, keyField, resultField);
}

void DataLookupList::setList(db::Query* list, const QString& keyField, const QString& resultField) {
    list_ = list;
    keyField_ = keyField;
    resultField_ = resultField;
    auto reload = [this] { this->reload(); };
    // Scrolling is not watched: the cached keys do not depend on the list's current row.
    watch_.watch(list, this, {reload, reload, {}});
    reload();
}

void DataLookupList::reload() {
    keys_.clear();
    texts_.clear();
    index_.clear();
    if (list_ && list_->isOpen()) {
        list_->fetchAll();
        // A missing field gives -1, so its keys are invalid and its texts empty, yet each row is
        // still counted.
        const int key = list_->fieldIndex(keyField_);
        const int result = list_->fieldIndex(resultField_);
        const int rows = list_->recordCount();
        for (int r = 0; r < rows; ++r) {
            QVariant k = dataCellValue(list_.data(), r, key);
            const QString keyText = dataDisplayText(k);
            // Keys are indexed by display text and the first row wins; null keys stay in keys_ to
            // keep the rows aligned but are never found.
            if (k.isValid() && !k.isNull() && !index_.contains(keyText))
                index_.insert(keyText, r);
            keys_.push_back(std::move(k));
            texts_.push_back(dataCellText(list_.data(), r, result));
        }
    }
    // Emitted even for a closed list, after the clearing, so users show no texts.
    emit changed();
}

int DataLookupList::indexOf(const QVariant& key) const {
    if (!key.isValid() || key.isNull())
        return -1;
    // Matching by display text ignores the key's type: an int 5, a string "5" and a double 5.0 all
    // read "5" and find the same row.
    return index_.value(dataDisplayText(key), -1);
}

QString DataLookupList::text(const QVariant& key) const {
    const int row = indexOf(key);
    // texts_ runs parallel to keys_, so the indexed row reads the text of that key's row.
    return row < 0 ? QString() : texts_[row];
}

int DataLookupList::count() const {
    return static_cast<int>(keys_.size());
}

QVariant DataLookupList::keyAt(int row0) const {
    return row0 >= 0 && row0 < count() ? keys_[row0] : QVariant();
}

QString DataLookupList::textAt(int row0) const {
    return row0 >= 0 && row0 < count() ? texts_[row0] : QString();
}

} // namespace platform::ui
