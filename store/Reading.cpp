#include "store/Reading.h"

#include <QStringList>
#include <iterator>

namespace store {

namespace {

// Half-width forms of the full-width katakana ァ (U+30A1) to ヺ (U+30FA), in code order. Kana without
// a half-width letter take the one read alike: ヮ ﾜ, ヰ ｲ, ヱ ｴ, ヵ ｶ, ヶ ｹ.
const char16_t* const kHalfWidth[] = {
    u"ｧ",  u"ｱ",  u"ｨ",  u"ｲ",  u"ｩ",  u"ｳ",  u"ｪ",  u"ｴ",  u"ｫ",  u"ｵ",  // ァ - オ
    u"ｶ",  u"ｶﾞ", u"ｷ",  u"ｷﾞ", u"ｸ",  u"ｸﾞ", u"ｹ",  u"ｹﾞ", u"ｺ",  u"ｺﾞ", // カ - ゴ
    u"ｻ",  u"ｻﾞ", u"ｼ",  u"ｼﾞ", u"ｽ",  u"ｽﾞ", u"ｾ",  u"ｾﾞ", u"ｿ",  u"ｿﾞ", // サ - ゾ
    u"ﾀ",  u"ﾀﾞ", u"ﾁ",  u"ﾁﾞ", u"ｯ",  u"ﾂ",  u"ﾂﾞ", u"ﾃ",  u"ﾃﾞ", u"ﾄ",  // タ - ト
    u"ﾄﾞ", u"ﾅ",  u"ﾆ",  u"ﾇ",  u"ﾈ",  u"ﾉ",                              // ド - ノ
    u"ﾊ",  u"ﾊﾞ", u"ﾊﾟ", u"ﾋ",  u"ﾋﾞ", u"ﾋﾟ", u"ﾌ",  u"ﾌﾞ", u"ﾌﾟ",        // ハ - プ
    u"ﾍ",  u"ﾍﾞ", u"ﾍﾟ", u"ﾎ",  u"ﾎﾞ", u"ﾎﾟ",                             // ヘ - ポ
    u"ﾏ",  u"ﾐ",  u"ﾑ",  u"ﾒ",  u"ﾓ",                                     // マ - モ
    u"ｬ",  u"ﾔ",  u"ｭ",  u"ﾕ",  u"ｮ",  u"ﾖ",                              // ャ - ヨ
    u"ﾗ",  u"ﾘ",  u"ﾙ",  u"ﾚ",  u"ﾛ",                                     // ラ - ロ
    u"ﾜ",  u"ﾜ",  u"ｲ",  u"ｴ",  u"ｦ",  u"ﾝ",  u"ｳﾞ", u"ｶ",  u"ｹ",         // ヮ - ヶ
    u"ﾜﾞ", u"ｲﾞ", u"ｴﾞ", u"ｦﾞ",                                           // ヷ - ヺ
};
constexpr char16_t kFirstKatakana = u'ァ';
static_assert(std::size(kHalfWidth) == u'ヺ' - u'ァ' + 1);

// The half-width form of one typed character; empty when it has none.
QString halfWidth(QChar c) {
    char16_t u = c.unicode();
    if (u >= u'ぁ' && u <= u'ゖ') // hiragana sit 0x60 below their katakana
        u = char16_t(u + (u'ァ' - u'ぁ'));
    if (u >= kFirstKatakana && u <= u'ヺ')
        return QString::fromUtf16(kHalfWidth[u - kFirstKatakana]);
    if (u >= u'･' && u <= u'ﾟ') // half-width katakana, ･ and the two sound marks
        return QString(c);
    switch (u) {
    case u'ー':
        return QStringLiteral(u"ｰ");
    case u'・':
        return QStringLiteral(u"･");
    case u'　':
    case u' ':
        return QStringLiteral(" ");
    case u'゛':
    case u'\u3099':
        return QStringLiteral(u"ﾞ"); // also the combining mark of decomposed text
    case u'゜':
    case u'\u309A':
        return QStringLiteral(u"ﾟ");
    default:
        return {};
    }
}

} // namespace

ReadingRefused::ReadingRefused(const QString& message) : std::invalid_argument(message.toStdString()) {}

QString StoredReading(const QString& typed) {
    QString reading;
    QStringList refused;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QString h = halfWidth(typed[i]);
        if (!h.isEmpty()) {
            reading += h;
            continue;
        }
        // A character outside the basic plane is refused whole, not as two halves.
        const qsizetype n = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        const QString c = typed.mid(i, n);
        i += n - 1;
        if (!refused.contains(c))
            refused << c;
    }
    if (!refused.isEmpty())
        throw ReadingRefused(QStringLiteral("「フリガナ」に使えない文字があります：%1\r\n"
                                            "フリガナはカタカナかひらがなで入力してください。")
                                 .arg(refused.join(QStringLiteral("　"))));
    reading = reading.trimmed();
    if (reading.isEmpty())
        throw ReadingRefused(QStringLiteral("「フリガナ」を入力してください。"));
    // The picker lists the readings from ｱ to ﾝ by their first letter.
    if (reading.front() < u'ｱ' || reading.front() > u'ﾜ')
        throw ReadingRefused(
            QStringLiteral("「フリガナ」は「%1」では始められません。ア行からワ行の文字で始めてください。")
                .arg(reading.front()));
    return reading;
}

} // namespace store
