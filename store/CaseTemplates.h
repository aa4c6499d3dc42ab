// The care-record template sentences (CASE_TEIKEI in the settings database): Dravol keeps them,
// Tolvek's care-record input offers them.
#pragma once
#include <QString>

namespace platform::db {
class Query;
class Transaction;
} // namespace platform::db

namespace store {

// The sentences in number order, opened in q.
void OpenCaseTemplates(platform::db::Query& q);

// The table is made by the maintenance program the first time it is needed, with a unique index on
// the number so that two workstations never store one number twice.
bool CaseTemplateTableExists(platform::db::Query& q);
void CreateCaseTemplateTable(platform::db::Query& q); // the caller commits

// Each runs in q's transaction; the caller commits. The text is stored as given (lines in CR LF).
// A new sentence takes the highest number + 1: retried on a clash with the unique index, or, in a
// table made before it had one, taken one workstation at a time.
int InsertCaseTemplate(platform::db::Query& q, const QString& text); // returns the new number
void UpdateCaseTemplate(platform::db::Query& q, int number, const QString& text);
void DeleteCaseTemplate(platform::db::Query& q, int number);

} // namespace store
