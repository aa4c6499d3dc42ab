// Shift-JIS conversion at the boundary, without a database.
#include "platform/db/Error.h"
#include "platform/db/Text.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// One round-trip case: the label names the generated test and the trace, text is the UTF-8 source,
// and cp932Hex is the lowercase hex that QByteArray::toHex must produce from the encoded bytes.
struct Cp932Case {
    const char* label;
    const char* text;     // UTF-8
    const char* cp932Hex; // the bytes CP932 gives
};

// Lets gtest print a failing parameter by its label instead of dumping the struct's raw bytes.
void PrintTo(const Cp932Case& c, std::ostream* os) {
    *os << c.label;
}

class Cp932RoundTrip : public ::testing::TestWithParam<Cp932Case> {};

// Checks four things for each case: encoding gives the expected bytes, decoding those bytes
// restores the same text, cp932Length equals the byte count, and the text counts as representable.
TEST_P(Cp932RoundTrip, BytesAndBack) {
    const QString text = QString::fromUtf8(GetParam().text);
    const QByteArray bytes = toCp932(text);
    EXPECT_EQ(bytes.toHex(), QByteArray(GetParam().cp932Hex));
    EXPECT_EQ(fromCp932(bytes), text);
    EXPECT_EQ(cp932Length(text), bytes.size());
    EXPECT_TRUE(cp932Representable(text));
}

// The name generator names each instance after its label, so a failure reads as, for example,
// Characters/Cp932RoundTrip.BytesAndBack/ms_forms.
INSTANTIATE_TEST_SUITE_P(Characters, Cp932RoundTrip,
                         ::testing::Values(Cp932Case{"ascii", "abc\\~", "6162635c7e"},
                                           Cp932Case{"kana_and_ascii", "あa", "82a061"},
                                           Cp932Case{"nec_extensions", "①㈱", "8740878a"},
                                           Cp932Case{"ibm_extensions", "髙﨑", "fbfcfab1"},
                                           Cp932Case{"half_width_kana", "ｶﾀｶﾅ", "b6c0b6c5"},
                                           Cp932Case{"ms_forms", "～－∥", "8160817c8161"},
                                           Cp932Case{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// Characters without a Shift-JIS form of their own that Japanese systems store as a well-known
// equivalent (Linux input methods type some of them); they read back as that equivalent.
TEST(Cp932, WellKnownEquivalentsAreStoredAsThem) {
    const struct {
        const char* typed;
        const char* cp932Hex;
        const char* readBack;
    } cases[] = {{"〜", "8160", "～"}, {"−", "817c", "－"}, {"—", "815c", "―"},
                 {"‖", "8161", "∥"},   {"¢", "8191", "￠"}, {"£", "8192", "￡"},
                 {"¬", "81ca", "￢"},  {"‾", "7e", "~"},    {"¥", "5c", "\\"}};
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(cp932Representable(typed));
        const QByteArray bytes = toCp932(typed);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.cp932Hex));
        EXPECT_EQ(cp932Length(typed), bytes.size());
        EXPECT_EQ(fromCp932(bytes), QString::fromUtf8(c.readBack));
    }
}

// The caught DbError's text must quote the offending character inside the fixed message; if
// toCp932 returns instead of throwing, ADD_FAILURE records it and the loop moves on to the next
// case.
TEST(Cp932, UnrepresentableCharacterIsNamedInTheError) {
    const struct {
        const char* text;
        const char* bad;
    } cases[] = {{"abc한def", "한"}, {"日本😀", "😀"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_FALSE(cp932Representable(text));
        try {
            toCp932(text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DbError& e) {
            EXPECT_EQ(
                e.text(),
                QStringLiteral("「%1」は保存できない文字です。別の文字に置き換えてください。").arg(QString::fromUtf8(c.bad)));
        }
    }
}

// Worked numbers: "a" is one byte and 한 counts two, giving 3; the emoji counts two and あ takes two
// bytes, giving 4.
TEST(Cp932, LengthCountsUnrepresentableAsTwo) {
    EXPECT_EQ(cp932Length(QString::fromUtf8("a한")), 3);
    EXPECT_EQ(cp932Length(QString::fromUtf8("😀あ")), 4);
}

// Undecodable input does not throw: each bad spot becomes U+FFFD, and the characters around it
// decode as usual.
TEST(Cp932, BytesThatAreNoCharacterReadAsReplacement) {
    // A lead byte cut off at the end, and a byte CP932 does not use.
    EXPECT_EQ(fromCp932(QByteArray("\x82\xa0\x82", 3)), QString::fromUtf8("あ\uFFFD"));
    EXPECT_EQ(fromCp932(QByteArray("a\xa0z", 3)), QString::fromUtf8("a\uFFFDz"));
}

} // namespace
