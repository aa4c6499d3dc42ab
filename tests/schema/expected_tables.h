// The tables of the six files as the programs use them: every column in its stored order with its
// type. "I" integer, "V20" VARCHAR(20), "V20+" VARCHAR of at least 20 bytes, "V*" a VARCHAR of a
// size of our choosing, "TB" text blob, "BB" byte blob, "N9.1" NUMERIC(9,1), "TS" date and time.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace schematest {

// One table's expected layout, compared in stored column order.
struct ExpectedTable {
    QString name;
    // Each entry is a column name, a space and a type code from the header comment.
    QStringList columns; // "NAME_CODE I"
};

struct Master {
    const char* table;
    const char* code;
    // A null text makes expectedFiles list the second column as "* V*", so any name and any
    // VARCHAR size are accepted.
    const char* text; // nullptr: the column name is ours (SEX)
};

// The 26 lookup masters: code column first, text column second.
inline const std::vector<Master>& lookupMasters() {
    // Built once on first call and shared. NAMEDATA's master tables and keys are appended in this
    // order.
    static const std::vector<Master> masters{{"SEX", "SEX_CODE", nullptr},
                                             {"YOUKAIGO", "KAIGODO_CODE", "KAIGODO"},
                                             {"HOKEN", "HOKEN", "SYUBETU"},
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
    return masters;
}

// Thirty phrase tables of TOLVEKINI.FDB, each holding INI_NO and one text column.
inline const QStringList& phraseTables() {
    static const QStringList tables{
        "QZ_HOKENSYA",  "QZ_TUDUKI",   "QZ_IDOU",     "QZ_IJYOU",   "QZ_SYOKUJI",  "QZ_SYUSYOKU",
        "QZ_FUKUSYOKU", "QZ_HAISETU",  "QZ_NYUUYOKU", "QZ_JYOUTAI", "QZ_KANNKYOU", "QZ_CHOHOU",
        "QZ_SEISHINN",  "QZ_SHIRYOKU", "QZ_CYORYOKU", "QZ_GENNGO",  "QZ_KIOU",     "QZ_KOUSYUKU",
        "QZ_NOWIRYOU",  "QZ_NOWKAIGO", "QZ_KANSEN",   "QZ_MAHI",    "QZ_ARERUGI",  "QZ_BENPI",
        "QZ_HIFU",      "QZ_SUIMIN",   "QZ_ENGE",     "QZ_IREBA",   "QZ_JYOKUSOU", "QZ_KOUKUU"};
    return tables;
}

// The specs are ASCII, so Latin-1 conversion keeps them intact. SkipEmptyParts drops the empty
// piece a trailing or doubled comma would leave.
inline QStringList split(const char* text) {
    return QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts);
}

