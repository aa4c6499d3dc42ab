// Two workstations writing for one resident at once against the Firebird server whose address test.sh
// gives in TOLVEK_TEST_SERVER: an excretion day saved on both is merged, the first notes of both leave
// one latest note, and a resident deleted meanwhile receives nothing.
#include "CaseData.h"
#include "ExcretionPattern.h"

#include "care_record/TCase_InF.h"
#include "care_record/THaiseti_Input_F.h"
#include "care_record/TRyui_In.h"
#include "store/CareNotes.h"
#include "store/ExcretionRecords.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <thread>

using platform::ui::as;
using tolvek::THaiseti_Input_F;
using tolvek::TRyui_In;

namespace {

const QString Deleted = QStringLiteral("この利用者は他の端末で削除されました。入力は保存されていません。");


class ResidentWritesTest : public CaseDataTest {
protected:
    void SetUp() override {
        CaseDataTest::SetUp();
        if (qEnvironmentVariableIsEmpty("TOLVEK_TEST_SERVER"))
            GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server (test.sh starts one)";
        tolvek::ResetExcretionInputVariables();
        exec(dm->IBDB1_Name, "update NAME set HAISET_YN = 'Y', NAMEYN = 1 where NAME_CODE = 1");
        // From here on every data module opens the files through the server.
        dm.reset();
        QFile ini(QDir::currentPath() + "/Tolvek.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write((qEnvironmentVariable("TOLVEK_TEST_SERVER") + ":" + filePath("Tolvek.FDB")).toLocal8Bit() +
                  "\r\n");
        ini.close();
        first = std::make_unique<tolvek::TDataM>();
        second = std::make_unique<tolvek::TDataM>();
        ASSERT_EQ(first->OpenAtStart().text, "");
        ASSERT_EQ(second->OpenAtStart().text, "");
    }
    void TearDown() override {
        if (committer.joinable())
            committer.join();
        first.reset();
        second.reset();
        CaseDataTest::TearDown();
    }

    // The other workstation commits what it holds a moment later, while this one waits for it.
    void commitLater(platform::db::Transaction& tr) {
        committer = std::thread([&tr] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tr.commitRetaining();
        });
    }
    // The other workstation's excretion day for resident 1 today, not yet committed.
    void otherSavesDay(const store::ExcretionDay& values) {
        const store::ExcretionDay blank{Blanks(), std::nullopt, Blanks(), std::nullopt, {}};
        store::WriteExcretionDay(first->files(), 1, "青木", Day(0), blank, values);
    }
    void excretionInput(const std::function<void(THaiseti_Input_F*)>& fn) {
        modal.then(as<THaiseti_Input_F>([&](THaiseti_Input_F* f) {
            QListWidgetItem* item = f->ListBox1->item(0);
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->text(), "青木");
            const QPoint at = f->ListBox1->visualItemRect(item).center();
            QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, at);
            ASSERT_EQ(f->Ed_Day->text(), Day(0));
            fn(f);
        }));
        platform::ui::showModal(new THaiseti_Input_F(*second), nullptr);
    }
    void noteInput(const std::function<void(TRyui_In*)>& fn) {
        tolvek::CurrentNameCode = 1;
        modal.then(as<TRyui_In>(fn));
        platform::ui::showModal(new TRyui_In(*second), nullptr);
    }
    QString list(const QString& sql) { return scalar(second->IBDB1_Name, sql).toString(); }
    QString listCase(const QString& sql) { return scalar(second->IBDB2_Case, sql).toString(); }
    void deleteResidentElsewhere() {
        exec(first->IBDB1_Name, "delete from NAME where NAME_CODE = 1");
        first->IBTr1.commitRetaining();
    }

    std::unique_ptr<tolvek::TDataM> first;
    std::unique_ptr<tolvek::TDataM> second;
    std::thread committer;
};

// The other workstation saved the day after this one opened it: its hours stay, this one's are added,
// and where both entered something else the message names the other's entry that this save replaced.
TEST_F(ResidentWritesTest, ExcretionDaySavedMeanwhileIsMergedHourByHour) {
    excretionInput([&](THaiseti_Input_F* f) {
        otherSavesDay({Pattern({{1, 'O'}}), 150, Pattern({{4, '3'}}), std::nullopt, "夜間多い"});
        first->IBTr2.commitRetaining();

        f->UrineBoxes[2]->setChecked(true);
        f->BowelBoxes[3]->setChecked(true); // amount bar at 0: "5"
        f->Ed_Nyo->setText("200");
        messages.clear();
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        ASSERT_EQ(messages.count(), 1);
        const QString text = messages.lastText();
        EXPECT_TRUE(text.startsWith("他の端末がこの日の入力を先に保存していました。")) << text.toStdString();
        EXPECT_TRUE(text.contains("午前4時の排便: 3")) << text.toStdString();
        EXPECT_TRUE(text.contains("排尿量: 150")) << text.toStdString();
        EXPECT_FALSE(text.contains("排尿: ")) << text.toStdString();
        // The form shows the day as stored, the other's hour included.
        EXPECT_TRUE(f->UrineBoxes[0]->isChecked());
        EXPECT_TRUE(f->UrineBoxes[2]->isChecked());
        EXPECT_EQ(f->Memo_Input->toPlainText(), "夜間多い");
        QTest::mouseClick(f->Btn_Return, Qt::LeftButton);
    });
    EXPECT_EQ(listCase("select list(NYO_OUT || '|' || BEN_OUT || '|' || NYO_RYOU || '|' || "
                       "coalesce(BEN_RYOU, '-') || '|' || OTHER) from HAISETU_DATA"),
              Pattern({{1, 'O'}, {3, 'O'}}) + "|" + Pattern({{4, '5'}}) + "|200|-|夜間多い");
}

