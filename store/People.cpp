/*
 * Runs the SQL for SYOKUIN, DOCTOR and KEAMANE. The staff functions either refill a query the
 * caller owns (closing it first) or build their own query on the staff file's transaction. Doctors
 * and care managers share one generic path: PersonTable supplies every statement and column, and
 * the person functions bind parameters named "par" plus the column. New codes come from
 * insertNumbered, which hands the chosen code to a callback that runs the insert. Nothing here
 * commits.
 */
#include "store/People.h"

#include "store/BlankText.h"
#include "store/Files.h"
#include "platform/db/Database.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

namespace store {

// The statements stay whole, one literal each.
// clang-format off
void OpenStaffList(platform::db::Query& query, int managerMode) {
    // A query left open by an earlier call is closed so it can take the new statement.
    query.close();
    // Any managerMode other than 1, such as 0 or 2, lists ordinary staff (SYOKUINYN = 1).
    query.setSql(managerMode == 1 ? "select * from SYOKUIN where SYOKUINYN = 2 "
                                  : "select * from SYOKUIN where SYOKUINYN = 1 ");
    query.open();
    // The rows are fetched here. OpenStaffByCode stops after open.
    query.fetchAll();
}

void OpenStaffByCode(platform::db::Query& query) {
    query.close();
    query.setSql("select * from SYOKUIN where SYOKUINYN = 1 order by SYOKUIN_CODE");
    query.open();
}

int StaffCode(platform::db::Query& query, const QString& name) {
    query.close();
    // The name is bound as a parameter and is never spliced into the statement text.
    query.setSql(" select SYOKUIN_CODE from SYOKUIN    where SYOKUINNAME = :ParStaff_NAME  and   SYOKUINYN   = 1              ");
    query.paramByName("ParStaff_NAME").setString(name);
    query.open();
    // If two active members share a name, the first row read supplies the code.
    const int code = query.eof() ? 0 : query.fieldByName("SYOKUIN_CODE").asInteger();
    query.close();
    return code;
}

int AddStaff(const Files& files, int managerMode, const QString& name) {
    RefuseBlank(name);
    platform::db::Query q(files.staff.db, files.staff.tr);
    // The code is chosen over the whole SYOKUIN_CODE column, so managers and staff share one
    // sequence. The value insertNumbered returns is the code the callback inserted with.
    return platform::db::insertNumbered(
        *files.staff.tr, {{files.staff.db, "SYOKUIN", "SYOKUIN_CODE"}}, [&](int code) {
            // The kind flag is fixed text in the statement: 2 for a manager, 1 otherwise.
            q.setSql(managerMode == 1 ? " insert into SYOKUIN                       (SYOKUIN_CODE  ,SYOKUINNAME  ,SYOKUINYN)  values                                    (:parSYOKUIN_CODE ,:parSYOKUINNAME ,2        ) "
                                      : " insert into SYOKUIN                       (SYOKUIN_CODE  ,SYOKUINNAME  ,SYOKUINYN)  values                                    (:parSYOKUIN_CODE ,:parSYOKUINNAME ,1        ) ");
            q.paramByName("parSYOKUIN_CODE").setInteger(code);
            q.paramByName("parSYOKUINNAME").setString(name);
            q.execSql();
        });
}

void RenameStaff(const Files& files, int code, const QString& name) {
    RefuseBlank(name);
    platform::db::Query q(files.staff.db, files.staff.tr);
    // There is no SYOKUINYN condition, so a retired member can be renamed too. An unknown code
    // changes no row.
    q.setSql(" update SYOKUIN  set                    SYOKUINNAME        = :parSYOKUINNAME   where SYOKUIN_CODE = :parSYOKUIN_CODE ");
    q.paramByName("parSYOKUINNAME").setString(name);
    q.paramByName("parSYOKUIN_CODE").setInteger(code);
    q.execSql();
}

void RetireStaff(const Files& files, int code) {
    platform::db::Query q(files.staff.db, files.staff.tr);
    // The row is kept, so StaffNameOf still finds a retired member's name.
    q.setSql(" update SYOKUIN  set                    SYOKUINYN          = 0                 where SYOKUIN_CODE = :parSYOKUIN_CODE ");
    q.paramByName("parSYOKUIN_CODE").setInteger(code);
    q.execSql();
}

std::vector<StaffMember> ActiveStaff(const Files& files) {
    platform::db::Query q(files.staff.db, files.staff.tr);
    // The count is read before the list and later caps it.
    q.setSql(" select count(*) from SYOKUIN where SYOKUINYN = 1");
    q.open();
    const int count = q.field(0).asInteger();
    q.close();
    std::vector<StaffMember> staff;
    q.setSql(" select * from SYOKUIN where SYOKUINYN = 1 order by SYOKUIN_CODE");
    q.open();
    // Example: if the count is 5 and the second read sees 6 rows, only the first 5 by code are
    // kept.
    for (; !q.eof() && int(staff.size()) < count; q.next())
        staff.push_back({q.fieldByName("SYOKUIN_CODE").asInteger(), q.fieldByName("SYOKUINNAME").asString()});
    return staff;
}

QString StaffNameOf(const Files& files, int code) {
    platform::db::Query q(files.staff.db, files.staff.tr);
    q.setSql(" select SYOKUINNAME from SYOKUIN where SYOKUIN_CODE = :parSYOKUIN_CODE");
    q.paramByName("parSYOKUIN_CODE").setInteger(code);
    q.open();
    // This does not filter on SYOKUINYN, so retired members are answered as well.
    return q.eof() ? QString() : q.field(0).asString();
}

const PersonTable& DoctorTable() {
    // Built on the first call and kept for the program. textColumns drives both the parameters
    // setValues binds and the fields ReadPerson reads, so it has to match the insert and update
    // statements.
    static const PersonTable t{
        "DOCTOR",
        "DC_CODE",
        {"DCNAME", "HOSPNAME", "HPSPZIPNO", "HOSPZIP1", "HOSPZIP2", "HOSPTEL1", "HOSPTEL2", "HOSPFAX",
         "DCZIPNO", "DCZIP1", "DCZIP2", "DCTEL1", "DCTEL2", "DCFAX", "HOSPOTHER"},
        " select * from DOCTOR where DCYN = 1 order by DC_CODE",
        " select * from DOCTOR          where  DC_CODE = :parDC_CODE ",
        " insert into DOCTOR (DC_CODE, DCYN, DCNAME, HOSPNAME, HPSPZIPNO, HOSPZIP1, HOSPZIP2, HOSPTEL1, HOSPTEL2, HOSPFAX, DCZIPNO, DCZIP1, DCZIP2, DCTEL1, DCTEL2, DCFAX, HOSPOTHER) values (:parDC_CODE, 1, :parDCNAME, :parHOSPNAME, :parHPSPZIPNO, :parHOSPZIP1, :parHOSPZIP2, :parHOSPTEL1, :parHOSPTEL2, :parHOSPFAX, :parDCZIPNO, :parDCZIP1, :parDCZIP2, :parDCTEL1, :parDCTEL2, :parDCFAX, :parHOSPOTHER) ",
        " update DOCTOR  set           DCYN      = 1             ,  DCNAME    = :parDCNAME    ,  HOSPNAME  = :parHOSPNAME  ,  HPSPZIPNO = :parHPSPZIPNO ,  HOSPZIP1  = :parHOSPZIP1  ,  HOSPZIP2  = :parHOSPZIP2  ,  HOSPTEL1  = :parHOSPTEL1  ,  HOSPTEL2  = :parHOSPTEL2  ,  HOSPFAX   = :parHOSPFAX   ,  DCZIPNO   = :parDCZIPNO   ,  DCZIP1    = :parDCZIP1    ,  DCZIP2    = :parDCZIP2    ,  DCTEL1    = :parDCTEL1    ,  DCTEL2    = :parDCTEL2    ,  DCFAX     = :parDCFAX     ,  HOSPOTHER = :parHOSPOTHER    where DC_CODE = :parDC_CODE ",
        " update DOCTOR set DCYN = 0   where DC_CODE = :parDC_CODE ",
    };
    return t;
}

const PersonTable& CareManagerTable() {
    // KEAMANE's update leaves KMANYN as it is, whereas DOCTOR's sets DCYN back to 1. Its removeSql
    // names its parameter parDC_CODE, the same as DOCTOR's.
    static const PersonTable t{
        "KEAMANE",
        "KMAN_CODE",
        {"KMANJIGYONAME", "KMANNAME", "KMANZIPNO", "KMANZIP1", "KMANZIP2", "KMANTEL1", "KMANTEL2", "KMANFAX",
         "KMANOTHER"},
        " select * from KEAMANE where KMANYN = 1 order by KMAN_CODE",
        " select * from KEAMANE          where  KMAN_CODE = :parKMAN_CODE ",
        " insert into KEAMANE                           ( KMAN_CODE    ,KMANYN   ,                      KMANJIGYONAME,KMANNAME ,                      KMANZIPNO    ,KMANZIP1 ,KMANZIP2,             KMANTEL1     ,KMANTEL2 ,KMANFAX ,             KMANOTHER )                                 values                                       (:parKMAN_CODE    ,1            ,              :parKMANJIGYONAME,:parKMANNAME ,              :parKMANZIPNO    ,:parKMANZIP1 ,:parKMANZIP2, :parKMANTEL1     ,:parKMANTEL2 ,:parKMANFAX , :parKMANOTHER )                              ",
        " update KEAMANE  set                  KMANJIGYONAME = :parKMANJIGYONAME ,  KMANNAME      = :parKMANNAME      ,  KMANZIPNO     = :parKMANZIPNO     ,  KMANZIP1      = :parKMANZIP1      ,  KMANZIP2      = :parKMANZIP2      ,  KMANTEL1      = :parKMANTEL1      ,  KMANTEL2      = :parKMANTEL2      ,  KMANFAX       = :parKMANFAX       ,  KMANOTHER     = :parKMANOTHER        where KMAN_CODE = :parKMAN_CODE     ",
        " update KEAMANE set KMANYN = 0   where KMAN_CODE = :parDC_CODE ",
    };
    return t;
}
// clang-format on

void OpenPersonList(platform::db::Query& query, const PersonTable& t) {
    // Runs t.listSql, which for both tables lists only rows flagged 1, ordered by code, and
    // fetches them all.
    query.close();
    query.setSql(t.listSql);
    query.open();
    query.fetchAll();
}

PersonValues ReadPerson(const Files& files, const PersonTable& t, int code) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(t.loadSql);
    // The parameter name is built from the code column, giving parDC_CODE or parKMAN_CODE to match
    // loadSql.
    q.paramByName("par" + t.codeColumn).setInteger(code);
    q.open();
    PersonValues values;
    // With no row the map stays empty. Otherwise it holds one entry per text column.
    if (!q.eof()) {
        for (const QString& column : t.textColumns)
            values[column] = q.fieldByName(column).asString();
    }
    return values;
}

