// The preview window of a report: page navigation, zoom, 印刷, PDF保存 and 閉じる.
#pragma once
#include "platform/report/PageModel.h"
#include <QDialog>

class QComboBox;
class QKeyEvent;
class QShowEvent;
class QLabel;
class QPushButton;
class QScrollArea;

namespace platform::report {

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(Pages pages, QString title, int copies, double zoom, QWidget* owner = nullptr);

    const Pages& pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    int currentPage() const { return current_; } // 1-based; 0 when there is no page
    void showPage(int number);                   // clamped to the pages there are
    double zoom() const { return zoom_; }
    void setZoom(double zoom); // 1.0 = real size on a 96-dpi screen
    // The file proposed by PDF保存: fileName (the title when empty) with ".pdf", in the documents folder.
    QString suggestedPdfPath() const;
    void setFileName(const QString& fileName) { fileName_ = fileName; }

    // The buttons' actions (through the hooks); the print and save report what happened.
    bool printPages();
    bool savePdf();

    // Widgets by objectName: Btn_First, Btn_Prior, Label_Page, Btn_Next, Btn_Last, Combo_Zoom,
    // Btn_Print "印刷", Btn_Pdf "PDF保存", Btn_Close "閉じる", Page_View (the page image).
    QPushButton* Btn_First;
    QPushButton* Btn_Prior;
    QLabel* Label_Page;
    QPushButton* Btn_Next;
    QPushButton* Btn_Last;
    QComboBox* Combo_Zoom;
    QPushButton* Btn_Print;
    QPushButton* Btn_Pdf;
    QPushButton* Btn_Close;
    QLabel* Page_View;

protected:
    void keyPressEvent(QKeyEvent* event) override; // Page Up/Down, Home, End turn the pages
    void showEvent(QShowEvent* event) override;    // fits the window, frame included, to the screen

private:
    void refresh();

    Pages pages_;
    QString title_;
    QString fileName_;
    int copies_;
    double zoom_;
    int current_ = 0;
    QScrollArea* scroll_;
};

} // namespace platform::report
