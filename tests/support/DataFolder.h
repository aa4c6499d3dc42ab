// The data folder every database test works in: the six files made once from schema/, copied
// into a fresh temporary folder for each test, which becomes the current directory and holds a
// "Tolvek.INI" pointing at it and "photo00.jpg".
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

enum class Data { Plain, Demo };

// A folder holding the six files (with the seed rows, and with the demo data for Data::Demo) and
// "photo00.jpg", made once per test binary and day (shared by every process of the same binary)
// and never changed afterwards. Connections to it are closed. The demo data is dated from
// platform::calendar::today() when the template is first made (pin the clock before, if needed).
// The files write buffered (no forced writes): test copies are thrown away.
QString templateFolder(Data data = Data::Plain);

// A fresh copy of a template in a temporary folder, made the current directory for its lifetime;
// the previous current directory is restored and the folder removed on destruction.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(Data data = Data::Plain);
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    QString dir() const;                             // absolute path, no trailing "/"
    QString filePath(const QString& fileName) const; // dir() + "/" + fileName

private:
    QTemporaryDir folder_;
    QString previousDir_;
};

// Fixture: each test runs in its own copy of the plain template. Override data() for the demo.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual Data data() const { return Data::Plain; }

    QString dir() const;
    QString filePath(const QString& fileName) const;

private:
    std::unique_ptr<ScopedDataFolder> folder_;
};

// Fixture with the demo residents, staff and records.
class DemoDataFolderTest : public DataFolderTest {
protected:
    Data data() const override { return Data::Demo; }
};

// Runs every test of the binary inside a QApplication on the offscreen platform (unless
// QT_QPA_PLATFORM says otherwise), as the form tests need, with the keys as the programs set them up
// (Enter presses the focused button). The library care_test_main has a main() that calls it.
int runAllTests(int argc, char** argv);
// The offscreen platform (also when QT_QPA_PLATFORM names it) with one screen of 1366 x 768, the
// commonest in care facilities, so that placements are tested on the screen the forms must fit.
void useFacilityScreen();

} // namespace testsupport
