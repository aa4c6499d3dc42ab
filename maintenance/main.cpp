// Dravol: the maintenance program.
#include "forms/TName_GF.h"
#include "maintenance/Globals.h"
#include "maintenance/TDM1.h"
#include "maintenance/TMainF.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::ui::startProgram("介護記録");

    dravol::TDM1 dm1;
    // A database that cannot be opened is reported once, with what to do, instead of by every
    // screen; the program cannot work without it.
    if (const store::StartProblem problem = dm1.OpenAtStart(); !problem.isEmpty())
        return platform::ui::endAtStart(problem.text, problem.details);
    dravol::TMainF mainF(dm1);
    // Lives for the run; reads the group names now, which connects the resident database. Owned by
    // this scope; the menu is its owner window only, so that it shows centred on the menu.
    forms::TName_GF picker(&dm1.IBDB1_Name, &dm1.IBTr1_Name, dravol::CurrentNameCode,
                            forms::TName_GF::Variant::Dravol, &mainF);
    dravol::Name_GF = &picker;

    platform::ui::centreOn(&mainF, nullptr);
    mainF.show();
    const int rc = QApplication::exec();
    dravol::Name_GF = nullptr;
    return platform::ui::endProgram(rc, [&] { dm1.CloseConnections(); });
}
