#include "forms/TName_GF.h"

#include "store/Residents.h"

#include "platform/db/Database.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QLineEdit>

namespace forms {


namespace {
// Inclusive bounds of FURIGANA per kana row (Tag 0 to 9), and none for Tag 10, 全ての利用者: every
// resident whatever the reading, also one outside the rows.
const char16_t* const KanaBounds[][2] = {
    {u"ｱ", u"ｶ"}, {u"ｶ", u"ｻ"}, {u"ｻ", u"ﾀ"}, {u"ﾀ", u"ﾅ"}, {u"ﾅ", u"ﾊ"}, {u"ﾊ", u"ﾏ"},
    {u"ﾏ", u"ﾔ"}, {u"ﾔ", u"ﾗ"}, {u"ﾗ", u"ﾜ"}, {u"ﾜ", u"ﾝ"}, {u"", u""},
};
constexpr int ServiceGroup = 1;
constexpr int KanaGroup = 2;
} // namespace

TName_GF::TName_GF(platform::db::Database* db, platform::db::Transaction* tr, int& currentNameCode,
                   Variant variant, QWidget* owner)
    : QDialog(owner), IBSQL(db, tr), CurrentNameCode(currentNameCode) {
    using platform::ui::guarded;
    using platform::ui::SpeedButton;
    const bool quenbar = variant == Variant::Quenbar;
    setObjectName(quenbar ? "NameF" : "Name_GF");
    setWindowTitle(quenbar ? "名前の選択" : "利用者選択");
    if (quenbar)
        placement_ = platform::ui::Placement::ScreenCentre;
    setFixedSize(640, 480);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL.setObjectName("IBSQL");

    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(16);

    Label1 = new QLabel("利用者名の選択", this);
    Label1->setObjectName("Label1");
    Label1->setFont(bold);
    Label1->setGeometry(16, 12, 300, 28);
    // Neither button is the dialog's default: Enter in the list neither chooses nor cancels.
    Btn_Cansel = platform::ui::pushButton(this, "Btn_Cansel", "キャンセル", 520, 10, 105, 32);

    struct Service {
        SpeedButton*& button;
        const char* name;
        QString caption;
        int tag;
    };
    const Service services[] = {
        {S_Bton_Toku, "S_Bton_Toku", "特養入所", 100},
        {S_Bton_Short, "S_Bton_Short", "ショートスティ", 101},
        {S_Bton_Day, "S_Bton_Day", "ディサービス", 102},
        {S_Bton_Kyotaku, "S_Bton_Kyotaku", quenbar ? "グループホーム" : "居宅サービス", 103},
        {S_Bton_ALL_S, "S_Bton_ALL_S", variant == Variant::Tolvek ? "グループホーム" : "全登録者", 105},
    };
    int x = 16;
    for (const Service& s : services) {
        s.button = new SpeedButton(s.caption, this);
        s.button->setObjectName(s.name);
        s.button->setTag(s.tag);
        s.button->setGroupIndex(ServiceGroup);
        s.button->setGeometry(x, 52, 118, 30);
        x += 122;
        SpeedButton* b = s.button;
        // The speed buttons take no focus: it goes to the list, so that Enter chooses the highlighted
        // name there rather than pressing the button that had the focus (キャンセル at first).
        connect(b, &SpeedButton::clicked, this, guarded([this, b] {
                    S_Bton_RIYOU_Click(b);
                    ListBox1->setFocus();
                }));
    }
    S_Bton_Toku->setAllowAllUp(true);

    Label2 = new QLabel("グループ別", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 92, 80, 24);
    C_Box_GP = new QComboBox(this);
    C_Box_GP->setObjectName("C_Box_GP");
    platform::ui::setupTypedTextCombo(C_Box_GP);
    C_Box_GP->setMaxVisibleItems(20);
    C_Box_GP->setGeometry(100, 90, 220, 26);
    connect(C_Box_GP, &QComboBox::activated, this, guarded([this](int index) {
                typedGroupIndex_ = index;
                C_Box_GPChange();
            }));
    connect(C_Box_GP->lineEdit(), &QLineEdit::textEdited, this, guarded([this](const QString& text) {
                typedGroupIndex_ = C_Box_GP->findText(text, Qt::MatchExactly);
                C_Box_GPChange();
            }));

    const char* kanaNames[] = {"S_Btn_A",  "S_Btn_KA", "S_Btn_SA", "S_Btn_TA", "S_Btn_NA", "S_Btn_HA",
                               "S_Btn_MA", "S_Btn_YA", "S_Btn_RA", "S_Btn_WA", "S_Btn_ALL"};
    // clang-format off
    const char16_t* kanaCaptions[] = {u"ア", u"カ", u"サ", u"タ", u"ナ", u"ハ",
                                      u"マ", u"ヤ", u"ラ", u"ワ", u"全ての利用者"};
    // clang-format on
    QFont kanaFont = bold;
    kanaFont.setPixelSize(15);
    x = 16;
    for (int tag = 0; tag <= 10; ++tag) {
        auto* b = new SpeedButton(QString::fromUtf16(kanaCaptions[tag]), this);
        b->setObjectName(kanaNames[tag]);
        b->setTag(tag);
        b->setGroupIndex(KanaGroup);
        b->setFont(kanaFont);
        platform::ui::setTextColour(b, Qt::blue); // a style sheet would hide the disabled look
        const int w = tag == 10 ? 110 : 36;
        b->setGeometry(x, 126, w, 32);
        x += w + 4;
        connect(b, &SpeedButton::clicked, this, guarded([this, b] {
                    S_Btn_FURIGANA_Click(b);
                    ListBox1->setFocus(); // as after a service button
                }));
        KanaButtons.push_back(b);
    }
    S_Btn_ALL = KanaButtons.back();

    Btn_Select = platform::ui::pushButton(this, "Btn_Select", "選　択", 536, 126, 88, 32);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(16, 168, 608, 296);
    // Four columns of names, filled top to bottom.
    ListBox1->setFlow(QListView::TopToBottom);
    ListBox1->setWrapping(true);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setGridSize(QSize(148, 20));
    ListBox1->setUniformItemSizes(true);

    connect(Btn_Select, &QPushButton::clicked, this, guarded([this] { Btn_NAMESelect_Click(); }));
    // A double-click anywhere in the list takes the highlighted name, also below the last one.
    ListBox1->viewport()->installEventFilter(this);
    platform::ui::onEnterKey(ListBox1, [this] { Btn_NAMESelect_Click(); });
    connect(Btn_Cansel, &QPushButton::clicked, this, guarded([this] { Btn_CanselClick(); }));

    if (quenbar) {
        setTabOrder(Btn_Cansel, Btn_Select);
        setTabOrder(Btn_Select, C_Box_GP);
        setTabOrder(C_Box_GP, ListBox1);
        // Its form font is smaller, but every control keeps the size it shows in the other variants.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QFont f = w->font();
            if (f.pixelSize() > 0)
                f.setPixelSize(f.pixelSize());
            else
                f.setPointSizeF(f.pointSizeF());
            w->setFont(f);
        }
        QFont formFont = font();
        formFont.setPixelSize(12);
        setFont(formFont);
    }