// Per file, its tables (any order); a table's columns in their stored order.
inline const std::map<QString, std::vector<ExpectedTable>>& expectedFiles() {
    // The lambda runs once, on the first call; C++ initializes a function-local static only once,
    // even with concurrent callers.
    static const std::map<QString, std::vector<ExpectedTable>> files = [] {
        std::map<QString, std::vector<ExpectedTable>> f;
        // operator[] inserts the file's empty table list, and the reference is kept for the pushes
        // below.
        auto& names = f["NAMEDATA.FDB"];
        names.push_back(
            {"NAME", split("NAME_CODE I,NAME V20,FURIGANA V50,SEX_ST V6,DATESTRING V30,KAIGONO V12,"
                           "WEL_END_DATE V30,HOKENSYA V40,BATDATE V30,INTOKUYO I,INSHORT I,INDAYS I,"
                           "OUTKAIGO I,OUTKANGO I,PHOTO_CODE I,NAMEYN I,GROUP_NO I,SUB_GP1 I,SUB_GP2 I,"
                           "SUB_GP3 I,SUB_GP4 I,SUB_GP5 I,HAISET_YN V5,EIYO_YN V5,ROOM_NO I,NYUSYO_DAY V30,"
                           "TOKUYO_IN V30")});
        names.push_back(
            {"JYOHOU",
             split("NAME_CODE I,W_CODE I,INPUTY I,INPUTM I,INPUTD I,H_ZIP_CODE I,HOTHER TB,KMAN_CODE I,"
                   "KEAOTHER TB,DC_CODE I,DCOTHER TB,F_ZIP_CODE I,KAOGODO_CODE I,BOKE_CODE I,"
                   "BOKEUGOKI V40,BOKENINCHI V40,BOKEOTHER V40,ME_CODE I,MEOTHER V40,MIMI_CODE I,"
                   "MIMIOTHER V40,KOTOBA_CODE I,KOTOBAOTHER V40,HAI_CODE I,HAIOTHER V40,IDI_CODE I,"
                   "IDOOTHER V40,IJYO_CODE I,IJYOOTHER V40,MESHI_CODE I,MESHIOTHER V40,KOME_CODE I,"
                   "KOMEOTHER V40,OKAZU_CODE I,OKAZUOTHER V40,FURO_CODE I,FUROOTHER V40,KANSEN_CODE I,"
                   "KANSENOTHER V40,MAHI_CODE I,MAHIOTHER V40,KETUATU V40,TAION V40,KAIGOOTHER TB,"
                   "INPUTYMD TS,STARTDAY TS,TAIKIDAY TS,NENKIN I,HOKEN I,KOUSHIN_DAY V15")});
        names.push_back(
            {"JYOHOU2",
             split("NAME_CODE I,NOWLIVE BB,TAKASA V30,OMOSA V30,BYOKI_NOW BB,BYOKI_OLD BB,MEDICAL_NOW BB,"
                   "ARERUGI_CODE I,ARERUGI_OTHER V30,BENPI_CODE I,BENPI_OTHER V30,HIFU_CODE I,"
                   "HIFU_OTHER V30,SUIMIN_CODE I,SUIMIN_OTHER V30,ENGE_CODE I,ENGE_OTHER V30,"
                   "IREBA_CODE I,IREBA_OTHER V30,JYOKUSOU_CODE I,JYOKUSOU_OTHER V30,SEISHINN_CODE I,"
                   "SEISHIN_OTHER V30,KUCH_CODE I,KUCHI_OTHER V30,SEIKATU BB,IRYOU BB,SONOTA BB")});
        // The family columns are text of our size; the remarks are memos.
        QStringList fzip{"F_ZIP_CODE I"};
        // For n = 1 and 2, the template expands to names like "F1NAME V*", eight columns per
        // family, so FZIP gets 1 + 16 = 17 columns. The QByteArray from toLatin1 is consumed by
        // split within the same expression.
        for (const char* n : {"1", "2"})
            fzip << split(
                QStringLiteral(
                    "F%1NAME V*,F%1ZIPNO V*,F%1ZIP1 V*,F%1ZIP2 V*,F%1TEL1 V*,F%1TEL2 V*,F%1OTHER TB,"
                    "F%1TUZUKI V*")
                    .arg(n)
                    .toLatin1()
                    .constData());
        names.push_back({"FZIP", fzip});
        names.push_back({"PHOTO", split("PHOTO_CODE I,PHOTO BB")});
        names.push_back(
            {"RYUIJIKOU", split("RYUI_NO I,NAME_CODE I,NAME V30,INPUT_DAY V15,NAIYOU TB,YES_NO V5")});
        names.push_back({"GROUP_NO", split("GPNO I,GP_NAME V30")});
        names.push_back(
            {"DOCTOR", split("DC_CODE I,DCYN I,DCNAME V20,HOSPNAME V50,HPSPZIPNO V*,HOSPZIP1 V*,HOSPZIP2 V*,"
                             "HOSPTEL1 V*,HOSPTEL2 V*,HOSPFAX V*,DCZIPNO V*,DCZIP1 V*,DCZIP2 V*,DCTEL1 V*,"
                             "DCTEL2 V*,DCFAX V*,HOSPOTHER TB")});
        names.push_back(
            {"KEAMANE",
             split("KMAN_CODE I,KMANYN I,KMANJIGYONAME V50,KMANNAME V50,KMANZIPNO V10,KMANZIP1 V50,"
                   "KMANZIP2 V50,KMANTEL1 V20,KMANTEL2 V20,KMANFAX V20,KMANOTHER TB")});
        names.push_back(
            {"PASSTABLE", split("PASSCT I,PASS1 I,PASS2 I,PASS3 I,READER1 V10,READER2 V10,READER3 V10,"
                                "READER4 V10,READER5 V10,READER6 V10,READER7 V10,READER8 V10,READER9 V10,"
                                "READER10 V10")});
        // Each of the 26 masters becomes a two-column table: its code as "I", then its text as
        // "V20", or "* V*" for SEX.
        for (const Master& m : lookupMasters())
            names.push_back({m.table,
                             {QStringLiteral("%1 I").arg(m.code),
                              m.text ? QStringLiteral("%1 V20").arg(m.text) : QStringLiteral("* V*")}});

        auto& cases = f["CASEDATA.FDB"];
        cases.push_back(
            {"CASEDATA",
             split("CASECT I,NAMECODE I,SYOKUIN_CODE I,CASEKIROKU TB,CASENAIYOIID I,CASEJYUUYOU V2,"
                   "SHIJI_CODE I,CSAESHIJI TB,YNCSHIJI V2,KANREN I,CASE_RISK I,PLACE_CODE I,"
                   "CHECK_1 V2,CHECK_2 V2,TIME_STRING V10,CHECK_10 V2,CHECK_20 V2,CHECK_30 V2,"
                   "CHECK_40 V2,CHECK_50 V2,CHECK_60 V2,GP_NO I,DAY_STRING V10,STAFF_NAME V20,"
                   "MNEGER_NAME V20")});
        cases.push_back(
            {"KANGODATA",
             split("KANGONO I,NAMECODE I,STAFF_NAME V20,DAY_STRING V10,TIME_STRING V10,TAION N9.1,"
                   "KETUATU I,KETUATU_L I,MYAKUHAKU I,KANGODATA V40,CHECK_1 V2,CHECK_2 V2,"
                   "V_KANREN I")});
        cases.push_back(
            {"HAISETU_DATA", split("NAME_CODE I,NAME V40,DATE_ST V15,NYO_OUT V30,NYO_RYOU I,BEN_OUT V30,"
                                   "BEN_RYOU I,OTHER TB")});
        cases.push_back({"CASEBETU", split("CASENAIYOUID I,CASENAIYOU V20,CASE_RISK I")});
        cases.push_back({"RISKPLACE", split("RISKPLACEID I,RISKPLACE V20")});
        cases.push_back({"CASE_RISK", split("CASE_RISK_ID I,CASE_RISK V10")});

        f["STAFNAME.FDB"].push_back({"SYOKUIN", split("SYOKUIN_CODE I,SYOKUINNAME V20,SYOKUINYN I")});

        // Every phrase table gets the same two columns: INI_NO as integer and one text column of
        // any name and size.
        for (const QString& t : phraseTables())
            f["TOLVEKINI.FDB"].push_back({t, {"INI_NO I", "* V*"}});

        f["KIHON_LOG.FDB"].push_back(
            {"LOG_DATA", split("NAME_CODE I,NAME V20,DATESTRING V20,KOUMOKU V40,OLD_DATA V40,"
                               "NEW_DATA V40,OLD_MEMO TB,NEW_MEMO TB")});

        // Archive tables accept any VARCHAR of at least the given size. Several codes that are
        // integers in NAMEDATA are text here.
        auto& archive = f["DELL_LOG.FDB"];
        archive.push_back(
            {"DELL_NAME", split("NAME_CODE I,NAME V20+,FURIGANA V50+,KAIGONO V12+,HOKENSYA V40+,"
                                "DATESTRING V30+,BATDATE V30+,WEL_END_DATE V30+,SEX_ST V6+")});
        archive.push_back(
            {"DELL_LOG_DATA", split("NAME_CODE I,NAME V20+,DATESTRING V20+,KOUMOKU V40+,OLD_DATA V40+,"
                                    "NEW_DATA V40+,OLD_MEMO TB,NEW_MEMO TB")});
        archive.push_back(
            {"DELL_CASEDATA", split("NAME_CODE I,NAME V20+,CASECT I,DAY_STRING V10+,TIME_STRING V10+,"
                                    "STAFF_NAME V20+,CASE_RISK V10+,CASENAIYOIID V20+,PLACE_CODE V20+,"
                                    "CASEKIROKU TB,CASEJYUUYOU V2+,MNEGER_NAME V20+,CSAESHIJI TB,"
                                    "YNCSHIJI V2+,CHECK_1 V2+,CHECK_2 V2+")});
        // DELL_JYOHOU has 7 fixed columns, 12 pairs giving 24, 4 single columns, 9 pairs giving 18
        // and 8 blobs: 61 columns in stored order.
        QStringList jyohou{"NAME_CODE I",    "NAME V20+",       "DEL_DAY V10+",  "BOKE_CODE V20+",
                           "BOKEUGOKI V40+", "BOKENINCHI V40+", "BOKEOTHER V40+"};
        for (const char* pair : {"ME_CODE,MEOTHER", "MIMI_CODE,MIMIOTHER", "KOTOBA_CODE,KOTOBAOTHER",
                                 "HAI_CODE,HAIOTHER", "IDI_CODE,IDOOTHER", "IJYO_CODE,IJYOOTHER",
                                 "MESHI_CODE,MESHIOTHER", "KOME_CODE,KOMEOTHER", "OKAZU_CODE,OKAZUOTHER",
                                 "FURO_CODE,FUROOTHER", "KANSEN_CODE,KANSENOTHER", "MAHI_CODE,MAHIOTHER"}) {
            // split turns "ME_CODE,MEOTHER" into the code name and the remark name; the code
            // becomes text of at least 20 and the remark text of at least 40.
            const QStringList p = split(pair);
            jyohou << p[0] + " V20+" << p[1] + " V40+";
        }
        jyohou << "KETUATU V40+"
               << "TAION V40+"
               << "TAKASA V30+"
               << "OMOSA V30+";
        for (const char* pair :
             {"ARERUGI_CODE,ARERUGI_OTHER", "BENPI_CODE,BENPI_OTHER", "HIFU_CODE,HIFU_OTHER",
              "SUIMIN_CODE,SUIMIN_OTHER", "ENGE_CODE,ENGE_OTHER", "IREBA_CODE,IREBA_OTHER",
              "JYOKUSOU_CODE,JYOKUSOU_OTHER", "SEISHINN_CODE,SEISHIN_OTHER", "KUCH_CODE,KUCHI_OTHER"}) {
            const QStringList p = split(pair);
            // In this second group, the remark columns need only 30 bytes.
            jyohou << p[0] + " V20+" << p[1] + " V30+";
        }
        // All eight are text blobs here, though NOWLIVE and the columns after it are byte blobs in
        // JYOHOU2.
        for (const char* blob :
             {"KAIGOOTHER", "NOWLIVE", "BYOKI_NOW", "BYOKI_OLD", "MEDICAL_NOW", "SEIKATU", "IRYOU", "SONOTA"})
            jyohou << QString::fromLatin1(blob) + " TB";
        archive.push_back({"DELL_JYOHOU", jyohou});
        return f;
    }();
    return files;
}

