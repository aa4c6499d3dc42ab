#include "platform/db/Text.h"

#include "platform/db/Error.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace platform::db {

namespace {

constexpr const char* kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// One iconv handle per direction and thread, opened once: opening is far dearer than converting.
class Converter {
public:
    Converter(const char* to, const char* from) : h_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(h_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return h_ != reinterpret_cast<iconv_t>(-1); }
    // Converts as far as it can; false when it stopped at input it cannot convert.
    bool run(char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        if (!ok())
            throw DbError({QStringLiteral("CP932 の文字コード変換が使えません (iconv)")}, 0, 0, {});
        iconv(h_, nullptr, nullptr, nullptr, nullptr);
        return iconv(h_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    }

private:
    iconv_t h_;
};

Converter& encoder() {
    thread_local Converter c("CP932", kUtf16);
    return c;
}

Converter& decoder() {
    thread_local Converter c(kUtf16, "CP932");
    return c;
}

bool isAscii(const QString& text) {
    for (QChar ch : text)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

// Appends the CP932 form of text[from..] to out; returns the index of the first unit it could not
// convert, or text.size() when all went through. Every UTF-16 unit gives at most two bytes.
qsizetype encodeFrom(const QString& text, qsizetype from, QByteArray& out) {
    const qsizetype units = text.size() - from;
    const qsizetype base = out.size();
    out.resize(base + units * 2);
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData() + from));
    char* const inStart = in;
    size_t inLeft = static_cast<size_t>(units) * 2;
    char* o = out.data() + base;
    size_t outLeft = static_cast<size_t>(units) * 2;
    encoder().run(in, inLeft, o, outLeft);
    out.resize(o - out.constData());
    return from + (in - inStart) / 2;
}

// The character (one code point) at index i, for messages.
QString characterAt(const QString& text, qsizetype i) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return text.mid(i, 2);
    return text.mid(i, 1);
}

qsizetype characterLength(const QString& text, qsizetype i) {
    return characterAt(text, i).size();
}

} // namespace

QByteArray toCp932(const QString& text) {
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out;
    const qsizetype stop = encodeFrom(text, 0, out);
    if (stop < text.size())
        throw DbError({QStringLiteral("「%1」は保存できない文字です。別の文字に置き換えてください。")
                           .arg(characterAt(text, stop))},
                      0, 0, {});
    return out;
}

QString fromCp932(const QByteArray& bytes) {
    return fromCp932(bytes.constData(), bytes.size());
}

QString fromCp932(const char* data, qsizetype size) {
    if (size <= 0)
        return {};
    qsizetype i = 0;
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80)
        ++i;
    if (i == size)
        return QString::fromLatin1(data, size);

    // Every byte gives at most one UTF-16 unit.
    QString out(size, Qt::Uninitialized);
    char* in = const_cast<char*>(data);
    size_t inLeft = static_cast<size_t>(size);
    char* o = reinterpret_cast<char*>(out.data());
    size_t outLeft = static_cast<size_t>(size) * 2;
    while (inLeft > 0 && !decoder().run(in, inLeft, o, outLeft)) {
        // Not a CP932 character (a cut-off lead byte, an unused code): mark it and go on.
        const char16_t replacement = 0xFFFD;
        std::memcpy(o, &replacement, 2);
        o += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    out.truncate((o - reinterpret_cast<char*>(out.data())) / 2);
    return out;
}

int cp932Length(const QString& text) {
    if (isAscii(text))
        return static_cast<int>(text.size());
    QByteArray out;
    qsizetype bad = 0;
    qsizetype at = encodeFrom(text, 0, out);
    while (at < text.size()) {
        bad += 2;
        at = encodeFrom(text, at + characterLength(text, at), out);
    }
    return static_cast<int>(out.size() + bad);
}

bool cp932Representable(const QString& text) {
    if (isAscii(text))
        return true;
    QByteArray out;
    return encodeFrom(text, 0, out) == text.size();
}

} // namespace platform::db
