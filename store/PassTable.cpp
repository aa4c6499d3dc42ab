/*
 * Reads and writes the single PASSTABLE row through the name file's database and transaction, and
 * checks typed passwords against it. Both readers open a query and pass it to CurrentPassRow,
 * which turns the current row into a PassRow. The two savers bind parameters into a fixed update
 * on PASSCT = 1 and return the rows affected, so a missing row comes back as 0. PasswordMatches
 * reuses the caller's query, closing it before and after. PasswordProblem checks only the text and
 * never touches the database.
 */
#include "store/PassTable.h"

#include "store/Files.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <stdexcept>

namespace store {

namespace {

// The current row of an opened read of the table.
PassRow CurrentPassRow(const platform::db::Query& q) {
    // A row left at its defaults (found false, invalid passwords, empty readers) is what an empty
    // result returns.
    PassRow row;
    if (q.eof())
        return row;
    row.found = true;
    for (int i = 0; i < 3; ++i)
        row.pass[i] = q.fieldByName(QString("PASS%1").arg(i + 1)).value();
    for (int i = 0; i < 10; ++i)
        row.reader[i] = q.fieldByName(QString("READER%1").arg(i + 1)).asString();
    return row;
}

} // namespace

PassRow ReadPassRow(const Files& files) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.addSql("select *");
    q.addSql("from PASSTABLE");
    // This reads only the PASSCT = 1 row. ReadFirstPassRow takes whatever row the table yields
    // first.
    q.addSql("where passct =1");
    q.open();
    return CurrentPassRow(q);
}

PassRow ReadFirstPassRow(const Files& files) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql("select *  from PASSTABLE");
    q.open();
    return CurrentPassRow(q);
}

bool PasswordMatches(platform::db::Query& query, const QString& column, const QString& typed) {
    // The column name goes into the statement text, so only the three password columns are allowed.
    if (column != "PASS1" && column != "PASS2" && column != "PASS3")
        throw std::logic_error("パスワードの列名が正しくありません: " + column.toStdString());
    // The caller's query may still be open from earlier use, so it is closed before its statement
    // is replaced.
    query.close();
    query.setSql("select " + column + " from PASSTABLE where PASSCT = 1");
    query.open();
    // When there is no row or the column is NULL, expected stays empty, and the set && in the
    // return rejects every typed text. Example: a stored 4521 gives expected "4521", so a typed
    // "04521" fails.
    const bool set = !query.eof() && !query.field(0).isNull();
    const QString expected = set ? QString::number(query.field(0).asInt64()) : QString();
    query.close();
    return set && expected == typed;
}

int SaveTitles(const Files& files, const std::array<QString, 10>& titles) {
    platform::db::Query q(files.name.db, files.name.tr);
    // clang-format off
    q.setSql(" update PASSTABLE  set     READER1  = :parREADER1 ,  READER2  = :parREADER2 ,  READER3  = :parREADER3 ,  READER4  = :parREADER4 ,  READER5  = :parREADER5 ,  READER6  = :parREADER6 ,  READER9  = :parREADER9 ,  READER10 = :parREADER10   where PASSCT = 1        ");
    // clang-format on
    for (int i : {1, 2, 3, 4, 5, 6, 9, 10})
        q.paramByName(QString("parREADER%1").arg(i)).setString(titles[i - 1]);
    q.execSql();
    return q.rowsAffected();
}

int SavePasswords(const Files& files, const std::array<std::optional<int>, 3>& pass,
                  const std::array<QString, 10>& readers) {
    platform::db::Query q(files.name.db, files.name.tr);
    for (const char* line :
         {" update PASSTABLE", " set  PASS1    =:pa1,", "      PASS2    =:pa2,", "      PASS3    =:pa3,",
          "      READER1  =:re1,", "      READER2  =:re2,", "      READER3  =:re3,", "      READER4  =:re4,",
          "      READER5  =:re5,", "      READER6  =:re6,", "      READER7  =:re7,", "      READER8  =:re8,",
          "      READER9  =:re9,", "      READER10 =:re10", " where PASSCT  = 1   "})
        q.addSql(QString::fromLatin1(line));
    // A nullopt clears the parameter, so the column is stored as NULL.
    for (int i = 0; i < 3; ++i) {
        auto& p = q.paramByName(QString("pa%1").arg(i + 1));
        if (pass[i])
            p.setInteger(*pass[i]);
        else
            p.clear();
    }
    for (int i = 0; i < 10; ++i)
        q.paramByName(QString("re%1").arg(i + 1)).setString(i == 7 ? QStringLiteral("7095") : readers[i]);
    q.execSql();
    return q.rowsAffected();
}

QString PasswordProblem(const QString& typed) {
    if (typed.isEmpty())
        return {};
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    // toInt runs before the digit check, but ok is read only once the text is known to be all
    // digits. At that point a false ok means the number overflows int, for example 3000000000.
    typed.toInt(&ok);
    if (!digits.match(typed).hasMatch())
        return QStringLiteral("パスワードは数字で入力してください");
    // The column holds a 32-bit integer: every number of nine digits fits, not every one of ten.
    if (!ok)
        return QStringLiteral("パスワードは9桁以内で入力してください");
    // A lone "0" passes. "007" is refused because the stored number's text would be "7".
    if (typed.size() > 1 && typed.startsWith('0'))
        return QStringLiteral("パスワードの先頭に0は使えません");
    return {};
}

} // namespace store
