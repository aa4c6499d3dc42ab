/*
 * Lets the user correct the stored care-insurance expiry date and care level of the resident whose
 * code the caller's variable holds. FormCreate empties the edits, loads the level names and fills
 * name, insurance number, old level and old date from ReadExpiry; FormShow shows that code and
 * focuses the new year. 変更 parses the typed era date, demands a chosen level and writes both
 * through WriteExpiry, closing only on success. Variant changes size, input-method handling,
 * cancel behaviour, messages and the prefill of the new date.
 */
#include "forms/TYukouChangeF.h"

#include "platform/calendar/Era.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Expiry.h"

#include <QKeyEvent>

namespace forms {

using platform::calendar::formatEra;

// files_ holds its own copy of the Files struct; CurrentNameCode binds to the caller's variable,
// which must outlive the form.
TYukouChangeF::TYukouChangeF(const store::Files& files, const int& currentNameCode, Variant variant,
                             QWidget* owner)
    : QDialog(owner), files_(files), CurrentNameCode(currentNameCode), variant_(variant) {
    using platform::ui::label;
    using platform::ui::placed;
    const bool quenbar = variant == Variant::Quenbar;
    setObjectName(quenbar ? "Y_ChangeF" : "YukouChangeF");
    setWindowTitle("介護保険有効期限メンテナンス");
    platform::ui::ignoreEscape(this);
    if (quenbar) {
        setFixedSize(417, 300);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    } else {
        setFixedSize(400, 300);
    }

    Label1 = placed(new QLabel("介護保険の有効期限の変更", this), "Label1", 16, 10, 300, 26);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(17);
    Label1->setFont(title);

    // Builds every line edit of the form at a height of 24; in Quenbar each one is also passed to
    // closeInputMethod.
    auto edit = [this, quenbar](const char* name, int x, int y, int w, bool readOnly = false) {
        auto* e = placed(new QLineEdit(this), name, x, y, w, 24);
        e->setReadOnly(readOnly);
        if (quenbar)
            platform::ui::closeInputMethod(e);
        return e;
    };
    label(this, "利用者名", 16, 46, 70);
    Edit_Name = edit("Edit_Name", 90, 44, 180, true);
    Label_Name_No = placed(new QLabel(this), "Label_Name_No", 280, 46, 100, 20);
    label(this, "保険証番号", 16, 76, 70);
    // Read-only in Quenbar only; in either variant its text is never handed to WriteExpiry.
    Edit_K_No = edit("Edit_K_No", 90, 74, 180, quenbar);

    label(this, "有効期限", 16, 112, 70);
    // One date row: the era box is always read-only, and readOnly applies to year, month and day.
    auto dateRow = [&](const char* era, const char* year, const char* month, const char* day, int y,
                       const QString& caption, bool readOnly, QLineEdit*& e0, QLineEdit*& e1, QLineEdit*& e2,
                       QLineEdit*& e3) {
        label(this, caption, 90, y + 2, 20);
        e0 = edit(era, 112, y, 50, true);
        e1 = edit(year, 166, y, 36, readOnly);
        label(this, "年", 204, y + 2, 16);
        e2 = edit(month, 222, y, 36, readOnly);
        label(this, "月", 260, y + 2, 16);
        e3 = edit(day, 278, y, 36, readOnly);
        label(this, "日", 316, y + 2, 16);
    };
    dateRow("Edit_Old_Warki", "Edit_Old_Nenn", "Edit_Old_Tuki", "Edit_Old_Hi", 110, "旧", true,
            Edit_Old_Warki, Edit_Old_Nenn, Edit_Old_Tuki, Edit_Old_Hi);
    dateRow("Edit_New_Warki", "Edit_New_Nenn", "Edit_New_Tuki", "Edit_New_Hi", 140, "新", false,
            Edit_New_Warki, Edit_New_Nenn, Edit_New_Tuki, Edit_New_Hi);

    Label13 = placed(new QLabel("要介護度", this), "Label13", 16, 182, 70, 20);
    label(this, "旧", 90, 182, 20);
    Edit_Kaigo = edit("Edit_Kaigo", 112, 180, 90, true);
    label(this, "新", 210, 182, 20);
    ComboBox1 = placed(new QComboBox(this), "ComboBox1", 232, 180, 120, 24);
    // Picking only from the list keeps the index equal to a position in KaigoNames, which is the
    // level code written on 変更.
    ComboBox1->setEditable(false);

    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "変　更", 30, 236, 100, 34);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 145, 236, 100, 34);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 260, 236, 100, 34);

    // Digits only; Enter moves on: year, month, day, then 変更.
    const std::pair<QLineEdit*, QWidget*> chain[] = {
        {Edit_New_Nenn, Edit_New_Tuki}, {Edit_New_Tuki, Edit_New_Hi}, {Edit_New_Hi, Btn_OK}};
    // Each link lets in digits only and moves the focus on Enter; returning true marks Enter
    // handled, any other key returns false and reaches the edit. Enter in Edit_New_Hi focuses 変更
    // without pressing it.
    for (const auto& link : chain) {
        QWidget* to = link.second;
        platform::ui::allowOnly(link.first, platform::ui::keys::Digits);
        platform::ui::onKeyPress(link.first, [to](QKeyEvent* e) {
            if (!platform::ui::isEnterKey(*e))
                return false;
            to->setFocus();
            return true;
        });
    }

    using platform::ui::guarded;
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));

    platform::ui::loadOnCreate(this, [this] { FormCreate(); });
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TYukouChangeF::FormCreate() {
    // Every edit starts empty, so a box the record does not fill shows nothing.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    // The item position of each name is its level code, so ComboBox1's index and r.levelCode
    // compare directly.
    KaigoNames = store::CareLevelNames(files_);
    ComboBox1->clear();
    ComboBox1->addItems(KaigoNames);
    // No level is preselected: a save must not write one the user never chose.
    ComboBox1->setCurrentIndex(-1);

    const store::ExpiryOfResident r = store::ReadExpiry(files_, CurrentNameCode);
    Edit_Name->setText(r.name);
    Edit_K_No->setText(r.kaigoNo);
    // A negative code means no stored level. Example: code 2 with five names selects the third;
    // code 7 shows its name but leaves the choice open, so 変更 asks for one.
    if (r.levelCode >= 0) {
        Edit_Kaigo->setText(r.levelName);
        if (r.levelCode < ComboBox1->count())
            ComboBox1->setCurrentIndex(r.levelCode);
    }
    // New dates are entered in today's era; the old one keeps its own.
    const QString newEra = platform::calendar::todayEraName();
    Edit_New_Warki->setText(newEra);
    const bool quenbar = variant_ == Variant::Quenbar;
    // Dravol stops at an empty stored date without a message, leaving the old row blank; Quenbar
    // hands even an empty text to parseEraDate.
    if (r.endDate.isEmpty() && !quenbar)
        return;
    const auto old = platform::calendar::parseEraDate(r.endDate);
    if (!old) {
        // Quenbar shows a fixed text, Dravol quotes the stored value it could not read; the old
        // row stays blank either way.
        platform::ui::showMessage(quenbar ? QString("日付の取得の失敗")
                                          : QString("有効期限「%1」は日付として読めません").arg(r.endDate));
        return;
    }
    Edit_Old_Warki->setText(formatEra(*old, "gg"));
    Edit_Old_Nenn->setText(formatEra(*old, "ee"));
    Edit_Old_Tuki->setText(formatEra(*old, "mm"));
    Edit_Old_Hi->setText(formatEra(*old, "dd"));
    // Quenbar starts the new date from the old one. Only an old date of today's era: the era year of
    // an earlier era would name another year under today's era name.
    if (quenbar && formatEra(*old, "gg") == newEra) {
        Edit_New_Nenn->setText(Edit_Old_Nenn->text());
        Edit_New_Tuki->setText(Edit_Old_Tuki->text());
        Edit_New_Hi->setText(Edit_Old_Hi->text());
    }
}

