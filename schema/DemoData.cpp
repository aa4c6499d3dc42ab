// The demo data of the setup tool: forty residents with their details, staff, doctors, care
// managers, three weeks of care records and vital signs, notes, excretion records and a few
// phrases, dated relative to today so that every list of the programs has something to show.
#include "schema/Schema.h"

#include "platform/calendar/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "schema/Connection.h"
#include "schema/Photo.h"
#include "store/Certificates.h"
#include "store/Files.h"
#include <QDir>
#include <algorithm>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace schema {

namespace {

using platform::db::Query;

// A text blob value, as distinct from a VARCHAR text.
struct BlobText {
    // Bound through setBlobText rather than setString, which is what tells a BLOB text column
    // apart from a VARCHAR column holding the same QString.
    QString text;
};
using Value = std::variant<std::monostate, int, double, QString, BlobText, QByteArray>;
using Row = std::vector<std::pair<QString, Value>>;

// Inserts rows through one prepared statement per column list; every value is a parameter.
class Writer {
public:
    // Holds only a reference: the Connection must outlive the Writer and every Query it keeps,
    // since those queries point at its database and transaction.
    explicit Writer(Connection& c) : c_(c) {}

    // Builds the statement from the row's own column names and uses each name as its parameter
    // name, e.g. GROUP_NO with GPNO and GP_NAME gives "insert into GROUP_NO (GPNO, GP_NAME) values
    // (:GPNO, :GP_NAME)"; rows with the same columns in the same order give the same text and so
    // reuse one prepared statement.
    void insert(const QString& table, const Row& row) {
        QStringList columns, params;
        for (const auto& [column, value] : row) {
            columns << column;
            params << u':' + column;
        }
        run(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
            row);
    }

    // Binds each named value of params and executes once; the statement is prepared only the first
    // time its exact SQL text is seen.
    void run(const QString& sql, const Row& params) {
        // operator[] adds an empty pointer for new text, which the next lines fill, so the map key
        // is the whole SQL text.
        std::unique_ptr<Query>& q = queries_[sql];
        if (!q) {
            q = std::make_unique<Query>(&c_.db(), &c_.tr());
            q->setSql(sql);
        }
        // Only the parameters named in params are set; binding is by name, so the order of the
        // pairs does not matter.
        for (const auto& [name, value] : params) {
            platform::db::Param& p = q->paramByName(name);
            // Chooses the setter from the variant's held type: monostate clears the parameter to
            // NULL, int and double set numbers, QString sets text, BlobText sets BLOB text, and
            // QByteArray (the last case) sets raw bytes.
            std::visit(
                [&p](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>)
                        p.clear();
                    else if constexpr (std::is_same_v<T, int>)
                        p.setInteger(v);
                    else if constexpr (std::is_same_v<T, double>)
                        p.setDouble(v);
                    else if constexpr (std::is_same_v<T, QString>)
                        p.setString(v);
                    else if constexpr (std::is_same_v<T, BlobText>)
                        p.setBlobText(v.text);
                    else
                        p.setBytes(v);
                },
                value);
        }
        q->execSql();
    }

private:
    Connection& c_;
    // Owns every prepared statement by its SQL text; they are released only when the Writer is
    // destroyed.
    std::map<QString, std::unique_ptr<Query>> queries_;
};

// A small fixed-seed generator, so that the demo data is the same on every machine for a day.
class Dice {
public:
    // A 32-bit xorshift step (shifts 13, 17, 5) followed by a remainder, giving 0 to n - 1; n must
    // be at least 1. Every call advances the shared state, so adding or moving any draw changes
    // every value drawn after it.
    int below(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int>(state_ % static_cast<quint32>(n));
    }
    // True for about percent out of 100, e.g. chance(55) is true when below(100) yields 0 to 54.
    bool chance(int percent) { return below(100) < percent; }
    // Both ends are included: between(110, 150) can give 110 and 150.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // The array length comes from the type, so a list can grow without changing the call.
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    // Every Dice starts from this same state, so the values depend only on the order of draws,
    // today's date and, in writeRecords, the current time.
    quint32 state_ = 20240401u;
};

// Era date text of the Japanese calendar: padded "令和08年03月31日", unpadded "昭和10年5月3日".
QString eraText(const QDate& d, bool padded) {
    struct Era {
        QDate start;
        const char16_t* name;
    };
    // Newest era first, so the first era whose start is not after d is the right one.
    static const Era eras[] = {{QDate(2019, 5, 1), u"令和"},
                               {QDate(1989, 1, 8), u"平成"},
                               {QDate(1926, 12, 25), u"昭和"},
                               {QDate(1912, 7, 30), u"大正"},
                               {QDate(1868, 1, 25), u"明治"}};
    for (const Era& e : eras) {
        if (d >= e.start) {
            // Counts the era's first year as 1; for a birth of QDate(1929, 6, 12) this is 1929 -
            // 1926 + 1 = 4, giving the unpadded "昭和4年6月12日".
            const int year = d.year() - e.start.year() + 1;
            const int width = padded ? 2 : 0; // 0: the plain number
            return QStringLiteral("%1%2年%3月%4日")
                .arg(QString::fromUtf16(e.name))
                .arg(year, width, 10, QLatin1Char('0'))
                .arg(d.month(), width, 10, QLatin1Char('0'))
                .arg(d.day(), width, 10, QLatin1Char('0'));
        }
    }
    // Dates before the earliest era start give an empty text.
    return {};
}

