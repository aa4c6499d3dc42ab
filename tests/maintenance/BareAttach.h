// A bare attachment to a database file through the client library, for what the programs must not do
// to it (settle its limbo) and for what a tool would do to it behind their back.
#pragma once
#include "platform/db/Settings.h"
#include "platform/db/Text.h"

#include <QByteArray>
#include <QString>
#include <ibase.h>
#include <utility>

// 0 when it cannot be attached.
inline isc_db_handle attachBare(const QString& file) {
    const platform::db::ConnectionSettings cs = platform::db::connectionSettings();
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [tag, value] : {std::pair{char(isc_dpb_user_name), platform::db::toCp932(cs.user)},
                                     std::pair{char(isc_dpb_password), platform::db::toCp932(cs.password)}})
        dpb += tag + QByteArray(1, char(value.size())) + value;
    const QByteArray path = file.toLocal8Bit();
    ISC_STATUS_ARRAY status{};
    isc_db_handle h = 0;
    isc_attach_database(status, 0, path.constData(), &h, static_cast<short>(dpb.size()), dpb.constData());
    return status[1] == 0 ? h : 0;
}
