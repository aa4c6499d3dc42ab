// The two kinds of error of the database layer: misuse of the layer, and an error of the engine.
#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace platform::db {

// The layer was used wrongly (unknown field, parameter or column, query not open ...).
class UsageError : public std::logic_error {
public:
    explicit UsageError(const QString& what);
};

// An error reported by the engine, or a value the layer refuses before it reaches the engine
// (a character that Shift-JIS cannot hold). what() is the text the forms show as it stands:
// every message line of the engine, then the statement.
class DbError : public std::runtime_error {
public:
    DbError(QStringList messages, long sqlCode, long engineCode, QString statement);
    const QStringList& messages() const { return messages_; }
    long sqlCode() const { return sqlCode_; }
    long engineCode() const { return engineCode_; }
    const QString& statement() const { return statement_; }
    QString text() const; // what() as a QString

private:
    QStringList messages_;
    long sqlCode_;
    long engineCode_;
    QString statement_;
};

} // namespace platform::db