void TYukouChangeF::FormShow() {
    Label_Name_No->setText(QString::number(CurrentNameCode));
    Edit_New_Nenn->setFocus();
}

void TYukouChangeF::Btn_OKClick() {
    platform::ui::startSave();
    QString message = "日付が間違っています";
    // The typed parts joined as era, year, 年, month, 月, day, 日, e.g. the era name then 6年3月31日; an
    // empty box adds nothing, so the parser gets a shorter text.
    const auto day =
        platform::calendar::parseTypedEraDate(Edit_New_Warki->text() + Edit_New_Nenn->text() + "年" +
                                                  Edit_New_Tuki->text() + "月" + Edit_New_Hi->text() + "日",
                                              message);
    if (!day) {
        platform::ui::showMessage(message);
        if (variant_ == Variant::Quenbar)
            Edit_New_Nenn->setFocus();
        return;
    }
    // -1 when no level is chosen, which FormCreate leaves unless the stored level fit the list.
    const int level = ComboBox1->currentIndex();
    if (level < 0) {
        platform::ui::showMessage("新しい要介護度を選んでください");
        return;
    }
    const QString text = platform::calendar::eraDateText(*day);
    // The write runs inside guardedWrite on the name file's transaction; otherwise the form stays
    // open with the entries kept for another try.
    if (platform::ui::guardedWrite(*files_.name.tr,
                                   [&] { store::WriteExpiry(files_, CurrentNameCode, text, level); }))
        close();
}

void TYukouChangeF::Btn_NoClick() {
    // Quenbar's キャンセル leaves the form; Dravol's empties the new date and stays.
    if (variant_ == Variant::Quenbar) {
        close();
        return;
    }
    // Only the new year, month and day empty; the level choice and the era stay.
    Edit_New_Nenn->clear();
    Edit_New_Tuki->clear();
    Edit_New_Hi->clear();
}

void TYukouChangeF::Btn_CloseClick() {
    close();
}

} // namespace forms
