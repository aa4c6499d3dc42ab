/*
 * Lays out a three-page printout of one resident's stored details and opens the six queries its
 * fields read. The constructor builds each page's bands and elements, with every data element
 * pointing at one of the IBSQL_ queries, and then FormCreate opens them. The name, JYOHOU, JYOHOU2
 * and family queries are keyed on CurrentNameCode, while the doctor and care-manager queries are
 * keyed on codes read from the JYOHOU row, so the order of the opens is binding. The four service
 * marks on page 1 are plain label text set from the name row, not fields bound to a column.
 */
#include "care_record/TPrnKihon.h"

#include "store/BasicInfoReads.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "platform/ui/Guard.h"

namespace tolvek {

using namespace platform::report;

namespace {

// An A4 page with a framed title band and one framed detail band, printed once (no dataset).
void SetUpPage(Report& r, int page) {
    // Every page gets the same title text, frame and band sizes; only the file name below differs
    // by page.
    r.reportTitle = "利用者基本情報";
    // Each page is previewed on its own: saved as PDF, page 2 must not overwrite page 1.
    r.fileName = QStringLiteral("利用者基本情報%1").arg(page);
    r.orientation = Orientation::Portrait;
    r.margins = QMarginsF(15, 10, 15, 10); // 180 mm printable width
    r.previewZoom = 0.8;
    r.detailWithoutDataset = true;
    Band& title = r.title();
    title.height = 11;
    title.frame = Borders::all();
    title.add<Label>("QRLabel_Title", QRectF(3, 2, 0, 0), "利用者基本情報", Font::sans(14, true));
    Band& detail = r.detail();
    // Title 11 plus detail 265 makes 276 mm, which fits in the 277 mm an A4 page leaves after the
    // 10 mm top and bottom margins.
    detail.height = 265;
    detail.frame = Borders::all();
}

// Captions pass zero width and height; every layout call in this file gives positions in
// millimetres of the printable area.
Label& Caption(Band& b, const char* name, double x, double y, const QString& text, double pt) {
    return b.add<Label>(QString::fromLatin1(name), QRectF(x, y, 0, 0), text, Font::sans(pt));
}

// The element is named after its field with a QRDBText_ prefix and keeps q by pointer, so the
// query must live as long as the report that holds the element.
DataText& Field(Band& b, platform::db::Query& q, const char* field, double x, double y, double w, double pt) {
    auto& t = b.add<DataText>(QString("QRDBText_") + QString::fromLatin1(field), QRectF(x, y, w, 0),
                              QString::fromLatin1(field), Font::sans(pt));
    t.dataset = &q;
    return t;
}

// A memo in a framed box of fixed size: the text wraps and what does not fit is cut.
Memo& Box(Band& b, platform::db::Query* q, const char* name, const char* field, QRectF rect, double pt) {
    auto& m = b.add<Memo>(QString::fromLatin1(name), rect, QString::fromLatin1(field), Font::sans(pt));
    m.dataset = q;
    // With stretch off the box keeps rect's size however long the stored text is, which the fixed
    // grid of boxes on each page relies on.
    m.stretch = false;
    m.frame = Borders::all();
    m.padding = 1;
    return m;
}

// A line of a block: caption, master text and free text.
struct ItemLine {
    const char* caption;
    platform::db::Query* q;
    const char* text;
    // nullptr when the line has no free-text column; ItemLines then leaves the right part of the
    // line empty.
    const char* other;
};

// Lines run downward from top, step apart: caption at x 3, master text at 27 (45 wide), free text
// at 74 (103 wide, ending at 177 inside the 180 mm width). For page 1's twelve lines from 93 with
// step 6 the last sits at 159, and the next caption follows at 165.
void ItemLines(Band& b, double top, double step, double pt, std::initializer_list<ItemLine> lines) {
    double y = top;
    for (const ItemLine& l : lines) {
        Caption(b, "QRLabel_Item", 3, y, QString::fromUtf8(l.caption), pt);
        Field(b, *l.q, l.text, 27, y, 45, pt);
        if (l.other)
            Field(b, *l.q, l.other, 74, y, 103, pt);
        y += step;
    }
}

} // namespace

// All six queries share the name database and IBTr1; both contact codes start at NoContactCode,
// which FormCreate keeps when the JYOHOU row gives no code.
TPrnKihon::TPrnKihon(TDataM& dm, QWidget* owner)
    : QWidget(owner), IBSQL_N(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_J1(&dm.IBDB1_Name, &dm.IBTr1),
      IBSQL_J2(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_F(&dm.IBDB1_Name, &dm.IBTr1),
      IBSQL_D(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_K(&dm.IBDB1_Name, &dm.IBTr1), ReportDoctorCode(store::NoContactCode),
      ReportCareManagerCode(store::NoContactCode) {
    setObjectName("PrnKihon");
    setVisible(false);
    // The layouts must exist before FormCreate runs, because it looks up the service mark labels
    // in KihonPrn by name and dereferences the result.
    BuildKihonPrn();
    BuildKihonPrn2();
    BuildKihonPrn3();
    FormCreate(); // a failed read leaves to the click, which shows it and previews nothing
}

void TPrnKihon::BuildKihonPrn() {
    Report& r = KihonPrn;
    SetUpPage(r, 1);
    Band& title = r.title();
    Caption(title, "QRLabel_Sub", 50, 4, "基本情報", 9);
    // The print date is right-aligned in the span from 120 to 177 mm.
    title.add<SysData>("QRSysData_Date", QRectF(120, 4, 57, 0), SysData::Data::Date, QString(), Font::sans(9))
        .alignment = Qt::AlignRight | Qt::AlignTop;

    Band& d = r.detail();
    Caption(d, "QRLabel_Kihon", 3, 3, "基本情報", 14);
    Caption(d, "QRLabel_Name", 3, 14, "利用者名", 10);
    Field(d, IBSQL_N, "NAME", 27, 13, 55, 12);
    Field(d, IBSQL_N, "SEX_ST", 84, 14, 14, 10);
    Caption(d, "QRLabel_Birth", 3, 22, "生年月日", 10);
    Field(d, IBSQL_N, "DATESTRING", 27, 22.5, 55, 9);
    // Seven lines, 7 mm apart from y 30, reach y 72 and end above the frame at 82; an entry with a
    // null field gets an empty label of the same size instead of a data field.
    const struct {
        const char* caption;
        platform::db::Query* q;
        const char* field; // nullptr: the start of use, which nothing records
    } lines[] = {{"介護保険番号", &IBSQL_N, "KAIGONO"}, {"保険者", &IBSQL_N, "HOKENSYA"},
                 {"要介護度", &IBSQL_J1, "KAIGODO"},    {"保険種別", &IBSQL_J1, "SYUBETU"},
                 {"年金種別", &IBSQL_J1, "SYURUI"},     {"利用開始日", nullptr, nullptr},
                 {"入所日", &IBSQL_N, "TOKUYO_IN"}};
    double y = 30;
    for (const auto& l : lines) {
        Caption(d, "QRLabel_Line", 3, y, QString::fromUtf8(l.caption), 11);
        if (l.field)
            Field(d, *l.q, l.field, 30, y, 62, 11);
        else
            d.add<Label>("QRLabel_StartDay", QRectF(30, y, 62, 0), QString(), Font::sans(11));
        y += 7;
    }

    // The services: three rows of caption and mark cells, the last row empty.
    Caption(d, "QRLabel_Service", 100, 23, "利用サービス", 11);
    // Each cell pair is a 26 mm caption and a 12 mm mark, 38 mm in all, which is the column step:
    // column 1 starts at 138 and its mark ends at 176. Rows start at 30, 38 and 46.
    const struct {
        const char* caption;
        const char* mark;
    } cells[3][2] = {{{"特養入所", "QRLabel_A"}, {"ディサービス", "QRLabel_C"}},
                     {{"ショートステイ", "QRLabel_B"}, {"訪問サービス", "QRLabel_D"}},
                     {{"", nullptr}, {"", nullptr}}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            const double x = 100 + col * 38, top = 30 + row * 8;
            auto& c = d.add<Label>("QRLabel_ServiceCell", QRectF(x, top, 26, 8),
                                   QString::fromUtf8(cells[row][col].caption), Font::sans(9));
            c.frame = Borders::all();
            c.alignment = Qt::AlignCenter;
            // FormCreate finds the marks by these names, so QRLabel_A to QRLabel_D must stay
            // unique on page 1; the blank row's marks share QRLabel_Empty because FormCreate never
            // looks them up.
            auto& m = d.add<Label>(cells[row][col].mark ? QString::fromLatin1(cells[row][col].mark)
                                                        : QStringLiteral("QRLabel_Empty"),
                                   QRectF(x + 26, top, 12, 8), QString(), Font::sans(10));
            m.frame = Borders::all();
            m.alignment = Qt::AlignCenter;
        }

    // Living and body.
    d.add<Frame>("QRShape_Body", QRectF(1, 82, 178, 97));
    Caption(d, "QRLabel_Body", 3, 84, "生活、身体情報", 14);
    Caption(d, "QRLabel_Takasa", 80, 86, "身　長", 10);
    Field(d, IBSQL_J2, "TAKASA", 94, 86, 30, 10);
    Caption(d, "QRLabel_Omosa", 128, 86, "体　重", 10);
    Field(d, IBSQL_J2, "OMOSA", 142, 86, 30, 10);
    ItemLines(d, 93, 6, 10,
              {{"移　動", &IBSQL_J1, "IDO", "IDOOTHER"},
               {"移　乗", &IBSQL_J1, "IJYO", "IJYOOTHER"},
               {"食　事", &IBSQL_J1, "MESHI", "MESHIOTHER"},
               {"主　食", &IBSQL_J1, "KOME", "KOMEOTHER"},
               {"副　食", &IBSQL_J1, "OKAZU", "OKAZUOTHER"},
               {"排　泄", &IBSQL_J1, "HAI", "HAIOTHER"},
               {"入　浴", &IBSQL_J1, "FURO", "FUROOTHER"},
               {"視　力", &IBSQL_J1, "MIERU", "MEOTHER"},
               {"聴　力", &IBSQL_J1, "MIMI", "MIMIOTHER"},
               {"言　語", &IBSQL_J1, "KOTOBA", "KOTOBAOTHER"},
               {"精神状態", &IBSQL_J2, "SEISHINN", "SEISHIN_OTHER"},
               {"認知症", &IBSQL_J1, "BOKE", "BOKEOTHER"}});
    Caption(d, "QRLabel_Ugoki", 3, 165, "問題行動", 10);
    Field(d, IBSQL_J1, "BOKEUGOKI", 27, 165, 150, 10);
    Caption(d, "QRLabel_Ninchi", 3, 171, "認知能力", 10);
    Field(d, IBSQL_J1, "BOKENINCHI", 27, 171, 150, 10);

    Caption(d, "QRLabel_Medical", 2, 182, "生活状況", 10);
    // Two boxes side by side, 86 mm wide from x 2 and x 92, end at 262 mm, inside the 265 mm
    // detail band.
    Box(d, &IBSQL_J2, "QRRichText_MEDICAL_NOW", "MEDICAL_NOW", QRectF(2, 188, 86, 74), 9);
    Caption(d, "QRLabel_Seikatu", 92, 182, "生活環境", 10);
    Box(d, &IBSQL_J2, "QRRichText_SEIKATU", "SEIKATU", QRectF(92, 188, 86, 74), 9);
}

void TPrnKihon::BuildKihonPrn2() {
    Report& r = KihonPrn2;
    SetUpPage(r, 2);
    Band& d = r.detail();
    // Page 2's frame from 1 to 87 mm holds the ten item lines that start at 13 with step 7, the
    // last at 76.
    d.add<Frame>("QRShape_Health", QRectF(1, 1, 178, 86));
    Caption(d, "QRLabel_Health", 3, 3, "健康、介護状況", 14);
    Caption(d, "QRLabel_Ketuatu", 70, 5, "通常血圧", 10);
    Field(d, IBSQL_J1, "KETUATU", 88, 5, 35, 10);
    Caption(d, "QRLabel_Taion", 126, 5, "通常体温", 10);
    Field(d, IBSQL_J1, "TAION", 144, 5, 33, 10);
    ItemLines(d, 13, 7, 11,
              {{"感染症", &IBSQL_J1, "KANSEN", "KANSENOTHER"},
               {"皮膚刺激", &IBSQL_J2, "HIFU", "HIFU_OTHER"},
               {"便　秘", &IBSQL_J2, "BENPI", "BENPI_OTHER"},
               {"睡　眠", &IBSQL_J2, "SUIMIN", "SUIMIN_OTHER"},
               {"嚥　下", &IBSQL_J2, "ENGE", "ENGE_OTHER"},
               {"入れ歯", &IBSQL_J2, "IREBA", "IREBA_OTHER"},
               {"アレルギー", &IBSQL_J2, "ARERUGI", "ARERUGI_OTHER"},
               {"麻　痺", &IBSQL_J1, "MAHI", "MAHIOTHER"},
               {"辱　蒼", &IBSQL_J2, "JYOKUSOU", "JYOKUSOU_OTHER"},
               {"口腔保清", &IBSQL_J2, "KUCH", "KUCHI_OTHER"}});

    // A two-by-two grid of boxes, each 6 mm under its caption and 79 mm tall: the upper pair ends
    // at 177, where the lower captions stand, and the lower pair at 262.
    const struct {
        const char* caption;
        const char* field;
        double x, y;
    } boxes[] = {{"現疾患", "BYOKI_NOW", 2, 92},
                 {"既往症", "BYOKI_OLD", 92, 92},
                 {"医療の状況", "IRYOU", 2, 177},
                 {"介護の状況", "NOWLIVE", 92, 177}};
    for (const auto& b : boxes) {
        Caption(d, "QRLabel_Box", b.x, b.y, QString::fromUtf8(b.caption), 10);
        // The name here is a temporary QByteArray that lives until Box returns, and Box turns it
        // into a QString at once.
        Box(d, &IBSQL_J2, (QByteArray("QRRichText_") + b.field).constData(), b.field,
            QRectF(b.x, b.y + 6, 86, 79), 9);
    }
}

void TPrnKihon::BuildKihonPrn3() {
    Report& r = KihonPrn3;
    SetUpPage(r, 3);
    Band& d = r.detail();
    Caption(d, "QRLabel_Sonota", 2, 3, "備考", 10);
    Box(d, &IBSQL_J2, "QRRichText_SONOTA", "SONOTA", QRectF(2, 9, 86, 79), 9);
    Caption(d, "QRLabel_Blank", 92, 3, "------", 10);
    // Bound to no query, this box repeats the remarks box's frame and size in the right-hand
    // column.
    Box(d, nullptr, "QRRichText_Blank", "", QRectF(92, 9, 86, 79), 9);

    d.add<Frame>("QRShape_Other", QRectF(1, 92, 178, 23));
    Caption(d, "QRLabel_Other", 3, 93, "その他情報", 12);
    // The doctor and care-manager fields read IBSQL_D and IBSQL_K, which FormCreate opens by the
    // codes it takes from the JYOHOU row.
    Caption(d, "QRLabel_Doctor", 3, 101, "主治医", 10);
    Field(d, IBSQL_D, "DCNAME", 30, 101, 50, 10);
    Field(d, IBSQL_D, "HOSPNAME", 82, 101, 95, 10);
    Caption(d, "QRLabel_KeaMane", 3, 108, "担当ケアマネ", 10);
    Field(d, IBSQL_K, "KMANNAME", 30, 108, 50, 10);
    Field(d, IBSQL_K, "KMANJIGYONAME", 82, 108, 95, 10);

    d.add<Frame>("QRShape_Family", QRectF(1, 118, 178, 90));
    Caption(d, "QRLabel_Family", 3, 119, "家族情報", 12);
    // Two family members share one layout 40 mm apart (tops 127 and 167); their columns differ
    // only by the F1 or F2 prefix, so F2 with TEL1 reads column F2TEL1.
    for (int i = 0; i < 2; ++i) {
        const double top = 127 + i * 40;
        const QByteArray f = i == 0 ? "F1" : "F2";
        // The lambda is built anew on each pass, so it always uses this member's prefix and top.
        auto field = [&](const char* column, double x, double y, double w) {
            Field(d, IBSQL_F, (f + column).constData(), x, y, w, 10);
        };
        field("NAME", 3, top, 60);
        field("TUZUKI", 65, top, 30);
        field("ZIPNO", 3, top + 6, 40);
        field("ZIP1", 3, top + 12, 94);
        field("ZIP2", 3, top + 18, 94);
        field("TEL1", 3, top + 24, 60);
        Caption(d, "QRLabel_Kinkyu", 3, top + 30, "緊急連絡先", 10);
        field("TEL2", 25, top + 30, 60);
        // The member's free-text box takes the right side, 100 to 177 mm, beside the address and
        // phone lines.
        Box(d, &IBSQL_F, (QByteArray("QRRichText_") + f + "OTHER").constData(), (f + "OTHER").constData(),
            QRectF(100, top, 77, 35), 9);
    }
    // The line at 166 falls between the first member's block, which ends at 162 (127 + 35), and
    // the second's top at 167.
    d.add<Line>("QRShape_Between", QRectF(1, 166, 178, 0));

    d.add<Frame>("QRShape_Memo", QRectF(2, 210, 176, 54));
    Caption(d, "QRLabel_Memo", 4, 211, "備　考", 10);
}

void TPrnKihon::FormCreate() {
    OpenNameReportQuery();
    const std::pair<const char*, const char*> marks[] = {{"QRLabel_A", "INTOKUYO"},
                                                         {"QRLabel_B", "INSHORT"},
                                                         {"QRLabel_C", "INDAYS"},
                                                         {"QRLabel_D", "OUTKAIGO"}};
    for (const auto& [mark, column] : marks) {
        // An empty name row counts as unused, so every mark prints ---; otherwise only a value of
        // exactly 1 prints ○.
        const bool used = !IBSQL_N.eof() && IBSQL_N.fieldByName(column).asInteger() == 1;
        KihonPrn.find<Label>(QString::fromLatin1(mark))->text = used ? "○" : "---";
    }
    OpenJyohouReportQuery();
    // A resident without a JYOHOU row, or with a null code, leaves that code as it was,
    // NoContactCode after construction.
    if (!IBSQL_J1.eof()) {
        if (!IBSQL_J1.fieldByName("DC_CODE").isNull())
            ReportDoctorCode = IBSQL_J1.fieldByName("DC_CODE").asInteger();
        if (!IBSQL_J1.fieldByName("KMAN_CODE").isNull())
            ReportCareManagerCode = IBSQL_J1.fieldByName("KMAN_CODE").asInteger();
    }
    OpenJyohou2ReportQuery();
    OpenFzipReportQuery();
    OpenDoctorReportQuery();
    OpenCareManagerReportQuery();
}

// Reads whichever resident CurrentNameCode names at the time of the call, so it must be set before
// this object is constructed.
void TPrnKihon::OpenNameReportQuery() {
    store::OpenByCode(IBSQL_N, store::NameRowSelect(), CurrentNameCode);
}

void TPrnKihon::OpenJyohouReportQuery() {
    store::OpenByCode(IBSQL_J1, store::JyohouViewSelect(), CurrentNameCode);
}

void TPrnKihon::OpenJyohou2ReportQuery() {
    store::OpenByCode(IBSQL_J2, store::Jyohou2ViewSelect(), CurrentNameCode);
}

void TPrnKihon::OpenFzipReportQuery() {
    store::OpenByCode(IBSQL_F, store::FzipRowSelect(), CurrentNameCode);
}

// Uses the code FormCreate took from IBSQL_J1, so it must follow OpenJyohouReportQuery; a resident
// with no doctor opens it with NoContactCode.
void TPrnKihon::OpenDoctorReportQuery() {
    store::OpenByCode(IBSQL_D, store::DoctorRowSelect(), ReportDoctorCode);
}

void TPrnKihon::OpenCareManagerReportQuery() {
    store::OpenByCode(IBSQL_K, store::CareManagerRowSelect(), ReportCareManagerCode);
}

} // namespace tolvek
