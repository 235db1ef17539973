/*
 * Keeps the process-wide prompter that every user dialog goes through, and two implementations of
 * it. The console prompter writes to stderr and answers with defaults; the recording prompter logs
 * each request and answers from queues filled beforehand. Prompter() makes the console prompter on
 * first use, and SetPrompter swaps in another, both under one mutex. ShowMessageToast sends
 * notices from worker threads to the main thread, where they are shown one after another.
 */
#include "core/Prompter.h"

#include <cstdio>
#include <deque>

#include "core/MainThread.h"

namespace {
// Guards g_prompter, so a caller's shared_ptr stays alive even when the global is replaced
// meanwhile.
std::mutex g_prompterMutex;
std::shared_ptr<TPrompter> g_prompter;
}  // namespace

// Base default: no input can be given, so the result is false and value is left as it was.
bool TPrompter::inputText(const QString&, const QString&, QString&) {
    return false;
}

bool TPrompter::inputLine(const QString&, const QString&, QString&) {
    return false;
}

// Base default: the text is shown as a message and -1 means no action was chosen.
int TPrompter::choice(const QString& text, const QStringList&) {
    message(text);
    return -1;
}

void TConsolePrompter::message(const QString& text, TDialogKind) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool TConsolePrompter::question(const QString& text, bool defaultYes, TDialogKind) {
    std::fprintf(stderr, "%s [%s]\n", text.toLocal8Bit().constData(), defaultYes ? "Ja" : "Nein");
    // Never waits for an answer: the default is printed in brackets and returned.
    return defaultYes;
}

bool TConsolePrompter::openUrl(const QUrl&) {
    return false;
}

void TRecordingPrompter::message(const QString& text, TDialogKind kind) {
    // Each recording method holds fMutex, so worker threads and the test thread can record at the
    // same time.
    std::lock_guard lock(fMutex);
    fEvents.push_back({Event::Message, text, kind});
}

bool TRecordingPrompter::question(const QString& text, bool defaultYes, TDialogKind kind) {
    std::lock_guard lock(fMutex);
    fEvents.push_back({Event::Question, text, kind, defaultYes});
    // Answers are used first in, first out, and the default is returned once they run out;
    // queueAnswer(false) followed by two questions gives false, then defaultYes.
    if (fAnswers.empty())
        return defaultYes;
    const bool answer = fAnswers.front();
    fAnswers.erase(fAnswers.begin());
    return answer;
}

QString TRecordingPrompter::openFileName(const QString& caption, const QString&, const QString&) {
    std::lock_guard lock(fMutex);
    fEvents.push_back({Event::OpenFile, caption});
    // openFileName and folderName draw from the one fFileNames queue; an empty string is returned
    // when it is empty.
    return fFileNames.isEmpty() ? QString() : fFileNames.takeFirst();
}

QString TRecordingPrompter::folderName(const QString& caption, const QString&) {
    std::lock_guard lock(fMutex);
    fEvents.push_back({Event::Folder, caption});
    return fFileNames.isEmpty() ? QString() : fFileNames.takeFirst();
}

bool TRecordingPrompter::openUrl(const QUrl& url) {
    std::lock_guard lock(fMutex);
    fEvents.push_back({Event::OpenUrl, url.toString(QUrl::FullyEncoded)});
    return fOpenUrlResult;
}

bool TRecordingPrompter::inputText(const QString& caption, const QString&, QString& value) {
    return answerInput(Event::Input, caption, value);
}

bool TRecordingPrompter::inputLine(const QString& caption, const QString&, QString& value) {
    return answerInput(Event::InputLine, caption, value);
}

// Shared by inputText and inputLine: the caption is recorded under its kind, and when no input is
// queued value stays untouched and the result is false.
bool TRecordingPrompter::answerInput(Event::Kind kind, const QString& caption, QString& value) {
    std::lock_guard lock(fMutex);
    fEvents.push_back({kind, caption});
    if (fInputs.isEmpty())
        return false;
    value = fInputs.takeFirst();
    return true;
}

int TRecordingPrompter::choice(const QString& text, const QStringList& actions) {
    std::lock_guard lock(fMutex);
    fEvents.push_back({Event::Choice, text, TDialogKind::Plain, false, actions});
    if (fChoices.empty())
        return -1;
    const int action = fChoices.front();
    fChoices.erase(fChoices.begin());
    return action;
}

void TRecordingPrompter::queueChoice(int action) {
    std::lock_guard lock(fMutex);
    fChoices.push_back(action);
}

