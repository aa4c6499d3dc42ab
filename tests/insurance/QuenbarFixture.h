// A Quenbar run in a fresh data folder: data module, program variables reset, message boxes recorded,
// modal forms driven by the test, and the forms that live for the run when a test asks for them.
#pragma once
#include "forms/TName_GF.h"
#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TNengoF.h"
#include "insurance/TNonListF.h"
#include "insurance/TPrint_F.h"
#include "insurance/TTantouF.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/calendar/Clock.h"
#include "store/Certificates.h"
#include "tests/support/DataFolder.h"
#include "tests/support/Sql.h"

#include <QVariant>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <utility>

class QuenbarTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        quenbar::ResetProgramVariables();
        dm = std::make_unique<quenbar::TDM1>();
    }
    void TearDown() override {
        platform::calendar::setNow(QDateTime());
        quenbar::NameF = nullptr;
        quenbar::NengoF = nullptr;
        quenbar::TantouF = nullptr;
        quenbar::PrintF = nullptr;
        quenbar::NonListF = nullptr;
        nonListF.reset();
        printF.reset();
        tantouF.reset();
        nengoF.reset();
        nameF.reset();
        dm.reset();
        DataFolderTest::TearDown();
    }

    using Params = std::initializer_list<std::pair<const char*, QVariant>>;

    void exec(platform::db::Database& db, const QString& sql, Params params = {}) {
        testsupport::execSql(db, sql, params);
    }
    void execName(const QString& sql, Params params = {}) { exec(dm->IBDB1_Name, sql, params); }
    QVariant scalar(const QString& sql, Params params = {}) {
        return testsupport::scalarSql(dm->IBDB1_Name, sql, params);
    }
    int count(const QString& sql, Params params = {}) { return scalar(sql, params).toInt(); }
    // The columns of the resident's certificate row, by name; empty when there is none.
    QVariantMap certificate(int code) {
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql("select * from HOKENDATA where X_NAME_CODE = :c");
        q.paramByName("c").setInteger(code);
        q.open();
        QVariantMap row;
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.field(i).name(), q.field(i).isNull() ? QVariant() : QVariant(q.field(i).asString()));
        return row;
    }

    // The tables as the main form makes them.
    void makeTables() {
        const store::Files files = dm->files();
        store::EnsureCertificateTable(files);
        store::EnsureRegisteredColumn(files);
        store::EnsureReductionStages(files);
    }

    // A shown resident of the home with a care level (JYOHOU row), reading in half-width kana.
    void insertResident(int code, const QString& name, const QString& furigana, int level = 2,
                        const QString& kaigoNo = "1000012345", const QString& expiry = "令和08年03月31日",
                        int tokuyo = 1, int outKaigo = 0) {
        execName("insert into NAME (NAME_CODE, NAME, FURIGANA, KAIGONO, WEL_END_DATE, HOKENSYA, INTOKUYO, "
                 "INSHORT, INDAYS, OUTKAIGO, OUTKANGO, NAMEYN, GROUP_NO) values (:c, :n, :f, :k, :w, :h, :t, "
                 "0, 0, :o, 0, 1, 0)",
                 {{"c", code},
                  {"n", name},
                  {"f", furigana},
                  {"k", kaigoNo},
                  {"w", expiry},
                  {"h", QStringLiteral("さくら市")},
                  {"t", tokuyo},
                  {"o", outKaigo}});
        execName("insert into JYOHOU (NAME_CODE, KAOGODO_CODE) values (:c, :l)", {{"c", code}, {"l", level}});
    }
    void insertStaff(int code, const QString& name, int kind) {
        exec(dm->IBDB3_Staff, "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (:c, :n, :k)",
             {{"c", code}, {"n", name}, {"k", kind}});
    }

    // The forms that live for the run: the resident picker, the date dialog, the staff picker, the
    // report form and the list of unregistered residents.
    void makeRunForms() {
        nameF = std::make_unique<forms::TName_GF>(&dm->IBDB1_Name, &dm->IBTr1, quenbar::CurrentNameCode,
                                                  forms::TName_GF::Variant::Quenbar);
        quenbar::NameF = nameF.get();
        nengoF = std::make_unique<quenbar::TNengoF>();
        quenbar::NengoF = nengoF.get();
        tantouF = std::make_unique<quenbar::TTantouF>(*dm);
        quenbar::TantouF = tantouF.get();
        printF = std::make_unique<quenbar::TPrint_F>(*dm);
        quenbar::PrintF = printF.get();
        nonListF = std::make_unique<quenbar::TNonListF>(*dm);
        quenbar::NonListF = nonListF.get();
    }

    // A certificate row: the resident's code, name, reading and care level, registered, and the
    // other columns given.
    void insertCertificate(int code, const QString& name, const QString& furigana, int level, Params columns = {},
                           int zYn = 1) {
        QStringList names{"X_NAME_CODE", "X_NAME_DATA", "X_NAME_FURI", "X_KAIGODO", "Z_YN"};
        std::vector<std::pair<const char*, QVariant>> values{
            {"X_NAME_CODE", code}, {"X_NAME_DATA", name}, {"X_NAME_FURI", furigana}, {"X_KAIGODO", level}, {"Z_YN", zYn}};
        for (const auto& [column, value] : columns) {
            names << column;
            values.emplace_back(column, value);
        }
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql("insert into HOKENDATA (" + names.join(", ") + ") values (:" + names.join(", :") + ")");
        for (const auto& [column, value] : values)
            q.paramByName(column).setValue(value);
        q.execSql();
        dm->IBTr1.commitRetaining();
    }

    // A resident database made before the setup made NAME's admission columns, on which Tolvek has
    // never started.
    void dropAdmissionColumns() {
        execName("alter table NAME drop NYUSYO_DAY");
        execName("alter table NAME drop TOKUYO_IN");
    }

    // The named children of form in their tab order, from the first one the chain reaches.
    static QStringList tabOrder(QWidget* form) {
        QStringList names;
        QWidget* w = form->nextInFocusChain();
        for (int guard = 0; w != form && guard < 1000; ++guard, w = w->nextInFocusChain())
            if (w->parentWidget() == form && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
                !names.contains(w->objectName()))
                names << w->objectName();
        return names;
    }

    // The next date dialog: the year (an item of its list, or typed when it takes any year), month and
    // day typed, Enter, then 入力. era, when given, is typed over the era box first.
    void answerDate(const QString& year, const QString& month, const QString& day, const QString& era = {}) {
        modal.then(platform::ui::as<quenbar::TNengoF>([=](quenbar::TNengoF* d) {
            if (!era.isEmpty())
                d->Edit_Heisei->setText(era);
            if (quenbar::FreeYearEntry == 1)
                QTest::keyClicks(d->Edit_Nen, year);
            else
                d->CBox_Nen->setCurrentIndex(d->CBox_Nen->findText(year));
            QTest::keyClicks(d->Edit_Tuki, month);
            QTest::keyClicks(d->Edit_Hi, day);
            enter(d->Edit_Hi);
            click(d->Btn_OK);
        }));
    }
    void cancelDate() {
        modal.then(platform::ui::as<quenbar::TNengoF>([](quenbar::TNengoF* d) { click(d->Btn_No); }));
    }

    // The texts of a grid's column, row by row.
    static QStringList column(const platform::ui::DataGrid* g, int c) {
        QStringList texts;
        for (int r = 0; r < g->rowCount(); ++r)
            texts << g->cellText(r, c);
        return texts;
    }
    // Double-clicks a grid row as a user does.
    static void doubleClickRow(platform::ui::DataGrid* g, int row) {
        const QPoint at = g->visualRect(g->model()->index(row, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void clickBox(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

    std::unique_ptr<quenbar::TDM1> dm;
    std::unique_ptr<forms::TName_GF> nameF;
    std::unique_ptr<quenbar::TNengoF> nengoF;
    std::unique_ptr<quenbar::TTantouF> tantouF;
    std::unique_ptr<quenbar::TPrint_F> printF;
    std::unique_ptr<quenbar::TNonListF> nonListF;
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
};
