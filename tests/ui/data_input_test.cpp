// Input helpers: memo text in its stored CR LF forms, phrases appended, lines added as the memo's line
// list adds them, combo boxes filled from a query column that also take typed text.
#include "data_fixture.h"

#include "platform/db/Error.h"
#include "platform/ui/DataInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace platform;
using namespace platform::ui;

namespace {

// Each case is checked both ways. The shown text is joined with CR LF only between lines, so
// "一行目\n二行目" becomes "一行目\r\n二行目" and "末尾\n" becomes "末尾\r\n" with nothing added after it. Loading
// that stored form back must then give the same shown text and the same joined form again.
TEST(DataInputMemo, StoredFormJoinsLinesWithCrLf) {
    struct Case {
        QString shown;
        QString stored;
    };
    const Case cases[] = {
        {"", ""},
        {"一行", "一行"},
        {"一行目\n二行目", "一行目\r\n二行目"},
        {"末尾\n", "末尾\r\n"},
        {"空行\n\n後", "空行\r\n\r\n後"},
    };
    QPlainTextEdit memo;
    for (const Case& c : cases) {
        memo.setPlainText(c.shown);
        // Streaming the shown text names the failing case in the test output.
        EXPECT_EQ(memoLinesJoined(&memo), c.stored) << c.shown.toStdString();
        setMemoStoredText(&memo, c.stored);
        EXPECT_EQ(memo.toPlainText(), c.shown);
        EXPECT_EQ(memoLinesJoined(&memo), c.stored);
    }
}

// Memos stored whole: every line ended by CR LF; what is loaded is stored again unchanged.
TEST(DataInputMemo, StoredWholeEndsEveryLineWithCrLf) {
    struct Case {
        QString shown;
        QString stored;
    };
    // Unlike the joined form, every line gets its own CR LF: "一行" stores as "一行\r\n". A text that
    // already ends with a break is not ended twice, so "末尾\n" stays "末尾\r\n" and "\n" gives a
    // single "\r\n". An empty memo stays empty.
    const Case cases[] = {
        {"", ""},
        {"一行", "一行\r\n"},
        {"一行目\n二行目", "一行目\r\n二行目\r\n"},
        {"末尾\n", "末尾\r\n"},
        {"\n", "\r\n"},
        {"空行\n\n後", "空行\r\n\r\n後\r\n"},
        {"二つ\n\n", "二つ\r\n\r\n"},
    };
    QPlainTextEdit memo;
    for (const Case& c : cases) {
        memo.setPlainText(c.shown);
        EXPECT_EQ(memoLinesEnded(&memo), c.stored) << c.shown.toStdString();
        // Loading the stored form and storing it again must reproduce it exactly, which is the
        // round trip the comment above promises.
        setMemoStoredText(&memo, c.stored);
        EXPECT_EQ(memoLinesEnded(&memo), c.stored) << c.shown.toStdString();
    }
}

// A phrase goes after the present text and ends with a line break: a text without a final line
// break goes on in its last line.
TEST(DataInputMemo, AppendGoesOnAfterThePresentText) {
    struct Case {
        QString before;
        QString after;
    };
    // An empty memo gets just the phrase and its break. "前の文" has no final break, so the phrase
    // joins its last line as "前の文句\n".
    const Case cases[] = {
        {"", "句\n"},
        {"前の文", "前の文句\n"},
        {"前の文\n", "前の文\n句\n"},
    };
    QPlainTextEdit memo;
    for (const Case& c : cases) {
        memo.setPlainText(c.before);
        memoAppend(&memo, "句");
        EXPECT_EQ(memo.toPlainText(), c.after) << c.before.toStdString();
    }
}

// The line break here comes from a typed Return rather than from setPlainText, and it must still
// be stored as CR LF. The widget is shown and focused so that the simulated keys reach it.
TEST(DataInputMemo, TypedLinesAreStoredWithCrLf) {
    QPlainTextEdit memo;
    memo.show();
    memo.setFocus();
    QTest::keyClicks(&memo, "ab");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "cd");
    EXPECT_EQ(memoLinesJoined(&memo), QStringLiteral("ab\r\ncd"));
}