void TRecordingPrompter::queueInput(const QString& text) {
    std::lock_guard lock(fMutex);
    fInputs.append(text);
}

void TRecordingPrompter::queueAnswer(bool yes) {
    std::lock_guard lock(fMutex);
    fAnswers.push_back(yes);
}

void TRecordingPrompter::queueFileName(const QString& name) {
    std::lock_guard lock(fMutex);
    fFileNames.append(name);
}

void TRecordingPrompter::setOpenUrlResult(bool ok) {
    std::lock_guard lock(fMutex);
    fOpenUrlResult = ok;
}

// Returns a copy taken under the lock, so the text helpers below iterate without holding fMutex.
std::vector<TRecordingPrompter::Event> TRecordingPrompter::events() const {
    std::lock_guard lock(fMutex);
    return fEvents;
}

static QStringList textsOf(const std::vector<TRecordingPrompter::Event>& events, TRecordingPrompter::Event::Kind kind) {
    QStringList result;
    for (const auto& e : events)
        if (e.kind == kind)
            result.append(e.text);
    return result;
}

QStringList TRecordingPrompter::messages() const {
    return textsOf(events(), Event::Message);
}
QStringList TRecordingPrompter::questions() const {
    return textsOf(events(), Event::Question);
}
QStringList TRecordingPrompter::openedUrls() const {
    return textsOf(events(), Event::OpenUrl);
}
QStringList TRecordingPrompter::choices() const {
    return textsOf(events(), Event::Choice);
}
QStringList TRecordingPrompter::inputs() const {
    return textsOf(events(), Event::Input);
}
QStringList TRecordingPrompter::lineInputs() const {
    return textsOf(events(), Event::InputLine);
}

// Warnings are messages and questions whose dialog kind is Warning.
QStringList TRecordingPrompter::warnings() const {
    QStringList result;
    for (const auto& e : events())
        if ((e.kind == Event::Message || e.kind == Event::Question) && e.dialogKind == TDialogKind::Warning)
            result.append(e.text);
    return result;
}

QStringList TRecordingPrompter::questionsDefaultingToYes() const {
    QStringList result;
    for (const auto& e : events())
        if (e.kind == Event::Question && e.defaultYes)
            result.append(e.text);
    return result;
}

// fOpenUrlResult is not reset and keeps its last value.
void TRecordingPrompter::clear() {
    std::lock_guard lock(fMutex);
    fEvents.clear();
    fAnswers.clear();
    fChoices.clear();
    fFileNames.clear();
    fInputs.clear();
}

std::shared_ptr<TPrompter> Prompter() {
    std::lock_guard lock(g_prompterMutex);
    if (!g_prompter)
        g_prompter = std::make_shared<TConsolePrompter>();
    return g_prompter;
}

std::shared_ptr<TPrompter> SetPrompter(std::shared_ptr<TPrompter> prompter) {
    std::lock_guard lock(g_prompterMutex);
    // The previous prompter is returned; passing nullptr makes the next Prompter() call create a
    // fresh console prompter.
    std::swap(g_prompter, prompter);
    return prompter;
}

// Notices queued by workers, waiting on the main thread. A modal box runs
// its own event loop, which would deliver the next queued notice while the
// first is still open; they wait here instead and follow one by one.
static std::deque<QString> g_pendingNotices;
// Touched only from tasks posted to the main thread, so no lock is needed.
static bool g_showingNotices = false;

static void showQueuedNotice(const QString& text) {
    g_pendingNotices.push_back(text);
    // A notice that arrives through a modal box's own event loop is only queued here; the outer
    // loop already running shows it once the current box closes.
    if (g_showingNotices)
        return;
    g_showingNotices = true;
    while (!g_pendingNotices.empty()) {
        const QString next = g_pendingNotices.front();
        g_pendingNotices.pop_front();
        ShowMessageDialog(next);
    }
    g_showingNotices = false;
}

// isShort is ignored, and an empty text shows nothing.
void ShowMessageToast(const QString& pMsg, bool /*isShort*/) {
    if (pMsg.isEmpty())
        return;
    if (IsMainThread()) {
        ShowMessageDialog(pMsg);
        return;
    }
    // The text is copied into the task, because pMsg may no longer exist when the main thread runs
    // it.
    PostToMainThread([text = pMsg] { showQueuedNotice(text); });
}

void ShowMessageDialog(const QString& text) {
    Prompter()->message(text);
}
