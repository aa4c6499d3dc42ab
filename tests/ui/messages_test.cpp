/*
 * Tests the message functions of platform::ui in two ways: through ScopedMessageRecorder, which
 * records each box's kind, text and details and answers questions from a script or a fallback, and
 * through real QMessageBox windows, answered by a key or a click inside uitest::whenModalShown
 * callbacks. The recorder tests check order, default answers and nesting. The real-box tests check
 * buttons, icon, title, line breaks and which key gives which answer. Table tests check how
 * exceptionText and exceptionDetails turn engine, usage, library and program errors into a
 * Japanese line plus details, depending on whether a write was under way.
 */
#include "ModalWatch.h"
#include "platform/db/Error.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <cerrno>
#include <stdexcept>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

TEST(MessageRecorder, RecordsEveryBoxInOrderAndAnswersFromTheScript) {
    ScopedMessageRecorder rec;
    // Only questions take scripted answers, in order: Ignore goes to askYesIgnore and No to
    // askNoOk. The plain boxes between them take none, which is why pendingAnswers ends at 0.
    rec.answer(Answer::Ignore);
    rec.answer(Answer::No);
    showMessage("介護記録を入力しました。");
    EXPECT_EQ(askYesIgnore("記録が長すぎます"), Answer::Ignore);
    showError("error text");
    EXPECT_EQ(askNoOk("完全に削除します"), Answer::No);
    EXPECT_EQ(rec.pendingAnswers(), 0u);

    ASSERT_EQ(rec.count(), 4);
    EXPECT_EQ(rec.texts(), QStringList({"介護記録を入力しました。", "記録が長すぎます", "error text",
                                        "完全に削除します"}));
    // Kinds are compared by index, so this also checks that the four boxes were recorded in the
    // order they were shown.
    const MessageKind kinds[] = {MessageKind::Information, MessageKind::QuestionYesIgnore, MessageKind::Error,
                                 MessageKind::QuestionNoOk};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rec.messages()[i].kind, kinds[i]) << i;
}

TEST(MessageRecorder, WithoutScriptAQuestionGivesItsDefaultButton) {
    ScopedMessageRecorder rec;
    // With no script, each question gives its default button: Yes for both Yes questions, Ok for
    // askNoOk.
    EXPECT_EQ(askYesIgnore("q"), Answer::Yes);
    EXPECT_EQ(askYesNo("q"), Answer::Yes);
    EXPECT_EQ(askNoOk("q"), Answer::Ok);
    // The fallback replaces every default for questions that have no scripted answer, so askNoOk
    // now gives No instead of Ok.
    rec.setFallback(Answer::No);
    EXPECT_EQ(askYesNo("q"), Answer::No);
    EXPECT_EQ(askNoOk("q"), Answer::No);
}

TEST(MessageRecorder, NestedRecorderGivesTheBoxesBackOnDestruction) {
    ScopedMessageRecorder outer;
    {
        // While the inner recorder is alive it takes the boxes, so "inner" never reaches outer.
        // Once it is destroyed, outer records again.
        ScopedMessageRecorder inner;
        showMessage("inner");
        EXPECT_EQ(inner.texts(), QStringList{"inner"});
    }
    showMessage("outer");
    EXPECT_EQ(outer.texts(), QStringList{"outer"});
}

// A Japanese line in the box, the engine's lines and the statement only in its details.
TEST(MessageRecorder, DatabaseErrorShowsAJapaneseLineAndKeepsTheEngineLinesForTheDetails) {
    ScopedMessageRecorder rec;
    // The arguments are the engine's lines, two engine codes and the statement. Only the lines and
    // the statement reach the details.
    const platform::db::DbError dbError(
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"",
         "Problematic key value is (\"N\" = 1)"},
        -803, 335544665, "insert into T (N) values (?)");
    showException(dbError);
    // This runtime_error already carries a Japanese line, so it is shown as the text itself with
    // empty details (checked below).
    showException(std::runtime_error("'abc' は整数ではありません"));
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(rec.messages()[0].text, kDatabaseFailedLine);
    // The details are the engine lines joined by '\n', then the statement on a line of its own.
    EXPECT_EQ(rec.messages()[0].details, dbError.messages().join('\n') + "\ninsert into T (N) values (?)");
    EXPECT_EQ(rec.messages()[1].text, QStringLiteral("'abc' は整数ではありません"));
    EXPECT_TRUE(rec.messages()[1].details.isEmpty());
}

