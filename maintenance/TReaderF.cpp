/*
 * A dialog that edits only the leader and responsible-person titles of the password row. When it
 * opens, it reads the row into eight edits. On change, it checks each title's length and saves the
 * titles inside one guarded write on the resident transaction. It reports a save that changed no
 * rows, then closes. The passwords are not touched.
 */
#include "maintenance/TReaderF.h"

#include "store/PassTable.h"
#include "maintenance/TDM1.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/TextLimits.h"


namespace dravol {

namespace {
// This message is shown when the save reports zero changed rows.
const QString NoPassRow = QStringLiteral("パスワードと肩書きの設定がデータベースにないため、変更は保存されていません。管理者に連絡して、データベースを確かめてもらってください");
}

TReaderF::TReaderF(TDM1& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    using platform::ui::placed;
    setObjectName("ReaderF");
    setWindowTitle("責任者・リーダー名の変更");
    platform::ui::ignoreEscape(this);
    setFixedSize(640, 480);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label9 = placed(new QLabel("責任者・リーダー名変更", this), "Label9", 20, 12, 400, 36);
    QFont title = Label9->font();
    title.setBold(true);
    title.setPixelSize(24);
    Label9->setFont(title);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 500, 12, 120, 36);

    // Each caption goes 95 pixels left of its edit and 3 pixels lower, so it lines up with the
    // 26-pixel edit.
    auto edit = [this](const char* name, const QString& caption, int x, int y) {
        platform::ui::label(this, caption, x, y + 3, 90);
        return placed(new QLineEdit(this), name, x + 95, y, 160, 26);
    };
    Edit_M1 = edit("Edit_M1", "責任者　１", 40, 80);
    Edit_M2 = edit("Edit_M2", "責任者　２", 340, 80);
    Edit_R1 = edit("Edit_R1", "リーダー　１", 40, 160);
    Edit_R2 = edit("Edit_R2", "リーダー　２", 40, 200);
    Edit_R3 = edit("Edit_R3", "リーダー　３", 40, 240);
    Edit_R4 = edit("Edit_R4", "リーダー　４", 340, 160);
    Edit_R5 = edit("Edit_R5", "リーダー　５", 340, 200);
    Edit_R6 = edit("Edit_R6", "リーダー　６", 340, 240);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "変　更", 250, 380, 140, 44);

    using platform::ui::guarded;
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TReaderF::FormShow() {
    // Title indexes 0 to 5 fill the six leader edits, and 8 and 9 fill the two responsible-person
    // edits. Indexes 6 and 7 are neither shown nor set here.
    const store::PassRow row = store::ReadPassRow(dm_.files());
    Edit_R1->setText(row.reader[0]);
    Edit_R2->setText(row.reader[1]);
    Edit_R3->setText(row.reader[2]);
    Edit_R4->setText(row.reader[3]);
    Edit_R5->setText(row.reader[4]);
    Edit_R6->setText(row.reader[5]);
    Edit_M1->setText(row.reader[8]);
    Edit_M2->setText(row.reader[9]);
}

void TReaderF::Btn_OKClick() {
    platform::ui::startSave();
    // Slots 6 and 7 stay empty strings, because this form has no edits for them.
    std::array<QString, 10> titles;
    const QLineEdit* leaders[] = {Edit_R1, Edit_R2, Edit_R3, Edit_R4, Edit_R5, Edit_R6};
    for (int i = 0; i < 6; ++i)
        titles[i] = leaders[i]->text();
    titles[8] = Edit_M1->text();
    titles[9] = Edit_M2->text();
    int changed = 0;
    // A refused title (too long for its column) keeps the form open with the input.
    if (!platform::ui::guardedWrite(dm_.IBTr1_Name, [&] {
            // Each entry pairs the caption the user sees with the PASSTABLE column that title is
            // checked against. A refusal can then name the field as it appears on the form.
            store::RefuseOverlong(dm_.files().name, {{"責任者　１", "PASSTABLE", "READER9", titles[8]},
                                                     {"責任者　２", "PASSTABLE", "READER10", titles[9]},
                                                     {"リーダー　１", "PASSTABLE", "READER1", titles[0]},
                                                     {"リーダー　２", "PASSTABLE", "READER2", titles[1]},
                                                     {"リーダー　３", "PASSTABLE", "READER3", titles[2]},
                                                     {"リーダー　４", "PASSTABLE", "READER4", titles[3]},
                                                     {"リーダー　５", "PASSTABLE", "READER5", titles[4]},
                                                     {"リーダー　６", "PASSTABLE", "READER6", titles[5]}});
            changed = store::SaveTitles(dm_.files(), titles);
        }))
        return;
    // A count of zero means no row was found to update. The user is told, and the dialog still
    // closes.
    if (changed == 0)
        platform::ui::showMessage(NoPassRow);
    close();
}

void TReaderF::Btn_CloseClick() {
    close();
}

} // namespace dravol
