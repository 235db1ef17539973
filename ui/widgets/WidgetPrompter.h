#pragma once
// The prompter of an interactive run: real message boxes, questions and
// file dialogs over the active window, and the desktop's opener for links
// and files. Main thread only, like the dialogs it shows.

#include "core/Prompter.h"

class TWidgetPrompter : public TPrompter {
public:
    // The kind decides the icon: none, the warning sign or the question mark.
    void message(const QString& text, TDialogKind kind = TDialogKind::Plain) override;
    bool question(const QString& text, bool defaultYes, TDialogKind kind = TDialogKind::Confirmation) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    bool openUrl(const QUrl& url) override;
    bool inputText(const QString& caption, const QString& prompt, QString& value) override;
    bool inputLine(const QString& caption, const QString& prompt, QString& value) override;
    int choice(const QString& text, const QStringList& actions) override;
    std::optional<bool> questionOrLeft(const QString& text, bool defaultYes,
                                       TDialogKind kind = TDialogKind::Confirmation) override;
};
