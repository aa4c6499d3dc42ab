#include "ModalWatch.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::ui;

namespace {

// A form as the programs build them: its show handler runs in showEvent, a button closes it, and
// another button opens a further modal form.
class ProbeForm : public QDialog {
    Q_OBJECT
public:
    explicit ProbeForm(QWidget* owner = nullptr) : QDialog(owner) {
        setFixedSize(200, 100);
        Btn_OK = new QPushButton("OK", this);
        Btn_OK->setObjectName("Btn_OK");
        Btn_Sub = new QPushButton("sub", this);
        Btn_Sub->setObjectName("Btn_Sub");
        connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
        connect(Btn_Sub, &QPushButton::clicked, this, [this] { subResult = showModal(new ProbeForm, this); });
    }
    int showCount = 0;
    int closeCount = 0;
    int subResult = -1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Sub;

protected:
    void showEvent(QShowEvent* e) override {
        ++showCount;
        QDialog::showEvent(e);
        Btn_Sub->setFocus();
    }
    void closeEvent(QCloseEvent* e) override {
        ++closeCount;
        QDialog::closeEvent(e);
    }
};

class OtherForm : public QDialog {
    Q_OBJECT
};

} // namespace

TEST(ModalDriver, CallbackGetsTheShownFormWhichIsFreedAfterClose) {
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    ScopedModalDriver driver;
    QPointer<ProbeForm> seen;
    driver.then(as<ProbeForm>([&](ProbeForm* f) {
        seen = f;
        EXPECT_EQ(f->showCount, 1); // the show handler ran first
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->parentWidget(), &owner);
        EXPECT_TRUE(f->isWindow());
        EXPECT_EQ(f->pos(), QPoint(400, 350)); // centred on the owner
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
    }));
    EXPECT_EQ(showModal(new ProbeForm, &owner), QDialog::Accepted);
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(driver.shown(), QStringList{"ProbeForm"});
}

TEST(ModalDriver, FormLeftOpenIsClosedAsByTheUser) {
    ScopedModalDriver driver; // no callback: closed at once
    auto* form = new ProbeForm;
    QPointer<ProbeForm> alive(form);
    int closes = -1;
    QObject::connect(form, &QDialog::finished, [&] { closes = form->closeCount; });
    EXPECT_EQ(showModal(form, nullptr), QDialog::Rejected);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(alive.isNull());
}

TEST(ModalDriver, FormIsFreedWhenAnExceptionLeavesIt) {
    QWidget owner;
    ScopedModalDriver driver;
    QPointer<ProbeForm> seen;
    driver.then([&](QWidget* f) {
        seen = qobject_cast<ProbeForm*>(f);
        throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(showModal(new ProbeForm, &owner), std::runtime_error);
    EXPECT_TRUE(seen.isNull());
    EXPECT_TRUE(owner.findChildren<ProbeForm*>().isEmpty());
}

TEST(ModalDriver, FormOpenedFromACallbackTakesTheNextCallback) {
    ScopedModalDriver driver;
    QPointer<ProbeForm> outer, inner;
    driver.then(as<ProbeForm>([&](ProbeForm* f) {
        outer = f;
        QTest::mouseClick(f->Btn_Sub, Qt::LeftButton); // opens the nested form
        EXPECT_TRUE(inner.isNull());                   // freed when it closed
        EXPECT_EQ(f->subResult, QDialog::Accepted);
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
    }));
    driver.then(as<ProbeForm>([&](ProbeForm* f) {
        inner = f;
        EXPECT_EQ(f->parentWidget(), outer.data());
        EXPECT_TRUE(outer->isVisible());
        f->accept();
    }));
    EXPECT_EQ(showModal(new ProbeForm, nullptr), QDialog::Accepted);
    EXPECT_TRUE(outer.isNull());
    EXPECT_EQ(driver.shown(), QStringList({"ProbeForm", "ProbeForm"}));
    EXPECT_EQ(driver.pending(), 0u);
}

TEST(ModalDriver, ShownFormIsActiveWithTheFocusItsShowHandlerGave) {
    ScopedModalDriver driver;
    QPointer<ProbeForm> outer;
    driver.then(as<ProbeForm>([&](ProbeForm* f) {
        outer = f;
        EXPECT_TRUE(f->isActiveWindow());
        EXPECT_TRUE(f->Btn_Sub->hasFocus());
        QTest::mouseClick(f->Btn_Sub, Qt::LeftButton);
        EXPECT_TRUE(f->isActiveWindow()); // again, once the nested form has closed
    }));
    driver.then(as<ProbeForm>([&](ProbeForm* f) {
        EXPECT_TRUE(f->isActiveWindow());
        EXPECT_FALSE(outer->isActiveWindow());
    }));
    showModal(new ProbeForm, nullptr);
}

TEST(ModalDriver, RunLongFormStaysAliveAndRunsItsShowHandlerEachTime) {
    QWidget owner;
    auto* form = new ProbeForm(&owner);
    ScopedModalDriver driver([](QWidget* f) { static_cast<QDialog*>(f)->accept(); });
    EXPECT_EQ(showModalKeep(form), QDialog::Accepted);
    EXPECT_EQ(showModalKeep(form), QDialog::Accepted);
    EXPECT_EQ(form->showCount, 2);
    EXPECT_FALSE(form->isVisible());
}

// The opening read runs before the form is shown, each showing: a failed read is said once and the
// form is neither shown nor handed to a callback; kept, it reads again and opens once it succeeds.
TEST(FormLoad, FailedOpeningReadKeepsTheFormFromOpening) {
    ScopedMessageRecorder messages;
    QWidget owner;
    auto* form = new ProbeForm(&owner);
    bool readable = false;
    int reads = 0;
    bool shownWhenRead = true;
    loadOnOpen(form, [&] {
        ++reads;
        shownWhenRead = form->isVisible();
        if (!readable)
            throw std::runtime_error("cannot read");
    });
    ScopedModalDriver driver;
    bool called = false;
    driver.then([&](QWidget*) { called = true; });
    EXPECT_EQ(showModalKeep(form), NotOpened);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastTextAndDetails().contains("cannot read"));
    EXPECT_EQ(form->showCount, 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(driver.pending(), 1u);
    EXPECT_TRUE(driver.shown().isEmpty());
    EXPECT_EQ(driver.notOpened(), QStringList{"ProbeForm"});

    readable = true;
    EXPECT_EQ(showModalKeep(form), QDialog::Rejected);
    EXPECT_TRUE(called);
    EXPECT_EQ(reads, 2); // once per showing, not again at the show event
    EXPECT_FALSE(shownWhenRead);
    EXPECT_EQ(driver.shown(), QStringList{"ProbeForm"});
    EXPECT_EQ(messages.count(), 1);

    // Shown without showModal, it still reads at its show event.
    form->show();
    EXPECT_EQ(reads, 3);
    form->hide();
}

// The read when the form is made: its failure is said then; the next showing does not open and says
// nothing more; a later one reads again.
TEST(FormLoad, FailedReadWhenMadeIsSaidOnceAndTriedAgainLater) {
    ScopedMessageRecorder messages;
    QWidget owner;
    auto* form = new ProbeForm(&owner);
    int reads = 0;
    loadOnCreate(form, [&] {
        if (++reads < 3)
            throw std::runtime_error("cannot read");
    });
    EXPECT_EQ(messages.count(), 1);
    ScopedModalDriver driver;
    EXPECT_EQ(showModalKeep(form), NotOpened);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(showModalKeep(form), NotOpened);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(showModalKeep(form), QDialog::Rejected);
    EXPECT_EQ(showModalKeep(form), QDialog::Rejected);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(driver.notOpened().size(), 2);
    EXPECT_EQ(driver.shown().size(), 2);
}

TEST(ModalDriver, TypedCallbackRefusesAnotherForm) {
    ScopedModalDriver driver;
    driver.then(as<ProbeForm>([](ProbeForm*) {}));
    EXPECT_THROW(showModal(new OtherForm, nullptr), UnexpectedForm);
}

TEST(ModalPlacement, ScreenCentre) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ScopedModalDriver driver;
    QPoint pos;
    driver.then([&](QWidget* f) { pos = f->pos(); });
    QWidget owner;
    owner.setGeometry(0, 0, 100, 100);
    showModal(new ProbeForm, &owner, Placement::ScreenCentre);
    EXPECT_EQ(pos,
              QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + (screen.height() - 100) / 2));
}