QString dayText(const QDate& d) {
    // Zero-padded year, month and day separated by slashes.
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}
// Minutes since midnight as zero-padded hours and minutes, e.g. 545 gives "09:05".
QString timeText(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
// Memo texts are stored as their lines, each followed by CR LF.
QString memo(const QString& text) {
    // An empty text stays empty rather than becoming a lone CR LF; line breaks inside the text are
    // kept as they are.
    return text.isEmpty() ? text : text + QStringLiteral("\r\n");
}
// The literals in this file are UTF-8, so each passes through here before it is stored.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// ---- fixed lists ---------------------------------------------------------------------------

struct ResidentSeed {
    const char* name;
    const char* furigana; // half-width katakana
    bool female;
};

// Every kana row of the picker (ｱ ｶ ｻ ﾀ ﾅ ﾊ ﾏ ﾔ ﾗ ﾜ) has residents.
const ResidentSeed kResidents[] = {
    {"青木　花子", "ｱｵｷ ﾊﾅｺ", true},   {"石井　正雄", "ｲｼｲ ﾏｻｵ", false},   {"上田　キヨ", "ｳｴﾀﾞ ｷﾖ", true},
    {"遠藤　トシ", "ｴﾝﾄﾞｳ ﾄｼ", true},  {"大野　茂", "ｵｵﾉ ｼｹﾞﾙ", false},    {"加藤　幸子", "ｶﾄｳ ｻﾁｺ", true},
    {"木村　和夫", "ｷﾑﾗ ｶｽﾞｵ", false}, {"工藤　ヨシ", "ｸﾄﾞｳ ﾖｼ", true},    {"小林　清", "ｺﾊﾞﾔｼ ｷﾖｼ", false},
    {"近藤　千代", "ｺﾝﾄﾞｳ ﾁﾖ", true},  {"佐藤　ハル", "ｻﾄｳ ﾊﾙ", true},     {"鈴木　一郎", "ｽｽﾞｷ ｲﾁﾛｳ", false},
    {"清水　文子", "ｼﾐｽﾞ ﾌﾐｺ", true},  {"関　正", "ｾｷ ﾀﾀﾞｼ", false},       {"杉山　ヤス", "ｽｷﾞﾔﾏ ﾔｽ", true},
    {"高橋　節子", "ﾀｶﾊｼ ｾﾂｺ", true},  {"田中　勇", "ﾀﾅｶ ｲｻﾑ", false},     {"土屋　タケ", "ﾂﾁﾔ ﾀｹ", true},
    {"寺田　光子", "ﾃﾗﾀﾞ ﾐﾂｺ", true},  {"富田　良一", "ﾄﾐﾀ ﾘｮｳｲﾁ", false}, {"中村　静江", "ﾅｶﾑﾗ ｼｽﾞｴ", true},
    {"西田　武", "ﾆｼﾀﾞ ﾀｹｼ", false},   {"野口　ミツ", "ﾉｸﾞﾁ ﾐﾂ", true},    {"林　登美子", "ﾊﾔｼ ﾄﾐｺ", true},
    {"平野　実", "ﾋﾗﾉ ﾐﾉﾙ", false},    {"藤田　久子", "ﾌｼﾞﾀ ﾋｻｺ", true},   {"本田　弘", "ﾎﾝﾀﾞ ﾋﾛｼ", false},
    {"松本　和子", "ﾏﾂﾓﾄ ｶｽﾞｺ", true}, {"宮崎　進", "ﾐﾔｻﾞｷ ｽｽﾑ", false},   {"村上　フミ", "ﾑﾗｶﾐ ﾌﾐ", true},
    {"森　昭", "ﾓﾘ ｱｷﾗ", false},       {"山田　トメ", "ﾔﾏﾀﾞ ﾄﾒ", true},    {"山本　博", "ﾔﾏﾓﾄ ﾋﾛｼ", false},
    {"横山　春江", "ﾖｺﾔﾏ ﾊﾙｴ", true},  {"吉田　正子", "ﾖｼﾀﾞ ﾏｻｺ", true},   {"力石　梅子", "ﾘｷｲｼ ｳﾒｺ", true},
    {"六角　義男", "ﾛｯｶｸ ﾖｼｵ", false}, {"渡辺　キミ", "ﾜﾀﾅﾍﾞ ｷﾐ", true},   {"和田　忠", "ﾜﾀﾞ ﾀﾀﾞｼ", false},
    {"若林　ツル", "ﾜｶﾊﾞﾔｼ ﾂﾙ", true},
};
// Forty entries; entry i becomes the resident with NAME_CODE i + 1.
constexpr int kResidentCount = int(std::size(kResidents));

// Residents hidden by the maintenance program (NAMEYN 0): index and leave text.
struct Hidden {
    int index;
    const char* suffix;
    int daysAgo;
};
// Indexes are zero-based into kResidents, so the hidden residents are codes 14, 31 and 39; daysAgo
// dates their BATDATE text.
const Hidden kHidden[] = {{13, "退所", 12}, {30, "退所", 40}, {38, "削除", 5}};

struct Staff {
    const char* name;
    int kind; // SYOKUINYN: 1 staff, 2 manager, 0 retired
};
const Staff kStaff[] = {{"山口　恵子", 1}, {"佐々木　健", 1}, {"井上　美香", 1}, {"斎藤　直樹", 1},
                        {"中川　由美", 1}, {"小川　大輔", 1}, {"岡田　智子", 1}, {"長谷川　聡", 1},
                        {"前田　裕子", 2}, {"藤井　誠", 2},   {"石田　亮", 0}};
// dice.below(kWriterCount) picks 0 to 7, so records are written only by the kind 1 staff at the
// head of kStaff, and writer + 1 matches the SYOKUIN_CODE that writeStaff gives them.
constexpr int kWriterCount = 8; // the first eight are the writers of the records

// Group k here becomes GPNO k + 1, the value residents of the home take from 1 + i % 3.
const char* const kGroups[] = {"さくら棟", "ひまわり棟", "すみれ棟"};
const char* const kInsurers[] = {"さくら市", "青葉町", "みなみ市"};

// Demo rows of the lookup masters after the seed's row 0; a resident's codes stay within them.
struct MasterRows {
    const char* table;
    const char* codeColumn;
    const char* textColumn;
    std::vector<const char*> texts;
};
const MasterRows kMasters[] = {
    {"HOKEN", "HOKEN", "SYUBETU", {"国民健康保険", "後期高齢者医療", "社会保険", "生活保護"}},
    {"NENKIN", "NENKIN", "SYURUI", {"国民年金", "厚生年金", "共済年金", "遺族年金"}},
    {"HAISETU", "HAI_CODE", "HAI", {"自立", "一部介助", "全介助", "おむつ使用"}},
    {"CHIHOU", "CHIHOU_CODE", "BOKE", {"なし", "軽度", "中等度", "重度"}},
    {"ME", "ME_CODE", "MIERU", {"普通", "弱視", "全盲"}},
    {"IDO", "IDO_CODE", "IDO", {"独歩", "杖歩行", "歩行器", "車椅子"}},
    {"IJYO", "IJYO_CODE", "IJYO", {"自立", "見守り", "一部介助", "全介助"}},
    {"MESHI", "MESHI_CODE", "MESHI", {"自立", "見守り", "一部介助", "全介助"}},
    {"KOME", "KOME_CODE", "KOME", {"普通食", "軟飯", "全粥", "ミキサー"}},
    {"OKAZU", "OKAZU_CODE", "OKAZU", {"普通", "一口大", "刻み", "ミキサー"}},
    {"FURO", "FURO_CODE", "FURO", {"一般浴", "個浴", "機械浴", "清拭"}},
    {"SEISHINN", "SEISHINN_CODE", "SEISHINN", {"安定", "不安定", "興奮あり"}},
    {"MIMI", "MIMI_CODE", "MIMI", {"普通", "難聴", "補聴器使用"}},
    {"KOTOBA", "KOTOBA_CODE", "KOTOBA", {"普通", "不明瞭", "発語なし"}},
    {"KANSEN", "KANSEN_CODE", "KANSEN", {"なし", "保菌あり"}},
    {"MAHI", "MAHI_CODE", "MAHI", {"なし", "右片麻痺", "左片麻痺", "両下肢麻痺"}},
    {"ARERUGI", "ARERUGI_CODE", "ARERUGI", {"なし", "食物", "薬剤"}},
    {"BENPI", "BENPI_CODE", "BENPI", {"なし", "時々あり", "常時あり"}},
    {"HIFU", "HIFU_CODE", "HIFU", {"良好", "乾燥", "発赤あり"}},
    {"SUIMIN", "SUIMIN_CODE", "SUIMIN", {"良眠", "中途覚醒", "不眠"}},
    {"ENGE", "ENGE_CODE", "ENGE", {"良好", "むせあり", "困難"}},
    {"IREBA", "IREBA_CODE", "IREBA", {"なし", "部分入れ歯", "総入れ歯"}},
    {"JYOKUSOU", "JYOKUSOU_CODE", "JYOKUSOU", {"なし", "発赤", "褥瘡あり"}},
    {"KUCH", "KUCH_CODE", "KUCH", {"自立", "一部介助", "全介助"}},
};

// Returns the number of texts plus one for row 0, so dice.below(masterSize(table)) yields a code
// that exists: ME with three texts gives 4 and codes 0 to 3; an unlisted table gives 1 and always
// code 0.
int masterSize(const char* table) {
    for (const MasterRows& m : kMasters)
        if (qstrcmp(m.table, table) == 0)
            return int(m.texts.size()) + 1;
    return 1;
}

struct Phrases {
    const char* table;
    std::vector<const char*> texts;
};
// Each table's texts are numbered from 1 by writePhrases.
const Phrases kPhrases[] = {
    {"QZ_HOKENSYA", {"さくら市", "青葉町", "みなみ市"}},
    {"QZ_TUDUKI", {"長男", "長女", "次男", "次女", "妻", "夫", "孫", "長男の妻"}},
    {"QZ_IDOU", {"車椅子で自走可能", "杖を使い見守りで歩行", "歩行器で自立"}},
    {"QZ_SYOKUJI", {"自力で摂取可能", "声かけが必要", "全介助で摂取"}},
    {"QZ_HAISETU", {"日中はトイレ誘導", "夜間はおむつ使用", "ポータブルトイレ使用"}},
    {"QZ_NYUUYOKU", {"週２回の機械浴", "週２回の一般浴、見守り"}},
    {"QZ_CHOHOU", {"短期記憶の低下あり", "日時の見当識障害あり"}},
    {"QZ_KIOU", {"高血圧症", "糖尿病", "脳梗塞", "骨粗しょう症"}},
    {"QZ_ARERUGI", {"特になし", "えび・かに"}},
    {"QZ_SUIMIN", {"夜間良眠", "夜間に数回覚醒あり"}},
};

// Care-record items of the seed (CASEBETU codes) with the places they usually happen in.
struct Item {
    int code;
    int place;
    std::vector<const char*> texts;
};
// Codes 1 to 7; a record of code 5 that is not a risk also gets vital signs in writeRecords.
const Item kCareItems[] = {
    {1,
     2,
     {"朝食は全量摂取されました。", "昼食は主食半分、副食全量摂取。",
      "夕食時むせ込みあり。ゆっくり召し上がるよう声かけしました。", "水分補給200ml。"}},
    {2, 4, {"トイレ誘導にて排尿あり。", "排便あり。普通便、中等量。", "夜間おむつ交換時、排尿多量。"}},
    {3,
     3,
     {"機械浴にて入浴。皮膚状態に異常なし。", "一般浴にて入浴。背部に軽度の乾燥あり、保湿剤塗布。",
      "本日入浴拒否あり。清拭にて対応。"}},
    {4,
     1,
     {"夜間は良眠されていました。", "２時頃覚醒され、しばらく談話室で過ごされる。", "日中傾眠傾向あり。"}},
    {5,
     1,
     {"バイタル測定。特に変わりなし。", "午後から微熱あり。水分摂取を促し様子観察。",
      "血圧やや高め。看護師へ報告。"}},
    {6,
     6,
     {"午後のレクリエーションで歌を楽しまれていました。", "体操に参加。笑顔が見られました。",
      "塗り絵に熱心に取り組まれる。"}},
    {7, 1, {"ご家族の面会あり。穏やかに過ごされる。", "長女様面会。衣類の補充あり。"}},
};
// Codes 8 to 13, chosen for about 6 percent of records, which are then marked important and
// CASE_RISK 1.
const Item kRiskItems[] = {
    {8, 1, {"居室でベッドから立ち上がる際にふらつき、尻もちをつかれる。外傷なし。"}},
    {9, 1, {"ベッドからずり落ちているところを発見。痛みの訴えなし。看護師確認済み。"}},
    {10, 2, {"昼食後の薬を他の利用者の薬と取り違えそうになる。服薬前に気づき未然に防止。"}},
    {11, 2, {"昼食時にむせ込みあり。背部叩打にて改善。"}},
    {12, 3, {"入浴介助時、右前腕に皮膚剥離を発見。看護師が処置。"}},
    {13, 7, {"玄関付近を一人で歩いているところを発見。居室へ誘導。"}},
};

// One per resident in code order, so residents[code - 1] is the resident with that code; shown is
// false for the hidden ones, and withRecentRecords is false for i = 4, 13, 22 and 31, which get no
// records in the last eight days.
struct ResidentState {
    int code;
    QString name;
    int group;
    bool shown;
    bool tokuyo;
    bool withRecentRecords;
};

// ---- writers of each file ------------------------------------------------------------------

void writeMasters(Writer& w) {
    // Codes restart at 1 for each table.
    for (const MasterRows& m : kMasters) {
        int code = 1;
        for (const char* text : m.texts)
            w.insert(s(m.table), {{s(m.codeColumn), code++}, {s(m.textColumn), s(text)}});
    }
    for (int i = 0; i < int(std::size(kGroups)); ++i)
        w.insert(QStringLiteral("GROUP_NO"),
                 {{QStringLiteral("GPNO"), i + 1}, {QStringLiteral("GP_NAME"), s(kGroups[i])}});
    // An update, so it changes only a PASSTABLE row with PASSCT 1 that is already there; no row is
    // inserted.
    w.run(QStringLiteral(
              "update PASSTABLE set PASS1 = :PASS1, PASS2 = :PASS2, PASS3 = :PASS3 where PASSCT = 1"),
          {{QStringLiteral("PASS1"), kDemoPass1},
           {QStringLiteral("PASS2"), kDemoPass2},
           {QStringLiteral("PASS3"), kDemoPass3}});

    const char* const doctors[][4] = {{"田村　修", "田村内科医院", "さくら市中央町1-2-3", "0123-45-1111"},
                                      {"北川　英子", "北川クリニック", "青葉町本町4-5", "0123-46-2222"},
                                      {"大塚　隆", "市立中央病院", "みなみ市南町10-1", "0123-47-3333"}};
    // DC_CODE runs 1 to 3, the range residents take from 1 + (i / 3) % 3; HPSPZIPNO becomes
    // "123-0001" to "123-0003".
    for (int i = 0; i < 3; ++i)
        w.insert(
            QStringLiteral("DOCTOR"),
            {{QStringLiteral("DC_CODE"), i + 1},
             {QStringLiteral("DCYN"), 1},
             {QStringLiteral("DCNAME"), s(doctors[i][0])},
             {QStringLiteral("HOSPNAME"), s(doctors[i][1])},
             {QStringLiteral("HPSPZIPNO"), QStringLiteral("123-00%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
             {QStringLiteral("HOSPZIP1"), s(doctors[i][2])},
             {QStringLiteral("HOSPZIP2"), QString()},
             {QStringLiteral("HOSPTEL1"), s(doctors[i][3])},
             {QStringLiteral("HOSPTEL2"), QString()},
             {QStringLiteral("HOSPFAX"),
              s(doctors[i][3]).replace(QStringLiteral("-1111"), QStringLiteral("-1112"))},
             {QStringLiteral("DCZIPNO"), QString()},
             {QStringLiteral("DCZIP1"), QString()},
             {QStringLiteral("DCZIP2"), QString()},
             {QStringLiteral("DCTEL1"), s(doctors[i][3])},
             {QStringLiteral("DCTEL2"), QString()},
             {QStringLiteral("DCFAX"), QString()},
             {QStringLiteral("HOSPOTHER"), BlobText{memo(s("往診は毎週水曜日の午後。"))}}});
    // Each entry is name, office, phone, while the insert below writes the office before the name.
    const char* const managers[][3] = {{"原田　直美", "居宅介護支援センターさくら", "0123-45-5555"},
                                       {"松井　浩二", "ケアプランひまわり", "0123-46-6666"},
                                       {"菅原　恵", "すみれ介護相談所", "0123-47-7777"}};
    for (int i = 0; i < 3; ++i)
        w.insert(QStringLiteral("KEAMANE"), {{QStringLiteral("KMAN_CODE"), i + 1},
                                             {QStringLiteral("KMANYN"), 1},
                                             {QStringLiteral("KMANJIGYONAME"), s(managers[i][1])},
                                             {QStringLiteral("KMANNAME"), s(managers[i][0])},
                                             {QStringLiteral("KMANZIPNO"),
                                              QStringLiteral("123-01%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                                             {QStringLiteral("KMANZIP1"), s("さくら市中央町2-3-4")},
                                             {QStringLiteral("KMANZIP2"), QString()},
                                             {QStringLiteral("KMANTEL1"), s(managers[i][2])},
                                             {QStringLiteral("KMANTEL2"), QString()},
                                             {QStringLiteral("KMANFAX"), QString()},
                                             {QStringLiteral("KMANOTHER"), BlobText{}}});
}

// Writes each resident's NAME, JYOHOU, JYOHOU2, FZIP and PHOTO rows, drawing from dice in a fixed
// order, and returns the residents in code order for the later writers.
std::vector<ResidentState> writeResidents(Writer& w, Dice& dice, const QDate& today) {
    std::vector<ResidentState> residents;
    const QDate monthStart(today.year(), today.month(), 1);
    for (int i = 0; i < kResidentCount; ++i) {
        const ResidentSeed& r = kResidents[i];
        const int code = i + 1;
        // Services: most live in the special nursing home, the others use the further services.
        const int kind = i % 10;
        const bool tokuyo = kind <= 5;
        const int inShort = kind == 6 || i == 17 ? 1 : 0;
        const int inDays = kind == 7 || kind == 8 ? 1 : 0;
        const int outKaigo = kind == 8 ? 1 : 0;
        const int outKango = kind == 9 ? 1 : 0;
        // Only home residents have a group; the others get 0.
        const int group = tokuyo ? 1 + i % 3 : 0;
        const Hidden* hidden = nullptr;
        for (const Hidden& h : kHidden)
            if (h.index == i)
                hidden = &h;
        // A hidden resident's leave date is its daysAgo before today followed by the suffix, e.g.
        // code 14 gets the day twelve days ago plus "退所".
        const QString batDate = hidden ? dayText(today.addDays(-hidden->daysAgo)) + s(hidden->suffix)
                                       : QStringLiteral("--/--/--");
        // Years 1922 to 1945, months 1 to 12 and days 1 to 28, so every date is valid; i = 1 gives
        // 1929, 6, 12.
        const QDate birth(1922 + (i * 7) % 24, 1 + (i * 5) % 12, 1 + (i * 11) % 28);
        // Certification expiry at a month's end, from last month to a year and a half ahead.
        const QDate expiry = monthStart.addMonths((i * 5) % 19).addDays(-1);
        // Home and short-stay residents get a room, e.g. i = 17 gives 100 * 3 + 17 = 317; the rest
        // get NULL.
        const Value room = tokuyo || inShort ? Value(100 * (1 + i % 3) + i) : Value();
        // "Y" for i % 7 == 0, "N" for i % 7 == 3, NULL for the rest.
        const Value haisetYn = i % 7 == 0   ? Value(QStringLiteral("Y"))
                               : i % 7 == 3 ? Value(QStringLiteral("N"))
                                            : Value();
        const QString insurer = s(kInsurers[i % 3]);

        w.insert(QStringLiteral("NAME"),
                 {{QStringLiteral("NAME_CODE"), code},
                  {QStringLiteral("NAME"), s(r.name)},
                  {QStringLiteral("FURIGANA"), s(r.furigana)},
                  {QStringLiteral("SEX_ST"), r.female ? s("女性") : s("男性")},
                  {QStringLiteral("DATESTRING"), eraText(birth, false)},
                  {QStringLiteral("KAIGONO"), QString::number(1000000000LL + 7919LL * code)},
                  {QStringLiteral("WEL_END_DATE"), eraText(expiry, true)},
                  {QStringLiteral("HOKENSYA"), insurer},
                  {QStringLiteral("BATDATE"), batDate},
                  {QStringLiteral("INTOKUYO"), tokuyo ? 1 : 0},
                  {QStringLiteral("INSHORT"), inShort},
                  {QStringLiteral("INDAYS"), inDays},
                  {QStringLiteral("OUTKAIGO"), outKaigo},
                  {QStringLiteral("OUTKANGO"), outKango},
                  {QStringLiteral("PHOTO_CODE"), code},
                  {QStringLiteral("NAMEYN"), hidden ? 0 : 1},
                  {QStringLiteral("GROUP_NO"), group},
                  {QStringLiteral("SUB_GP1"), 0},
                  {QStringLiteral("SUB_GP2"), 0},
                  {QStringLiteral("SUB_GP3"), 0},
                  {QStringLiteral("SUB_GP4"), 0},
                  {QStringLiteral("SUB_GP5"), 0},
                  {QStringLiteral("HAISET_YN"), haisetYn},
                  {QStringLiteral("ROOM_NO"), room}});

        // Draws a random code within the table's master rows.
        auto code_ = [&](const char* table) { return dice.below(masterSize(table)); };
        // Home residents get care levels 0 to 3, the others 3 to 6.
        const int careLevel = tokuyo ? dice.between(0, 3) : dice.between(3, 6);
        // KEAOTHER, DCOTHER, KAIGOOTHER, STARTDAY and TAIKIDAY are NULL, as the basic-information
        // form writes them.
        w.insert(QStringLiteral("JYOHOU"),
                 {{QStringLiteral("NAME_CODE"), code},
                  {QStringLiteral("KMAN_CODE"), 1 + i % 3},
                  {QStringLiteral("KEAOTHER"), Value()},
                  {QStringLiteral("DC_CODE"), 1 + (i / 3) % 3},
                  {QStringLiteral("DCOTHER"), Value()},
                  {QStringLiteral("F_ZIP_CODE"), code},
                  {QStringLiteral("KAOGODO_CODE"), careLevel},
                  {QStringLiteral("BOKE_CODE"), code_("CHIHOU")},
                  {QStringLiteral("BOKEUGOKI"), i % 4 == 0 ? s("夕方に落ち着かなくなる") : QString()},
                  {QStringLiteral("BOKENINCHI"), i % 5 == 0 ? s("日付があいまい") : QString()},
                  {QStringLiteral("BOKEOTHER"), QString()},
                  {QStringLiteral("ME_CODE"), code_("ME")},
                  {QStringLiteral("MEOTHER"), i % 6 == 0 ? s("老眼鏡使用") : QString()},
                  {QStringLiteral("MIMI_CODE"), code_("MIMI")},
                  {QStringLiteral("MIMIOTHER"), QString()},
                  {QStringLiteral("KOTOBA_CODE"), code_("KOTOBA")},
                  {QStringLiteral("KOTOBAOTHER"), QString()},
                  {QStringLiteral("HAI_CODE"), code_("HAISETU")},
                  {QStringLiteral("HAIOTHER"), QString()},
                  {QStringLiteral("IDI_CODE"), code_("IDO")},
                  {QStringLiteral("IDOOTHER"), QString()},
                  {QStringLiteral("IJYO_CODE"), code_("IJYO")},
                  {QStringLiteral("IJYOOTHER"), QString()},
                  {QStringLiteral("MESHI_CODE"), code_("MESHI")},
                  {QStringLiteral("MESHIOTHER"), QString()},
                  {QStringLiteral("KOME_CODE"), code_("KOME")},
                  {QStringLiteral("KOMEOTHER"), QString()},
                  {QStringLiteral("OKAZU_CODE"), code_("OKAZU")},
                  {QStringLiteral("OKAZUOTHER"), QString()},
                  {QStringLiteral("FURO_CODE"), code_("FURO")},
                  {QStringLiteral("FUROOTHER"), QString()},
                  {QStringLiteral("KANSEN_CODE"), code_("KANSEN")},
                  {QStringLiteral("KANSENOTHER"), QString()},
                  {QStringLiteral("MAHI_CODE"), code_("MAHI")},
                  {QStringLiteral("MAHIOTHER"), QString()},
                  {QStringLiteral("KETUATU"),
                   QStringLiteral("%1/%2").arg(dice.between(110, 150)).arg(dice.between(60, 90))},
                  {QStringLiteral("TAION"), QStringLiteral("36.%1").arg(dice.between(0, 8))},
                  {QStringLiteral("KAIGOOTHER"), Value()},
                  {QStringLiteral("STARTDAY"), Value()},
                  {QStringLiteral("TAIKIDAY"), Value()},
                  {QStringLiteral("NENKIN"), code_("NENKIN")},
                  {QStringLiteral("HOKEN"), code_("HOKEN")},
                  {QStringLiteral("KOUSHIN_DAY"), dayText(today.addDays(-30 - i))}});

        // These texts get memo's CR LF and are stored through toCp932 rather than as QString text.
        const auto sjis = [](const char* text) { return Value(platform::db::toCp932(memo(s(text)))); };
        w.insert(QStringLiteral("JYOHOU2"),
                 {{QStringLiteral("NAME_CODE"), code},
                  {QStringLiteral("NOWLIVE"), sjis("施設にて生活。日中はホールで過ごすことが多い。")},
                  {QStringLiteral("TAKASA"), QStringLiteral("%1cm").arg(dice.between(140, 172))},
                  {QStringLiteral("OMOSA"), QStringLiteral("%1kg").arg(dice.between(38, 68))},
                  {QStringLiteral("BYOKI_NOW"), sjis(i % 2 ? "高血圧症" : "糖尿病")},
                  {QStringLiteral("BYOKI_OLD"), sjis(i % 3 ? "脳梗塞（平成２０年）" : "大腿骨頸部骨折")},
                  {QStringLiteral("MEDICAL_NOW"), sjis("内服薬にて経過観察中。")},
                  {QStringLiteral("ARERUGI_CODE"), code_("ARERUGI")},
                  {QStringLiteral("ARERUGI_OTHER"), QString()},
                  {QStringLiteral("BENPI_CODE"), code_("BENPI")},
                  {QStringLiteral("BENPI_OTHER"), QString()},
                  {QStringLiteral("HIFU_CODE"), code_("HIFU")},
                  {QStringLiteral("HIFU_OTHER"), QString()},
                  {QStringLiteral("SUIMIN_CODE"), code_("SUIMIN")},
                  {QStringLiteral("SUIMIN_OTHER"), QString()},
                  {QStringLiteral("ENGE_CODE"), code_("ENGE")},
                  {QStringLiteral("ENGE_OTHER"), QString()},
                  {QStringLiteral("IREBA_CODE"), code_("IREBA")},
                  {QStringLiteral("IREBA_OTHER"), QString()},
                  {QStringLiteral("JYOKUSOU_CODE"), code_("JYOKUSOU")},
                  {QStringLiteral("JYOKUSOU_OTHER"), QString()},
                  {QStringLiteral("SEISHINN_CODE"), code_("SEISHINN")},
                  {QStringLiteral("SEISHIN_OTHER"), QString()},
                  {QStringLiteral("KUCH_CODE"), code_("KUCH")},
                  {QStringLiteral("KUCHI_OTHER"), QString()},
                  {QStringLiteral("SEIKATU"), sjis("穏やかに過ごされている。")},
                  {QStringLiteral("IRYOU"), sjis("月２回の往診。")},
                  {QStringLiteral("SONOTA"), Value()}});

        const QString family = s(r.name).section(u'　', 0, 0);
        const char* const givenNames[] = {"一郎", "浩", "美紀", "健一", "由美子", "隆"};
        const char* const relations[] = {"長男", "長女", "次男", "次女", "長男の妻"};
        // Every third resident, starting with i = 0, also has a second family contact; for the
        // others those columns stay empty.
        const bool second = i % 3 == 0;
        w.insert(
            QStringLiteral("FZIP"),
            {{QStringLiteral("F_ZIP_CODE"), code},
             {QStringLiteral("F1NAME"), family + u'　' + s(givenNames[i % 6])},
             {QStringLiteral("F1ZIPNO"), QStringLiteral("123-%1").arg(4000 + i * 13)},
             {QStringLiteral("F1ZIP1"), s(kInsurers[(i + 1) % 3]) + s("中央町%1丁目").arg(1 + i % 5)},
             {QStringLiteral("F1ZIP2"), QStringLiteral("%1-%2").arg(1 + i % 9).arg(2 + i % 7)},
             {QStringLiteral("F1TEL1"), QStringLiteral("0123-4%1-%2").arg(i % 10).arg(1000 + i * 37)},
             {QStringLiteral("F1TEL2"), QStringLiteral("090-%1-%2").arg(2000 + i * 11).arg(3000 + i * 29)},
             {QStringLiteral("F1OTHER"),
              BlobText{memo(i % 2 ? s("平日の日中は仕事のため携帯電話へ連絡。") : QString())}},
             {QStringLiteral("F1TUZUKI"), s(relations[i % 5])},
             {QStringLiteral("F2NAME"), second ? family + s("　和也") : QString()},
             {QStringLiteral("F2ZIPNO"), QString()},
             {QStringLiteral("F2ZIP1"), QString()},
             {QStringLiteral("F2ZIP2"), QString()},
             {QStringLiteral("F2TEL1"),
              second ? QStringLiteral("080-%1-%2").arg(4000 + i).arg(5000 + i) : QString()},
             {QStringLiteral("F2TEL2"), QString()},
             {QStringLiteral("F2OTHER"), BlobText{}},
             {QStringLiteral("F2TUZUKI"), second ? s("孫") : QString()}});

        // Hue steps by 37 degrees per resident with a low saturation, and the silhouette is a
        // darker shade of the same colour.
        const QColor background = QColor::fromHsv((i * 37) % 360, 40, 235);
        w.insert(QStringLiteral("PHOTO"),
                 {{QStringLiteral("PHOTO_CODE"), code},
                  {QStringLiteral("PHOTO"), silhouetteJpeg(background, background.darker(170))}});

        residents.push_back({code, s(r.name), group, hidden == nullptr, tokuyo, i % 9 != 4});
    }
    return residents;
}

// Writes the notes of residents whose code % 3 == 1 (codes 1, 4, ..., 40, hidden ones included);
// RYUI_NO counts up across all of them.
void writeNotes(Writer& w, const std::vector<ResidentState>& residents, const QDate& today) {
    const char* const notes[] = {"食事時はむせ込みに注意。とろみ剤を使用すること。",
                                 "夕方になると帰宅願望が強くなる。傾聴と気分転換を。",
                                 "右膝の痛みあり。移乗時は左側から介助。",
                                 "ご家族の希望により、面会は事前連絡のうえで。"};
    int number = 1;
    for (const ResidentState& r : residents) {
        if (r.code % 3 != 1)
            continue;
        // With code % 3 == 1 this is 2 plus code % 2: code 1 gets three notes, code 4 gets two.
        const int count = 1 + r.code % 3 + (r.code % 2);
        for (int k = 0; k < count; ++k) {
            // Only the last note of a resident is marked latest; the earlier ones are history.
            const bool latest = k == count - 1;
            // Notes lie 25 days apart from about 60 days ago; code 1 gets days 59, 34 and 9 ago.
            w.insert(QStringLiteral("RYUIJIKOU"),
                     {{QStringLiteral("RYUI_NO"), number++},
                      {QStringLiteral("NAME_CODE"), r.code},
                      {QStringLiteral("NAME"), r.name},
                      {QStringLiteral("INPUT_DAY"), dayText(today.addDays(-60 + 25 * k + r.code % 7))},
                      {QStringLiteral("NAIYOU"), BlobText{memo(s(notes[(r.code + k) % 4]))}},
                      {QStringLiteral("YES_NO"), latest ? s("最新") : s("履歴")}});
        }
    }
}

struct CareRecord {
    QDate day;
    int minutes; // -1: no time given
    int resident;
    int writer;
    bool risk;
    const Item* item;
    QString text;
};

// Draws three weeks of records, writes them to CASEDATA in day and time order, then writes the
// vital signs linked to health records plus morning readings to KANGODATA.
void writeRecords(Writer& w, Dice& dice, const std::vector<ResidentState>& residents, const QDate& today) {
    std::vector<CareRecord> records;
    // Nothing written later today than now.
    const QTime clock = platform::calendar::now().time();
    const int nowMinutes = clock.hour() * 60 + clock.minute();
    for (int back = 20; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        // Today's records end at the current minute, every other day at 21:59.
        const int latest = back == 0 ? std::min(21 * 60 + 59, nowMinutes) : 21 * 60 + 59;
        // Before 6:00 today gets no records, so between(6 * 60, latest) below always has a valid
        // range.
        if (latest < 6 * 60)
            continue;
        for (const ResidentState& r : residents) {
            // Hidden residents get no records, and those without recent records none for the last
            // eight days (back 0 to 7).
            if (!r.shown || (!r.withRecentRecords && back < 8))
                continue;
            // Home residents have a record on about 55 percent of days, others on 25 percent, and
            // a quarter of those days get a second record.
            const int perDay = dice.chance(r.tokuyo ? 55 : 25) ? 1 + (dice.chance(25) ? 1 : 0) : 0;
            for (int k = 0; k < perDay; ++k) {
                const bool risk = dice.chance(6);
                const Item& item = risk ? dice.pick(kRiskItems) : dice.pick(kCareItems);
                // About 5 percent of records have no time (-1), which sorts before every time of
                // the same day and is written as "--:--".
                records.push_back({day, dice.chance(5) ? -1 : dice.between(6 * 60, latest), r.code,
                                   dice.below(kWriterCount), risk, &item,
                                   s(item.texts[dice.below(int(item.texts.size()))])});
            }
        }
    }
    // CASECT follows the order of insertion: records go in by day and time, as they were written.
    std::stable_sort(records.begin(), records.end(), [](const CareRecord& a, const CareRecord& b) {
        // Stable, so records of the same day and minute keep the order in which they were drawn.
        return a.day != b.day ? a.day < b.day : a.minutes < b.minutes;
    });

    struct Vital {
        QDate day;
        int minutes;
        int resident;
        int writer;
        int kanren;
    };
    std::vector<Vital> vitals;
    // The n-th inserted record gets KANREN n, and vital signs linked to it carry the same n in
    // V_KANREN.
    int kanren = 0;
    for (const CareRecord& rec : records) {
        ++kanren;
        // Relies on residents being in code order.
        const ResidentState& r = residents[size_t(rec.resident - 1)];
        const int age = int(rec.day.daysTo(today));
        const bool old = age >= 3;
        // Records under three days old get no sign-offs; for them no dice are drawn, because old
        // is tested first.
        const auto sign = [&](int percent) { return old && dice.chance(percent); };
        const QString time = rec.minutes < 0 ? QStringLiteral("--:--") : timeText(rec.minutes);
        w.insert(QStringLiteral("CASEDATA"),
                 {{QStringLiteral("NAMECODE"), rec.resident},
                  {QStringLiteral("SYOKUIN_CODE"), rec.writer + 1},
                  {QStringLiteral("CASEKIROKU"), BlobText{rec.text}},
                  {QStringLiteral("CASENAIYOIID"), rec.item->code},
                  {QStringLiteral("CASEJYUUYOU"),
                   rec.risk || dice.chance(8) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("SHIJI_CODE"), 0},
                  {QStringLiteral("CSAESHIJI"), BlobText{}},
                  {QStringLiteral("YNCSHIJI"), QStringLiteral("n")},
                  {QStringLiteral("KANREN"), kanren},
                  {QStringLiteral("CASE_RISK"), rec.risk ? 1 : 0},
                  {QStringLiteral("PLACE_CODE"), rec.item->place},
                  {QStringLiteral("CHECK_1"), sign(70) ? QStringLiteral("OK") : QString()},
                  {QStringLiteral("CHECK_2"), sign(50) ? QStringLiteral("OK") : QString()},
                  {QStringLiteral("TIME_STRING"), time},
                  {QStringLiteral("CHECK_10"), sign(60) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("CHECK_20"), sign(60) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("CHECK_30"), sign(50) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("CHECK_40"), sign(40) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("CHECK_50"), sign(40) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("CHECK_60"), sign(30) ? QStringLiteral("y") : QStringLiteral("n")},
                  {QStringLiteral("GP_NO"), r.group},
                  {QStringLiteral("DAY_STRING"), dayText(rec.day)},
                  {QStringLiteral("STAFF_NAME"), s(kStaff[rec.writer].name)},
                  {QStringLiteral("MNEGER_NAME"), QString()}});
        // A health record comes with the vital signs written together with it.
        if (!rec.risk && rec.item->code == 5)
            vitals.push_back({rec.day, rec.minutes, rec.resident, rec.writer, kanren});
    }
    // Morning vital signs of the home's residents every other day, not linked to a record.
    for (int back = 20; back >= 0; back -= 2)
        for (const ResidentState& r : residents)
            if (r.shown && r.tokuyo && (r.withRecentRecords || back >= 8) &&
                (back > 0 || nowMinutes >= 10 * 60))
                vitals.push_back({today.addDays(-back), 9 * 60 + dice.between(0, 50), r.code,
                                  dice.below(kWriterCount), 0});
    // Sorted again so that KANGONO numbers follow day and time across both kinds of readings.
    std::stable_sort(vitals.begin(), vitals.end(), [](const Vital& a, const Vital& b) {
        return a.day != b.day ? a.day < b.day : a.minutes < b.minutes;
    });
    int number = 0;
    for (const Vital& v : vitals) {
        // 358 plus 0 to 20, plus 6 about 8 percent of the time, over ten: 35.8 to 38.4; e.g. 373
        // gives 37.3, which adds the low-fever remark, and from 37.5 CHECK_1 is "y".
        const double temperature = (358 + dice.between(0, 20) + (dice.chance(8) ? 6 : 0)) / 10.0;
        // About one reading in ten has only the temperature; then the pressures and pulse are NULL
        // and no dice are drawn for them.
        const bool onlyTemperature = dice.chance(10);
        const auto measure = [&](int lo, int hi) {
            return onlyTemperature ? Value() : Value(dice.between(lo, hi));
        };
        w.insert(
            QStringLiteral("KANGODATA"),
            {{QStringLiteral("KANGONO"), ++number},
             {QStringLiteral("NAMECODE"), v.resident},
             {QStringLiteral("STAFF_NAME"), s(kStaff[v.writer].name)},
             {QStringLiteral("DAY_STRING"), dayText(v.day)},
             {QStringLiteral("TIME_STRING"), v.minutes < 0 ? QStringLiteral("--:--") : timeText(v.minutes)},
             {QStringLiteral("TAION"), temperature},
             {QStringLiteral("KETUATU"), measure(105, 165)},
             {QStringLiteral("KETUATU_L"), measure(55, 95)},
             {QStringLiteral("MYAKUHAKU"), measure(55, 100)},
             {QStringLiteral("KANGODATA"), temperature >= 37.3 ? s("微熱あり") : QString()},
             {QStringLiteral("CHECK_1"), temperature >= 37.5 ? QStringLiteral("y") : QStringLiteral("n")},
             {QStringLiteral("CHECK_2"), QStringLiteral("n")},
             {QStringLiteral("V_KANREN"), v.kanren}});
    }
}

// Seven days of excretion charts for shown residents with codes 1, 8, 15, 22, 29 and 36.
void writeExcretion(Writer& w, Dice& dice, const std::vector<ResidentState>& residents, const QDate& today) {
    for (const ResidentState& r : residents) {
        if ((r.code - 1) % 7 != 0 || !r.shown) // the residents under excretion management
            continue;
        for (int back = 6; back >= 0; --back) {
            // One character per hour of the day: urine marks at every third hour with 80 percent
            // chance each, and at most one bowel amount digit from 1 to 5 between 6 and 20.
            QString urine(24, u' '), bowel(24, u' ');
            for (int hour : {0, 3, 6, 9, 12, 15, 18, 21})
                if (dice.chance(80))
                    urine[hour] = u'O';
            if (dice.chance(60))
                bowel[dice.between(6, 20)] = QChar(u'1' + dice.below(5));
            // An empty amount or remark is stored as NULL, as the excretion form writes it.
            const Value remark =
                back == 2 ? Value(BlobText{memo(s("夜間に失禁あり。シーツ交換。"))}) : Value();
            w.insert(QStringLiteral("HAISETU_DATA"),
                     {{QStringLiteral("NAME_CODE"), r.code},
                      {QStringLiteral("NAME"), r.name},
                      {QStringLiteral("DATE_ST"), dayText(today.addDays(-back))},
                      {QStringLiteral("NYO_OUT"), urine},
                      {QStringLiteral("NYO_RYOU"), dice.between(6, 14) * 100},
                      {QStringLiteral("BEN_OUT"), bowel},
                      {QStringLiteral("BEN_RYOU"),
                       bowel.trimmed().isEmpty() ? Value() : Value(dice.between(5, 20) * 10)},
                      {QStringLiteral("OTHER"), remark}});
        }
    }
}

void writeStaff(Writer& w) {
    int code = 1;
    // Codes 1 to 11 in list order, matching the writer + 1 used by the records.
    for (const Staff& st : kStaff)
        w.insert(QStringLiteral("SYOKUIN"), {{QStringLiteral("SYOKUIN_CODE"), code++},
                                             {QStringLiteral("SYOKUINNAME"), s(st.name)},
                                             {QStringLiteral("SYOKUINYN"), st.kind}});
}

void writePhrases(Writer& w) {
    for (const Phrases& p : kPhrases) {
        int number = 1;
        for (const char* text : p.texts)
            w.insert(s(p.table),
                     {{QStringLiteral("INI_NO"), number++}, {QStringLiteral("INI_TEXT"), s(text)}});
    }
}

// The template sentences of the care-record input. The table is made as the maintenance program
// makes it when its template form first opens; the plain setup leaves it out.
const QString TemplateTableSql = QStringLiteral(
    " CREATE TABLE CASE_TEIKEI ( TEIKEI_NO INTEGER , TEIKEI_BN BLOB SUB_TYPE TEXT SEGMENT SIZE 80 ) ");
// Unique, so each TEIKEI_NO may occur once; writeTemplates numbers from 1 without repeats.
const QString TemplateIndexSql = QStringLiteral("CREATE UNIQUE INDEX CASE_TEIKEI_NO ON CASE_TEIKEI (TEIKEI_NO)");

const char* const kTemplates[] = {
    "食事は全量摂取されました。",
    "食事摂取量は主食・副食とも半分程度でした。",
    "水分補給を促し、お茶を２００ｍｌ摂取されました。",
    "服薬介助を行いました。飲み込みに問題はありません。",
    "一般浴にて入浴されました。\r\n皮膚の状態に異常はありません。",
    "体調不良のため入浴を中止し、全身清拭を行いました。",
    "排便あり（普通便、中量）。",
    "夜間は良眠されていました。",
    "夜間に数回トイレへ行かれました。見守りを行いました。",
    "レクリエーションに参加され、笑顔が見られました。",
    "ご家族の面会があり、近況をお伝えしました。",
    "居室にて床に座り込んでいるところを発見しました。\r\n外傷はありません。看護師へ報告しました。",
};

void writeTemplates(Writer& w) {
    int number = 1;
    // memo adds only the final CR LF; a template's own CR LF between sentences is kept.
    for (const char* text : kTemplates)
        w.insert(QStringLiteral("CASE_TEIKEI"), {{QStringLiteral("TEIKEI_NO"), number++},
                                                 {QStringLiteral("TEIKEI_BN"), BlobText{memo(s(text))}}});
}

// Three changes of residents 3 and 8; names are looked up by code in residents.
void writeChangeLog(Writer& w, const std::vector<ResidentState>& residents, const QDate& today) {
    struct Change {
        int code;
        int daysAgo;
        const char* item;
        const char* oldData;
        const char* newData;
        const char* oldMemo;
        const char* newMemo;
    };
    const Change changes[] = {
        {3, 45, "要介護度", "要介護３", "要介護２", nullptr, nullptr},
        {3, 20, "保険者", "青葉町", "さくら市", nullptr, nullptr},
        {8, 10, "介護メモ", "", "", "転倒に注意。", "転倒に注意。夜間はセンサーマット使用。"}};
    for (const Change& c : changes)
        w.insert(QStringLiteral("LOG_DATA"),
                 {{QStringLiteral("NAME_CODE"), c.code},
                  {QStringLiteral("NAME"), residents[size_t(c.code - 1)].name},
                  {QStringLiteral("DATESTRING"), dayText(today.addDays(-c.daysAgo))},
                  {QStringLiteral("KOUMOKU"), s(c.item)},
                  {QStringLiteral("OLD_DATA"), s(c.oldData)},
                  {QStringLiteral("NEW_DATA"), s(c.newData)},
                  {QStringLiteral("OLD_MEMO"), c.oldMemo ? Value(BlobText{memo(s(c.oldMemo))}) : Value()},
                  {QStringLiteral("NEW_MEMO"), c.newMemo ? Value(BlobText{memo(s(c.newMemo))}) : Value()}});
}

// Insurance certificates of ten residents of the home, through the insurance program's own path: its
// check makes the tables, its save writes the rows. One of them, of a hidden resident, has had its
// registration removed.
void writeCertificates(Connection& names, const std::vector<ResidentState>& residents, const QDate& today) {
    // Only the resident database is given; the certificate calls below use the names connection
    // and its transaction.
    const store::Files files{.name = {&names.db(), &names.tr()}, .caseData = {}, .staff = {}, .ini = {}, .log = {},
                             .archive = {}};
    // The tables and columns must exist before the first SaveCertificate, so these run first.
    store::EnsureCertificateTable(files);
    store::EnsureRegisteredColumn(files);
    store::EnsureReductionStages(files);
    const QDate monthStart(today.year(), today.month(), 1);
    // The last day of a month before or after this one.
    auto expiry = [&](int months) { return eraText(monthStart.addMonths(months + 1).addDays(-1), true); };
    const char* const notes[] = {"保険証は事務所の金庫で保管。", "更新の申請中。\r\n結果が届いたら差し替える。"};
    int k = 0;
    for (const ResidentState& r : residents) {
        // k counts the home residents taken, in code order: codes 1 to 6 and 11 to 14, the last
        // being hidden code 14 with k 9.
        if (!r.tokuyo || k >= 10)
            continue;
        // Reads the NAME row written by writeResidents in the same transaction, so that must run
        // first.
        const store::ResidentHeader h = store::ReadResidentHeader(files, r.code);
        store::Certificate c;
        c.nameCode = r.code;
        c.nameData = h.name;
        c.nameFuri = h.furigana;
        c.kaigoNo = h.kaigoNo;
        c.kaigoEnd = h.welEndDate;
        c.kaigodo = store::ResidentCareLevel(files, r.code);
        c.gendo = k % 2 == 0;
        if (c.gendo) {
            c.dankai = k % 4;
            // k = 0 gives expiry(-1), a date already past.
            c.dEDay = expiry(k % 7 - 1);
        }
        c.genmen = k % 3 == 0;
        if (c.genmen) {
            // k = 3 gives 10 * (1 + 3) = 40.
            c.gWariai = 10 * (1 + k % 4);
            c.gEDay = expiry(k % 5 + 1);
        }
        c.fGenmen = k % 4 == 1;
        if (c.fGenmen) {
            // e.g. code 2 gives "F20402".
            c.fNo = QStringLiteral("F%1").arg(20400 + r.code);
            c.fWariai = 25;
            c.fEDay = expiry(k % 6);
        }
        c.hogo = k % 5 == 0 ? 1 : 0;
        if (k % 2 == 1)
            c.iryouEDay = expiry(k % 8 + 2);
        if (k % 3 == 1)
            c.iGEDay = expiry(k % 4);
        if (k == 4)
            c.sEDay = expiry(11);
        // k = 2, 5 and 8 have the certificate returned, dated 12 * (k + 1) days back, e.g. 36 for
        // k = 2, with a staff code that matches kStaff[k % 8].
        c.hokan = k % 3 == 2 ? 0 : 1;
        if (c.hokan == 0) {
            c.henkyaku = eraText(today.addDays(-12 * (k + 1)), true);
            c.tantou = 1 + k % kWriterCount;
            c.tantoName = s(kStaff[size_t(k % kWriterCount)].name);
        }
        // k is 3 or 7 here, both odd, so both get the second note.
        if (k % 4 == 3)
            c.memo = memo(s(notes[k % 2]));
        store::SaveCertificate(files, c, std::nullopt); // each resident's first
        // The registration is removed after the save, for the hidden resident only.
        if (!r.shown)
            store::RemoveRegistration(files, r.code);
        ++k;
    }
}

} // namespace

void addDemoData(const QString& dir) {
    const QDir folder(dir);
    // All dates are relative to today, so the same seed gives different rows on different days.
    const QDate today = platform::calendar::today();
    Dice dice;

    // Each file gets its own connection and transaction, committed only by close() at the end.
    Connection names(folder.absoluteFilePath(QStringLiteral("NAMEDATA.FDB")));
    {
        Query count(&names.db(), &names.tr());
        count.setSql(QStringLiteral("select count(*) from NAME"));
        count.open();
        // Refuses a file that already has residents; the throw leaves the names connection to roll
        // back in its destructor.
        if (count.field(0).asInteger() > 0)
            throw SetupError(QStringLiteral("%1 already holds residents; no demo data was added")
                                 .arg(names.db().databaseName()));
    }
    Connection cases(folder.absoluteFilePath(QStringLiteral("CASEDATA.FDB")));
    Connection staff(folder.absoluteFilePath(QStringLiteral("STAFNAME.FDB")));
    Connection settings(folder.absoluteFilePath(QStringLiteral("TOLVEKINI.FDB")));
    Connection log(folder.absoluteFilePath(QStringLiteral("KIHON_LOG.FDB")));
    // The template table and index are made in TOLVEKINI.FDB before any insert into it.
    settings.db().executeImmediate(TemplateTableSql);
    settings.db().executeImmediate(TemplateIndexSql);
    // Commits the table while keeping the transaction, so a later failure rolls back the rows but
    // the table remains.
    settings.commitRetaining(); // the table exists for the inserts below
    {
        Writer nameWriter(names), caseWriter(cases), staffWriter(staff), settingsWriter(settings),
            logWriter(log);
        writeMasters(nameWriter);
        // The residents list feeds every later writer, and all share one Dice, so the call order
        // fixes the values.
        const std::vector<ResidentState> residents = writeResidents(nameWriter, dice, today);
        writeNotes(nameWriter, residents, today);
        // Runs on the names connection directly, after the NAME rows it reads.
        writeCertificates(names, residents, today);
        writeRecords(caseWriter, dice, residents, today);
        writeExcretion(caseWriter, dice, residents, today);
        writeStaff(staffWriter);
        writePhrases(settingsWriter);
        writeTemplates(settingsWriter);
        writeChangeLog(logWriter, residents, today);
    } // the statements are released before their connections close
    // Each file commits on its own, so an error while closing a later file leaves the earlier
    // files committed.
    names.close();
    cases.close();
    staff.close();
    settings.close();
    log.close();
}

} // namespace schema
