// A resident's reading (NAME.FURIGANA) as it is stored: half-width katakana, which every resident
// list sorts by and the picker's kana rows select on. A PC here types full-width katakana or
// hiragana where the old input method gave half-width; they are turned into the stored form.
#pragma once
#include <QString>
#include <stdexcept>

namespace store {

// A text that cannot be a reading; what() is the message for the user (UTF-8).
struct ReadingRefused : std::invalid_argument {
    explicit ReadingRefused(const QString& message);
};

// The stored form of a typed reading: full-width katakana and hiragana become half-width katakana
// (a voiced or semi-voiced sound as two characters, ガ → ｶﾞ), the long-vowel mark ｰ, a full-width
// space a half-width one; half-width katakana stays as typed; spaces around it are dropped.
// ReadingRefused for an empty reading, any other character (kanji, letters, digits) and a reading
// that starts outside the kana rows ｱ to ﾜ (a small kana, ｰ, ﾞ, ｦ), which no picker would list.
QString StoredReading(const QString& typed);

} // namespace store
