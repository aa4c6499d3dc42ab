// A resident's basic information as the entry form stores it (NAME, JYOHOU, JYOHOU2, FZIP, PHOTO),
// with doctors, care managers, notes and a master text of each kind, for the view and report tests.
// The clock is pinned and report previews are captured instead of shown.
#pragma once
#include "TolvekFixture.h"

#include "platform/calendar/Clock.h"
#include "platform/report/Hooks.h"
#include "platform/report/Preview.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <vector>

// addBasicInfo writes the NAME row for every KihonRow. jyohou, jyohou2 and fzip decide whether the
// JYOHOU, JYOHOU2 and FZIP rows are written, and photo decides whether a PHOTO row is, so a test
// can leave any of these out.
struct KihonRow {
    int code = 1;
    QString name = "青木　花子";
    QString furigana = "ｱｵｷ ﾊﾅｺ";
    QString sex = "女性";
    QString birth = "昭和10年5月20日";
    QString kaigoNo = "0012345678";
    QString welEnd = "令和08年03月31日";
    QString insurer = "札幌市";
    QVariant tokuyoIn = "令和02年04月01日";
    // These are QVariants so that a test can bind another type than int to INTOKUYO, INSHORT,
    // INDAYS, OUTKAIGO and OUTKANGO.
    QVariant tokuyo = 1, shortStay = 0, days = 0, kaigo = 0, kango = 0;
    bool jyohou = true; // whether the JYOHOU row exists
    // Written to KAOGODO_CODE.
    int careLevel = 2;  // 要介護３
    // Bound once as :m. It fills the master code columns of JYOHOU and JYOHOU2 apart from
    // KAOGODO_CODE, IDI_CODE, KMAN_CODE and DC_CODE, and it also fills HOKEN and NENKIN. With 1,
    // each of these meets the "…あり" row that SetUp inserted under code 1.
    int masterCode = 1; // every other master code of JYOHOU and JYOHOU2 (1: the "…あり" texts)
    // Written to the column named IDI_CODE.
    int idoCode = 1;    // moving, -1 for a code without master row
    // doctor fills DC_CODE and careManager fills KMAN_CODE. They meet the rows of addDoctor and
    // addCareManager when given the same codes.
    QVariant doctor = 1, careManager = 1;
    bool jyohou2 = true;
    bool fzip = true;
    // Checked with isValid() in addBasicInfo.
    QVariant photo = QVariant(); // bytes; NULL: no PHOTO row
};

class KihonTest : public TolvekTest {
protected:
    // The base setup runs first because the master inserts below go through the data module it
    // builds.
    void SetUp() override {
        TolvekTest::SetUp();
        platform::calendar::setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        platform::report::resetHooks();
        platform::report::hooks().showPreview = [this](platform::report::PreviewDialog& d) {
            previews.push_back(d.pages());
            // Only the file name of the proposed PDF path is kept, so tests compare names without
            // depending on the data folder.
            pdfNames << QFileInfo(d.suggestedPdfPath()).fileName();
        };
        // Code 1 of every master that the view shows.
        const char* masters[][3] = {{"HOKEN", "HOKEN", "SYUBETU"},
                                    {"NENKIN", "NENKIN", "SYURUI"},
                                    {"HAISETU", "HAI_CODE", "HAI"},
                                    {"CHIHOU", "CHIHOU_CODE", "BOKE"},
                                    {"ME", "ME_CODE", "MIERU"},
                                    {"IDO", "IDO_CODE", "IDO"},
                                    {"IJYO", "IJYO_CODE", "IJYO"},
                                    {"MESHI", "MESHI_CODE", "MESHI"},
                                    {"KOME", "KOME_CODE", "KOME"},
                                    {"OKAZU", "OKAZU_CODE", "OKAZU"},
                                    {"FURO", "FURO_CODE", "FURO"},
                                    {"SEISHINN", "SEISHINN_CODE", "SEISHINN"},
                                    {"MIMI", "MIMI_CODE", "MIMI"},
                                    {"KOTOBA", "KOTOBA_CODE", "KOTOBA"},
                                    {"KANSEN", "KANSEN_CODE", "KANSEN"},
                                    {"MAHI", "MAHI_CODE", "MAHI"},
                                    {"ARERUGI", "ARERUGI_CODE", "ARERUGI"},
                                    {"BENPI", "BENPI_CODE", "BENPI"},
                                    {"HIFU", "HIFU_CODE", "HIFU"},
                                    {"SUIMIN", "SUIMIN_CODE", "SUIMIN"},
                                    {"ENGE", "ENGE_CODE", "ENGE"},
                                    {"IREBA", "IREBA_CODE", "IREBA"},
                                    {"JYOKUSOU", "JYOKUSOU_CODE", "JYOKUSOU"},
                                    {"KUCH", "KUCH_CODE", "KUCH"}};
        // Each entry names a table, its code column and its text column. For example, {"ME",
        // "ME_CODE", "MIERU"} inserts code 1 with the text "MEあり". Table and column names are
        // joined into the statement because they cannot be bound.
        for (const auto& m : masters)
            execName(QString("insert into %1 (%2, %3) values (1, :t)").arg(m[0], m[1], m[2]),
                     {{"t", masterText(m[0])}});
    }
    void TearDown() override {
        platform::calendar::setNow({});
        platform::report::resetHooks();
        TolvekTest::TearDown();
    }

