/*
 * Deletes a resident completely across the resident, change-log and care-record databases.
 * Btn_3_Click opens a choice panel over the grids. A double-click or Enter on a resident fills the
 * five detail grids, the two counts and chosenRow_. Btn_Ok_Click then hands the code, the chosen
 * row, the name and the day to store::DeleteResidentCompletely together with all six files.
 * Btn_CanselClick clears the choice and closes the detail queries; it runs before each new choice,
 * after each finished or refused deletion, and when a choice fails. The bookmark and the set of
 * unconfirmed deletions live at namespace scope, so they outlast a single opening of the dialog.
 */
#include "maintenance/TDell_Form.h"

#include "store/Residents.h"
#include "store/Statement.h"
#include "maintenance/TDM1.h"
#include "platform/db/Error.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace dravol {

// Counts of the chosen resident's change-log rows and care records, set at each choice and shown
// with 件 in Label_X and Label_Y.
int DeletedLogCount = 0;
int DeletedCaseCount = 0;
// The 1-based row of the last chosen resident in the choice list; it stays 0 until a choice has
// been made.
int NameListBookmark = 0;
// Holds codes whose deletion failed with an unconfirmed commit; a later ResidentAlreadyDeleted for
// such a code means this workstation's own deletion completed.
QSet<int> UnconfirmedDeletions;

namespace {
// Background for residents whose NAMEYN is "0" in the choice list.
const QColor HiddenGrey(128, 128, 128);
const QColor PanelColour(255, 221, 85);

// Makes a bold label 20 pixels high in the given colour.
QLabel* boldLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                  const QColor& colour) {
    auto* l = platform::ui::placed(new QLabel(text, parent), name, x, y, w, 20);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    platform::ui::setTextColour(l, colour);
    return l;
}
} // namespace