// A frame centred on its owner moves by the least that keeps it inside the screen's available area;
// one larger than the area keeps its title bar on the screen.
TEST(ModalPlacement, CentredAndKeptInsideTheArea) {
    struct Case {
        const char* name;
        QSize frame;
        QRect over;
        QRect area;
        QPoint at;
    };
    const QRect screen(0, 0, 1366, 768);
    const QRect taskbarBelow(0, 0, 1366, 728);
    const QRect menu(279, 64, 808, 640); // the menu's frame, centred
    const Case cases[] = {
        {"fits_centred", {968, 760}, menu, screen, {199, 4}},
        {"below_the_screen", {968, 760}, menu.translated(0, 60), screen, {199, 8}},
        {"above_the_screen", {968, 760}, menu.translated(0, -60), screen, {199, 0}},
        {"right_of_the_screen", {648, 508}, QRect(1000, 100, 400, 300), screen, {718, 0}},
        {"left_of_the_screen", {648, 508}, QRect(-300, 300, 400, 300), screen, {0, 196}},
        {"taller_than_the_area", {968, 760}, menu, taskbarBelow, {199, 0}},
        {"second_screen", {648, 508}, QRect(3000, 900, 400, 300), QRect(1366, 0, 1920, 1040), {2638, 532}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeCentred(c.frame, c.over, c.area), c.at);
    }
}

// A real form over an owner near the screen's corner: shown inside the screen, frame included.
TEST(ModalPlacement, FormOverAnOwnerInTheCornerStaysOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 1366, 768)); // the facility screen of the tests
    QWidget owner;
    owner.resize(300, 200);
    owner.move(area.right() - 250, area.bottom() - 150);
    owner.show();
    ScopedModalDriver driver;
    QRect frame;
    driver.then([&](QWidget* f) { frame = f->frameGeometry(); });
    auto* form = new ProbeForm;
    form->setFixedSize(960, 720);
    showModal(form, &owner);
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    EXPECT_EQ(frame.bottomRight(), area.bottomRight());
}

// The real modal loop: the form is freed once the user closes it.
TEST(RealModal, DialogIsFreedAfterClose) {
    QWidget owner;
    QPointer<ProbeForm> form = new ProbeForm;
    uitest::whenModalShown([&](QWidget* w) {
        EXPECT_EQ(w, form.data());
        EXPECT_EQ(form->showCount, 1);
        QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    });
    EXPECT_EQ(showModal(form, &owner), QDialog::Accepted);
    EXPECT_TRUE(form.isNull());
}

TEST(RealModal, PlainWidgetRunsUntilClosed) {
    QPointer<QWidget> form = new QWidget;
    form->resize(120, 80);
    bool wasModal = false;
    uitest::whenModalShown([&](QWidget* w) {
        wasModal = w == form.data();
        w->close();
    });
    EXPECT_EQ(showModal(form, nullptr), 0);
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(form.isNull());
}

#include "modal_test.moc"
