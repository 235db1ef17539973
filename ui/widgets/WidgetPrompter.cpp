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

namespace {
// The field under its prompt, with OK (the default button, so Enter
// confirms) and Cancel; true when confirmed. The field is named by its
// prompt (the label's buddy), or by the caption when there is none: a
// screen reader otherwise reads a field with no name.
bool runFieldDialog(QDialog& dialog, const QString& caption, const QString& prompt, QWidget* field) {
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    if (prompt.isEmpty()) {
        field->setAccessibleName(caption);
    } else {
        auto* label = new QLabel(prompt, &dialog);
        label->setBuddy(field);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(field);
    layout->addWidget(buttons);
    field->setFocus();
    return dialog.exec() == QDialog::Accepted;
}
}  // namespace

// Several lines, so a note with line breaks comes back as it went in. Tab
// moves on, as in every other field: a TAB typed into a note would be
// stored unseen.
bool TWidgetPrompter::inputText(const QString& caption, const QString& prompt, QString& value) {
    QDialog dialog(dialogParent());
    auto* edit = new QPlainTextEdit(value, &dialog);
    edit->setTabChangesFocus(true);
    if (!runFieldDialog(dialog, caption, prompt, edit))
        return false;
    value = edit->toPlainText();
    return true;
}

bool TWidgetPrompter::inputLine(const QString& caption, const QString& prompt, QString& value) {
    QDialog dialog(dialogParent());
    auto* edit = new QLineEdit(value, &dialog);
    if (!runFieldDialog(dialog, caption, prompt, edit))
        return false;
    value = edit->text();
    return true;
}

// The actions beside Close, which Escape and the window's close button
// press too: whoever leaves the box in a hurry has chosen nothing.
int TWidgetPrompter::choice(const QString& text, const QStringList& actions) {
    QMessageBox box(QMessageBox::NoIcon, boxTitle(), text, QMessageBox::Close, dialogParent());
    QList<QAbstractButton*> buttons;
    for (const QString& action : actions) buttons << box.addButton(action, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}