// The name list, the resident row and the two info queries use the resident database; the log
// queries use the log database; the care queries use the case database. Each _CT query only
// counts, alongside the query that fills the matching grid.
TDell_Form::TDell_Form(TDM1& dm, QWidget* owner)
    : QDialog(owner), IB_SQL_Name_List(&dm.IBDB1_Name, &dm.IBTr1_Name),
      IB_SQL_Dell_Name(&dm.IBDB1_Name, &dm.IBTr1_Name), IB_SQL_Dell_Jyoho(&dm.IBDB1_Name, &dm.IBTr1_Name),
      IB_SQL_Dell_Jyoho2(&dm.IBDB1_Name, &dm.IBTr1_Name), IB_SQL_Dell_Log(&dm.IBDB_Log, &dm.IBTr_Log),
      IB_SQL_Dell_Case(&dm.IBDB3_Case, &dm.IBTr3_Case), IBSQL_Log_CT(&dm.IBDB_Log, &dm.IBTr_Log),
      IBSQL_Case_CT(&dm.IBDB3_Case, &dm.IBTr3_Case), dm_(dm) {
    using platform::ui::DataColumn;
    using platform::ui::DataGrid;
    using platform::ui::placed;
    setObjectName("Dell_Form");
    setWindowTitle("利用者の完全削除");
    platform::ui::ignoreEscape(this);
    setFixedSize(800, 600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (auto [q, name] : {std::pair{&IB_SQL_Name_List, "IB_SQL_Name_List"},
                           {&IB_SQL_Dell_Name, "IB_SQL_Dell_Name"},
                           {&IB_SQL_Dell_Jyoho, "IB_SQL_Dell_Jyoho"},
                           {&IB_SQL_Dell_Jyoho2, "IB_SQL_Dell_Jyoho2"},
                           {&IB_SQL_Dell_Log, "IB_SQL_Dell_Log"},
                           {&IB_SQL_Dell_Case, "IB_SQL_Dell_Case"},
                           {&IBSQL_Log_CT, "IBSQL_Log_CT"},
                           {&IBSQL_Case_CT, "IBSQL_Case_CT"}})
        q->setObjectName(name);

    Label1 =
        boldLabel(this, "Label1", "利用者情報を完全に削除します。", 16, 6, 520, platform::ui::colors::Blue);
    Label2 =
        boldLabel(this, "Label2",
                  "削除したデータは他のデータベースに残してありますが、このソフトでは利用できなくなります。",
                  16, 26, 560, platform::ui::colors::Blue);
    Label3 =
        boldLabel(this, "Label3", "取り扱いに十分注してください。", 16, 46, 520, platform::ui::colors::Red);
    Button2 = platform::ui::pushButton(this, "Button2", "削除する利用者名の選択", 590, 8, 194, 34);

    Label4 = platform::ui::label(this, "利用者名", 16, 74, 60);
    Label4->setObjectName("Label4");
    Edit_Name = placed(new QLineEdit(this), "Edit_Name", 80, 72, 160, 24);
    Edit_Name->setReadOnly(true);
    Label_Code = placed(new QLabel(this), "Label_Code", 246, 76, 60, 16);
    QFont small = Label_Code->font();
    small.setPixelSize(10);
    Label_Code->setFont(small);
    Label12 = platform::ui::label(this, "処理日", 330, 74, 50);
    Label12->setObjectName("Label12");
    Label_Day = placed(new QLabel(this), "Label_Day", 384, 74, 100, 20);

    Label5 = platform::ui::label(this, "基本情報", 16, 100, 100);
    Label5->setObjectName("Label5");
    DBGrid_Name = placed(new DataGrid(this), "DBGrid_Name", 16, 120, 768, 56);
    DBGrid_Name->setColumns(
        {DataColumn{"NAME_CODE", "NAME_CODE", 70}, DataColumn{"NAME", "NAME", 100},
         DataColumn{"FURIGANA", "FURIGANA", 100}, DataColumn{"KAIGONO", "KAIGONO", 80},
         DataColumn{"HOKENSYA", "HOKENSYA", 80}, DataColumn{"DATESTRING", "DATESTRING", 110},
         DataColumn{"BATDATE", "BATDATE", 110}, DataColumn{"WEL_END_DATE", "WEL_END_DATE", 110},
         DataColumn{"SEX_ST", "SEX_ST", 50}});
    DBGrid_Name->setQuery(&IB_SQL_Dell_Name);
    DBGrid_Jyoho = placed(new DataGrid(this), "DBGrid_Jyoho", 16, 180, 768, 56);
    DBGrid_Jyoho->setQuery(&IB_SQL_Dell_Jyoho);
    DBGrid_Jyoho2 = placed(new DataGrid(this), "DBGrid_Jyoho2", 16, 240, 768, 56);
    DBGrid_Jyoho2->setQuery(&IB_SQL_Dell_Jyoho2);

    Label6 = platform::ui::label(this, "基本情報履歴", 16, 302, 100);
    Label6->setObjectName("Label6");
    Label_X = placed(new QLabel(this), "Label_X", 120, 302, 80, 20);
    DBGrid_Log = placed(new DataGrid(this), "DBGrid_Log", 16, 322, 768, 96);
    DBGrid_Log->setQuery(&IB_SQL_Dell_Log);
    Label7 = platform::ui::label(this, "介護記録", 16, 424, 100);
    Label7->setObjectName("Label7");
    Label_Y = placed(new QLabel(this), "Label_Y", 120, 424, 80, 20);
    DBGrid_Case = placed(new DataGrid(this), "DBGrid_Case", 16, 444, 768, 104);
    DBGrid_Case->setQuery(&IB_SQL_Dell_Case);

    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "削　　除", 440, 556, 110, 34);
    Btn_Cancel = platform::ui::pushButton(this, "Btn_Cancel", "キャンセル", 558, 556, 110, 34);
    BitBtn1 = platform::ui::pushButton(this, "BitBtn1", "閉じる(&C)", 676, 556, 108, 34);

    // The choice panel lies over the grids until a resident is chosen or it is closed.
    Panel_Name = placed(new QFrame(this), "Panel_Name", 24, 56, 225, 481);
    Panel_Name->setFrameShape(QFrame::Panel);
    Panel_Name->setFrameShadow(QFrame::Raised);
    platform::ui::setBackground(Panel_Name, PanelColour);
    Label8 = boldLabel(Panel_Name, "Label8", "ダブルクリックにて選択してください", 8, 6, 210,
                       platform::ui::colors::Red);
    DBGrid_Name_List = placed(new DataGrid(Panel_Name), "DBGrid_Name_List", 8, 30, 209, 370);
    // NAMEYN is kept as a zero-width column; the cell colouring below reads it from the query.
    DBGrid_Name_List->setColumns({DataColumn{"NAME_CODE", "コード番号", 40},
                                  DataColumn{"NAME", "利用者名", 130}, DataColumn{"NAMEYN", "NAMEYN", 0}});
    DBGrid_Name_List->setQuery(&IB_SQL_Name_List);
    // Reads NAMEYN by field index for each cell, so a row turns grey only when the field exists
    // and holds "0"; a row with NAMEYN "1" keeps the grid's own background.
    DBGrid_Name_List->setCellBackground([this](int row0, int) -> std::optional<QColor> {
        const int yn = IB_SQL_Name_List.fieldIndex("NAMEYN");
        if (yn >= 0 && IB_SQL_Name_List.valueAt(row0, yn).toString() == "0")
            return HiddenGrey;
        return std::nullopt;
    });
    Label13 = platform::ui::label(Panel_Name, "非表示の利用者名は", 8, 408, 200);
    Label13->setObjectName("Label13");
    Label11 = platform::ui::label(Panel_Name, "グレーになっています", 8, 428, 200);
    Label11->setObjectName("Label11");
    Button1 = platform::ui::pushButton(Panel_Name, "Button1", "閉じる", 120, 446, 97, 28);
    Panel_Name->hide();

    using platform::ui::guarded;
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Btn_3_Click(); }));
    connect(DBGrid_Name_List, &DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid_Name_ListDblClick(); }));
    // Enter on a valid current row acts like a double-click, so a resident can also be chosen from
    // the keyboard.
    platform::ui::onEnterKey(DBGrid_Name_List, [this] {
        if (DBGrid_Name_List->currentIndex().isValid())
            DBGrid_Name_ListDblClick();
    });
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_Ok_Click(); }));
    connect(Btn_Cancel, &QPushButton::clicked, this, guarded([this] { Btn_CanselClick(); }));
    // Closes at once and clears nothing, leaving any choice unapplied.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TDell_Form::FormShow() {
    Edit_Name->clear();
    // This processing day, in yyyy/MM/dd form, is passed to the deletion as text.
    Label_Day->setText(platform::calendar::today().toString("yyyy/MM/dd"));
    Label_Code->clear();
    Label_X->clear();
    Label_Y->clear();
    // The panel starts hidden; only Button2 shows it.
    Panel_Name->hide();
}

