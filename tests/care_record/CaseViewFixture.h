// Care records, vital rows and residents for the display, handover and print tests, with today pinned,
// the sign-off passwords set and report previews captured instead of shown.
#pragma once
#include "TolvekFixture.h"

#include "forms/TNaiyo_TeiseF.h"
#include "care_record/TPassInF.h"
#include "care_record/TSignOffView.h"
#include "platform/calendar/Clock.h"
#include "platform/report/Hooks.h"
#include "platform/report/Preview.h"

#include <QTest>
#include <vector>

// Defaults describe one vital-sign row of resident 1 on the pinned day. addVital binds each field
// to its KANGODATA column, and the QVariant fields let a test bind a text or another type in place
// of the default number.
struct VitalSignRow {
    int nameCode = 1;
    QString day = "2026/03/10";
    QVariant time = "10:00";
    QVariant taion = 36.5;
    QVariant upper = 120;
    QVariant lower = 80;
    QVariant pulse = 70;
    int link = 0; // V_KANREN
    QString mark = "n";
};

class CaseViewTest : public TolvekTest {
protected:
    // The base setup comes first because it builds the data module that the password update runs
    // through. The hooks are reset before the capture is installed, so no hook left by an earlier
    // test stays active.
    void SetUp() override {
        TolvekTest::SetUp();
        // The pinned day matches the default day of VitalSignRow and CareRecordRow, so rows added
        // with defaults fall on today.
        platform::calendar::setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        platform::report::resetHooks();
        // Each preview's pages are appended instead of a dialog being shown. The lambda keeps
        // this, and TearDown resets the hooks before the fixture goes.
        platform::report::hooks().showPreview = [this](platform::report::PreviewDialog& d) {
            previews.push_back(d.pages());
        };
        // An update, not an insert: it changes the PASSCT = 1 row only if the data folder already
        // has one. arm() answers the prompt with one of these two passwords.
        execName("update PASSTABLE set PASS1 = 1111, PASS2 = 2222 where PASSCT = 1");
    }
    void TearDown() override {
        platform::calendar::setNow({});
        platform::report::resetHooks();
        TolvekTest::TearDown();
    }

    // Designated initializers must follow ResidentRow's declaration order, so shown comes before
    // group. Fields not named keep their defaults: furigana "ｱ" and listed as living in the home.
    void addResident(int code, const QString& name, int group = 0, int shown = 1) {
        insertResident({.code = code, .name = name, .shown = shown, .group = group});
    }
    int addRecord(const CareRecordRow& r) { return insertRecord(r); }

    void addVital(const VitalSignRow& v) {
        // The new KANGONO is one above the highest stored, or 1 on an empty table because of
        // coalesce. With rows 1 and 4 stored, the new row gets 5.
        const int no = scalar(dm->IBDB2_Case, "select coalesce(max(KANGONO), 0) + 1 from KANGODATA").toInt();
        // The staff name, the empty KANGODATA text and CHECK_2 "n" are fixed. mark goes to CHECK_1
        // and link to V_KANREN.
        exec(dm->IBDB2_Case,
             "insert into KANGODATA (KANGONO, NAMECODE, STAFF_NAME, DAY_STRING, TIME_STRING, TAION, KETUATU, "
             "KETUATU_L, MYAKUHAKU, KANGODATA, CHECK_1, CHECK_2, V_KANREN) values (:no, :code, \"佐藤\", "
             ":day, "
             ":time, :taion, :up, :low, :pulse, \"\", :mark, \"n\", :link)",
             {{"no", no},
              {"code", v.nameCode},
              {"day", v.day},
              {"time", v.time},
              {"taion", v.taion},
              {"up", v.upper},
              {"low", v.lower},
              {"pulse", v.pulse},
              {"mark", v.mark},
              {"link", v.link}});
    }

    // The sign-off columns of one record, in the order CHECK_1, CHECK_2, CHECK_10 ... CHECK_60.
    QStringList checks(int caseNo) {
        platform::db::Query q(&dm->IBDB2_Case);
        q.setSql("select CHECK_1, CHECK_2, CHECK_10, CHECK_20, CHECK_30, CHECK_40, CHECK_50, CHECK_60 "
                 "from CASEDATA where CASECT = :ct");
        q.paramByName("ct").setInteger(caseNo);
        q.open();
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            values << q.field(i).asString();
        return values;
    }
    void setCheck(int caseNo, const QString& column, const QString& value) {
        // A column name cannot be a bound parameter, so it is joined into the statement text. Only
        // the value and the record number are bound.
        exec(dm->IBDB2_Case, "update CASEDATA set " + column + " = :v where CASECT = :ct",
             {{"v", value}, {"ct", caseNo}});
    }

    // The prompt's answer: types the password and presses Enter.
    static platform::ui::ScopedModalDriver::Callback typePassword(const QString& text) {
        return platform::ui::as<tolvek::TPassInF>([text](tolvek::TPassInF* f) {
            QTest::keyClicks(f->Edit_PASS, text);
            QTest::keyClick(f->Edit_PASS, Qt::Key_Return);
        });
    }
    // The correction form's answer: edit changes it, then it is saved without a manager, as a
    // correction after an earlier one in the input form is.
    static platform::ui::ScopedModalDriver::Callback
    saveCorrection(std::function<void(forms::TNaiyo_TeiseF*)> edit) {
        return platform::ui::as<forms::TNaiyo_TeiseF>([edit](forms::TNaiyo_TeiseF* t) {
            edit(t);
            // Set just before the click so that the save runs without the manager check.
            // TolvekTest::SetUp calls ResetProgramVariables, so the setting does not carry into
            // the next test.
            tolvek::SkipManagerCheck = 1;
            QTest::mouseClick(t->Btn_OK, Qt::LeftButton);
        });
    }
    void arm(tolvek::TSignOffView* f, int n, const QString& password) {
        // The callback is queued before the click because the click opens the modal prompt. n == 1
        // clicks Btn_A01; any other n clicks Btn_A02.
        modal.then(typePassword(password));
        QTest::mouseClick(n == 1 ? f->Btn_A01 : f->Btn_A02, Qt::LeftButton);
    }

    // Clicks a row of the record grid (making it current) or double-clicks it.
    static QPoint rowPoint(platform::ui::DataGrid* grid, int row0) {
        // Column 3's cell rectangle is in viewport coordinates, which is what the mouse calls on
        // grid->viewport() expect.
        return grid->visualRect(grid->model()->index(row0, 3)).center();
    }
    static void clickRow(platform::ui::DataGrid* grid, int row0) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPoint(grid, row0));
    }
    static void doubleClickRow(platform::ui::DataGrid* grid, int row0) {
        // The single click first makes the row current, so the double click acts on that row.
        clickRow(grid, row0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowPoint(grid, row0));
    }
    static QStringList column(platform::ui::DataGrid* grid, int col) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->cellText(r, col);
        return texts;
    }

    std::vector<platform::report::Pages> previews;
};