TEST(DataInputMemo, AddLineAsTheLineListDoes) {
    struct Case {
        QString before;
        QString line;
        QString after;
    };
    // A line added to a text without a final break goes on a new line and gets no break of its
    // own: "記録" becomes "記録\n定型文". An empty memo or one ending in a break gets the line followed
    // by a break. An empty line still adds "\n".
    const Case cases[] = {
        {"", "定型文", "定型文\n"},
        {"", "", "\n"},
        {"記録", "定型文", "記録\n定型文"},
        {"記録", "", "記録\n"},
        {"記録\n", "定型文", "記録\n定型文\n"},
    };
    QPlainTextEdit memo;
    for (const Case& c : cases) {
        memo.setPlainText(c.before);
        memoAddLine(&memo, c.line);
        EXPECT_EQ(memo.toPlainText(), c.after) << c.before.toStdString() << " + " << c.line.toStdString();
    }
}

class DataInputCombo : public uitest::DataDbTest {};

TEST_F(DataInputCombo, FilledFromAColumnWithNothingSelected) {
    db::Query query(&db().database);
    // The rows come in descending code order, and the items below must keep that order. The field
    // is named "name" in lower case here but "NAME" in the next test, and both lookups work.
    query.setSql(QStringLiteral("select * from NAMES order by NAME_CODE desc"));
    QComboBox box;
    setupTypedTextCombo(&box);
    // This item is added before the fill, and the count of 3 below shows that the fill replaced
    // it.
    box.addItem(QStringLiteral("古い項目"));
    // The spies are attached after the old item was added. They check that the fill itself emits
    // no index or text change, even though it ends with no current item.
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    QSignalSpy text(&box, &QComboBox::currentTextChanged);

    // The helper returns the number of items it added.
    EXPECT_EQ(fillComboFromQuery(&box, query, QStringLiteral("name")), 3);
    EXPECT_TRUE(query.isOpen()); // opened by the helper
    EXPECT_EQ(query.recNo(), 1); // not moved
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("佐藤　一郎"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("鈴木　次郎"));
    EXPECT_EQ(box.itemText(2), QStringLiteral("山田　花子"));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(text.count(), 0);
}

TEST_F(DataInputCombo, TakesTypedTextWithoutAddingIt) {
    auto query = db().open(QStringLiteral("select * from NAMES order by NAME_CODE"));
    QComboBox box;
    setupTypedTextCombo(&box);
    fillComboFromQuery(&box, *query, QStringLiteral("NAME"));
    box.show();
    box.setFocus();
    // The Japanese part is inserted into the edit line directly, while the Latin part is typed key
    // by key. Both reach the same line edit.
    box.lineEdit()->insert(QStringLiteral("新しい"));
    QTest::keyClicks(box.lineEdit(), "item");
    // By default, Return in an editable QComboBox inserts the typed text as a new item. A count
    // still at 3 shows that setupTypedTextCombo keeps the text without adding it.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.currentText(), QStringLiteral("新しいitem"));
    EXPECT_EQ(box.count(), 3);

    // Choosing a list item afterwards replaces the typed text.
    box.setCurrentIndex(1);
    EXPECT_EQ(box.currentText(), QStringLiteral("鈴木　次郎"));
}

TEST_F(DataInputCombo, UnknownFieldIsAUsageError) {
    auto query = db().open(QStringLiteral("select * from NAMES"));
    QComboBox box;
    // A field the query does not have is reported as a usage error rather than a database error.
    EXPECT_THROW(fillComboFromQuery(&box, *query, QStringLiteral("NO_SUCH")), db::UsageError);
}

} // namespace
