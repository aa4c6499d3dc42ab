// A band report: A4 pages with a title, page header, column header, one detail band per row of a
// dataset, a summary and a page footer. layout() gives the page model; preview(), print() and
// exportPdf() render it.
#pragma once
#include "platform/report/Elements.h"
#include "platform/report/Hooks.h"
#include "platform/report/PageModel.h"
#include "platform/report/RowSource.h"
#include <QMarginsF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QWidget;

namespace platform::db {
class Query;
}

namespace platform::report {

// A report that cannot be produced (a PDF file that cannot be written, a printer that fails).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& what);
    QString text() const { return QString::fromUtf8(what()); }
};

enum class BandType { Title, PageHeader, ColumnHeader, Detail, Summary, PageFooter };
enum class Orientation { Portrait, Landscape };

class Band {
public:
    explicit Band(BandType type) : type_(type) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;
    BandType type() const { return type_; }

    double height = 0; // mm; a band of height 0 is not printed
    bool enabled = true;
    Borders frame;             // around the band: the printable width and its (stretched) height
    double frameWidth = 0.2;   // mm
    bool forceNewPage = false; // starts a new page (when the page holds anything but headers)
    // Runs each time before the band is printed (for the detail band: once per row, the dataset
    // standing on that row), after the data texts have their row's text. It may change any element;
    // returning false leaves the band out this time.
    std::function<bool(Band&)> beforePrint;

    template <class T, class... Args> T& add(Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *element;
        elements_.push_back(std::move(element));
        return ref;
    }
    Element* find(const QString& name) const;
    template <class T> T* find(const QString& name) const { return dynamic_cast<T*>(find(name)); }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    bool printable() const { return enabled && height > 0; }

private:
    BandType type_;
    std::vector<std::unique_ptr<Element>> elements_;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString reportTitle; // caption of the preview, title of the PDF
    QString fileName;    // proposed name of a saved PDF, without ".pdf"; the title when empty
    Orientation orientation = Orientation::Portrait;
    QSizeF paperSize{210, 297};        // mm, portrait (A4)
    QMarginsF margins{10, 10, 10, 10}; // mm
    Borders pageFrame;                 // drawn around the printable area of every page
    bool printIfEmpty = true;          // an empty dataset still prints title, headers, summary
    bool detailWithoutDataset = true;  // with no dataset the detail band prints once
    bool firstPageHeader = true;       // the page header also on page 1
    bool lastPageFooter = true;        // the page footer also on the last page
    int copies = 1;
    double previewZoom = 1.0; // 0.8 for 80 %

    // The rows of the detail band, walked from the first to the end; the query's current row is
    // put back afterwards. nullptr: no dataset.
    void setDataset(platform::db::Query* query);
    void setRows(std::unique_ptr<RowSource> rows); // rows that do not come from a query
    RowSource* rows() const { return rows_.get(); }

    Band& band(BandType type);
    Band& title() { return band(BandType::Title); }
    Band& pageHeader() { return band(BandType::PageHeader); }
    Band& columnHeader() { return band(BandType::ColumnHeader); }
    Band& detail() { return band(BandType::Detail); }
    Band& summary() { return band(BandType::Summary); }
    Band& pageFooter() { return band(BandType::PageFooter); }
    // The element of that name in any band.
    Element* find(const QString& name) const;
    template <class T> T* find(const QString& name) const { return dynamic_cast<T*>(find(name)); }

    QSizeF pageSizeMm() const;     // as printed, landscape turned
    double printableWidth() const; // mm between the left and right margins

    // Places the bands on pages (setting each data text to its row's text on the way). Errors of the
    // dataset come through as they are: the database layer's, or its UsageError for a field the
    // query does not have.
    Pages layout();
    // Shows the pages in the preview window through hooks().showPreview (modal until it is closed).
    void preview(QWidget* owner = nullptr);
    // Asks for a printer through hooks().choosePrinter and prints; false when the user cancelled.
    bool print(QWidget* owner = nullptr);
    void exportPdf(const QString& path); // ReportError when the file cannot be written

private:
    std::unique_ptr<Band> bands_[6];
    std::unique_ptr<RowSource> rows_;
};

} // namespace platform::report
