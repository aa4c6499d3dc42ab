// The lookup masters and phrase tables that Dravol keeps: each a code column first, a text column
// second (CASEBETU: its kind third). Table and column names come from the screens' fixed lists and
// from the table itself, never from typed text.
#pragma once
#include <QString>
#include <QStringList>

namespace platform::db {
class Query;
}

namespace store {

// CASEBETU's CASE_RISK: 1 care-record items, 0 risk items; any other value is a table without kind.
inline constexpr int NoKind = 3;

// The code and text columns of a shown table, by their names in the table.
struct CodeColumns {
    QString code;
    QString text;
};

// Opens the table's entries in q (CASEBETU those of one kind); returns the names of its columns in
// their order.
QStringList OpenCodeList(platform::db::Query& q, const QString& table, int kind);

// Adds an entry with the highest code of the whole table + 1, taken in q's transaction; returns the
// code. The caller commits.
int AddCodeEntry(platform::db::Query& q, const QString& table, const QString& codeColumn, int kind,
                 const QString& text);
void CorrectCodeEntry(platform::db::Query& q, const QString& table, const CodeColumns& columns, int code,
                      const QString& text);
void DeleteCodeEntry(platform::db::Query& q, const QString& table, const CodeColumns& columns, int code);


} // namespace store
