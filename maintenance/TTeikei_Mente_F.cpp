/*
 * A form for maintaining phrase lists in the settings database. Three category buttons each select
 * a set of ten item tables from TemplateCategories. An item button picks one table and shows its
 * list in the grid. Add, correct and delete start a mode, a grid double-click picks the entry, and
 * apply or cancel finish. The shared CodeListForm base does the listing and writing; this file
 * supplies the table sets, the settings transaction and the button wiring.
 */
#include "maintenance/TTeikei_Mente_F.h"

#include "maintenance/TDM1.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Widgets.h"

namespace dravol {

namespace {

using platform::ui::namedLabel;

// The item buttons' tables by category (生活情報, 身体情報, 健康情報); all in the settings database.
const std::array<CodeTableSet, 3> TemplateCategories = {{
    {{{"移動", "QZ_IDOU", "INI_NO"},
      {"移乗", "QZ_IJYOU", "INI_NO"},
      {"食事摂取", "QZ_SYOKUJI", "INI_NO"},
      {"主食", "QZ_SYUSYOKU", "INI_NO"},
      {"副食", "QZ_FUKUSYOKU", "INI_NO"},
      {"排泄", "QZ_HAISETU", "INI_NO"},
      {"入浴", "QZ_NYUUYOKU", "INI_NO"},
      {},
      {"生活状況", "QZ_JYOUTAI", "INI_NO"},
      {"生活環境", "QZ_KANNKYOU", "INI_NO"}}},
    {{{"認知症", "QZ_CHOHOU", "INI_NO"},
      {"精神状況", "QZ_SEISHINN", "INI_NO"},
      {"視力", "QZ_SHIRYOKU", "INI_NO"},
      {"聴力", "QZ_CYORYOKU", "INI_NO"},
      {"言語", "QZ_GENNGO", "INI_NO"},
      {},
      {"既 往 症", "QZ_KIOU", "INI_NO"},
      {"現 疾 患", "QZ_KOUSYUKU", "INI_NO"},
      {"医療の状況", "QZ_NOWIRYOU", "INI_NO"},
      {"介護の状況", "QZ_NOWKAIGO", "INI_NO"}}},
    {{{"感染症", "QZ_KANSEN", "INI_NO"},
      {"麻痺", "QZ_MAHI", "INI_NO"},
      {"アレルギー", "QZ_ARERUGI", "INI_NO"},
      {"便秘", "QZ_BENPI", "INI_NO"},
      {"皮膚刺激", "QZ_HIFU", "INI_NO"},
      {"睡眠", "QZ_SUIMIN", "INI_NO"},
      {"嚥下", "QZ_ENGE", "INI_NO"},
      {"入歯", "QZ_IREBA", "INI_NO"},
      {"辱瘡", "QZ_JYOKUSOU", "INI_NO"},
      {"口腔保清", "QZ_KOUKUU", "INI_NO"}}},
}};

} // namespace

TTeikei_Mente_F::TTeikei_Mente_F(TDM1& dm, QWidget* owner)
    : CodeListForm(&dm.IBDB2_INI, &dm.IBTr2_INI, 9, true, owner), dm_(dm) {
    setObjectName("Teikei_Mente_F");
    setWindowTitle("定型文のメンテナンス");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);

    Label2 = namedLabel(this, "Label2", "選択してください", 12, 12, 120);
    Bold(Label2, platform::ui::colors::Blue);
    Btn_Seikatu = platform::ui::pushButton(this, "Btn_Seikatu", "生活情報", 12, 36, 110, 36);
    Btn_Shintai = platform::ui::pushButton(this, "Btn_Shintai", "身体情報", 12, 76, 110, 36);
    Btn_Kenkou = platform::ui::pushButton(this, "Btn_Kenkou", "健康情報", 12, 116, 110, 36);

    // Items creates the ten item buttons. They are connected below by index.
    Items.create(this, 132, 12, 120, 36);

