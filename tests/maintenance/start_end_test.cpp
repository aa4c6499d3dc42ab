// Dravol's own main run as a program: its menu's caption as the form gives it, a start without
// Tolvek.INI reported once before the program ends, and SIGTERM or SIGINT ending it like a close.
// It runs on a private X server (Xvfb), whose window list (xwininfo) shows the captions as a window
// manager would.
#include "DravolFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <optional>

namespace {

// A top-level window of the X server.
struct XWindow {
    QString caption;
    QString program; // the instance name of its class: the executable's name
    QSize size;
};

class XServer {
public:
    // Starts Xvfb on the first free display; empty when it cannot be started.
    std::optional<QString> start() {
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        if (!server_.waitForStarted(10000))
            return std::nullopt;
        QByteArray out;
        while (!out.contains('\n') && server_.waitForReadyRead(10000))
            out += server_.readAllStandardOutput();
        if (!out.contains('\n'))
            return std::nullopt;
        display_ = ":" + QString::fromLatin1(out).trimmed();
        return display_;
    }
    ~XServer() {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(10000);
        }
    }

    std::vector<XWindow> windows() const {
        QProcess info;
        info.start("xwininfo", {"-display", display_, "-root", "-children"});
        info.waitForFinished(10000);
        // 0x400006 "介護記録メンテナンス": ("dravol" "介護記録")  800x600+112+84  +112+84
        static const QRegularExpression line(
            R"re(^\s*0x[0-9a-f]+ "(.*)": \((?:"([^"]*)" "[^"]*")?\)\s+(\d+)x(\d+))re");
        std::vector<XWindow> found;
        for (const QString& l : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
            const QRegularExpressionMatch m = line.match(l);
            if (m.hasMatch())
                found.push_back({m.captured(1), m.captured(2), QSize(m.captured(3).toInt(), m.captured(4).toInt())});
        }
        return found;
    }

    // The program's windows that can be seen (Qt's 1x1 helper windows left out), once one of them
    // carries the caption; empty when none does within a while.
    std::vector<XWindow> shownWindowsOnceCaptioned(const QString& program, const QString& caption,
                                                   QProcess& running) const {
        std::vector<XWindow> shown;
        // Generous: a sanitizer build on a loaded machine takes many seconds to show its first window.
        for (QDeadlineTimer deadline(120000); !deadline.hasExpired() && running.state() == QProcess::Running;) {
            shown.clear();
            bool captioned = false;
            for (const XWindow& w : windows()) {
                if (w.program != program || w.size.width() <= 10 || w.size.height() <= 10)
                    continue;
                shown.push_back(w);
                captioned = captioned || w.caption == caption;
            }
            if (captioned)
                return shown;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no window captioned " << caption.toStdString() << "; last seen: " << describe(shown);
        return {};
    }

    static std::string describe(const std::vector<XWindow>& windows) {
        QStringList d;
        for (const XWindow& w : windows)
            d << QString("\"%1\" %2x%3").arg(w.caption).arg(w.size.width()).arg(w.size.height());
        return d.join(", ").toStdString();
    }

private:
    QProcess server_;
    QString display_;
};

class DravolRunTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        dm.reset(); // the program opens the files itself
    }

    // Starts build/bin/dravol in the data folder on the X server.
    void start(const QString& display) {
        const QString program = QCoreApplication::applicationDirPath() + "/dravol";
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        run.setWorkingDirectory(dir());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        run.setProcessEnvironment(env);
        run.start(program, {});
        ASSERT_TRUE(run.waitForStarted(10000));
    }
    // Sends the signal and waits for the program's end: a normal exit with exitCode.
    void endWith(int sig, int exitCode) {
        ASSERT_EQ(run.state(), QProcess::Running) << run.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(run.processId()), sig);
        ASSERT_TRUE(run.waitForFinished(60000)) << "still running after the signal";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), exitCode) << run.readAllStandardError().toStdString();
    }

    XServer x;
    QProcess run;
};

class DravolSignalTest : public DravolRunTest, public ::testing::WithParamInterface<int> {};

// The menu's window carries its form's caption alone (no " — 介護記録" after it); SIGTERM and
// SIGINT end the program like closing the menu, and the files open fine afterwards.
TEST_P(DravolSignalTest, MenuCaptionAsGivenAndSignalEndsLikeAClose) {
    const std::optional<QString> display = x.start();
    ASSERT_TRUE(display) << "Xvfb could not be started";
    start(*display);
    const std::vector<XWindow> shown = x.shownWindowsOnceCaptioned("dravol", "介護記録メンテナンス", run);
    ASSERT_EQ(shown.size(), 1u) << XServer::describe(shown) << run.readAllStandardError().toStdString();
    EXPECT_EQ(shown[0].size, QSize(800, 600));
    endWith(GetParam(), 0);

    dm = std::make_unique<dravol::TDM1>();
    EXPECT_TRUE(dm->OpenAtStart().isEmpty());
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from GROUP_NO"), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, DravolSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

// Without Tolvek.INI the program shows one message box, captioned with the application's title,
// and no menu; once the box is gone (here through SIGTERM) it ends with exit code 1. The box's text
// is the data module's: what is missing and what to do.
TEST_F(DravolRunTest, WithoutTolvekIniOneReportThenTheEnd) {
    ASSERT_TRUE(QFile::remove(dir() + "/Tolvek.INI"));
    const std::optional<QString> display = x.start();
    ASSERT_TRUE(display) << "Xvfb could not be started";
    start(*display);
    const std::vector<XWindow> shown = x.shownWindowsOnceCaptioned("dravol", "介護記録", run);
    ASSERT_EQ(shown.size(), 1u) << XServer::describe(shown) << run.readAllStandardError().toStdString();
    QThread::msleep(500); // nothing follows the box while it is open
    for (const XWindow& w : x.windows())
        EXPECT_NE(w.caption, "介護記録メンテナンス");
    endWith(SIGTERM, 1);

    dm = std::make_unique<dravol::TDM1>();
    const QString text = dm->OpenAtStart().text;
    EXPECT_TRUE(text.startsWith("Tolvek.INI が見つかりません")) << text.toStdString();
}

} // namespace
