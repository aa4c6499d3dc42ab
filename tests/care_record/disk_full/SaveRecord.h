// A care record typed into the input form and saved, as staff do: the full-disk cases' one click.
#pragma once
#include "care_record/TCase_InF.h"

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
