/*
 * Widgets that each show a field of a query's current row through a DataLink and redraw when the
 * link reports a change. Labels, edits and memos show the link's text, the check box compares it
 * with its checked value, and the look-up combo shows the list row whose key matches. The
 * navigator moves the query itself and enables its buttons from the link's current row and the row
 * count; setQuery reads the whole result, so the count is known. Nothing here writes to the
 * dataset.
 */
#include "platform/ui/DataControls.h"

#include "platform/db/Query.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace platform::ui {

DataText::DataText(QWidget* parent) : QLabel(parent), link_(new DataLink(this)) {
    setTextFormat(Qt::PlainText);
    // Stored line ends are turned into the label's own lines.
    connect(link_, &DataLink::changed, this, [this] { setText(storedLinesToText(link_->text())); });
}

DataEdit::DataEdit(QWidget* parent) : QLineEdit(parent), link_(new DataLink(this)) {
    setReadOnly(true);
    connect(link_, &DataLink::changed, this, [this] {
        setText(link_->text());
        // Keeps the start of a long value in view rather than its end.
        setCursorPosition(0);
    });
}

DataMemo::DataMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new DataLink(this)) {
    setReadOnly(true);
    connect(link_, &DataLink::changed, this, [this] {
        const QString text = storedLinesToText(link_->text());
        if (text != toPlainText()) // keeps the scroll position while the row stays
            setPlainText(text);
    });
}

// The base handling runs first, so the memo has handled the click before the form hears of it.
void DataMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

DataCheckBox::DataCheckBox(QWidget* parent) : QCheckBox(parent), link_(new DataLink(this)) {
    connect(link_, &DataLink::changed, this, &DataCheckBox::refresh);
}

void DataCheckBox::setCheckedValue(const QString& value) {
    checkedValue_ = value;
    refresh();
}

// A read-only box ignores clicks and the space key: the tick keeps showing what the row holds.
void DataCheckBox::nextCheckState() {
    if (!readOnly_)
        QCheckBox::nextCheckState();
}

void DataCheckBox::refresh() {
    // No current row means unticked; with the default value, "Y" and "y" both tick the box.
    const bool ticked =
        link_->currentRow() >= 0 && link_->text().compare(checkedValue_, Qt::CaseInsensitive) == 0;
    setChecked(ticked);
}

// ---------------------------------------------------------------------------------------------------

DataNavigator::DataNavigator(QWidget* parent) : QWidget(parent), link_(new DataLink(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Face {
        const char* name;
        const char* text;
        const char* tip;
    };
    // The order must match the Button enum, since each index is cast to the button it reports.
    static constexpr Face faces[] = {
        {"First", "|◀", "先頭"}, {"Prior", "◀", "前へ"}, {"Next", "▶", "次へ"}, {"Last", "▶|", "最後"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(faces[i].name));
        b->setText(QString::fromUtf8(faces[i].text));
        b->setToolTip(QString::fromUtf8(faces[i].tip));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
        buttons_[i] = b;
        const auto which = static_cast<Button>(i);
        connect(b, &QToolButton::clicked, this, [this, which] { press(which); });
    }
    connect(link_, &DataLink::changed, this, &DataNavigator::refresh);
    refresh();
}

void DataNavigator::setQuery(db::Query* query) {
    // Drops the previous query's connection, so an older query opening no longer triggers a full
    // read.
    disconnect(fetchOnOpen_);
    if (query) {
        // Read to the end on every opening, so that "next" and "last" know where the end is.
        fetchOnOpen_ = connect(query, &db::Query::afterOpen, this, [query] { query->fetchAll(); });
        if (query->isOpen())
            query->fetchAll();
    }
    link_->setQuery(query);
}

db::Query* DataNavigator::query() const {
    return link_->query();
}

QToolButton* DataNavigator::button(Button which) const {
    return buttons_[which];
}

void DataNavigator::refresh() {
    const db::Query* q = link_->query();
    const int row = link_->currentRow();
    const int rows = dataRowCount(q);
    // For example, with 10 rows the last row (9) disables Next and Last; with no current row (-1)
    // all four are disabled.
    const bool back = row > 0;
    const bool forward = row >= 0 && row < rows - 1;
    buttons_[First]->setEnabled(back);
    buttons_[Prior]->setEnabled(back);
    buttons_[Next]->setEnabled(forward);
    buttons_[Last]->setEnabled(forward);
}

// The buttons are refreshed even after a failed move, so they show where the query actually
// stands.
void DataNavigator::press(Button which) {
    db::Query* q = link_->query();
    if (!q || !q->isOpen())
        return;
    try {
        switch (which) {
        case First:
            q->first();
            break;
        case Prior:
            q->prior();
            break;
        case Next:
            q->next();
            break;
        case Last:
            q->last();
            break;
        }
    } catch (const std::exception& e) {
        showException(e);
        refresh();
        return;
    }
    refresh();
    emit moved(which);
}

// ---------------------------------------------------------------------------------------------------

DataLookupCombo::DataLookupCombo(QWidget* parent)
    : QComboBox(parent), list_(new DataLookupList(this)), link_(new DataLink(this)) {
    setEditable(false);
    connect(list_, &DataLookupList::changed, this, &DataLookupCombo::fillItems);
    connect(link_, &DataLink::changed, this, [this] {
        // An unbound combo keeps the key the form set, however the link changes.
        if (bound_)
            setKeyValue(link_->value());
    });
    // activated comes only from the user's choice, so setting the key from code never reports a
    // choice.
    connect(this, &QComboBox::activated, this, [this](int index) {
        key_ = list_->keyAt(index);
        emit keyValueChosen(key_);
    });
}

void DataLookupCombo::setList(db::Query* list, const QString& keyField, const QString& listField) {
    list_->setList(list, keyField, listField);
}

void DataLookupCombo::bind(db::Query* query, const QString& field) {
    bound_ = query != nullptr;
    link_->bind(query, field);
}

QVariant DataLookupCombo::keyValue() const {
    return key_;
}

void DataLookupCombo::setKeyValue(const QVariant& key) {
    key_ = key;
    showKey();
}

void DataLookupCombo::fillItems() {
    // The blocker keeps clearing and refilling from emitting index-change signals; showKey then
    // selects the current key in the new items.
    const QSignalBlocker block(this);
    clear();
    for (int i = 0; i < list_->count(); ++i)
        addItem(list_->textAt(i));
    showKey();
}

void DataLookupCombo::showKey() {
    const QSignalBlocker block(this);
    // A key with no matching row gives index -1, which leaves the combo showing nothing while key_
    // is kept.
    setCurrentIndex(list_->indexOf(key_));
}

} // namespace platform::ui
