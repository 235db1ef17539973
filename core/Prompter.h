#pragma once
// Every message box, question, file dialog and opened file or link goes
// through one replaceable prompter. The window installs one that shows
// dialogs; tests and unattended batch runs keep one that never blocks.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <mutex>
#include <vector>

// What a box is, shown by its icon: a plain message, a warning (a missing
// prerequisite, a question before something is deleted or ended) or a
// question that only asks.
enum class TDialogKind { Plain, Warning, Confirmation };

class TPrompter {
public:
    virtual ~TPrompter() = default;
    // A modal message with an OK button.
    virtual void message(const QString& text, TDialogKind kind = TDialogKind::Plain) = 0;
    // A Yes/No question; defaultYes chooses the button that Enter presses.
    virtual bool question(const QString& text, bool defaultYes, TDialogKind kind = TDialogKind::Confirmation) = 0;
    // A file to open; empty when cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // A folder to choose; empty when cancelled.
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
    // Hands a link or a file to the program the system associates with it.
    virtual bool openUrl(const QUrl& url) = 0;
    // A text to enter under caption and prompt, value shown first (line
    // breaks kept); false when cancelled, and value then stays as it was.
    // A prompter without an input dialog cancels.
    virtual bool inputText(const QString& caption, const QString& prompt, QString& value);
    // One line of text, as inputText otherwise: Enter confirms and Tab
    // moves on, so neither ends up in the text.
    virtual bool inputLine(const QString& caption, const QString& prompt, QString& value);
    // A message that offers what may follow it: a button for each of
    // actions (their texts translated) beside the one that closes it. The
    // index of the action chosen, -1 when it was closed. A prompter without
    // such a box shows the message and chooses none.
    virtual int choice(const QString& text, const QStringList& actions);
};

// Writes messages to standard error and answers every question with its
// default: what a batch run without a person needs.
class TConsolePrompter : public TPrompter {
public:
    void message(const QString& text, TDialogKind kind = TDialogKind::Plain) override;
    bool question(const QString& text, bool defaultYes, TDialogKind kind = TDialogKind::Confirmation) override;
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    bool openUrl(const QUrl& url) override;
};

// Keeps what was shown and answers from a script; for tests.
class TRecordingPrompter : public TPrompter {
public:
    struct Event {
        enum Kind { Message, Question, OpenFile, Folder, OpenUrl, Input, InputLine, Choice } kind;
        QString text;
        // Of messages and questions.
        TDialogKind dialogKind = TDialogKind::Plain;
        // Of questions: Enter would answer Yes.
        bool defaultYes = false;
        // Of a choice.
        QStringList actions{};
    };
    void message(const QString& text, TDialogKind kind = TDialogKind::Plain) override;
    bool question(const QString& text, bool defaultYes, TDialogKind kind = TDialogKind::Confirmation) override;
    QString openFileName(const QString& caption, const QString&, const QString&) override;
    QString folderName(const QString& caption, const QString&) override;
    bool openUrl(const QUrl& url) override;
    // Both record the caption; they answer from queueInput in turn and
    // cancel when none is left.
    bool inputText(const QString& caption, const QString& prompt, QString& value) override;
    bool inputLine(const QString& caption, const QString& prompt, QString& value) override;
    // Answers from queueChoice in turn; closed (-1) when none is left.
    int choice(const QString& text, const QStringList& actions) override;

    // Answers used in turn by question(); when none is left the default is taken.
    void queueAnswer(bool yes);
    // The index of the action the next choice takes.
    void queueChoice(int action);
    // The next input dialog is confirmed with text.
    void queueInput(const QString& text);
    void queueFileName(const QString& name);
    void setOpenUrlResult(bool ok);

    std::vector<Event> events() const;
    QStringList messages() const;
    QStringList questions() const;
    QStringList openedUrls() const;
    // The texts of the choices offered.
    QStringList choices() const;
    // Captions of the input dialogs, of several lines and of one line.
    QStringList inputs() const;
    QStringList lineInputs() const;
    // Messages and questions shown as warnings.
    QStringList warnings() const;
    // The questions whose default answer was Yes.
    QStringList questionsDefaultingToYes() const;
    void clear();

private:
    bool answerInput(Event::Kind kind, const QString& caption, QString& value);

    mutable std::mutex fMutex;
    std::vector<Event> fEvents;
    std::vector<bool> fAnswers;
    std::vector<int> fChoices;
    QStringList fFileNames;
    QStringList fInputs;
    bool fOpenUrlResult = true;
};

// The installed prompter (a console prompter until one is installed). The
// caller shares it, so a prompter replaced meanwhile stays alive until the
// caller is done with it.
std::shared_ptr<TPrompter> Prompter();
// Installs a prompter and returns the one it replaces.
std::shared_ptr<TPrompter> SetPrompter(std::shared_ptr<TPrompter> prompter);

// The one notice routine: shows at once on the main thread, queues to the
// main thread from any other thread (in order, never blocking the worker;
// each queued box opens only after the one before it is closed).
// An empty text shows nothing.
void ShowMessageToast(const QString& pMsg, bool isShort = true);
// A plain message box with OK; main thread only.
void ShowMessageDialog(const QString& text);
