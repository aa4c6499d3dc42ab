/*
 * A dialog that edits the single password and title row. When it opens, it reads that row and
 * fills three masked password edits and nine title edits. On register, each password is checked in
 * turn, and the first problem stops the save with focus on that edit. Otherwise the passwords and
 * titles are written together in one guarded write on the resident transaction, and the dialog
 * closes. A save that changes no rows is reported as the row being absent before the dialog
 * closes.
 */
#include "maintenance/TPass_Mente_F.h"

#include "store/PassTable.h"
#include "maintenance/TDM1.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"


namespace dravol {

TPass_Mente_F::TPass_Mente_F(TDM1& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    using platform::ui::placed;
    setObjectName("Pass_Mente_F");
    setWindowTitle("パスワードメンテナンス");
    // Escape is ignored, and the window flags leave out a close-button hint, so the two buttons
    // are how the dialog is left.
    platform::ui::ignoreEscape(this);
    setFixedSize(400, 480);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The captions are 20 pixels high and the edits 24, so each caption is placed a few pixels
    // lower than its edit to line up with it.
    auto caption = [this](const char* name, const QString& text, int x, int y, int w) {
        return placed(new QLabel(text, this), name, x, y, w, 20);
    };
    auto edit = [this](const char* name, int x, int y, int w) {
        return placed(new QLineEdit(this), name, x, y, w, 24);
    };
    Label10 = caption("Label10", "パスワード、現場責任者の表示のメンテナンス", 16, 12, 370);
    QFont bold = Label10->font();
    bold.setBold(true);
    Label10->setFont(bold);
    Label3 = caption("Label3", "現場責任者表示", 16, 40, 150);
    // Label3 is kept but hidden; Label12 sits almost where it would be.
    Label3->setVisible(false);

    Label12 = caption("Label12", "責任者の表示", 16, 44, 150);
    Edit9 = edit("Edit9", 16, 66, 150);
    Label1 = caption("Label1", "パスワード", 180, 69, 80);
    Edit1 = platform::ui::passwordEdit(this, "Edit1", 260, 66, 120, 24);
    Edit10 = edit("Edit10", 16, 96, 150);
    Label2 = caption("Label2", "パスワード", 180, 99, 80);
    Edit2 = platform::ui::passwordEdit(this, "Edit2", 260, 96, 120, 24);

    Label13 = caption("Label13", "責任者指示入力用パスワード", 16, 134, 240);
    Edit12 = edit("Edit12", 260, 130, 120);
    Label11 = caption("Label11", "メンテナンス画面パスワード", 16, 164, 240);
    Edit11 = platform::ui::passwordEdit(this, "Edit11", 260, 160, 120, 24);

    // These five arrays are read together by index. For example, i = 0 gives Label14, Edit3 and
    // the first title at y 204 and 200. Each step moves down 30 pixels, so i = 5 lands at y 354
    // and 350, just above the buttons at 400.
    QLabel** labels[] = {&Label14, &Label15, &Label16, &Label17, &Label18, &Label19};
    QLineEdit** leaders[] = {&Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
    const char* labelNames[] = {"Label14", "Label15", "Label16", "Label17", "Label18", "Label19"};
    const char* editNames[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};
    const char* titles[] = {"責任者１", "責任者２", "責任者３", "責任者４", "責任者５", "責任者６"};
    for (int i = 0; i < 6; ++i) {
        *labels[i] = caption(labelNames[i], QString::fromUtf8(titles[i]), 60, 204 + 30 * i, 90);
        *leaders[i] = edit(editNames[i], 160, 200 + 30 * i, 160);
    }

    Button1 = platform::ui::pushButton(this, "Button1", "登　録", 60, 400, 120, 40);
    Button2 = platform::ui::pushButton(this, "Button2", "キャンセル", 220, 400, 120, 40);
    // This runs after every widget has been created, so the buttons and edits found here include
    // all of them.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w))
            w->setFocusPolicy(Qt::ClickFocus); // none of them is a tab stop
    }

    using platform::ui::guarded;
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TPass_Mente_F::FormShow() {
    // The row's titles map by index: 0 to 5 to the six leader edits, 6 to Edit12, 8 to Edit9 and 9
    // to Edit10. Index 7 is neither shown nor filled by this form.
    const store::PassRow row = store::ReadPassRow(dm_.files());
    QLineEdit* passwords[] = {Edit1, Edit2, Edit11};
    for (int i = 0; i < 3; ++i)
        passwords[i]->setText(row.pass[i].isValid() ? QString::number(row.pass[i].toLongLong()) : QString());
    QLineEdit* leaders[] = {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
    for (int i = 0; i < 6; ++i)
        leaders[i]->setText(row.reader[i]);
    Edit12->setText(row.reader[6]);
    Edit9->setText(row.reader[8]);
    Edit10->setText(row.reader[9]);
}

void TPass_Mente_F::Button1Click() {
    platform::ui::startSave();
    QLineEdit* passwords[] = {Edit1, Edit2, Edit11};
    std::array<std::optional<int>, 3> pass;
    for (int i = 0; i < 3; ++i) {
        const QString typed = passwords[i]->text();
        // A non-empty problem text stops the whole save before anything is written. Passwords
        // checked earlier in the loop are not saved either.
        const QString problem = store::PasswordProblem(typed);
        if (!problem.isEmpty()) {
            platform::ui::showMessage(problem);
            passwords[i]->setFocus();
            return;
        }
        // An empty edit leaves its optional unset. A typed value is converted only after it has
        // passed the check.
        if (!typed.isEmpty())
            pass[i] = typed.toInt();
    }
    // Slot 7 stays an empty string here, because no edit of this form feeds it.
    std::array<QString, 10> readers;
    QLineEdit* leaders[] = {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
    for (int i = 0; i < 6; ++i)
        readers[i] = leaders[i]->text();
    readers[6] = Edit12->text();
    readers[8] = Edit9->text();
    readers[9] = Edit10->text();
    int changed = 0;
    // If the guarded write fails, the dialog stays open with everything the user typed.
    if (!platform::ui::guardedWrite(dm_.IBTr1_Name, [&] { changed = store::SavePasswords(dm_.files(), pass, readers); }))
        return;
    // A count of zero means no row was updated. The user is told, and the dialog still closes.
    if (changed == 0)
        platform::ui::showMessage("パスワードと肩書きの設定がデータベースにないため、変更は保存されていません。管理者に連絡して、データベースを確かめてもらってください");
    close();
}

void TPass_Mente_F::Button2Click() {
    close();
}

} // namespace dravol