namespace {
// Every text column is bound, and a column missing from values is bound as an empty string.
// Example: an update with only DCNAME in values blanks HOSPNAME and every other text column.
void setValues(platform::db::Query& q, const PersonTable& t, int code, const PersonValues& values) {
    q.paramByName("par" + t.codeColumn).setInteger(code);
    for (const QString& column : t.textColumns) {
        const auto it = values.find(column);
        q.paramByName("par" + column).setString(it == values.end() ? QString() : it->second);
    }
}
} // namespace

int AddPerson(const Files& files, const PersonTable& t, const PersonValues& values) {
    platform::db::Query q(files.name.db, files.name.tr);
    // The code is numbered on t.codeColumn in the name file, inside that file's transaction.
    return platform::db::insertNumbered(*files.name.tr, {{files.name.db, t.table, t.codeColumn}},
                                        [&](int code) {
                                            q.setSql(t.insertSql);
                                            setValues(q, t, code, values);
                                            q.execSql();
                                        });
}

void CorrectPerson(const Files& files, const PersonTable& t, int code, const PersonValues& values) {
    platform::db::Query q(files.name.db, files.name.tr);
    // For DOCTOR the update also sets DCYN to 1, so correcting a removed doctor shows them again.
    q.setSql(t.updateSql);
    setValues(q, t, code, values);
    q.execSql();
}

void RemovePerson(const Files& files, const PersonTable& t, int code) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(t.removeSql);
    // Both tables' removeSql take their code through parDC_CODE, so the same name is bound for
    // either.
    q.paramByName("parDC_CODE").setInteger(code);
    q.execSql();
}

} // namespace store
