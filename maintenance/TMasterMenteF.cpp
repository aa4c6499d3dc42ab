/*
 * Maintains the master code tables on top of CodeListForm. Four category buttons pick one of the
 * four sets in Categories, and one item button picks a table within it. DatabaseOfTable then says
 * which of the Name, INI or Case databases holds that table, and the list query is rebound there
 * before the table is shown. Add and correct start a mode through StartMode, a double-click
 * chooses an entry, and OK calls Apply, which writes through the transaction WriteTransaction
 * returns. TargetDatabase is recomputed from MasterTable before each of these steps, so writes go
 * to the database of the table on screen.
 */
#include "maintenance/TMasterMenteF.h"

#include "maintenance/TDM1.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Widgets.h"

namespace dravol {

namespace {

using platform::ui::namedLabel;

// The item buttons' tables by category (基本情報, 生活情報, 身体情報, 健康情報).
const std::array<CodeTableSet, 4> Categories = {{
    {{{"要介護度", "YOUKAIGO", "KAIGODO_CODE"},
      {"保険者", "QZ_HOKENSYA", "INI_NO"},
      {"保険種別", "HOKEN", "HOKEN"},
      {"年金種別", "NENKIN", "NENKIN"},
      {"介護記録分類", "CASEBETU", "CASENAIYOUID", 1},
      {"リスク情報分類", "CASEBETU", "CASENAIYOUID", 0},
      {"場所", "RISKPLACE", "RISKPLACEID"},
      {"続き柄", "QZ_TUDUKI", "INI_NO"},
      {},
      {}}},
    {{{"移動", "IDO", "IDO_CODE"},
      {"移乗", "IJYO", "IJYO_CODE"},
      {"食事摂取", "MESHI", "MESHI_CODE"},
      {"主食", "KOME", "KOME_CODE"},
      {"副食", "OKAZU", "OKAZU_CODE"},
      {"排泄", "HAISETU", "HAI_CODE"},
      {"入浴", "FURO", "FURO_CODE"},
      {},
      {},
      {}}},
    {{{"認知症", "CHIHOU", "CHIHOU_CODE"},
      {"精神状況", "SEISHINN", "SEISHINN_CODE"},
      {"視力", "ME", "ME_CODE"},
      {"聴力", "MIMI", "MIMI_CODE"},
      {"言語", "KOTOBA", "KOTOBA_CODE"},
      {},
      {},
      {},
      {},
      {}}},
    {{{"感染症", "KANSEN", "KANSEN_CODE"},
      {"麻痺", "MAHI", "MAHI_CODE"},
      {"アレルギー", "ARERUGI", "ARERUGI_CODE"},
      {"便秘", "BENPI", "BENPI_CODE"},
      {"皮膚刺激", "HIFU", "HIFU_CODE"},
      {"睡眠", "SUIMIN", "SUIMIN_CODE"},
      {"嚥下", "ENGE", "ENGE_CODE"},
      {"入歯", "IREBA", "IREBA_CODE"},
      {"辱瘡", "JYOKUSOU", "JYOKUSOU_CODE"},
      {"口腔保清", "KUCH", "KUCH_CODE"}}},
}};

} // namespace

// Every table not named here lives in the Name database: QZ_HOKENSYA gives 2 (INI), CASEBETU gives
// 3 (Case), YOUKAIGO gives 1.
int TMasterMenteF::DatabaseOfTable(const QString& table) {
    if (table == "QZ_HOKENSYA" || table == "QZ_TUDUKI")
        return 2;
    if (table == "RISKPLACE" || table == "CASEBETU")
        return 3;
    return 1;
}

// Any target but 2 or 3 falls back to the Name database; TargetTr keeps the same mapping, so a
// database always pairs with its own transaction.
platform::db::Database& TMasterMenteF::TargetDb(int target) const {
    return target == 2 ? dm_.IBDB2_INI : target == 3 ? dm_.IBDB3_Case : dm_.IBDB1_Name;
}

platform::db::Transaction& TMasterMenteF::TargetTr(int target) const {
    return target == 2 ? dm_.IBTr2_INI : target == 3 ? dm_.IBTr3_Case : dm_.IBTr1_Name;
}

TMasterMenteF::TMasterMenteF(TDM1& dm, QWidget* owner)
    : CodeListForm(&dm.IBDB1_Name, &dm.IBTr1_Name, 2, false, owner), dm_(dm) {
    EditMode = 3;
    setObjectName("MasterMenteF");
    setWindowTitle("マスターファイルのメンテナンス");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);

    Label2 = namedLabel(this, "Label2", "選択してください", 12, 12, 120);
    Bold(Label2, platform::ui::colors::Blue);
    Btn_kihon = platform::ui::pushButton(this, "Btn_kihon", "基本情報", 12, 36, 110, 36);
    Btn_Seikatu = platform::ui::pushButton(this, "Btn_Seikatu", "生活情報", 12, 76, 110, 36);
    Btn_Shintai = platform::ui::pushButton(this, "Btn_Shintai", "身体情報", 12, 116, 110, 36);
    Btn_Kenkou = platform::ui::pushButton(this, "Btn_Kenkou", "健康情報", 12, 156, 110, 36);
    Label5 = namedLabel(this, "Label5", "注！　訂正をすると全てのデータに影響します", 12, 440, 330);
    Bold(Label5, platform::ui::colors::Red);

    Items.create(this, 132, 12, 120, 36);

