#include "platform/db/Error.h"

namespace platform::db {

namespace {
QString compose(const QStringList& messages, const QString& statement) {
    QString text = messages.join(QLatin1Char('\n'));
    if (!statement.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += statement;
    }
    return text;
}
} // namespace

UsageError::UsageError(const QString& what) : std::logic_error(what.toStdString()) {}

DbError::DbError(QStringList messages, long sqlCode, long engineCode, QString statement)
    : std::runtime_error(compose(messages, statement).toStdString()), messages_(std::move(messages)),
      sqlCode_(sqlCode), engineCode_(engineCode), statement_(std::move(statement)) {}

QString DbError::text() const {
    return QString::fromUtf8(what());
}

} // namespace platform::db