    platform::ui::loadOnCreate(this, [this] { FormCreate(); });
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TName_GF::FormCreate() {
    LoadGroupCombos();
}

// Read again at each showing: another workstation may have renamed or added a group. The chosen
// group stays chosen while it exists.
void TName_GF::LoadGroupCombos() {
    const int kept = typedGroupIndex_;
    store::OpenGroups(IBSQL);
    // Rows stand in GPNO order 0, 1, 2 ...: the combo's index is the group number.
    platform::ui::fillComboFromQuery(C_Box_GP, IBSQL, "GP_NAME");
    IBSQL.close();
    const int index = kept > 0 && kept < C_Box_GP->count() ? kept : 0;
    C_Box_GP->setCurrentIndex(index);
    typedGroupIndex_ = C_Box_GP->count() > 0 ? index : -1;
}

bool TName_GF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        platform::ui::runGuarded([this] { Btn_NAMESelect_Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TName_GF::FormShow() {
    LoadGroupCombos();
    S_Bton_Toku->setDownState(true);
    S_Btn_ALL->setDownState(true);
    KanaFrom = QString::fromUtf16(KanaBounds[10][0]);
    KanaTo = QString::fromUtf16(KanaBounds[10][1]);
    SetAllFilters(2);
    FilterInTokuyo = 1;
    FillResidentList();
}

int TName_GF::GroupIndex() const {
    return typedGroupIndex_;
}

void TName_GF::SetAllFilters(int value) {
    FilterInTokuyo = FilterInShort = FilterInDays = FilterOutKaigo = FilterOutKango = value;
}

void TName_GF::FillResidentList() {
    // An error leaves the list as it was.
    store::OpenPickerResidents(IBSQL, {.kanaFrom = KanaFrom,
                                       .kanaTo = KanaTo,
                                       .inTokuyo = FilterInTokuyo,
                                       .inShort = FilterInShort,
                                       .inDays = FilterInDays,
                                       .outKaigo = FilterOutKaigo,
                                       .outKango = FilterOutKango,
                                       .group = GroupIndex()});
    ListBox1->clear();
    for (IBSQL.first(); !IBSQL.eof(); IBSQL.next()) {
        auto* line = new QListWidgetItem(IBSQL.fieldByName("NAME").asString(), ListBox1);
        line->setData(Qt::UserRole, IBSQL.fieldByName("NAME_CODE").asInteger());
    }
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void TName_GF::S_Btn_FURIGANA_Click(platform::ui::SpeedButton* button) {
    const int tag = button->tag();
    if (tag < 0 || tag > 10)
        return;
    KanaFrom = QString::fromUtf16(KanaBounds[tag][0]);
    KanaTo = QString::fromUtf16(KanaBounds[tag][1]);
    FillResidentList();
}

void TName_GF::S_Bton_RIYOU_Click(platform::ui::SpeedButton* button) {
    SetAllFilters(2);
    switch (button->tag()) {
    case 100:
        FilterInTokuyo = 1;
        break;
    case 101:
        FilterInShort = 1;
        break;
    case 102:
        FilterInDays = 1;
        break;
    case 103:
        FilterOutKaigo = 1;
        break;
    case 104:
        FilterOutKango = 1;
        break;
    case 105:
        SetAllFilters(1);
        break;
    default:
        break;
    }
    for (auto* b : findChildren<platform::ui::SpeedButton*>())
        b->setEnabled(true);
    {
        const QSignalBlocker block(C_Box_GP);
        C_Box_GP->setCurrentIndex(0);
        typedGroupIndex_ = C_Box_GP->count() > 0 ? 0 : -1;
    }
    FillResidentList();
}

void TName_GF::C_Box_GPChange() {
    S_Bton_ALL_S->setDownState(true);
    S_Btn_ALL->setDownState(true);
    KanaFrom = QString::fromUtf16(KanaBounds[10][0]);
    KanaTo = QString::fromUtf16(KanaBounds[10][1]);
    SetAllFilters(1);
    const bool allGroups = GroupIndex() == 0;
    for (auto* b : findChildren<platform::ui::SpeedButton*>())
        if (b->tag() < 99)
            b->setEnabled(allGroups);
    S_Btn_ALL->setEnabled(true);
    FillResidentList();
}

void TName_GF::Btn_NAMESelect_Click() {
    // The code its line carries, not the list's row of the same number: a list read again under the
    // lines (a link made anew) holds the rows other workstations added meanwhile.
    const QListWidgetItem* line = ListBox1->item(std::max(0, ListBox1->currentRow()));
    CurrentNameCode = line ? line->data(Qt::UserRole).toInt() : 0;
    accept();
}

void TName_GF::Btn_CanselClick() {
    IBSQL.close();
    reject();
}

} // namespace forms
