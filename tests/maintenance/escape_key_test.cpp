// Escape closes none of Dravol's forms: they are closed through their own buttons, and what was typed
// or chosen would be lost without a word. (The resident picker, shared with Tolvek, takes Escape as
// its cancel; the report form TPrint_F is never shown on screen.)
#include "DravolFixture.h"

#include "forms/TNaiyo_TeiseF.h"
#include "forms/TYukouChangeF.h"
#include "forms/TYuukouKigen_F.h"

#include "maintenance/TCase_DellF.h"
#include "maintenance/TCase_Name_Cxx.h"
#include "maintenance/TCase_TeikeiF.h"
#include "maintenance/TCyuui_TeiseiF.h"
#include "maintenance/TDell_Form.h"
#include "maintenance/TDoctorF.h"
#include "maintenance/TGest_Dell.h"
#include "maintenance/TGest_Group.h"
#include "maintenance/TGroup_Name.h"
#include "maintenance/TKManF.h"
#include "maintenance/TMainF.h"
#include "maintenance/TManeger_Mente.h"
#include "maintenance/TMasterMenteF.h"
#include "maintenance/TPass_Mente_F.h"
#include "maintenance/TReaderF.h"
#include "maintenance/TTeikei_Mente_F.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

class EscapeKeyTest : public DravolTest {};

template <class Form> std::pair<const char*, std::function<std::unique_ptr<QWidget>(dravol::TDM1&)>>
form(const char* name) {
    return {name, [](dravol::TDM1& d) { return std::make_unique<Form>(d); }};
}

TEST_F(EscapeKeyTest, EscapeClosesNoForm) {
    insertResident(1, "山田", "ﾔﾏﾀﾞ");
    dravol::CurrentNameCode = 1; // the screens opened after the picker
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>(dravol::TDM1&)>>> forms = {
        form<dravol::TMainF>("TMainF"),
        {"TNaiyo_TeiseF", [](dravol::TDM1& d) { return std::make_unique<forms::TNaiyo_TeiseF>(d.files()); }},
        form<dravol::TCase_Name_Cxx>("TCase_Name_Cxx"),
        form<dravol::TCyuui_TeiseiF>("TCyuui_TeiseiF"),
        form<dravol::TCase_DellF>("TCase_DellF"),
        form<dravol::TGest_Group>("TGest_Group"),
        form<dravol::TGest_Dell>("TGest_Dell"),
        {"TYuukouKigen_F",
         [](dravol::TDM1& d) {
             return std::make_unique<forms::TYuukouKigen_F>(d.files(), dravol::CurrentNameCode,
                                                            forms::TYuukouKigen_F::Variant::Dravol);
         }},
        {"TYukouChangeF",
         [](dravol::TDM1& d) {
             return std::make_unique<forms::TYukouChangeF>(d.files(), dravol::CurrentNameCode,
                                                           forms::TYukouChangeF::Variant::Dravol);
         }},
        form<dravol::TGroup_Name>("TGroup_Name"),
        form<dravol::TReaderF>("TReaderF"),
        form<dravol::TManeger_Mente>("TManeger_Mente"),
        form<dravol::TDoctorF>("TDoctorF"),
        form<dravol::TKManF>("TKManF"),
        form<dravol::TMasterMenteF>("TMasterMenteF"),
        form<dravol::TTeikei_Mente_F>("TTeikei_Mente_F"),
        form<dravol::TPass_Mente_F>("TPass_Mente_F"),
        form<dravol::TCase_TeikeiF>("TCase_TeikeiF"),
        form<dravol::TDell_Form>("TDell_Form"),
    };
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> f = make(*dm);
        f->show();
        bool finished = false;
        if (auto* dialog = qobject_cast<QDialog*>(f.get()))
            QObject::connect(dialog, &QDialog::finished, [&] { finished = true; });
        // On the form, and on an edit inside it, from which the key goes on to the form.
        QTest::keyClick(f.get(), Qt::Key_Escape);
        if (auto* edit = f->findChild<QLineEdit*>(); edit && edit->isEnabled()) {
            edit->setText("入力中");
            QTest::keyClick(edit, Qt::Key_Escape);
            EXPECT_EQ(edit->text(), "入力中");
        }
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(finished);
    }
}

} // namespace
