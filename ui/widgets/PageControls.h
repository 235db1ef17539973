#pragma once
// The small controls every data page is built from: labels, edits and
// buttons named after their control, a page's title bar and its tool bar
// of icon buttons, and the names a screen reader gives them. Texts are
// given in German; the language switch translates them with the window.
//
// A page names its controls where it builds them: a field is tied to its
// label (TieLabel), so it is read with whatever the label shows in the
// language shown; a control without a caption of its own (an icon button,
// a list, a memo) is named after a German text (SetAccessibleCaption),
// which a change of language translates as it does a hint. Buttons and
// check boxes with a caption are read by it.

#include <QList>
#include <QString>
#include <QStyle>

class QFrame;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent);
// A label beside field, on field's parent, tied to it (TieLabel).
QLabel* FieldLabel(const QString& name, const QString& text, QWidget* field);
QLineEdit* NamedEdit(const QString& name, QWidget* parent);
QPushButton* NamedButton(const QString& name, const QString& text, QWidget* parent);
// An item added to the menu, named after its control.
QAction* NamedAction(const QString& name, const QString& text, QMenu* menu);
// A flat button of a page's tool bar, showing a standard icon.
QToolButton* ToolBarButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint, QWidget* parent);
// A coloured bar across the page with its title in the middle; the title
// label is given back through titleLabel when asked for.
QFrame* TitleBar(const QString& name, const QString& labelName, const QString& text, QWidget* parent,
                 QLabel** titleLabel = nullptr);
// A row for the buttons at the bottom of a page.
QWidget* ButtonPanel(const QString& name, QWidget* parent, QHBoxLayout** layout);
// A figure the page shows for reading only (a total, a count) that Tab
// reaches and a screen reader reads as it stands, as a read-only text;
// a plain label is passed by.
void ReadOnlyTabStop(QLabel* figure);
// Ties label to field, which must share its parent (that is where a screen
// reader looks for it). A tap on the label of a switch or check box
// switches it, as a tap on the control itself does.
void TieLabel(QLabel* label, QWidget* field);
// Names control after the German text, in the language now in force.
void SetAccessibleCaption(QWidget* control, const QString& german);
// Tab goes through the controls in the order given (the order of the
// screen), each after the one before it.
void SetTabChain(const QList<QWidget*>& controls);
// A text of several lines in a memo; memos show LF line breaks where the
// translator gives CR LF.
void SetMemoText(QPlainTextEdit* memo, QString text);
