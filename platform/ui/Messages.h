// Every message box of the programs: information, an error's text and the questions they ask.
// The boxes go through a replaceable backend, so tests record the texts and script the answers.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <vector>

namespace platform::ui {

enum class MessageKind {
    Information,       // plain box, no icon
    Error,             // an exception's text
    QuestionYesIgnore, // warning; Yes is the default
    QuestionYesNo,     // warning; Yes is the default, Escape answers No
    QuestionNoOk,      // no icon; OK is the default, Escape answers No
};

enum class Answer {
    Closed, // the box was closed without a button
    Ok,
    Yes,
    No,
    Ignore,
};

// The caption of every box: the application's title.
QString applicationTitle();

void showMessage(const QString& text);
// details: shown only when the user opens the box's details (a statement, for whoever looks into it).
void showError(const QString& text, const QString& details = QString());
// An exception as the staff see it: a Japanese line on what happened and whether anything was stored
// (an engine error, a lost connection, a transaction in limbo, a lock, a full disk, a fault of the
// program), the engine's lines and the statement in the details. A Japanese text of the programs
// themselves is shown as it stands. writing: the exception ended a write (rolled back), so even a
// failed read within it says that nothing was stored. A link lost during a commit says that whether
// the entry was stored is unknown; one lost outside a write by a read (or by the attach before it)
// says that the list could not be read, in a save handler (handlerStage) that nothing was stored
// before the write was confirmed. Whatever fails after a confirmed write of the handler outside a
// write of its own (a full disk, a record in limbo, a lock's commit) says that the entry is stored. A
// full disk says that nothing was stored only in a write or a save handler; a read says what failed.
// A full disk is told once per handler: what else meets it in the same click (a rollback, the list read
// after the failed save) only leaves a trace.
void showException(const std::exception& e, bool writing = false);
// How many boxes have said so far that the link to the database went away.
int lostConnectionBoxes();
// How many boxes have said so far that the disk is full.
int diskFullBoxes();
QString exceptionText(const std::exception& e, bool writing = false);
// The details: a database error's engine lines and statement, a picture's path and reason, an English
// text the box does not show; else empty.
QString exceptionDetails(const std::exception& e);

// The lines the boxes open with.
inline const QString kDatabaseFailedLine =
    QStringLiteral("データベースの処理に失敗しました。この操作の内容は保存されていません。");
inline const QString kReadFailedLine =
    QStringLiteral("データベースからの読み込みに失敗しました。データは変更されていません。");
inline const QString kConnectionLostLine =
    QStringLiteral("データベースとの接続が切れたため、この操作の内容は保存されていません。"
                   "データベースサーバーが動いているかを確かめてから、もう一度操作してください"
                   "（次の操作で接続し直します）。");
// The link went during the commit: the server may have stored the entry before it went.
inline const QString kCommitUnconfirmedLine =
    QStringLiteral("データベースとの接続が切れたため、この操作の内容が保存されたかどうかを確認できませんでした。"
                   "一覧で保存されているかを確かめてから、保存されていないときだけもう一度入力してください"
                   "（次の操作で接続し直します）。");
// A commit over several files failed part-way, for another reason than the link: what it left is
// settled (stored) later, so nothing here may say that it was not stored.
inline const QString kCommitUnfinishedLine =
    QStringLiteral("データベースへの書き込みが途中で失敗したため、この操作の内容が保存されたかどうかを確認できませんでした。"
                   "一覧で保存されているかを確かめてから、保存されていないときだけもう一度操作してください。");
// A read outside any save: it says nothing of what an earlier click stored.
inline const QString kReadConnectionLostLine =
    QStringLiteral("データベースとの接続が切れたため、一覧を読み込めませんでした。"
                   "データベースサーバーが動いているかを確かめてから、もう一度操作してください"
                   "（次の操作で接続し直します）。");
// The list read again after a save of the same click was confirmed: the entry is stored, so that staff
// do not enter it twice.
inline const QString kSavedListNotReadLine =
    QStringLiteral("データベースとの接続が切れたため、一覧を読み込み直せませんでした。"
                   "この操作の内容は保存されています。同じ操作を繰り返す必要はありません。"
                   "データベースサーバーが動いているかを確かめてから、操作を続けてください"
                   "（次の操作で接続し直します）。");
// A list read after a confirmed save that failed for another reason: the save stands.
inline const QString kSavedListReadFailedLine =
    QStringLiteral("データベースからの読み込みに失敗したため、一覧を読み込み直せませんでした。"
                   "この操作の内容は保存されています。同じ操作を繰り返す必要はありません。");
// What else fails in a click after its save was confirmed (a lock's commit, the list read again): the
// entry is stored, so that staff do not enter it twice.
inline const QString kSavedDiskFullLine =
    QStringLiteral("ディスクの空き容量がないため、保存の後の処理を完了できませんでした。"
                   "この操作の内容は保存されています。同じ操作を繰り返す必要はありません。\n"
                   "空き容量を確保してから、操作を続けてください。");
inline const QString kSavedLimboLine =
    QStringLiteral("途中で止まった更新がデータベースに残っているため、一覧を読み込み直せませんでした。"
                   "この操作の内容は保存されています。同じ操作を繰り返す必要はありません。"
                   "Tolvek・Dravol・Quenbar をすべて終了してから、もう一度起動してください。"
                   "それでも同じときは管理者に連絡してください。");
inline const QString kSavedThenFailedLine =
    QStringLiteral("保存の後のデータベースの処理に失敗しました。"
                   "この操作の内容は保存されています。同じ操作を繰り返す必要はありません。");
inline const QString kLimboLine =
    QStringLiteral("途中で止まった更新がデータベースに残っているため、この操作を行えませんでした。"
                   "この操作の内容は保存されていません。Tolvek・Dravol・Quenbar をすべて終了してから、"
                   "もう一度起動してください。それでも同じときは管理者に連絡してください。");
inline const QString kLockLine =
    QStringLiteral("他の端末が同じデータを使用中のため処理できませんでした。この操作の内容は保存されていません。"
                   "しばらくしてからもう一度操作してください。");
// Only for a click that tried to store something and stored nothing.
inline const QString kDiskFullLine =
    QStringLiteral("ディスクの空き容量がないため保存できませんでした。何も保存されていません。\n"
                   "空き容量を確保してから、もう一度保存してください。");
// A read of a click that stores nothing: it changed nothing, and what earlier clicks stored stays.
inline const QString kReadDiskFullLine =
    QStringLiteral("ディスクの空き容量がないため、一覧を読み込めませんでした。"
                   "データは変更されていません。これまでに保存した内容は保存されています。\n"
                   "空き容量を確保してから、もう一度操作してください。");
// The program's close: every save was committed and confirmed when it was made, so a close that fails
// leaves nothing unstored.
inline const QString kCloseDiskFullLine =
    QStringLiteral("ディスクの空き容量がないため、データベースを閉じる処理を完了できませんでした。"
                   "これまでに保存した内容は保存されています。同じ内容をもう一度入力する必要はありません。\n"
                   "空き容量を確保してください。");
inline const QString kCloseFailedLine =
    QStringLiteral("データベースを閉じる処理に失敗しました。"
                   "これまでに保存した内容は保存されています。同じ内容をもう一度入力する必要はありません。");
// A list read again after the link was made anew no longer holds the record it stood on (another
// workstation deleted or changed it): it stands on its first row, which staff must not act on unseen.
inline const QString kListReadAgainLine =
    QStringLiteral("データベースに接続し直したため、一覧を読み込み直しました。"
                   "選択していたデータは他の端末で削除または変更されていたため、一覧の先頭を選択しています。"
                   "選択を確かめてから操作してください。");
// The same, where the screen has put the list on another row since (the row the record held).
inline const QString kListReadAgainElsewhereLine =
    QStringLiteral("データベースに接続し直したため、一覧を読み込み直しました。"
                   "選択していたデータは他の端末で削除または変更されていました。"
                   "選択を確かめてから操作してください。");
// The same met by an action before it stored anything: the action stops rather than act on the first row.
inline const QString kListReadAgainStoppedLine =
    QStringLiteral("データベースに接続し直したため、一覧を読み込み直しました。"
                   "選択していたデータは他の端末で削除または変更されていたため、一覧の先頭を選択しています。"
                   "この操作は行われていません。選択を確かめてから、もう一度操作してください。");
inline const QString kProgramFailedLine =
    QStringLiteral("プログラムの内部で処理に失敗したため、この操作を完了できませんでした。");

Answer askYesIgnore(const QString& text);
Answer askYesNo(const QString& text);
Answer askNoOk(const QString& text);

// Shows one box and returns the answer; Information and Error answer Ok.
class MessageBackend {
public:
    virtual ~MessageBackend() = default;
    virtual Answer show(MessageKind kind, const QString& text) = 0;
    // A box with details; a backend that keeps no details shows the text alone.
    virtual Answer showWithDetails(MessageKind kind, const QString& text, const QString& details) {
        (void)details;
        return show(kind, text);
    }
};

// Installs a backend (nullptr: the real message boxes) and returns the one it replaces.
MessageBackend* setMessageBackend(MessageBackend* backend);

// The real boxes (also used by setMessageBackend(nullptr)).
Answer showMessageBox(MessageKind kind, const QString& text, const QString& details = QString());

// The answer a box gives when Enter is pressed at once: its default button.
Answer defaultAnswer(MessageKind kind);

struct RecordedMessage {
    MessageKind kind;
    QString text;
    QString details;
};

// For tests: installed for its lifetime, records every box in order. Questions take their answers
// from a queue of scripted answers; with the queue empty a question gives its default button's
// answer (or the fallback set with setFallback). Information and error boxes answer Ok and leave the
// queue alone. Nests: the previous backend comes back on destruction.
class ScopedMessageRecorder : public MessageBackend {
public:
    ScopedMessageRecorder();
    ~ScopedMessageRecorder() override;
    ScopedMessageRecorder(const ScopedMessageRecorder&) = delete;
    ScopedMessageRecorder& operator=(const ScopedMessageRecorder&) = delete;

    Answer show(MessageKind kind, const QString& text) override;
    Answer showWithDetails(MessageKind kind, const QString& text, const QString& details) override;

    void answer(Answer a) { answers_.push_back(a); } // the answer to the next question
    void setFallback(Answer a) {
        fallback_ = a;
        hasFallback_ = true;
    }
    std::size_t pendingAnswers() const { return answers_.size(); }

    const std::vector<RecordedMessage>& messages() const { return messages_; }
    QStringList texts() const;
    QString lastText() const;
    QString lastTextAndDetails() const; // the last box's text, then its details (an engine's lines)
    int count() const { return int(messages_.size()); }
    void clear() { messages_.clear(); }

private:
    MessageBackend* previous_;
    std::vector<RecordedMessage> messages_;
    std::deque<Answer> answers_;
    Answer fallback_ = Answer::Ok;
    bool hasFallback_ = false;
};

} // namespace platform::ui
