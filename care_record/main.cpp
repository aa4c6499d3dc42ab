// Tolvek: the care-record program.
#include "care_record/Globals.h"
#include "care_record/TCase_InF.h"
#include "care_record/TDataM.h"
#include "care_record/TMenuF.h"
#include "forms/TName_GF.h"
#include "care_record/Tspr_F.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Program.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto splash = std::make_unique<tolvek::Tspr_F>();
    splash->ShowPainted();
    platform::ui::startProgram("介護記録");

    tolvek::TDataM dataM;
    // A database that cannot be opened is reported once, with what to do, instead of by every
    // query of the start-up forms; the program cannot work without it.
    if (const store::StartProblem problem = dataM.OpenAtStart(); !problem.isEmpty()) {
        splash.reset();
        return platform::ui::endAtStart(problem.text, problem.details);
    }
    QStringList params = QApplication::arguments();
    params.removeFirst();
    tolvek::TMenuF menu(dataM, params);
    forms::TName_GF picker(&dataM.IBDB1_Name, &dataM.IBTr1, tolvek::CurrentNameCode,
                            forms::TName_GF::Variant::Tolvek, &menu);
    tolvek::Name_GF = &picker;
    tolvek::TCase_InF caseIn(dataM, &menu);
    tolvek::Case_InF = &caseIn;
    splash.reset();

    platform::ui::centreOn(&menu, nullptr);
    menu.show();
    const int rc = QApplication::exec();
    tolvek::Case_InF = nullptr;
    tolvek::Name_GF = nullptr;
    return platform::ui::endProgram(rc, [&] { dataM.CloseConnections(); });
}
