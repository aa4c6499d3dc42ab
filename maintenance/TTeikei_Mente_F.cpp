#include "maintenance/TTeikei_Mente_F.h"

#include "maintenance/TDM1.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace dravol {

namespace {

// The item buttons' tables by category (生活情報, 身体情報, 健康情報); all in the settings database.
const std::array<CodeTableSet, 3> Categories = {{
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

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 20) {
    QLabel* l = platform::ui::label(parent, text, x, y, w, h);
    l->setObjectName(name);
    return l;
}

void Bold(QLabel* l, const QColor& colour) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (colour.isValid())
        platform::ui::setTextColour(l, colour);
}

const QString ChoosePrompt = QStringLiteral("左の表からダブルクリック\rにて選択してください");

} // namespace

TTeikei_Mente_F::TTeikei_Mente_F(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_Show_1(&dm.IBDB2_INI, &dm.IBTr2_INI), IBSQL_ADD(&dm.IBDB2_INI, &dm.IBTr2_INI),
      dm_(dm) {
    setObjectName("Teikei_Mente_F");
    setWindowTitle("定型文のメンテナンス");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    IBSQL_Show_1.setObjectName("IBSQL_Show_1");
    IBSQL_ADD.setObjectName("IBSQL_ADD");

    Label2 = NamedLabel(this, "Label2", "選択してください", 12, 12, 120);
    Bold(Label2, platform::ui::colors::Blue);
    Btn_Seikatu = platform::ui::pushButton(this, "Btn_Seikatu", "生活情報", 12, 36, 110, 36);
    Btn_Shintai = platform::ui::pushButton(this, "Btn_Shintai", "身体情報", 12, 76, 110, 36);
    Btn_Kenkou = platform::ui::pushButton(this, "Btn_Kenkou", "健康情報", 12, 116, 110, 36);

    Items.create(this, 132, 12, 120, 36);

    Label1 = NamedLabel(this, "Label1", "現在のリストの内容", 264, 12, 200);
    Bold(Label1, QColor());
    DBGrid1 = platform::ui::placed(new platform::ui::DataGrid(this), "DBGrid1", 264, 36, 214, 430);
    DBGrid1->setQuery(&IBSQL_Show_1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    Label4 = NamedLabel(this, "Label4", "処理を選んでください", 490, 12, 140);
    Bold(Label4, QColor(0, 0, 128));
    Btn_Tuika = platform::ui::pushButton(this, "Btn_Tuika", "追　加", 490, 36, 140, 34);
    Btn_Teisei = platform::ui::pushButton(this, "Btn_Teisei", "訂　正", 490, 74, 140, 34);
    Btn_Dell = platform::ui::pushButton(this, "Btn_Dell", "削　　除", 490, 112, 140, 34);
    Label_syori = NamedLabel(this, "Label_syori", QString(), 490, 152, 140, 40);
    Label_syori->setWordWrap(true);
    Edit1 = platform::ui::placed(new QLineEdit(this), "Edit1", 490, 196, 140, 24);
    Label_No = NamedLabel(this, "Label_No", QString(), 490, 224, 60);
    Btn_Ok = platform::ui::pushButton(this, "Btn_Ok", "適　　用", 490, 248, 140, 34);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 490, 286, 140, 34);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　　る", 490, 430, 140, 38);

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

void TTeikei_Mente_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::ui::runGuarded([this] { FormShow(); });
}

void TTeikei_Mente_F::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the screen: what was typed would be lost without a word.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTeikei_Mente_F::FormShow() {
    Label_syori->clear();
    Label_No->clear();
    CloseCodeList(IBSQL_Show_1, DBGrid1);
    for (QPushButton* b : {Btn_Ok, Btn_No, Btn_Tuika, Btn_Teisei, Btn_Dell})
        b->setEnabled(false);
    // The chosen code is kept in a label drawn in the form's colour: present, not shown.
    platform::ui::setTextColour(Label_No, palette().color(QPalette::Window));
    Edit1->clear();
    EditMode = 9;
    Category = 0;
    Items.clear();
}

void TTeikei_Mente_F::ChooseCategory(int category) {
    Items.clear();
    Category = category;
    Items.show(Categories[category - 1]);
    CloseCodeList(IBSQL_Show_1, DBGrid1);
    ChosenCode = -1;
    Label_No->clear();
    for (QPushButton* b : {Btn_Ok, Btn_No, Btn_Tuika, Btn_Teisei, Btn_Dell})
        b->setEnabled(false);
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
    if (Category < 1 || number < 1 || number > 10)
        return;
    const CodeTable& t = Categories[Category - 1][number - 1];
    if (!t.table)
        return;
    IBSQL_Show_1.close();
    IBSQL_Show_1.clearSql();
    Chosen = t;
    PhraseTable = QString::fromLatin1(t.table);
    MaxColumn = "INI_NO";
    // A choice made on another table must not hit this one.
    ChosenCode = -1;
    Label_No->clear();
    OpenTemplateTable();
}

void TTeikei_Mente_F::OpenTemplateTable() {
    Columns = OpenCodeList(IBSQL_Show_1, DBGrid1, Chosen);
    SetActionButtons(false);
    Edit1->clear();
}

void TTeikei_Mente_F::SetActionButtons(bool applying) {
    Btn_Ok->setEnabled(applying);
    Btn_No->setEnabled(applying);
    Btn_Tuika->setEnabled(!applying);
    Btn_Teisei->setEnabled(!applying);
    Btn_Dell->setEnabled(!applying);
}

void TTeikei_Mente_F::StartMode(int mode, const QString& prompt) {
    Edit1->clear();
    SetActionButtons(true);
    Label_syori->setText(prompt);
    EditMode = mode;
}

void TTeikei_Mente_F::Btn_TuikaClick() {
    StartMode(0, "リストの最後に追加します");
}

void TTeikei_Mente_F::Btn_TeiseiClick() {
    StartMode(1, ChoosePrompt);
}

void TTeikei_Mente_F::Btn_DellClick() {
    StartMode(2, ChoosePrompt);
}

void TTeikei_Mente_F::DBGrid1DblClick() {
    // The entry is the clicked row itself: two entries may hold the same text.
    if (IBSQL_Show_1.isEmpty())
        return;
    if (EditMode == 1 || EditMode == 2)
        Edit1->setText(IBSQL_Show_1.fieldByName(Columns.text).asString());
    ChosenCode = IBSQL_Show_1.fieldByName(Columns.code).asInteger();
    Label_No->setText(QString::number(ChosenCode));
}

void TTeikei_Mente_F::Btn_OkClick() {
    const QString text = Edit1->text();
    if (EditMode == 0 && text.isEmpty()) {
        platform::ui::showMessage("追加項目を入力してください");
        return;
    }
    if ((EditMode == 1 || EditMode == 2) && text.isEmpty()) {
        platform::ui::showMessage("訂正項目を入力してください");
        return;
    }
    if ((EditMode == 1 || EditMode == 2) && ChosenCode < 0) {
        platform::ui::showMessage(QString(ChoosePrompt).replace('\r', QString()));
        return;
    }
    if (EditMode != 0 && EditMode != 1 && EditMode != 2)
        return;
    if (EditMode != 2 && !TextFitsColumn(IBSQL_ADD, PhraseTable, Columns.text, text))
        return;
    const bool stored = platform::ui::guardedWrite(dm_.IBTr2_INI, [&] {
        if (EditMode == 0)
            NewCode = AddCodeEntry(IBSQL_ADD, Chosen, text);
        else if (EditMode == 1)
            CorrectCodeEntry(IBSQL_ADD, PhraseTable, Columns, ChosenCode, text);
        else
            DeleteCodeEntry(IBSQL_ADD, PhraseTable, Columns, ChosenCode);
    });
    if (!stored)
        return; // the input stays for another try
    if (EditMode == 2)
        ChosenCode = -1; // that entry is gone
    Columns = OpenCodeList(IBSQL_Show_1, DBGrid1, Chosen);
    Edit1->clear();
    Label_syori->clear();
    EditMode = 9;
    SetActionButtons(false);
}

void TTeikei_Mente_F::Btn_NoClick() {
    Edit1->clear();
    Label_syori->clear();
    EditMode = 9;
    SetActionButtons(false);
}

void TTeikei_Mente_F::Btn_CloseClick() {
    reject();
}

} // namespace dravol
