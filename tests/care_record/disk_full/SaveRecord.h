// A care record typed into the input form and saved, as staff do: the full-disk cases' one click.
#pragma once
#include "care_record/TCase_InF.h"
#include "platform/db/Database.h"
#include "tests/support/Sql.h"

#include <QComboBox>
#include <QTest>

inline void saveCareRecord(tolvek::TCase_InF* f, const QString& text) {
    const auto choose = [](QComboBox* box, const QString& item) { box->setCurrentIndex(box->findText(item)); };
    choose(f->CBox_Staff, "佐々木");
    choose(f->CBox_Koumoku, "排泄");
    choose(f->CBox_Basyo, "食堂");
    f->Memo1->setPlainText(text);
    QTest::mouseClick(f->Btn_In_OK, Qt::LeftButton);
}

// The care records holding text in the file named caseFile, read through a connection of its own (through
// the server when the name goes through one): what is stored, not what the program's transaction holds.
inline int storedCareRecords(const QString& caseFile, const QString& text) {
    platform::db::Database other;
    other.setDatabaseName(caseFile);
    return testsupport::scalarSql(other, "select count(*) from CASEDATA where CASEKIROKU = :t", {{"t", text}})
        .toInt();
}
