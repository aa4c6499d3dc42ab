// Running the SQL scripts of the database files through the database layer.
#include "schema/Schema.h"

#include "platform/db/Database.h"
#include <QRegularExpression>

namespace schema {

// Walks the script one character at a time and buffers text until the current terminator. Comments
// are skipped, and quoted text is copied whole, so a terminator inside quotes never splits a
// statement.
QStringList splitStatements(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    // Empty pieces are dropped. "SET TERM" is recognised only as a whole statement; it changes the
    // terminator and is not emitted. For example, "SET TERM ^ ;" ends at ";" and sets the
    // terminator to "^". A later "SET TERM ; ^" ends at "^" and restores ";".
    auto finish = [&] {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        const auto m = setTerm.match(text);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements << text;
    };
    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // The newline itself is not skipped; it is copied as an ordinary character, which
            // keeps the words on either side apart.
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            // An unterminated block comment consumes the rest of the script; the space keeps the
            // words on either side of the comment apart.
            i = end < 0 ? n : end + 2;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A quoted text runs to its closing quote; a doubled quote stands for the quote itself.
            current += c;
            ++i;
            // An unclosed quote runs to the end of the script.
            while (i < n) {
                current += script[i];
                if (script[i] == c) {
                    // A doubled quote such as the one in 'it''s' is copied and does not end the
                    // text.
                    if (i + 1 < n && script[i + 1] == c) {
                        current += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        // A terminator of several characters is matched as a whole string at position i.
        if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // Trailing text with no terminator still becomes the last statement.
    finish();
    return statements;
}

void runScript(platform::db::Database& db, const QString& script) {
    platform::db::Transaction* tr = db.defaultTransaction();
    if (!tr)
        throw SetupError(
            QStringLiteral("%1: no default transaction to run the script in").arg(db.databaseName()));
    for (const QString& statement : splitStatements(script)) {
        db.executeImmediate(statement);
        // Tables made by one statement are seen by the next only once committed.
        tr->commitRetaining();
    }
}

} // namespace schema
