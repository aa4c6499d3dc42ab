// Every modal step of the report layer goes through these replaceable functions, so that tests (and
// the programs' own dialog services) decide how a preview, a print dialog or a file chooser is shown.
#pragma once
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace platform::report {

class PreviewDialog;

struct Hooks {
    // Shows the preview and returns when it is closed. Default: the modal service of platform/ui.
    std::function<void(PreviewDialog& dialog)> showPreview;
    // Lets the user choose and set up the printer; false cancels. Default: QPrintDialog.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
    // Asks where to save a PDF; an empty text cancels. Default: QFileDialog's save dialog.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseSaveFile;
    // Tells the user that something failed (the error's text). Default: the message service.
    std::function<void(QWidget* parent, const QString& text)> showError;
};

Hooks& hooks();
void resetHooks(); // back to the defaults

} // namespace platform::report
