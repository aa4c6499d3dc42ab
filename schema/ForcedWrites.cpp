/*
 * Opens a Firebird attachment to one database file and closes it straight away. The parameter
 * buffer carries the user name, the password and the forced-writes flag, so the setting is left in
 * the file's header. Every failure, at attach or at detach, goes through fail. It turns the
 * engine's status vector into a DbError whose message lines are decoded from CP932, with the
 * password masked.
 */
#include "schema/ForcedWrites.h"

#include "platform/db/Error.h"
#include "platform/db/Settings.h"
#include "platform/db/Text.h"
#include <QStringList>
#include <cstring>
#include <ibase.h>

namespace schema {

namespace {

// The database layer has no call for this file option, so it is set here through the client
// library directly, the same way its attach does.
void addString(QByteArray& dpb, char item, const QByteArray& value) {
    // Each string item is laid out as the item code, then one length byte, then the bytes of the
    // value.
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

[[noreturn]] void fail(const ISC_STATUS* status, const QString& what, const QString& password) {
    QStringList lines;
    char buf[1024];
    const ISC_STATUS* p = status;
    // Each call to fb_interpret writes one message and moves p on through the status vector; it
    // returns 0 once no message is left.
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        QString line = platform::db::fromCp932(buf, qsizetype(std::strlen(buf)));
        if (!password.isEmpty())
            line.replace(password, QStringLiteral("****"));
        lines << line;
    }
    // status[1] holds the engine's own error code, and isc_sqlcode maps the whole vector to an SQL
    // code.
    throw platform::db::DbError(lines, isc_sqlcode(status), status[1], what);
}

} // namespace

void setForcedWrites(const QString& path, bool on) {
    const platform::db::ConnectionSettings cs = platform::db::connectionSettings();
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    addString(dpb, isc_dpb_user_name, platform::db::toCp932(cs.user));
    addString(dpb, isc_dpb_password, platform::db::toCp932(cs.password));
    // The forced-writes item is the code, then a length of 1, then a single value byte: 1 for on,
    // 0 for off.
    dpb += char(isc_dpb_force_write);
    dpb += char(1);
    dpb += char(on ? 1 : 0);
    const QString what = QStringLiteral("forced writes %1 on %2").arg(on ? "on" : "off", path);
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    const QByteArray file = path.toLocal8Bit();
    if (isc_attach_database(status, 0, file.constData(), &db, static_cast<short>(dpb.size()),
                            dpb.constData()))
        fail(status, what, cs.password);
    if (isc_detach_database(status, &db))
        fail(status, what, cs.password);
}

} // namespace schema