void TDell_Form::Btn_3_Click() {
    Panel_Name->raise();
    Panel_Name->show();
    // The list is reopened on each click. With bookmark 15 and a list now 14 rows long, the cursor
    // lands on row 14; a bookmark of 0 leaves the cursor where the open put it.
    store::OpenDeletionList(IB_SQL_Name_List);
    // Back on the remembered row; after the last row's resident was deleted, on the new last row.
    if (NameListBookmark > 0 && !IB_SQL_Name_List.isEmpty())
        IB_SQL_Name_List.moveTo(std::min(NameListBookmark, IB_SQL_Name_List.recordCount()));
}

void TDell_Form::DBGrid_Name_ListDblClick() {
    // Without an open list or a current row, nothing is chosen and the previous choice stays.
    if (!IB_SQL_Name_List.isOpen() || IB_SQL_Name_List.eof())
        return;
    // Code and name are read before Btn_CanselClick, which does not touch the choice list.
    const int code = IB_SQL_Name_List.fieldByName("NAME_CODE").asInteger();
    const QString name = IB_SQL_Name_List.fieldByName("NAME").asString();
    // What an earlier choice left goes first: a failed choice must leave nothing to delete.
    Btn_CanselClick();
    try {
        store::OpenResidentRow(IB_SQL_Dell_Name, code);
        // When the resident row is missing, chosenRow_ stays empty from Btn_CanselClick.
        if (!IB_SQL_Dell_Name.eof())
            chosenRow_ = store::RowValues(IB_SQL_Dell_Name);
        // The counts are taken by separate queries from the ones that fill the grids.
        DeletedLogCount = store::CountResidentChangeLog(IBSQL_Log_CT, code);
        store::OpenResidentChangeLog(IB_SQL_Dell_Log, code);
        DeletedCaseCount = store::CountResidentCareRecords(IBSQL_Case_CT, code);
        store::OpenResidentCareRecords(IB_SQL_Dell_Case, code);
        store::OpenResidentInfo(IB_SQL_Dell_Jyoho, code);
        store::OpenResidentInfo2(IB_SQL_Dell_Jyoho2, code);
    } catch (...) {
        // Any failure clears the partly filled choice before the error goes on, so Btn_Ok_Click
        // then finds an empty name and does nothing.
        Btn_CanselClick();
        throw;
    }
    // The name, which Btn_Ok_Click checks, is set only after every query has succeeded.
    Edit_Name->setText(name);
    Label_Code->setText(QString::number(code));
    Label_X->setText(QString::number(DeletedLogCount) + "件");
    Label_Y->setText(QString::number(DeletedCaseCount) + "件");
    Panel_Name->hide();
    // Remembered for the next Btn_3_Click.
    NameListBookmark = IB_SQL_Name_List.recNo();
}

