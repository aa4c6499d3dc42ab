#include "insurance/TNengoF.h"

#include "insurance/Globals.h"
#include "platform/calendar/Era.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

namespace quenbar {

namespace {
// Where the year box in use stands; the other one shrinks to nothing.
const QRect YearPlace(64, 24, 57, 23);
const QRect Shrunk(1, 1, 0, 0);
} // namespace

TNengoF::TNengoF(QWidget* owner) : QDialog(owner) {
    using platform::ui::placed;
    setObjectName("NengoF");
    setWindowTitle("日付入力");
    setFixedSize(295, 149);
    // No border icons: only its two buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::ignoreEscape(this);

    Edit_Heisei = placed(new QLineEdit("平成", this), "Edit_Heisei", 14, 24, 46, 23);
    CBox_Nen = placed(new QComboBox(this), "CBox_Nen", 64, 24, 57, 23);
    Edit_Nen = placed(new QLineEdit(this), "Edit_Nen", 1, 1, 0, 0);
    platform::ui::closeInputMethod(Edit_Nen);
    Label3 = placed(new QLabel("年", this), "Label3", 124, 27, 16, 18);
    Edit_Tuki = placed(new QLineEdit(this), "Edit_Tuki", 142, 24, 34, 23);
    Label2 = placed(new QLabel("月", this), "Label2", 179, 27, 16, 18);
    Edit_Hi = placed(new QLineEdit(this), "Edit_Hi", 197, 24, 34, 23);
    Label1 = placed(new QLabel("日", this), "Label1", 234, 27, 16, 18);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "入力", 40, 88, 100, 32);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 155, 88, 100, 32);

    // A year may be typed into the list as well as chosen; it counts only when it is one of the list's
    // years (YearText), never as the nearest one.
    CBox_Nen->setEditable(true);
    CBox_Nen->setInsertPolicy(QComboBox::NoInsert);
    CBox_Nen->setCompleter(nullptr); // "1" would become "10" unseen
    platform::ui::allowOnly(CBox_Nen->lineEdit(), platform::ui::keys::Digits);
    platform::ui::closeInputMethod(CBox_Nen);

    for (QLineEdit* e : {Edit_Tuki, Edit_Hi}) {
        platform::ui::allowOnly(e, platform::ui::keys::Digits);
        platform::ui::onKeyPress(e, [this, e](QKeyEvent* k) {
            // Tab out of the day box builds the date as Enter does, so that it lands on 入力 and never
            // on キャンセル, which would empty the date the form holds.
            const bool tabOut = e == Edit_Hi && k->key() == Qt::Key_Tab && !(k->modifiers() & ~Qt::KeypadModifier);
            if (!platform::ui::isEnterKey(*k) && !tabOut)
                return false;
            Edit_NennCheck_KeyPress(e);
            return true;
        });
    }
    // A date built earlier is no longer the one the boxes show once a box changes.
    for (QLineEdit* e : {Edit_Heisei, Edit_Nen, Edit_Tuki, Edit_Hi})
        connect(e, &QLineEdit::textEdited, this, [this] { DateEdited(); });
    connect(CBox_Nen, &QComboBox::currentTextChanged, this, [this] { DateEdited(); });
    // Era, year, month, day, then the buttons: Tab passes over the year box not in use (hidden) and
    // over 入力 while it is disabled, so no digit goes where it cannot be seen.
    setTabOrder(Edit_Heisei, CBox_Nen);
    setTabOrder(CBox_Nen, Edit_Nen);
    setTabOrder(Edit_Nen, Edit_Tuki);
    setTabOrder(Edit_Tuki, Edit_Hi);
    setTabOrder(Edit_Hi, Btn_OK);
    setTabOrder(Btn_OK, Btn_No);
    // Enter in the day box builds the date and moves to 入力; Enter there presses it like every
    // focused button (the application's key filter).

    using platform::ui::guarded;
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

QString TNengoF::Pick(bool freeYear) {
    FreeYearEntry = freeYear ? 1 : 0;
    PickedDate.clear();
    if (NengoF)
        platform::ui::showModalKeep(NengoF, platform::ui::Placement::ScreenCentre);
    return PickedDate;
}