// Both insert the day's first row at once: the later one meets the key, reads the other's row and
// merges; no engine text, one row with both entries.
TEST_F(ResidentWritesTest, ExcretionFirstRowOfBothAtOnceRetriesOnTheKey) {
    excretionInput([&](THaiseti_Input_F* f) {
        f->UrineBoxes[9]->setChecked(true);
        otherSavesDay({Pattern({{2, 'O'}}), std::nullopt, Blanks(), std::nullopt, {}});
        commitLater(first->IBTr2);
        messages.clear();
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList()) << messages.lastText().toStdString();
        QTest::mouseClick(f->Btn_Return, Qt::LeftButton);
    });
    EXPECT_EQ(listCase("select list(NYO_OUT) from HAISETU_DATA"), Pattern({{2, 'O'}, {10, 'O'}}));
}

// The first notes of one resident written at once: the later waits for the earlier, turns it into
// history and is the one latest note.
TEST_F(ResidentWritesTest, FirstNotesAtOnceLeaveOneLatest) {
    store::WriteNote(first->files(), 1, "青木", Day(0), "一台目");
    commitLater(first->IBTr1);
    noteInput([&](TRyui_In* f) {
        f->Memo1->setPlainText("二台目");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Accepted);
    });
    EXPECT_EQ(messages.texts(), QStringList()) << messages.lastText().toStdString();
    EXPECT_EQ(list("select list(cast(NAIYOU as varchar(20)) || ':' || YES_NO, ',') from "
                   "(select NAIYOU, YES_NO from RYUIJIKOU order by RYUI_NO)"),
              "一台目:履歴,二台目\r\n:最新"); // the form ends the note's line with CR LF
}

// A resident deleted by another workstation after this one opened the input: a message, nothing
// stored, the input kept.
TEST_F(ResidentWritesTest, DeletedResidentGetsNoNote) {
    noteInput([&](TRyui_In* f) {
        deleteResidentElsewhere();
        f->Memo1->setPlainText("転倒注意");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(messages.lastText(), Deleted);
        EXPECT_EQ(f->Memo1->toPlainText(), "転倒注意");
        f->reject();
    });
    EXPECT_EQ(list("select count(*) from RYUIJIKOU"), "0");
}

TEST_F(ResidentWritesTest, DeletedResidentGetsNoExcretionDay) {
    excretionInput([&](THaiseti_Input_F* f) {
        deleteResidentElsewhere();
        f->UrineBoxes[4]->setChecked(true);
        messages.clear();
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList({Deleted}));
        EXPECT_TRUE(f->UrineBoxes[4]->isChecked());
        f->UrineBoxes[4]->setChecked(false);
        QTest::mouseClick(f->Btn_Return, Qt::LeftButton);
    });
    EXPECT_EQ(listCase("select count(*) from HAISETU_DATA"), "0");
}

TEST_F(ResidentWritesTest, DeletedResidentGetsNoCareRecordNorVitalRow) {
    tolvek::CurrentNameCode = 1;
    tolvek::TCase_InF form(*second);
    modal.then(as<tolvek::TCase_InF>([&](tolvek::TCase_InF* f) {
        deleteResidentElsewhere();
        f->CBox_Staff->setCurrentIndex(f->CBox_Staff->findText("山田"));
        f->CBox_Koumoku->setCurrentIndex(0);
        f->Memo1->setPlainText("食事を半分残す");
        f->Edit_Taion->setText("36.5");
        messages.clear();
        QTest::mouseClick(f->Btn_In_OK, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList({Deleted}));
        EXPECT_EQ(f->Memo1->toPlainText(), "食事を半分残す");
    }));
    platform::ui::showModalKeep(&form);
    EXPECT_EQ(listCase("select count(*) from CASEDATA"), "0");
    EXPECT_EQ(listCase("select count(*) from KANGODATA"), "0");
}

} // namespace
