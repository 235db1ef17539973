/*
 * Factories that make Qt controls under a parent and name them, so each can be found by
 * objectName. Each new widget is owned by its parent. The title bar and the button panel also hand
 * out their inner label or layout through out-parameters.
 */
#include "ui/PageControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* NamedEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* NamedButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The icon comes from the parent's style, so parent must not be null; auto-raise draws the button
// frame only on hover.
QToolButton* ToolBarButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(28, 28));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QFrame* TitleBar(const QString& name, const QString& labelName, const QString& text, QWidget* parent,
                 QLabel** titleLabel) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(name);
    // The #name selector keeps the background and rounded corners on the bar itself, so child
    // widgets keep their own look.
    bar->setStyleSheet(QStringLiteral("#%1 { background-color: #AFEEEE; border-radius: 4px; }").arg(name));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 6, 6, 6);
    QLabel* label = NamedLabel(labelName, text, bar);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    // Scales the current size, for example 10 pt becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    layout->addWidget(label);
    if (titleLabel)
        *titleLabel = label;
    return bar;
}

// layout must point to valid storage; it receives the panel's row layout, which has a 4-pixel top
// gap.
QWidget* ButtonPanel(const QString& name, QWidget* parent, QHBoxLayout** layout) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    *layout = new QHBoxLayout(panel);
    (*layout)->setContentsMargins(0, 4, 0, 0);
    return panel;
}

// Windows line ends become \n and trailing newlines are dropped, so "a\r\n\r\n" shows as "a" with
// no empty last line.
void SetMemoText(QPlainTextEdit* memo, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    memo->setPlainText(text);
}
