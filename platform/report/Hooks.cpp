#include "platform/report/Hooks.h"
#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform::report {

namespace {

Hooks defaults() {
    Hooks h;
    // Previews are modal forms like any other, so the programs' modal service (and its test driver)
    // shows them.
    h.showPreview = [](PreviewDialog& dialog) { platform::ui::showModalKeep(&dialog); };
    h.choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    h.chooseSaveFile = [](QWidget* parent, const QString& suggestedPath) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("PDF保存"), suggestedPath,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    h.showError = [](QWidget*, const QString& text) { platform::ui::showError(text); };
    return h;
}

} // namespace

Hooks& hooks() {
    static Hooks current = defaults();
    return current;
}

void resetHooks() {
    hooks() = defaults();
}

} // namespace platform::report
