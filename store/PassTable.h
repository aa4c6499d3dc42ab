// The one PASSTABLE row (PASSCT = 1): the three passwords Tolvek asks for and the sign-off titles.
// No program inserts the row; a save that finds no row tells the caller so.
#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

struct PassRow {
    bool found = false;
    std::array<QVariant, 3> pass;   // PASS1 to PASS3; invalid for NULL
    std::array<QString, 10> reader; // READER1 to READER10
};
PassRow ReadPassRow(const Files& files);
// The first row read of the whole table, whatever its PASSCT: where Tolvek's record lists take the
// sign-off titles from.
PassRow ReadFirstPassRow(const Files& files);

// True when typed is the password of PASSTABLE's column (PASS1, PASS2 or PASS3) in row PASSCT = 1,
// read through query. A NULL column or a missing row accepts nothing. Any other column name is a
// logic error.
bool PasswordMatches(platform::db::Query& query, const QString& column, const QString& typed);

// READER1 to READER6 (titles[0..5]), READER9 and READER10 (titles[8], titles[9]) in IBTr1_Name; the
// passwords, READER7 and READER8 stay. Returns the rows changed (0 without the row); the caller commits.
int SaveTitles(const Files& files, const std::array<QString, 10>& titles);

// Every column of the row, READER8 with its fixed text; a password nullopt is stored as NULL (no
// password accepted). Returns the rows changed (0 without the row); the caller commits.
int SavePasswords(const Files& files, const std::array<std::optional<int>, 3>& pass,
                  const std::array<QString, 10>& readers);

// A typed password as Tolvek's prompt will compare it: a whole number written without a leading zero
// (the prompt compares the typed text with the stored number's decimal text). Empty is no password.
// Returns the message for a password that can never be typed again; empty when it is fine.
QString PasswordProblem(const QString& typed);

} // namespace store
