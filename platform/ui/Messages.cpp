#include "platform/ui/Messages.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Photo.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QAbstractButton>
#include <QDebug>
#include <algorithm>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

MessageBackend* backend = nullptr;

Answer show(MessageKind kind, const QString& text, const QString& details = QString()) {
    if (!backend)
        return showMessageBox(kind, text, details);
    return details.isEmpty() ? backend->show(kind, text) : backend->showWithDetails(kind, text, details);
}

bool isQuestion(MessageKind kind) {
    return kind == MessageKind::QuestionYesIgnore || kind == MessageKind::QuestionYesNo ||
           kind == MessageKind::QuestionNoOk;
}

} // namespace

QString applicationTitle() {
    // applicationDisplayName falls back to applicationName (the executable's name) when no title is set.
    return QGuiApplication::applicationDisplayName();
}

void showMessage(const QString& text) {
    show(MessageKind::Information, text);
}
void showError(const QString& text, const QString& details) {
    show(MessageKind::Error, text, details);
}

namespace {

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isRead(const platform::db::DbError& e) {
    return platform::db::isReadStatement(e.statement());
}

// After a confirmed write of the handler the entry is stored, whatever fails after it: the line says
// so, and what failed.
QString savedLine(const platform::db::DbError& e) {
    namespace db = platform::db;
    if (db::isDiskFull(e))
        return kSavedDiskFullLine;
    if (db::isConnectionLost(e))
        return isRead(e) || e.statement().isEmpty() ? kSavedListNotReadLine : kSavedThenFailedLine;
    if (db::isInLimbo(e))
        return kSavedLimboLine;
    return isRead(e) ? kSavedListReadFailedLine : kSavedThenFailedLine;
}

// "Nothing stored" belongs to a click that tried to store something; a read only could not read.
QString diskFullLine(bool writing) {
    return writing || handlerStage() == HandlerStage::Saving ? kDiskFullLine : kReadDiskFullLine;
}

// The engine's lines are for whoever looks into the problem; the staff get a line of their own.
QString databaseLine(const platform::db::DbError& e, bool writing) {
    namespace db = platform::db;
    if (db::isCommitUnconfirmed(e))
        return db::isConnectionLost(e) ? kCommitUnconfirmedLine : kCommitUnfinishedLine;
    // The stage first: what the click stored decides what may be said of it.
    if (!writing && handlerStage() == HandlerStage::Saved)
        return savedLine(e);
    if (db::isDiskFull(e))
        return diskFullLine(writing);
    // Outside a write the link is found gone by a read, or by the attach before it (no statement); in
    // a save before the write was confirmed, nothing is stored.
    if (db::isConnectionLost(e)) {
        if (writing || !(isRead(e) || e.statement().isEmpty()))
            return kConnectionLostLine;
        return handlerStage() == HandlerStage::Reading ? kReadConnectionLostLine : kConnectionLostLine;
    }
    if (db::isInLimbo(e))
        return kLimboLine;
    if (db::isLockConflict(e))
        return kLockLine;
    if (!writing && isRead(e))
        return kReadFailedLine;
    return kDatabaseFailedLine;
}

} // namespace

QString exceptionText(const std::exception& e, bool writing) {
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e)) {
        // A text of the database layer itself (a character Shift-JIS cannot hold, a number that is
        // no number) is already the staff's: it stays.
        if (!platform::db::isEngineError(*db) && !platform::db::isDiskFull(*db))
            return db->messages().join(QLatin1Char('\n'));
        return databaseLine(*db, writing);
    }
    if (platform::db::isDiskFull(e))
        return !writing && handlerStage() == HandlerStage::Saved ? kSavedDiskFullLine : diskFullLine(writing);
    const QString said = QString::fromUtf8(e.what());
    // A text of the programs is Japanese; an English one comes from a library or a fault of the program.
    if (dynamic_cast<const platform::db::UsageError*>(&e) || isAscii(said))
        return kProgramFailedLine;
    return said;
}

QString exceptionDetails(const std::exception& e) {
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e)) {
        if (!platform::db::isEngineError(*db) && !platform::db::isDiskFull(*db))
            return db->statement();
        return db->text(); // every line of the engine, then the statement
    }
    if (const auto* picture = dynamic_cast<const PictureError*>(&e))
        return picture->details();
    if (exceptionText(e) != QString::fromUtf8(e.what()))
        return QString::fromUtf8(e.what());
    return QString();
}

namespace {
int lostLinkBoxes = 0;
int diskFullBoxesShown = 0;
} // namespace

int lostConnectionBoxes() {
    return lostLinkBoxes;
}

int diskFullBoxes() {
    return diskFullBoxesShown;
}