void TNengoF::FormShow() {
    Edit_Tuki->clear();
    Edit_Hi->clear();
    Edit_Nen->clear();
    Btn_OK->setEnabled(false);
    // Dates are entered in today's era; an older one may be typed over it.
    Edit_Heisei->setText(platform::calendar::todayEraName());
    const bool freeYear = FreeYearEntry == 1;
    Edit_Nen->setVisible(freeYear);
    CBox_Nen->setVisible(!freeYear);
    if (freeYear) {
        Edit_Nen->setGeometry(YearPlace);
        CBox_Nen->setGeometry(Shrunk);
        Edit_Nen->setFocus();
        return;
    }
    Edit_Nen->setGeometry(Shrunk);
    CBox_Nen->setGeometry(YearPlace);
    const int year = platform::calendar::todayEraYear();
    CBox_Nen->clear();
    for (int i = 0; i < 5; ++i)
        CBox_Nen->addItem(QString::number(year + i));
    CBox_Nen->setCurrentIndex(0);
    CBox_Nen->setFocus();
    CBox_Nen->lineEdit()->selectAll(); // a year typed replaces the one shown
}

void TNengoF::DateEdited() {
    if (!Btn_OK->isEnabled() && PickedDate.isEmpty())
        return;
    PickedDate.clear();
    Btn_OK->setEnabled(false);
}

QString TNengoF::YearText() const {
    if (FreeYearEntry == 1)
        return Edit_Nen->text().trimmed();
    bool ok = false;
    const int typed = CBox_Nen->currentText().trimmed().toInt(&ok);
    for (int i = 0; ok && i < CBox_Nen->count(); ++i) {
        if (CBox_Nen->itemText(i).toInt() == typed)
            return CBox_Nen->itemText(i);
    }
    return {};
}

QString TNengoF::DateProblem(QWidget*& where) const {
    const auto era = platform::calendar::eraNamed(Edit_Heisei->text().trimmed());
    if (!era) {
        where = Edit_Heisei;
        return QStringLiteral("元号は 明治・大正・昭和・平成・令和 のどれかを入力してください。");
    }
    bool ok = false;
    const int year = YearText().toInt(&ok);
    if (!ok || year < 1) {
        if (FreeYearEntry == 1) {
            where = Edit_Nen;
            return QStringLiteral("年を数字で入力してください。");
        }
        where = CBox_Nen;
        const QString range = QStringLiteral("年は一覧の年（%1～%2）から選んでください。")
                                  .arg(CBox_Nen->itemText(0), CBox_Nen->itemText(CBox_Nen->count() - 1));
        const QString typed = CBox_Nen->currentText().trimmed();
        return typed.isEmpty() ? range : QStringLiteral("%1年は一覧にありません。").arg(typed) + range;
    }
    where = Edit_Tuki;
    if (Edit_Tuki->text().isEmpty())
        return QStringLiteral("月を入力してください。");
    const int month = Edit_Tuki->text().toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return QStringLiteral("月は1から12までの数で入力してください。");
    where = Edit_Hi;
    if (Edit_Hi->text().isEmpty())
        return QStringLiteral("日を入力してください。");
    const int day = Edit_Hi->text().toInt(&ok);
    const int days = QDate(era->first.year() + year - 1, month, 1).daysInMonth();
    if (!ok || day < 1 || day > days)
        return QStringLiteral("%1%2年%3月%4日という日はありません（%3月は%5日までです）。")
            .arg(era->name)
            .arg(year)
            .arg(month)
            .arg(day)
            .arg(days);
    return {};
}

void TNengoF::Edit_NennCheck_KeyPress(QLineEdit* box) {
    // Enter in the month box walks on to an empty day box rather than telling it is empty.
    if (box == Edit_Tuki && Edit_Hi->text().isEmpty() && !Edit_Tuki->text().isEmpty()) {
        Edit_Hi->setFocus();
        return;
    }
    // What keeps the boxes from a date is told, with the focus on the box to correct; a day outside
    // the era it names is told with the era's range.
    QWidget* where = box;
    QString problem = DateProblem(where);
    std::optional<QDate> day;
    if (problem.isEmpty()) {
        day = platform::calendar::parseTypedEraDate(
            Edit_Heisei->text().trimmed() + YearText() + "年" + Edit_Tuki->text() + "月" + Edit_Hi->text() + "日",
            problem);
        if (!day && problem.isEmpty())
            problem = QStringLiteral("日付の入力が間違っています");
    }
    const QString text = day ? platform::calendar::formatEra(*day, "ggeee年mm月dd日") : QString();
    if (text.isEmpty() || !platform::calendar::parseEraDate(text)) {
        where->setFocus();
        if (auto* edit = where == CBox_Nen ? CBox_Nen->lineEdit() : qobject_cast<QLineEdit*>(where))
            edit->selectAll();
        platform::ui::showMessage(problem);
        return;
    }
    PickedDate = text;
    Btn_OK->setEnabled(true);
    Btn_OK->setFocus();
}

void TNengoF::Btn_OKClick() {
    accept();
}

void TNengoF::Btn_NoClick() {
    PickedDate.clear();
    reject();
}

} // namespace quenbar
