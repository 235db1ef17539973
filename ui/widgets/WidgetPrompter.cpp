#include "ui/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
QWidget* dialogParent() {
    return QApplication::activeWindow();
}
QString boxTitle() {
    return QGuiApplication::applicationDisplayName();
}
QMessageBox::Icon iconOf(TDialogKind kind) {
    switch (kind) {
        case TDialogKind::Warning:
            return QMessageBox::Warning;
        case TDialogKind::Confirmation:
            return QMessageBox::Question;
        case TDialogKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

void TWidgetPrompter::message(const QString& text, TDialogKind kind) {
    QMessageBox box(iconOf(kind), boxTitle(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

bool TWidgetPrompter::question(const QString& text, bool defaultYes, TDialogKind kind) {
    QMessageBox box(iconOf(kind), boxTitle(), text, QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString TWidgetPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, folder, filter);
}

QString TWidgetPrompter::folderName(const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(dialogParent(), caption, folder);
}

bool TWidgetPrompter::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

// Several lines, so a note with line breaks comes back as it went in. Tab
// moves on, as in every other field: a TAB typed into a note would be
// stored unseen. The field is named by its prompt (the label's buddy).
bool TWidgetPrompter::inputText(const QString& caption, const QString& prompt, QString& value) {
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    auto* edit = new QPlainTextEdit(value, &dialog);
    edit->setTabChangesFocus(true);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->toPlainText();
    return true;
}

// Enter confirms (OK is the default button). The field is named by its
// prompt, or by the caption when there is none: a screen reader otherwise
// reads a field with no name.
bool TWidgetPrompter::inputLine(const QString& caption, const QString& prompt, QString& value) {
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(value, &dialog);
    if (prompt.isEmpty()) {
        edit->setAccessibleName(caption);
    } else {
        auto* label = new QLabel(prompt, &dialog);
        label->setBuddy(edit);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}
