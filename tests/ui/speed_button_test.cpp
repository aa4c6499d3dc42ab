/*
 * Tests the grouping rules of SpeedButton. Buttons that share a group index under one parent act
 * as a set in which at most one is down. Setting the state in code changes which button is down
 * but emits no click. allowAllUp lets the down button be raised, a button without a group never
 * stays down, and a disabled button ignores clicks. The Row fixture builds such a set and records
 * the tag of each clicked button, in order, so each test can check both the down states and the
 * clicks.
 */
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Widgets.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using platform::ui::SpeedButton;

namespace {

// A row of speed buttons in group 1 (tags 100..102), one in group 2, and one ordinary button.
struct Row {
    QWidget panel;
    QList<SpeedButton*> group1;
    SpeedButton* other;
    SpeedButton* plain;
    QList<int> clickedTags;

    // allowAllUp is set on the first button only. The check at 179 reads it back from the third,
    // so the setting is shared across the group.
    explicit Row(bool allowAllUp) {
        for (int i = 0; i < 3; ++i) {
            auto* b = new SpeedButton(QString::number(i), &panel);
            b->setTag(100 + i);
            b->setGroupIndex(1);
            b->setGeometry(i * 60, 0, 60, 30);
            group1 << b;
        }
        group1[0]->setAllowAllUp(allowAllUp);
        other = new SpeedButton("other", &panel);
        other->setGroupIndex(2);
        other->setGeometry(200, 0, 60, 30);
        plain = new SpeedButton("plain", &panel);
        plain->setGeometry(300, 0, 60, 30);
        // Every SpeedButton child is connected, including other and plain. plain never gets a tag,
        // so its click is recorded as 0 (see 195).
        for (SpeedButton* b : panel.findChildren<SpeedButton*>())
            QObject::connect(b, &SpeedButton::clicked, &panel, [this, b] { clickedTags << b->tag(); });
        panel.show();
    }

    // Reports only group 1's states, in tag order 100..102.
    QList<bool> downs() const {
        QList<bool> out;
        for (SpeedButton* b : group1)
            out << b->downState();
        return out;
    }
};

void click(SpeedButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST(SpeedButton, AtMostOneOfAGroupIsDown) {
    Row row(false);
    // other, in group 2, is put down first so the later checks can show that group 1's changes
    // leave it alone.
    row.other->setDownState(true);
    click(row.group1[1]);
    EXPECT_EQ(row.downs(), QList<bool>({false, true, false}));
    click(row.group1[2]);
    EXPECT_EQ(row.downs(), QList<bool>({false, false, true}));
    // setDownState(true) raises the group's other buttons just as a click does, but it adds no tag
    // to clickedTags.
    row.group1[0]->setDownState(true);
    EXPECT_EQ(row.downs(), QList<bool>({true, false, false}));
    EXPECT_TRUE(row.other->downState());                // another group is not touched
    EXPECT_EQ(row.clickedTags, QList<int>({101, 102})); // setting the state is no click
}

TEST(SpeedButton, DownButtonClickedAgainStaysDownUnlessAllUpIsAllowed) {
    for (bool allowAllUp : {false, true}) {
        SCOPED_TRACE(allowAllUp);
        Row row(allowAllUp);
        EXPECT_EQ(row.group1[2]->allowAllUp(), allowAllUp); // shared by the group
        click(row.group1[1]);
        // The second click is on the button that is already down. With allowAllUp false it stays
        // down, giving {false, true, false}. With allowAllUp true it goes up, giving {false,
        // false, false}.
        click(row.group1[1]);
        EXPECT_EQ(row.downs(), QList<bool>({false, !allowAllUp, false}));
        EXPECT_EQ(row.clickedTags, QList<int>({101, 101})); // the handler runs both times
        row.group1[0]->setDownState(true);
        // Raising the only down button in code is refused unless allowAllUp is set. So the first
        // button stays down only in the false case.
        row.group1[0]->setDownState(false);
        EXPECT_EQ(row.downs(), QList<bool>({!allowAllUp, false, false}));
    }
}

TEST(SpeedButton, WithoutGroupNeverStaysDown) {
    Row row(false);
    click(row.plain);
    // plain has no group, so setDownState(true) leaves it up, and the click before it did not
    // leave it down either.
    row.plain->setDownState(true);
    EXPECT_FALSE(row.plain->downState());
    EXPECT_EQ(row.clickedTags, QList<int>({0}));
}

TEST(SpeedButton, DisabledButtonIgnoresClicks) {
    Row row(false);
    row.group1[1]->setEnabled(false);
    click(row.group1[1]);
    EXPECT_EQ(row.downs(), QList<bool>({false, false, false}));
    EXPECT_TRUE(row.clickedTags.isEmpty());
}

// Both rows use group index 1 but have different parents. Clicking in b does not raise a's down
// button, so a group is scoped to its parent.
TEST(SpeedButton, SameGroupIndexUnderAnotherParentIsAnotherGroup) {
    Row a(false), b(false);
    click(a.group1[0]);
    click(b.group1[1]);
    EXPECT_EQ(a.downs(), QList<bool>({true, false, false}));
    EXPECT_EQ(b.downs(), QList<bool>({false, true, false}));
}

namespace {

// What the staff see: a coloured button still greys when disabled, and a down button looks pressed.
QImage Looks(QWidget* w) {
    // grab renders the widget into a pixmap, so comparing the images checks what is actually
    // drawn.
    return w->grab().toImage();
}

TEST(SpeedButtonLook, DisabledAndDownStatesLookDifferent) {
    QWidget panel;
    auto* b = new SpeedButton(QStringLiteral("確認！"), &panel);
    b->setGeometry(0, 0, 100, 30);
    b->setGroupIndex(1);
    b->setAllowAllUp(true);
    // Only the Active ButtonText colour becomes blue. The Disabled one differs (233), which is why
    // the disabled grab differs from the up grab.
    platform::ui::setTextColour(b, Qt::blue);
    panel.show();
    const QImage up = Looks(b);
    b->setEnabled(false);
    const QImage disabled = Looks(b);
    EXPECT_NE(up, disabled);
    EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(b->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::blue));
    b->setEnabled(true);
    b->setDownState(true);
    EXPECT_NE(Looks(b), up);
}

} // namespace