TEST(RealMessageBoxDetails, HoldTheEngineLinesAndTheStatementOutOfTheText) {
    QString text, details;
    // The callback runs once the real box is shown. Return on the focused button closes it, so
    // showException can return.
    uitest::whenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        details = box->detailedText();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    // A null backend makes showException open a real QMessageBox. The previous backend is put back
    // afterwards, so later tests keep the one that ran before.
    MessageBackend* const previous = setMessageBackend(nullptr);
    const platform::db::DbError dbError({"Dynamic SQL Error", "string right truncation"}, -303, 335544321,
                                        "update GROUP_NO set GP_NAME = ? where GP_NO = ?");
    showException(dbError);
    setMessageBackend(previous);
    EXPECT_EQ(text, kDatabaseFailedLine);
    // The same split holds on the real box: the Japanese line in text(), and the engine lines plus
    // statement only in detailedText().
    EXPECT_EQ(details, "Dynamic SQL Error\nstring right truncation\nupdate GROUP_NO set GP_NAME = ? where GP_NO = ?");
}

TEST(MessageTitle, IsTheApplicationTitle) {
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("介護記録"));
    EXPECT_EQ(applicationTitle(), QStringLiteral("介護記録"));
    // The display name is restored so tests that compare titles with applicationTitle() are not
    // affected by this one.
    QGuiApplication::setApplicationDisplayName(before);
}

// The real boxes, answered from the keyboard as a user would.
struct RealBoxCase {
    // The name is used both as the generated test name and by PrintTo.
    const char* name;
    MessageKind kind;
    // A Qt::Key value, stored as int and cast back when the key is sent.
    int key;
    Answer expected;
    QStringList buttons;
    QMessageBox::Icon icon;
};

// Without this overload GoogleTest would print the struct's raw bytes in failure messages; with
// it, only the case name is printed.
void PrintTo(const RealBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class RealMessageBox : public testing::TestWithParam<RealBoxCase> {};

TEST_P(RealMessageBox, KeyGivesTheAnswer) {
    const RealBoxCase& c = GetParam();
    QStringList buttons;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    uitest::whenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        title = box->windowTitle();
        icon = box->icon();
        text = box->text();
        // The key goes to the focused button if there is one, so Return presses the default button
        // as a user's Enter would.
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key(c.key));
    });
    // The '\r' in the input must come out as '\n' in the box text.
    EXPECT_EQ(showMessageBox(c.kind, "一行目\r二行目"), c.expected);
    // Both lists are sorted because the order in which QMessageBox lays out its buttons is not
    // under test; only the set of buttons is compared.
    buttons.sort();
    QStringList expectedButtons = c.buttons;
    expectedButtons.sort();
    EXPECT_EQ(buttons, expectedButtons);
    EXPECT_EQ(title, applicationTitle());
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(text, QStringLiteral("一行目\n二行目"));
}

// Return gives each box's default answer and Escape its escape answer. For YesNo and NoOk, Escape
// gives No; for Information, Escape still gives Ok, its only button. The final lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RealMessageBox,
    testing::Values(
        RealBoxCase{"NoOk_Enter_answers_Ok",
                    MessageKind::QuestionNoOk,
                    Qt::Key_Return,
                    Answer::Ok,
                    {"いいえ(&N)", "OK"},
                    QMessageBox::NoIcon},
        RealBoxCase{"NoOk_Escape_answers_No",
                    MessageKind::QuestionNoOk,
                    Qt::Key_Escape,
                    Answer::No,
                    {"いいえ(&N)", "OK"},
                    QMessageBox::NoIcon},
        RealBoxCase{"YesNo_Enter_answers_Yes",
                    MessageKind::QuestionYesNo,
                    Qt::Key_Return,
                    Answer::Yes,
                    {"はい(&Y)", "いいえ(&N)"},
                    QMessageBox::Warning},
        RealBoxCase{"YesNo_Escape_answers_No",
                    MessageKind::QuestionYesNo,
                    Qt::Key_Escape,
                    Answer::No,
                    {"はい(&Y)", "いいえ(&N)"},
                    QMessageBox::Warning},
        RealBoxCase{"YesIgnore_Enter_answers_Yes",
                    MessageKind::QuestionYesIgnore,
                    Qt::Key_Return,
                    Answer::Yes,
                    {"はい(&Y)", "無視(&I)"},
                    QMessageBox::Warning},
        RealBoxCase{"Information_Escape",
                    MessageKind::Information,
                    Qt::Key_Escape,
                    Answer::Ok,
                    {"OK"},
                    QMessageBox::NoIcon},
        RealBoxCase{
            "Error_Enter", MessageKind::Error, Qt::Key_Return, Answer::Ok, {"OK"}, QMessageBox::Critical}),
    [](const testing::TestParamInfo<RealBoxCase>& info) { return std::string(info.param.name); });