    // The text of code 1 of a master: its table name and "あり".
    static QString masterText(const char* table) { return QString::fromLatin1(table) + "あり"; }

    // Only the code, the doctor's name and the hospital vary. DCYN is 1, and the addresses,
    // phones, fax and remark are fixed texts.
    void addDoctor(int code, const QString& name, const QString& hospital) {
        execName(
            "insert into DOCTOR (DC_CODE, DCYN, DCNAME, HOSPNAME, HPSPZIPNO, HOSPZIP1, HOSPZIP2, HOSPTEL1, "
            "HOSPTEL2, HOSPFAX, DCZIPNO, DCZIP1, DCZIP2, DCTEL1, DCTEL2, DCFAX, HOSPOTHER) values (:c, 1, "
            ":n, :h, \"060-0001\", \"札幌市中央区\", \"北1条\", \"011-111-1111\", \"011-111-2222\", "
            "\"011-111-3333\", \"060-0002\", \"札幌市北区\", \"北2条\", \"011-222-1111\", \"011-222-2222\", "
            "\"011-222-3333\", \"往診は火曜\")",
            {{"c", code}, {"n", name}, {"h", hospital}});
    }
    // The office o goes to KMANJIGYONAME and the name n to KMANNAME. KMANYN is 1 and the rest is
    // fixed.
    void addCareManager(int code, const QString& name, const QString& office) {
        execName(
            "insert into KEAMANE (KMAN_CODE, KMANYN, KMANJIGYONAME, KMANNAME, KMANZIPNO, KMANZIP1, "
            "KMANZIP2, KMANTEL1, KMANTEL2, KMANFAX, KMANOTHER) values (:c, 1, :o, :n, \"060-0003\", "
            "\"札幌市東区\", \"東3条\", \"011-333-1111\", \"011-333-2222\", \"011-333-3333\", \"月末訪問\")",
            {{"c", code}, {"n", name}, {"o", office}});
    }
    // NAME is written empty; the note belongs to its resident through NAME_CODE.
    void addNote(int no, int nameCode, const QString& day, const QString& text, const QString& yesNo) {
        execName(
            "insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values (:no, :c, "
            "\"\", :d, :t, :y)",
            {{"no", no}, {"c", nameCode}, {"d", day}, {"t", text}, {"y", yesNo}});
    }