void TDell_Form::Button1Click() {
    Panel_Name->hide();
}

void TDell_Form::Btn_Ok_Click() {
    platform::ui::startSave();
    // Without a chosen resident there is nothing to delete.
    if (Edit_Name->text().isEmpty())
        return;
    // Any answer other than Ok drops the choice.
    if (platform::ui::askNoOk("完全に削除します") != platform::ui::Answer::Ok) {
        Btn_CanselClick();
        return;
    }
    // The code comes from Label_Code, which was set together with the name at the choice.
    const int code = Label_Code->text().toInt();
    // Archive and deletes commit together or not at all; on an error the choice stays on the form.
    try {
        store::DeleteResidentCompletely(dm_.files(), code, chosenRow_, Edit_Name->text(), Label_Day->text());
    } catch (const platform::db::DbError& e) {
        // Its outcome is left to the settlement, which completes it once every file was prepared.
        if (platform::db::isCommitUnconfirmed(e)) {
            // Example: code 42 stays recorded here; when a later attempt finds 42 already deleted,
            // the ResidentAlreadyDeleted branch reports completion instead of asking for a new
            // choice.
            UnconfirmedDeletions.insert(code);
            // The hidden choice list went with the files; read again at the next click it would take
            // this deletion, once completed, for another workstation's and stop that click. 選択 reads
            // it anew.
            Panel_Name->hide();
            IB_SQL_Name_List.close();
        }
        // Every DbError is rethrown after this point, whether the commit was unconfirmed or not.
        throw;
    } catch (const store::ResidentAlreadyDeleted& e) {
        // Gone by this workstation's own deletion, which the settlement completed, not by another's.
        if (!UnconfirmedDeletions.remove(code)) {
            // The code was not an earlier unconfirmed deletion, so the user is told why and
            // chooses again.
            ChooseAgain(QString::fromStdString(e.what()));
            return;
        }
        // remove returned true, so the earlier unconfirmed deletion of this code has completed.
        platform::ui::showMessage("この利用者の削除は完了しています。");
        Btn_CanselClick();
        return;
    } catch (const store::ResidentNotAsChosen& e) {
        UnconfirmedDeletions.remove(code); // a row stands under the code: whatever was left is settled
        ChooseAgain(QString::fromStdString(e.what()));
        return;
    }
    // Success also removes any earlier unconfirmed entry for the code.
    UnconfirmedDeletions.remove(code);
    platform::ui::showMessage("処理が終了しました");
    Btn_CanselClick();
}

void TDell_Form::ChooseAgain(const QString& why) {
    // Shows the reason, drops the choice and reopens the list so a fresh row can be chosen.
    platform::ui::showError(why);
    Btn_CanselClick();
    Btn_3_Click();
}

void TDell_Form::Btn_CanselClick() {
    // Closes the five detail queries; the count queries, the choice list and Label_Day are left
    // alone, and the counters keep their values until the next choice.
    chosenRow_.clear();
    Edit_Name->clear();
    Label_Code->clear();
    Label_X->clear();
    Label_Y->clear();
    for (platform::db::Query* q :
         {&IB_SQL_Dell_Name, &IB_SQL_Dell_Log, &IB_SQL_Dell_Case, &IB_SQL_Dell_Jyoho, &IB_SQL_Dell_Jyoho2})
        q->close();
}

} // namespace dravol
