// The version label's source: the FileVersion that the build embedded in the running executable,
// read back from the executable's own file.
#pragma once
#include <QString>
#include <stdexcept>

namespace platform::version {

// The value that the version label shows: Japanese language, code page 932.
inline constexpr const char* kFileVersionKey = "\\StringFileInfo\\041103A4\\FileVersion";

// Raised when the version information cannot be read or holds no FileVersion; names the calling
// unit and line as the platform's assertion does: "Assertion failed (Menu_F.cpp, line 191)".
class VersionError : public std::logic_error {
public:
    VersionError(const QString& unit, int line);
    const QString& unit() const { return unit_; }
    int line() const { return line_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString unit_;
    int line_;
};

// The FileVersion text of the running executable (/proc/self/exe), e.g. "1.0.1.7".
// readLine is named when the version information cannot be read, queryLine when it has no FileVersion.
QString GetFileVersionText(const char* unit = "Menu_F", int readLine = 188, int queryLine = 191);

// The same for any executable file.
QString GetFileVersionTextOf(const QString& path, const char* unit = "Menu_F", int readLine = 188,
                             int queryLine = 191);

} // namespace platform::version