    Label1 = namedLabel(this, "Label1", "現在のリストの内容", 264, 12, 200);
    Bold(Label1, QColor());
    DBGrid1 = platform::ui::placed(new platform::ui::DataGrid(this), "DBGrid1", 264, 36, 214, 390);
    DBGrid1->setQuery(&IBSQL_Show_1);
    DBGrid1->setShowGrid(true);
    Label3 = namedLabel(this, "Label3", "削除はできません", 264, 430, 200);

    Label4 = namedLabel(this, "Label4", "処理を選んでください", 490, 12, 140);
    Bold(Label4, QColor(0, 0, 128));
    Btn_Tuika = platform::ui::pushButton(this, "Btn_Tuika", "追　加", 490, 36, 140, 34);
    Btn_Teisei = platform::ui::pushButton(this, "Btn_Teisei", "訂　正", 490, 74, 140, 34);
    Label_syori = namedLabel(this, "Label_syori", QString(), 490, 114, 140, 40);
    Label_syori->setWordWrap(true);
    Edit1 = platform::ui::placed(new QLineEdit(this), "Edit1", 490, 158, 140, 24);
    Label_No = namedLabel(this, "Label_No", QString(), 490, 186, 60);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "適　　用", 490, 210, 140, 34);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 490, 248, 140, 34);
    Button1 = platform::ui::pushButton(this, "Button1", "戻　　る", 490, 430, 140, 38);
    SetButtons({Btn_OK, Btn_No}, {Btn_Tuika, Btn_Teisei});

    using platform::ui::guarded;
    connect(Btn_kihon, &QPushButton::clicked, this, guarded([this] { Btn_kihonClick(); }));
    connect(Btn_Seikatu, &QPushButton::clicked, this, guarded([this] { Btn_SeikatuClick(); }));
    connect(Btn_Shintai, &QPushButton::clicked, this, guarded([this] { Btn_ShintaiClick(); }));
    connect(Btn_Kenkou, &QPushButton::clicked, this, guarded([this] { Btn_KenkouClick(); }));
    // i is captured by value, so button index 0 reports number 1 and index 9 reports 10.
    for (int i = 0; i < 10; ++i)
        connect(Items.buttons[i], &QToolButton::clicked, this, guarded([this, i] { S_BtonClick(i + 1); }));
    connect(Btn_Tuika, &QPushButton::clicked, this, guarded([this] { Btn_TuikaClick(); }));
    connect(Btn_Teisei, &QPushButton::clicked, this, guarded([this] { Btn_TeiseiClick(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
}

platform::db::Transaction& TMasterMenteF::WriteTransaction() {
    // Closed first, then rebound to the database and transaction of TargetDatabase; that same
    // transaction is returned for the write.
    IBSQL_ADD.close();
    IBSQL_ADD.setDatabase(&TargetDb(TargetDatabase));
    IBSQL_ADD.setTransaction(&TargetTr(TargetDatabase));
    return TargetTr(TargetDatabase);
}

void TMasterMenteF::FormShow() {
    ResetScreen(3);
}

void TMasterMenteF::ChooseCategory(int category) {
    // category is 1 to 4 from the four buttons and indexes Categories from 0.
    ShowCategory(category, Categories[category - 1]);
    DBGrid1->setColumnWidth(0, 190);
    // Only 健康情報 keeps the actions as ShowCategory left them; the other three categories have them
    // disabled.
    if (category != 4)
        DisableActions();
}

void TMasterMenteF::Btn_kihonClick() {
    ChooseCategory(1);
}

void TMasterMenteF::Btn_SeikatuClick() {
    ChooseCategory(2);
}

void TMasterMenteF::Btn_ShintaiClick() {
    ChooseCategory(3);
}

void TMasterMenteF::Btn_KenkouClick() {
    ChooseCategory(4);
}

void TMasterMenteF::S_BtonClick(int number) {
    // Ignores clicks before any category is shown and numbers outside 1..10.
    if (Category < 1 || number < 1 || number > 10)
        return;
    const CodeTable& t = Categories[Category - 1][number - 1];
    // Empty slots pad each set to ten: in 身体情報 only five slots are filled, so buttons 6 to 10 do
    // nothing.
    if (!t.table)
        return;
    MasterTable = QString::fromLatin1(t.table);
    MaxColumn = QString::fromLatin1(t.codeColumn);
    // Both CASEBETU items share one table and differ by kind, 1 for 介護記録分類 and 0 for リスク情報分類, and
    // only that table sets HideKindColumn.
    KindFilter = t.kind;
    HideKindColumn = MasterTable == "CASEBETU" ? 1 : 0;
    const int db = DatabaseOfTable(MasterTable);
    // Closed before rebinding, so the list is reopened on the selected table's database.
    IBSQL_Show_1.close();
    IBSQL_Show_1.setDatabase(&TargetDb(db));
    IBSQL_Show_1.setTransaction(&TargetTr(db));
    ShowTable(t);
}

void TMasterMenteF::Btn_TuikaClick() {
    TargetDatabase = DatabaseOfTable(MasterTable);
    StartMode(0, "リストの最後に追加します");
}

void TMasterMenteF::Btn_TeiseiClick() {
    TargetDatabase = DatabaseOfTable(MasterTable);
    StartMode(1, ChooseEntryPrompt);
}

void TMasterMenteF::DBGrid1DblClick() {
    ChooseEntry();
}

void TMasterMenteF::Btn_OKClick() {
    // Recomputed from MasterTable as it stands at OK, so WriteTransaction binds to the table on
    // screen.
    TargetDatabase = DatabaseOfTable(MasterTable);
    Apply();
}

void TMasterMenteF::Btn_NoClick() {
    Cancel();
}

void TMasterMenteF::Button1Click() {
    // Leaves with reject, so the dialog's result is Rejected.
    reject();
}

} // namespace dravol