    Label1 = namedLabel(this, "Label1", "現在のリストの内容", 264, 12, 200);
    Bold(Label1, QColor());
    DBGrid1 = platform::ui::placed(new platform::ui::DataGrid(this), "DBGrid1", 264, 36, 214, 430);
    DBGrid1->setQuery(&IBSQL_Show_1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    Label4 = namedLabel(this, "Label4", "処理を選んでください", 490, 12, 140);
    Bold(Label4, QColor(0, 0, 128));
    Btn_Tuika = platform::ui::pushButton(this, "Btn_Tuika", "追　加", 490, 36, 140, 34);
    Btn_Teisei = platform::ui::pushButton(this, "Btn_Teisei", "訂　正", 490, 74, 140, 34);
    Btn_Dell = platform::ui::pushButton(this, "Btn_Dell", "削　　除", 490, 112, 140, 34);
    Label_syori = namedLabel(this, "Label_syori", QString(), 490, 152, 140, 40);
    Label_syori->setWordWrap(true);
    Edit1 = platform::ui::placed(new QLineEdit(this), "Edit1", 490, 196, 140, 24);
    Label_No = namedLabel(this, "Label_No", QString(), 490, 224, 60);
    Btn_Ok = platform::ui::pushButton(this, "Btn_Ok", "適　　用", 490, 248, 140, 34);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 490, 286, 140, 34);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　　る", 490, 430, 140, 38);
    SetButtons({Btn_Ok, Btn_No}, {Btn_Tuika, Btn_Teisei, Btn_Dell});

    using platform::ui::guarded;
    connect(Btn_Seikatu, &QPushButton::clicked, this, guarded([this] { Btn_SeikatuClick(); }));
    connect(Btn_Shintai, &QPushButton::clicked, this, guarded([this] { Btn_ShintaiClick(); }));
    connect(Btn_Kenkou, &QPushButton::clicked, this, guarded([this] { Btn_KenkouClick(); }));
    for (int i = 0; i < 10; ++i)
        connect(Items.buttons[i], &QToolButton::clicked, this, guarded([this, i] { S_BtonClick(i + 1); }));
    connect(Btn_Tuika, &QPushButton::clicked, this, guarded([this] { Btn_TuikaClick(); }));
    connect(Btn_Teisei, &QPushButton::clicked, this, guarded([this] { Btn_TeiseiClick(); }));
    connect(Btn_Dell, &QPushButton::clicked, this, guarded([this] { Btn_DellClick(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));
    connect(Btn_Ok, &QPushButton::clicked, this, guarded([this] { Btn_OkClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
}

platform::db::Transaction& TTeikei_Mente_F::WriteTransaction() {
    return dm_.IBTr2_INI;
}

void TTeikei_Mente_F::FormShow() {
    ResetScreen(9);
}

void TTeikei_Mente_F::ChooseCategory(int category) {
    // Category is 1 to 3, which indexes the table sets at 0 to 2. Only the three category buttons
    // call this function.
    ShowCategory(category, TemplateCategories[category - 1]);
    // Switching category drops the previous table's list and its chosen entry, and disables the
    // actions until an item is picked.
    CloseCodeList(IBSQL_Show_1, DBGrid1);
    ChosenCode = -1;
    Label_No->clear();
    DisableActions();
}

void TTeikei_Mente_F::Btn_SeikatuClick() {
    ChooseCategory(1);
}

void TTeikei_Mente_F::Btn_ShintaiClick() {
    ChooseCategory(2);
}

void TTeikei_Mente_F::Btn_KenkouClick() {
    ChooseCategory(3);
}

void TTeikei_Mente_F::S_BtonClick(int number) {
    // A Category below 1 means no category has been chosen yet. Numbers outside 1 to 10 have no
    // slot.
    if (Category < 1 || number < 1 || number > 10)
        return;
    const CodeTable& t = TemplateCategories[Category - 1][number - 1];
    // An empty slot has a null table, so its button leaves the form as it is.
    if (!t.table)
        return;
    PhraseTable = QString::fromLatin1(t.table);
    // Every table in these sets uses INI_NO for this column.
    MaxColumn = "INI_NO";
    ShowTable(t);
}

void TTeikei_Mente_F::Btn_TuikaClick() {
    // Mode 0 adds at the end of the list. Modes 1 and 2, correct and delete, first ask for an
    // entry to be chosen in the grid.
    StartMode(0, "リストの最後に追加します");
}

void TTeikei_Mente_F::Btn_TeiseiClick() {
    StartMode(1, ChooseEntryPrompt);
}

void TTeikei_Mente_F::Btn_DellClick() {
    StartMode(2, ChooseEntryPrompt);
}

void TTeikei_Mente_F::DBGrid1DblClick() {
    ChooseEntry();
}

void TTeikei_Mente_F::Btn_OkClick() {
    Apply();
}

void TTeikei_Mente_F::Btn_NoClick() {
    Cancel();
}

void TTeikei_Mente_F::Btn_CloseClick() {
    // Closing goes through reject, so the form ends as cancelled.
    reject();
}

} // namespace dravol