    void addBasicInfo(const KihonRow& r) {
        // PHOTO_CODE takes the resident's own code (c2), which is the key of the PHOTO row written
        // at the end. NAMEYN is 1, GROUP_NO and SUB_GP1 to SUB_GP5 are 0, and BATDATE is the
        // placeholder "--/--/--".
        execName("insert into NAME (NAME_CODE, NAME, FURIGANA, SEX_ST, DATESTRING, KAIGONO, WEL_END_DATE, "
                 "HOKENSYA, BATDATE, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, OUTKANGO, PHOTO_CODE, NAMEYN, "
                 "GROUP_NO, TOKUYO_IN, SUB_GP1, SUB_GP2, SUB_GP3, SUB_GP4, SUB_GP5) values (:c, :n, :f, :s, "
                 ":b, :k, :w, :h, \"--/--/--\", :t1, :t2, :t3, :t4, :t5, :c2, 1, 0, :in, 0, 0, 0, 0, 0)",
                 {{"c", r.code},
                  {"n", r.name},
                  {"f", r.furigana},
                  {"s", r.sex},
                  {"b", r.birth},
                  {"k", r.kaigoNo},
                  {"w", r.welEnd},
                  {"h", r.insurer},
                  {"t1", r.tokuyo},
                  {"t2", r.shortStay},
                  {"t3", r.days},
                  {"t4", r.kaigo},
                  {"t5", r.kango},
                  {"c2", r.code},
                  {"in", r.tokuyoIn}});
        const int m = r.masterCode;
        // F_ZIP_CODE takes the resident's code, which is the key of the FZIP row written below.
        // The *OTHER texts, KETUATU, TAION and KOUSHIN_DAY are fixed.
        if (r.jyohou)
            execName(
                "insert into JYOHOU (NAME_CODE, KMAN_CODE, DC_CODE, F_ZIP_CODE, KAOGODO_CODE, BOKE_CODE, "
                "BOKEUGOKI, BOKENINCHI, BOKEOTHER, ME_CODE, MEOTHER, MIMI_CODE, MIMIOTHER, KOTOBA_CODE, "
                "KOTOBAOTHER, HAI_CODE, HAIOTHER, IDI_CODE, IDOOTHER, IJYO_CODE, IJYOOTHER, MESHI_CODE, "
                "MESHIOTHER, KOME_CODE, KOMEOTHER, OKAZU_CODE, OKAZUOTHER, FURO_CODE, FUROOTHER, "
                "KANSEN_CODE, KANSENOTHER, MAHI_CODE, MAHIOTHER, KETUATU, TAION, HOKEN, NENKIN, "
                "KOUSHIN_DAY) values (:c, :km, :dc, :c2, :lv, :m, \"徘徊\", \"軽度\", \"物忘れ\", :m, "
                "\"眼鏡\", :m, \"補聴器\", :m, \"ゆっくり\", :m, \"おむつ\", :ido, \"杖\", :m, \"一部介助\", "
                ":m, \"刻み\", :m, \"粥\", :m, \"一口大\", :m, \"機械浴\", :m, \"なし\", :m, \"左半身\", "
                "\"130/80\", \"36.2\", :m, :m, \"2026/03/01\")",
                {{"c", r.code},
                 {"km", r.careManager},
                 {"dc", r.doctor},
                 {"c2", r.code},
                 {"lv", r.careLevel},
                 {"m", m},
                 {"ido", r.idoCode}});
        // The multi-line texts end every line with \r\n, the last one included. This is how the
        // entry form stores memo lines, as the MEDICAL_NOW check in basic_info_test shows.
        if (r.jyohou2)
            execName(
                "insert into JYOHOU2 (NAME_CODE, NOWLIVE, TAKASA, OMOSA, BYOKI_NOW, BYOKI_OLD, MEDICAL_NOW, "
                "ARERUGI_CODE, ARERUGI_OTHER, BENPI_CODE, BENPI_OTHER, HIFU_CODE, HIFU_OTHER, SUIMIN_CODE, "
                "SUIMIN_OTHER, ENGE_CODE, ENGE_OTHER, IREBA_CODE, IREBA_OTHER, JYOKUSOU_CODE, "
                "JYOKUSOU_OTHER, SEISHINN_CODE, SEISHIN_OTHER, KUCH_CODE, KUCHI_OTHER, SEIKATU, IRYOU, "
                "SONOTA) values (:c, :nowlive, \"150\", \"45\", :byokiNow, :byokiOld, :medical, :m, \"卵\", "
                ":m, \"下剤\", :m, \"乾燥\", :m, \"不眠\", :m, \"とろみ\", :m, \"上下\", :m, \"仙骨部\", :m, "
                "\"穏やか\", :m, \"毎食後\", :seikatu, :iryou, :sonota)",
                {{"c", r.code},
                 {"m", m},
                 {"nowlive", QString("車椅子で移動\r\n食事は自立\r\n")},
                 {"byokiNow", QString("高血圧\r\n")},
                 {"byokiOld", QString("骨折\r\n")},
                 {"medical", QString("日中は居間\r\n")},
                 {"seikatu", QString("長女と同居\r\n")},
                 {"iryou", QString("服薬管理\r\n")},
                 {"sonota", QString("趣味は俳句\r\n")}});
        // Keyed by the resident's code in F_ZIP_CODE. Both family members' names, addresses and
        // phones are fixed.
        if (r.fzip)
            execName(
                "insert into FZIP (F_ZIP_CODE, F1NAME, F1ZIPNO, F1ZIP1, F1ZIP2, F1TEL1, F1TEL2, F1OTHER, "
                "F1TUZUKI, F2NAME, F2ZIPNO, F2ZIP1, F2ZIP2, F2TEL1, F2TEL2, F2OTHER, F2TUZUKI) values (:c, "
                "\"青木　一郎\", \"060-0010\", \"札幌市西区\", \"西1条\", \"011-444-1111\", "
                "\"090-1111-1111\", "
                "\"平日夜のみ\", \"長男\", \"青木　次郎\", \"060-0020\", \"札幌市南区\", \"南2条\", "
                "\"011-555-1111\", \"090-2222-2222\", \"週末\", \"次男\")",
                {{"c", r.code}});
        // A default QVariant writes no PHOTO row. Any set value writes one, an empty QByteArray
        // included.
        if (r.photo.isValid())
            execName("insert into PHOTO (PHOTO_CODE, PHOTO) values (:c, :p)",
                     {{"c", r.code}, {"p", r.photo}});
    }

    // The bytes of the data folder's default picture.
    QByteArray defaultPhoto() const {
        QFile f(filePath("photo00.jpg"));
        // If the file cannot be opened, the result is an empty array rather than a failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<platform::report::Pages> previews;
    // Filled in step with previews, so index i of each list belongs to the same preview.
    QStringList pdfNames; // the file each preview proposes for PDF保存
};
