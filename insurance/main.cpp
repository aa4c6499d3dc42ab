// Quenbar: the insurance-certificate program.
#include "forms/TName_GF.h"
#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TMainF.h"
#include "insurance/TNengoF.h"
#include "insurance/TNonListF.h"
#include "insurance/TPrint_F.h"
#include "insurance/TTantouF.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The caption of its message boxes: the program's name, as its main form shows it.
    platform::ui::startProgram("各種保険管理");

    quenbar::TDM1 dm1;
    // A database that cannot be opened is reported once, with what to do, instead of by every
    // query of the start-up forms; the program cannot work without it.
    if (const store::StartProblem problem = dm1.OpenAtStart(); !problem.isEmpty()) {
        return platform::ui::endAtStart(problem.text, problem.details);
    }
    quenbar::TMainF mainF(dm1);
    // Live for the run, owned by this scope; the main form is their owner window only.
    forms::TName_GF nameF(&dm1.IBDB1_Name, &dm1.IBTr1, quenbar::CurrentNameCode, forms::TName_GF::Variant::Quenbar,
                          &mainF);
    quenbar::NameF = &nameF;
    quenbar::TNengoF nengoF(&mainF);
    quenbar::NengoF = &nengoF;
    quenbar::TTantouF tantouF(dm1, &mainF);
    quenbar::TantouF = &tantouF;
    quenbar::TPrint_F printF(dm1, &mainF);
    quenbar::PrintF = &printF;
    quenbar::TNonListF nonListF(dm1, &mainF);
    quenbar::NonListF = &nonListF;

    platform::ui::centreOn(&mainF, nullptr);
    mainF.show();
    const int rc = QApplication::exec();
    quenbar::NonListF = nullptr;
    quenbar::PrintF = nullptr;
    quenbar::TantouF = nullptr;
    quenbar::NengoF = nullptr;
    quenbar::NameF = nullptr;
    // The normal close, also after SIGTERM or SIGINT: pending work is committed.
    return platform::ui::endProgram(rc, [&] { dm1.CloseConnections(); });
}
