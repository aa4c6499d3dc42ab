// Tolvek's data module: its four databases and their program-long transactions.
#pragma once
#include "platform/db/Database.h"

#include <QObject>
#include <QString>

namespace tolvek {

class TDataM : public QObject {
    Q_OBJECT
public:
    explicit TDataM(QObject* parent = nullptr);
    ~TDataM() override; // pending work is committed and the connections close

    // Names the four databases by the path rule; connects nothing.
    void SetDatabasePaths();

    platform::db::Database IBDB1_Name;
    platform::db::Database IBDB2_Case;
    platform::db::Database IBDB3_Staff;
    platform::db::Database IBDB4_INI;
    platform::db::Transaction IBTr1;
    platform::db::Transaction IBTr2;
    platform::db::Transaction IBTr3;
    platform::db::Transaction IBTr4;

    QString BasePath;
};

// The one instance, created at start and living for the run (nullptr before and after).
extern TDataM* DataM;

} // namespace tolvek
