/*
 * Builds the SELECT statements that the resident view and its report share, and opens them on a
 * query the caller owns. Every statement has one :parCODE parameter, so OpenByCode can load any of
 * them into a query and bind the code. RowText then reads fields from whatever row that query is
 * on, giving empty text when there is none. OpenLatestNotes also binds a YES_NO value, NoteLatest
 * from CareNotes.
 */
#include "store/BasicInfoReads.h"

#include "store/CareNotes.h" // NoteLatest
#include "platform/db/Query.h"

namespace store {

QString NameRowSelect() {
    return QStringLiteral("select * from NAME where NAME_CODE = :parCODE");
}

// clang-format off
QString JyohouViewSelect() {
    // These are inner joins, so a JYOHOU row whose code has no master row returns no row at all.
    // For example, KAOGODO_CODE 9 with no YOUKAIGO row 9 leaves the query at eof, and RowText then
    // gives empty text for every field.
    return QStringLiteral(
        "select * from JYOHOU                                                "
        "inner join  YOUKAIGO on JYOHOU.KAOGODO_CODE = YOUKAIGO.KAIGODO_CODE "
        "inner join  CHIHOU   on JYOHOU.BOKE_CODE    = CHIHOU.CHIHOU_CODE    "
        "inner join  ME       on JYOHOU.ME_CODE      = ME.ME_CODE            "
        "inner join  MIMI     on JYOHOU.MIMI_CODE    = MIMI.MIMI_CODE        "
        "inner join  KOTOBA   on JYOHOU.KOTOBA_CODE  = KOTOBA.KOTOBA_CODE    "
        "inner join  HAISETU  on JYOHOU.HAI_CODE     = HAISETU.HAI_CODE      "
        "inner join  IDO      on JYOHOU.IDI_CODE     = IDO.IDO_CODE          "
        "inner join  IJYO     on JYOHOU.IJYO_CODE    = IJYO.IJYO_CODE        "
        "inner join  MESHI    on JYOHOU.MESHI_CODE   = MESHI.MESHI_CODE      "
        "inner join  KOME     on JYOHOU.KOME_CODE    = KOME.KOME_CODE        "
        "inner join  OKAZU    on JYOHOU.OKAZU_CODE   = OKAZU.OKAZU_CODE      "
        "inner join  FURO     on JYOHOU.FURO_CODE    = FURO.FURO_CODE        "
        "inner join  KANSEN   on JYOHOU.KANSEN_CODE  = KANSEN.KANSEN_CODE    "
        "inner join  MAHI     on JYOHOU.MAHI_CODE    = MAHI.MAHI_CODE        "
        "inner join  NENKIN   on JYOHOU.NENKIN       = NENKIN.NENKIN         "
        "inner join  HOKEN    on JYOHOU.HOKEN        = HOKEN.HOKEN           "
        "where  NAME_CODE = :parCODE                                          ");
}

QString Jyohou2ViewSelect() {
    // The nine joins work the same way: one master code without its row hides the whole JYOHOU2
    // row.
    return QStringLiteral(
        "select * from JYOHOU2                                                      "
        "inner join  ARERUGI   on  JYOHOU2.ARERUGI_CODE   =  ARERUGI.ARERUGI_CODE   "
        "inner join  BENPI     on  JYOHOU2.BENPI_CODE     =  BENPI.BENPI_CODE       "
        "inner join  ENGE      on  JYOHOU2.ENGE_CODE      =  ENGE.ENGE_CODE         "
        "inner join  HIFU      on  JYOHOU2.HIFU_CODE      =  HIFU.HIFU_CODE         "
        "inner join  IREBA     on  JYOHOU2.IREBA_CODE     =  IREBA.IREBA_CODE       "
        "inner join  JYOKUSOU  on  JYOHOU2.JYOKUSOU_CODE  =  JYOKUSOU.JYOKUSOU_CODE "
        "inner join  KUCH      on  JYOHOU2.KUCH_CODE      =  KUCH.KUCH_CODE         "
        "inner join  SEISHINN  on  JYOHOU2.SEISHINN_CODE  =  SEISHINN.SEISHINN_CODE "
        "inner join  SUIMIN    on  JYOHOU2.SUIMIN_CODE    =  SUIMIN.SUIMIN_CODE     "
        "where  NAME_CODE = :parCODE                                                ");
}

// clang-format on

QString FzipRowSelect() {
    return QStringLiteral("select * from FZIP where F_ZIP_CODE = :parCODE");
}

QString PhotoRowSelect() {
    return QStringLiteral("select * from PHOTO where PHOTO_CODE = :parCODE");
}

QString DoctorRowSelect() {
    return QStringLiteral("select * from DOCTOR where DC_CODE = :parCODE");
}

QString CareManagerRowSelect() {
    return QStringLiteral("select * from KEAMANE where KMAN_CODE = :parCODE");
}

// The query is closed first, so a query that is already open can be reused for the next statement.
void OpenByCode(platform::db::Query& q, const QString& statement, int code) {
    q.close();
    q.setSql(statement);
    q.paramByName("parCODE").setInteger(code);
    q.open();
}

void OpenLatestNotes(platform::db::Query& q, int nameCode) {
    q.close();
    q.setSql(QStringLiteral(" select * from RYUIJIKOU          "
                            "where  ( NAME_CODE = :parCODE )  "
                            "and    ( YES_NO    = :parYESNO)  "
                            "order by RYUI_NO DESC           "));
    // Only notes marked latest are listed, newest RYUI_NO first.
    q.paramByName("parCODE").setInteger(nameCode);
    q.paramByName("parYESNO").setString(NoteLatest);
    q.open();
}

QString RowText(const platform::db::Query& q, const QString& field) {
    // The checks run in this order so fieldByName is reached only on an open query with a current
    // row and a column of that name.
    if (!q.isOpen() || q.eof() || q.fieldIndex(field) < 0)
        return {};
    return q.fieldByName(field).asString();
}

} // namespace store