void showException(const std::exception& e, bool writing) {
    if (platform::db::isDiskFull(e)) {
        if (detail::diskFullToldInHandler()) {
            qWarning().noquote() << "full disk already said:" << QString::fromUtf8(e.what());
            return;
        }
        ++diskFullBoxesShown;
    }
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e); db && platform::db::isConnectionLost(*db))
        ++lostLinkBoxes;
    showError(exceptionText(e, writing), exceptionDetails(e));
}

Answer askYesIgnore(const QString& text) {
    return show(MessageKind::QuestionYesIgnore, text);
}
Answer askYesNo(const QString& text) {
    return show(MessageKind::QuestionYesNo, text);
}
Answer askNoOk(const QString& text) {
    return show(MessageKind::QuestionNoOk, text);
}

MessageBackend* setMessageBackend(MessageBackend* b) {
    MessageBackend* previous = backend;
    backend = b;
    return previous;
}

namespace {

struct Choice {
    QMessageBox::StandardButton button;
    const char* caption; // the captions of the platform the programs were written for
    Answer answer;
};

const Choice yes{QMessageBox::Yes, "はい(&Y)", Answer::Yes};
const Choice no{QMessageBox::No, "いいえ(&N)", Answer::No};
const Choice ignore{QMessageBox::Ignore, "無視(&I)", Answer::Ignore};
const Choice ok{QMessageBox::Ok, "OK", Answer::Ok};

// The look of each kind of box: icon, buttons in order, the default button, the Escape button.
struct BoxLayout {
    QMessageBox::Icon icon;
    std::vector<Choice> choices;
    Answer defaultAnswer;
    Answer escapeAnswer; // Closed: Escape does nothing
};

BoxLayout layoutOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return {QMessageBox::NoIcon, {ok}, Answer::Ok, Answer::Ok};
    case MessageKind::Error:
        return {QMessageBox::Critical, {ok}, Answer::Ok, Answer::Ok};
    case MessageKind::QuestionYesIgnore:
        return {QMessageBox::Warning, {yes, ignore}, Answer::Yes, Answer::Closed};
    case MessageKind::QuestionYesNo:
        return {QMessageBox::Warning, {yes, no}, Answer::Yes, Answer::No};
    case MessageKind::QuestionNoOk:
        break;
    }
    return {QMessageBox::NoIcon, {no, ok}, Answer::Ok, Answer::No};
}

} // namespace

Answer defaultAnswer(MessageKind kind) {
    return layoutOf(kind).defaultAnswer;
}

Answer showMessageBox(MessageKind kind, const QString& text, const QString& details) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(applicationTitle());
    // The texts break lines with CR alone; the label knows only LF.
    box.setText(storedLinesToText(text));
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);

    const BoxLayout layout = layoutOf(kind);
    box.setIcon(layout.icon);
    std::vector<std::pair<QAbstractButton*, Answer>> buttons;
    for (const Choice& c : layout.choices) {
        QPushButton* b = box.addButton(c.button);
        b->setText(QString::fromUtf8(c.caption));
        buttons.emplace_back(b, c.answer);
        if (c.answer == layout.defaultAnswer)
            box.setDefaultButton(b);
        if (c.answer == layout.escapeAnswer)
            box.setEscapeButton(b);
    }
    {
        // A box asked during a write (under the busy cursor) takes clicks.
        const ScopedOverrideCursor normal(Qt::ArrowCursor);
        box.exec();
    }

    for (const auto& [b, answer] : buttons) {
        if (box.clickedButton() == b)
            return answer;
    }
    return isQuestion(kind) ? Answer::Closed : Answer::Ok;
}

ScopedMessageRecorder::ScopedMessageRecorder() : previous_(setMessageBackend(this)) {}

ScopedMessageRecorder::~ScopedMessageRecorder() {
    setMessageBackend(previous_);
}

Answer ScopedMessageRecorder::show(MessageKind kind, const QString& text) {
    return showWithDetails(kind, text, QString());
}

Answer ScopedMessageRecorder::showWithDetails(MessageKind kind, const QString& text, const QString& details) {
    messages_.push_back({kind, text, details});
    if (!isQuestion(kind))
        return Answer::Ok;
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return hasFallback_ ? fallback_ : defaultAnswer(kind);
}

QStringList ScopedMessageRecorder::texts() const {
    QStringList out;
    for (const RecordedMessage& m : messages_)
        out << m.text;
    return out;
}

QString ScopedMessageRecorder::lastText() const {
    return messages_.empty() ? QString() : messages_.back().text;
}

QString ScopedMessageRecorder::lastTextAndDetails() const {
    return messages_.empty() ? QString() : messages_.back().text + QLatin1Char('\n') + messages_.back().details;
}

} // namespace platform::ui