// Neither key in the cases above gives Ignore, so the button is found by its label, including its
// "&I" mnemonic, and clicked with the mouse.
TEST(RealMessageBoxButtons, IgnoreIsAnsweredByItsButton) {
    uitest::whenModalShown([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("無視(&I)"))
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    EXPECT_EQ(showMessageBox(MessageKind::QuestionYesIgnore, "q"), Answer::Ignore);
}

// A full disk is said in Japanese, with the engine's or the system's text only as the detail: a write
// stored nothing, a read outside any save could not read and changed nothing.
TEST(Messages, FullDiskIsSaidPlainly) {
    // Besides the lines, codes and statement, this constructor takes a list of codes and the OS
    // error ENOSPC, which is what marks the full disk.
    const platform::db::DbError engine({"I/O error during \"write\" operation for file \"x.fdb\"",
                                        "Error while trying to write to file"},
                                       -902, 335544344, "insert into T values (1)", {335544344}, ENOSPC);
    const std::runtime_error system("No space left on device");
    const std::runtime_error other("something else");
    // Two sources of a full disk are tried: the engine error carrying ENOSPC, and a plain
    // runtime_error with the system's text. Both must give the same lines.
    for (const std::exception* e : {static_cast<const std::exception*>(&engine),
                                    static_cast<const std::exception*>(&system)}) {
        const QString text = exceptionText(*e, true);
        EXPECT_TRUE(text.startsWith("ディスクの空き容量がないため保存できませんでした。何も保存されていません。"))
            << text.toStdString();
        EXPECT_EQ(exceptionText(*e), kReadDiskFullLine);
        EXPECT_TRUE(exceptionDetails(*e).contains(e == &engine ? engine.messages().join('\n')
                                                                : QString::fromUtf8(e->what())));
        // The statement must stay out of the Japanese text; it belongs only in the details.
        EXPECT_FALSE(text.contains("insert"));
    }
    // An English text that is not recognised falls back to kProgramFailedLine.
    EXPECT_EQ(exceptionText(other), kProgramFailedLine);
}

// Every box opens with a Japanese line on what happened and whether anything was stored; the engine's
// (or a library's) English goes to the details.
TEST(Messages, EveryErrorOpensWithAJapaneseLine) {
    namespace db = platform::db;
    // Builds an engine error with one line, a fixed SQL code, the given code also placed in the
    // code list, and an optional OS error.
    const auto engine = [](long code, const char* statement, int osError = 0) {
        return db::DbError({"engine line"}, -902, code, statement, {code}, osError);
    };
    const db::DbError keyViolation = engine(335544665, "insert into T (N) values (?)");
    const db::DbError readError = engine(335544569, "select N from T");
    const db::DbError commitError = engine(335544569, "");
    const db::DbError netWrite = engine(335544727, "select N from T");
    const db::DbError netDown = engine(335544721, "");
    const db::DbError shutDown = engine(335544856, "update T set N = 2");
    // The error is taken by value, so the mark is set on a copy and the original stays unmarked.
    const auto byCommit = [](db::DbError e) {
        e.markRaisedByCommit();
        return e;
    };
    const db::DbError lostCommit = byCommit(engine(335544727, ""));
    const db::DbError refusedCommit = byCommit(engine(335544569, ""));
    const db::DbError limbo = engine(335544459, "select N from T");
    // This error has no statement and only a code list, so its details are its own text.
    const db::DbError unsettled({"x.fdb に、途中で止まった更新（トランザクション 7）が残っています。"}, 0, 0, {},
                                {335544459});
    const db::DbError lock = engine(335544345, "update T set N = 2");
    const db::DbError diskFull = engine(335544344, "insert into T (N) values (?)", ENOSPC);
    const db::DbError diskFullCommit = byCommit(engine(335544344, "", ENOSPC));
    // Copied from diskFullCommit and then marked as left in limbo, which turns the line from
    // kDiskFullLine into kCommitUnfinishedLine.
    db::DbError diskFullLeftInLimbo = diskFullCommit;
    diskFullLeftInLimbo.markLeftInLimbo();
    const db::DbError ownText({"N: 「abc」は数値に変換できません"}, 0, 0, "select N from T");
    const db::UsageError misuse("no field X in: select N from T");
    const std::runtime_error library("JPEG error: bad huffman table");
    const std::runtime_error programText("この記録は他の端末で削除されたため、訂正は保存されませんでした。");
    // Each case holds a reference to one of the errors above, all of which outlive the array. The
    // writing flag alone switches read errors and lost connections between their read and write
    // lines. A shut-down attachment, and a lost connection marked as raised by a commit, give the
    // same line either way.
    const struct {
        const char* name;
        const std::exception& error;
        bool writing;
        QString text;
        QString details;
    } cases[] = {
        {"key violation", keyViolation, false, kDatabaseFailedLine, "engine line\ninsert into T (N) values (?)"},
        {"failed read", readError, false, kReadFailedLine, "engine line\nselect N from T"},
        {"failed read within a write", readError, true, kDatabaseFailedLine, "engine line\nselect N from T"},
        {"failed commit", commitError, false, kDatabaseFailedLine, "engine line"},
        {"connection lost by a read", netWrite, false, kReadConnectionLostLine, "engine line\nselect N from T"},
        {"connection lost by a read within a write", netWrite, true, kConnectionLostLine, "engine line\nselect N from T"},
        {"server not answering a read", netDown, false, kReadConnectionLostLine, "engine line"},
        {"server not answering a write", netDown, true, kConnectionLostLine, "engine line"},
        {"attachment shut down", shutDown, true, kConnectionLostLine, "engine line\nupdate T set N = 2"},
        {"attachment shut down under an unguarded write", shutDown, false, kConnectionLostLine,
         "engine line\nupdate T set N = 2"},
        {"connection lost by the commit", lostCommit, true, kCommitUnconfirmedLine, "engine line"},
        {"connection lost by a commit of its own", lostCommit, false, kCommitUnconfirmedLine, "engine line"},
        {"failed commit, link alive", refusedCommit, true, kDatabaseFailedLine, "engine line"},
        {"record in limbo", limbo, false, kLimboLine, "engine line\nselect N from T"},
        {"limbo not settled", unsettled, false, kLimboLine, unsettled.text()},
        {"lock conflict", lock, false, kLockLine, "engine line\nupdate T set N = 2"},
        {"full disk", diskFull, true, kDiskFullLine, "engine line\ninsert into T (N) values (?)"},
        {"full disk in a commit", diskFullCommit, true, kDiskFullLine, "engine line"},
        {"full disk after the parts of a commit were prepared", diskFullLeftInLimbo, true, kCommitUnfinishedLine,
         "engine line"},
        {"the layer's own text", ownText, false, "N: 「abc」は数値に変換できません", "select N from T"},
        {"misuse of the layer", misuse, false, kProgramFailedLine, "no field X in: select N from T"},
        {"a library's English", library, false, kProgramFailedLine, "JPEG error: bad huffman table"},
        {"a text of the programs", programText, false, QString::fromUtf8(programText.what()), ""},
    };
    // Each error is checked twice: for its text under the given writing flag, and for its details,
    // which never depend on that flag.
    for (const auto& c : cases) {
        EXPECT_EQ(exceptionText(c.error, c.writing), c.text) << c.name;
        EXPECT_EQ(exceptionDetails(c.error), c.details) << c.name;
    }
}