// Primary keys (a table's key column) and the one unique key of the six files.
struct Key {
    const char* file;
    const char* table;
    const char* columns; // comma-separated, in key order
};

// Built fresh on each call: 17 listed keys, then 26 master keys and 30 phrase-table keys, 73 in
// all. HAISETU_DATA's two-column key is the only one here with more than one column.
inline std::vector<Key> expectedKeys() {
    std::vector<Key> keys{
        {"NAMEDATA.FDB", "NAME", "NAME_CODE"},         {"NAMEDATA.FDB", "JYOHOU", "NAME_CODE"},
        {"NAMEDATA.FDB", "JYOHOU2", "NAME_CODE"},      {"NAMEDATA.FDB", "FZIP", "F_ZIP_CODE"},
        {"NAMEDATA.FDB", "PHOTO", "PHOTO_CODE"},       {"NAMEDATA.FDB", "RYUIJIKOU", "RYUI_NO"},
        {"NAMEDATA.FDB", "GROUP_NO", "GPNO"},          {"NAMEDATA.FDB", "DOCTOR", "DC_CODE"},
        {"NAMEDATA.FDB", "KEAMANE", "KMAN_CODE"},      {"NAMEDATA.FDB", "PASSTABLE", "PASSCT"},
        {"CASEDATA.FDB", "CASEDATA", "CASECT"},        {"CASEDATA.FDB", "KANGODATA", "KANGONO"},
        {"CASEDATA.FDB", "CASEBETU", "CASENAIYOUID"},  {"CASEDATA.FDB", "RISKPLACE", "RISKPLACEID"},
        {"CASEDATA.FDB", "CASE_RISK", "CASE_RISK_ID"}, {"CASEDATA.FDB", "HAISETU_DATA", "NAME_CODE,DATE_ST"},
        {"STAFNAME.FDB", "SYOKUIN", "SYOKUIN_CODE"}};
    for (const Master& m : lookupMasters())
        keys.push_back({"NAMEDATA.FDB", m.table, m.code});
    // Key holds const char*, so the Latin-1 names live in a function-static vector; pointers into
    // temporaries would dangle once this function returns.
    static const std::vector<QByteArray> phrases = [] {
        std::vector<QByteArray> v;
        for (const QString& t : phraseTables())
            v.push_back(t.toLatin1());
        return v;
    }();
    for (const QByteArray& t : phrases)
        keys.push_back({"TOLVEKINI.FDB", t.constData(), "INI_NO"});
    return keys;
}

} // namespace schematest
