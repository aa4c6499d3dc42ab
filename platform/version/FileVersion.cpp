/*
 * Reads a version string from an executable's own ELF section. readVersionInfo checks the ELF
 * magic and that the file's byte order is this machine's, then chooses the 32- or 64-bit header
 * layout. versionSection walks the section headers, finds the section whose name matches
 * CARE_VERSION_SECTION, and returns its bytes. queryValue splits those bytes at NUL characters
 * into name=value entries. GetFileVersionTextOf throws VersionError with the caller's unit and one
 * of two line numbers, depending on whether the block or the key is missing.
 */
#include "platform/version/FileVersion.h"
#include "platform/version/VersionBlock.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <elf.h>
#include <optional>
#include <vector>

namespace platform::version {

VersionError::VersionError(const QString& unit, int line)
    : std::logic_error(
          QStringLiteral("Assertion failed (%1.cpp, line %2)").arg(unit).arg(line).toStdString()),
      unit_(unit), line_(line) {}

namespace {

// The block never needs more; a larger section is not ours.
constexpr qint64 kMaxBlockSize = 64 * 1024;

bool readAt(QFile& file, qint64 offset, void* into, qint64 size) {
    // Any range outside the file or any short read gives false, so a malformed header means no
    // section rather than garbage.
    return offset >= 0 && size >= 0 && offset + size <= file.size() && file.seek(offset) &&
           file.read(static_cast<char*>(into), size) == size;
}

// The contents of the version section, or nothing when the file is no readable executable of this
// machine's byte order or has no such section.
template <class Ehdr, class Shdr> std::optional<QByteArray> versionSection(QFile& file) {
    Ehdr eh;
    // Headers are read as whole structs at e_shoff + index * sizeof(Shdr), so the entry size must
    // match the struct exactly.
    if (!readAt(file, 0, &eh, sizeof eh) || eh.e_shoff == 0 || eh.e_shentsize != sizeof(Shdr))
        return std::nullopt;
    auto sectionHeader = [&](quint64 index) -> std::optional<Shdr> {
        Shdr sh;
        if (!readAt(file, qint64(eh.e_shoff + index * sizeof(Shdr)), &sh, sizeof sh))
            return std::nullopt;
        return sh;
    };
    // Many sections: the real count and the names' index live in section 0.
    quint64 count = eh.e_shnum;
    quint64 namesIndex = eh.e_shstrndx;
    // The ELF rule: e_shnum is 0 when the count does not fit, and e_shstrndx is SHN_XINDEX when
    // the index does not fit.
    if (count == 0 || namesIndex == SHN_XINDEX) {
        auto first = sectionHeader(0);
        if (!first)
            return std::nullopt;
        if (count == 0)
            count = first->sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first->sh_link;
    }
    // The whole header table must lie inside the file; with 30 64-bit headers, that is 30 * 64 =
    // 1920 bytes from e_shoff.
    if (count == 0 || namesIndex >= count || qint64(eh.e_shoff + count * sizeof(Shdr)) > file.size())
        return std::nullopt;
    auto namesHeader = sectionHeader(namesIndex);
    if (!namesHeader || namesHeader->sh_type == SHT_NOBITS || qint64(namesHeader->sh_size) > file.size())
        return std::nullopt;
    QByteArray names(qsizetype(namesHeader->sh_size), '\0');
    if (!readAt(file, qint64(namesHeader->sh_offset), names.data(), names.size()))
        return std::nullopt;

    const QByteArray wanted(CARE_VERSION_SECTION);
    // Section 0 is the null section, so the search starts at 1. The first match wins, and a bad
    // header or name offset ends the search instead of being skipped.
    for (quint64 i = 1; i < count; ++i) {
        auto sh = sectionHeader(i);
        if (!sh || sh->sh_name >= quint64(names.size()))
            return std::nullopt;
        // The comparison is bounded by the bytes left in the names table, so it never reads past
        // the buffer.
        if (std::strncmp(names.constData() + sh->sh_name, wanted.constData(),
                         std::size_t(names.size()) - sh->sh_name) != 0)
            continue;
        // A matching section with no bytes in the file, or one larger than 64 KiB, ends the search
        // with nothing.
        if (sh->sh_type == SHT_NOBITS || qint64(sh->sh_size) > kMaxBlockSize)
            return std::nullopt;
        QByteArray block(qsizetype(sh->sh_size), '\0');
        if (!readAt(file, qint64(sh->sh_offset), block.data(), block.size()))
            return std::nullopt;
        return block;
    }
    return std::nullopt;
}

std::optional<QByteArray> readVersionInfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[EI_NIDENT];
    if (!readAt(file, 0, ident, EI_NIDENT) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const unsigned char nativeOrder =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeOrder)
        return std::nullopt;
    switch (ident[EI_CLASS]) {
    case ELFCLASS64:
        return versionSection<Elf64_Ehdr, Elf64_Shdr>(file);
    case ELFCLASS32:
        return versionSection<Elf32_Ehdr, Elf32_Shdr>(file);
    default:
        return std::nullopt;
    }
}

// The value of one "name=value" entry of the block; nothing when the block lacks it.
std::optional<QString> queryValue(const QByteArray& block, const QByteArray& name) {
    const QByteArray prefix = name + '=';
    for (const QByteArray& entry : block.split('\0')) {
        // An entry with an empty value is passed over, and the first entry with a value wins: for
        // name "a", the block "a=\0a=x\0" gives "x".
        if (entry.startsWith(prefix) && entry.size() > prefix.size())
            return QString::fromUtf8(entry.mid(prefix.size()));
    }
    return std::nullopt;
}

} // namespace

QString GetFileVersionTextOf(const QString& path, const char* unit, int readLine, int queryLine) {
    const auto block = readVersionInfo(path);
    if (!block)
        throw VersionError(QString::fromUtf8(unit), readLine);
    const auto value = queryValue(*block, kFileVersionKey);
    if (!value)
        throw VersionError(QString::fromUtf8(unit), queryLine);
    return *value;
}

QString GetFileVersionText(const char* unit, int readLine, int queryLine) {
    // On Linux, /proc/self/exe links to the running program's own executable.
    return GetFileVersionTextOf(QStringLiteral("/proc/self/exe"), unit, readLine, queryLine);
}

} // namespace platform::version
