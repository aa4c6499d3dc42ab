// Shift-JIS (CP932) at the database boundary: the files hold CP932 bytes, the code works in Unicode.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform::db {

// Throws DbError naming the first character that CP932 cannot hold; never writes "?".
QByteArray toCp932(const QString& text);
// Bytes that are no CP932 character (a lead byte cut off by a byte limit) read as U+FFFD.
QString fromCp932(const QByteArray& bytes);
QString fromCp932(const char* data, qsizetype size);
// Length in CP932 bytes (the unit of every VARCHAR size and of the programs' byte limits). A
// character CP932 cannot hold counts as two bytes; writing it fails later with toCp932's error.
int cp932Length(const QString& text);
// True when every character of text has a CP932 form.
bool cp932Representable(const QString& text);

} // namespace platform::db
