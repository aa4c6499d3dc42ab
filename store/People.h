// The statements on the people offered for choice: staff and managers (SYOKUIN), doctors (DOCTOR) and
// care managers (KEAMANE), kept by Dravol; the insurance program reads its staff picker from here.
// Nobody is deleted: removing one sets the flag to 0.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// Staff of one kind: managers (SYOKUINYN 2) when managerMode is 1, else staff (SYOKUINYN 1).
void OpenStaffList(platform::db::Query& query, int managerMode);
// Staff (SYOKUINYN 1) by code, opened in query: the writers of the care-record input.
void OpenStaffByCode(platform::db::Query& query);
// SYOKUIN_CODE of the staff member (SYOKUINYN 1) of that name; 0 when there is none. query is closed.
int StaffCode(platform::db::Query& query, const QString& name);
// A new staff member or manager numbered highest SYOKUIN_CODE + 1 over all kinds, inside IBTr4_Staff;
// returns the code (the caller commits).
int AddStaff(const Files& files, int managerMode, const QString& name);
void RenameStaff(const Files& files, int code, const QString& name);
void RetireStaff(const Files& files, int code); // SYOKUINYN 0

struct StaffMember {
    int code = 0;
    QString name;
};
// The active staff (SYOKUINYN 1) by code: as many as the count read first, so that a member added
// between the two reads is left out rather than listed without a place.
std::vector<StaffMember> ActiveStaff(const Files& files);
// SYOKUINNAME of one member; empty when there is no such row.
QString StaffNameOf(const Files& files, int code);

// The doctor and care-manager tables: their statements and columns, fixed here.
struct PersonTable {
    QString table;
    QString codeColumn;
    QStringList textColumns; // in the order of the insert, the memo's column last
    QString listSql;
    QString loadSql;   // :parDC_CODE / :parKMAN_CODE
    QString insertSql; // :par<code column> and :par<column> for each text column
    QString updateSql; // the same parameters
    QString removeSql; // :parDC_CODE
};
const PersonTable& DoctorTable();
const PersonTable& CareManagerTable();

using PersonValues = std::map<QString, QString>; // column -> text

// Active people by code.
void OpenPersonList(platform::db::Query& query, const PersonTable& t);
// The text columns of one person; empty when there is no such row.
PersonValues ReadPerson(const Files& files, const PersonTable& t, int code);
// Inserts with the highest code + 1 inside IBTr1_Name; returns the code (the caller commits).
int AddPerson(const Files& files, const PersonTable& t, const PersonValues& values);
void CorrectPerson(const Files& files, const PersonTable& t, int code, const PersonValues& values);
void RemovePerson(const Files& files, const PersonTable& t, int code);

} // namespace store
