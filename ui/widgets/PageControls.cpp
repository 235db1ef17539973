#include "ui/widgets/PageControls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "lang/Translate.h"

namespace {

// Set on a label once a tap on it switches its button.
constexpr const char* kLabelTapProperty = "labelTap";

// Lets a tap on a label switch the button it is tied to.
class TLabelTap : public QObject {
public:
    explicit TLabelTap(QLabel* label) : QObject(label) {
        label->setProperty(kLabelTapProperty, true);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QLabel*>(watched);
        auto* button = qobject_cast<QAbstractButton*>(label->buddy());
        if (!button || !button->isCheckable() || !button->isEnabled() || mouse->button() != Qt::LeftButton ||
            !label->rect().contains(mouse->position().toPoint()))
            return false;
        // click(), as a tap on the switch: its clicked handler stores the setting.
        button->click();
        return true;
    }
};

}  // namespace

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* FieldLabel(const QString& name, const QString& text, QWidget* field) {
    QLabel* label = NamedLabel(name, text, field->parentWidget());
    TieLabel(label, field);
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

QAction* NamedAction(const QString& name, const QString& text, QMenu* menu) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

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
    bar->setStyleSheet(QStringLiteral("#%1 { background-color: #AFEEEE; border-radius: 4px; }").arg(name));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 6, 6, 6);
    QLabel* label = NamedLabel(labelName, text, bar);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    layout->addWidget(label);
    if (titleLabel)
        *titleLabel = label;
    return bar;
}

QWidget* ButtonPanel(const QString& name, QWidget* parent, QHBoxLayout** layout) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    *layout = new QHBoxLayout(panel);
    (*layout)->setContentsMargins(0, 4, 0, 0);
    return panel;
}

namespace {
void applyTabChain(const QList<QPointer<QWidget>>& controls) {
    for (qsizetype i = 1; i < controls.size(); ++i)
        if (controls.at(i - 1) && controls.at(i))
            QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

// Waits until the page stands in a window of its own, then puts the chain in place.
class TDeferredTabChain : public QObject {
public:
    TDeferredTabChain(QWidget* page, const QList<QWidget*>& controls) : QObject(page), fPage(page) {
        for (QWidget* control : controls) fControls << control;
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == fPage && event->type() == QEvent::ParentChange && fPage->parentWidget()) {
            fPage->removeEventFilter(this);
            applyTabChain(fControls);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* fPage;
    QList<QPointer<QWidget>> fControls;
};
}  // namespace

// QWidget::setTabOrder leaves a control where it is when the Tab stop
// before it in the circular chain is the one it is to follow, which on a
// page made without a window is always so for its first control (its
// forerunner is the page's last). So a page that has no window yet gets
// its chain once it stands in the window, behind the window's controls.
void SetTabChain(const QList<QWidget*>& controls) {
    if (controls.isEmpty())
        return;
    QWidget* window = controls.first()->window();
    if (!window->parentWidget()) {
        new TDeferredTabChain(window, controls);
        return;
    }
    QList<QPointer<QWidget>> chain;
    for (QWidget* control : controls) chain << control;
    applyTabChain(chain);
}

void SetMemoText(QPlainTextEdit* memo, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    memo->setPlainText(text);
}

void ReadOnlyTabStop(QLabel* figure) {
    figure->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    figure->setFocusPolicy(Qt::StrongFocus);
}

void TieLabel(QLabel* label, QWidget* field) {
    Q_ASSERT(label->parentWidget() == field->parentWidget());
    label->setBuddy(field);
    if (!label->property(kLabelTapProperty).toBool())
        new TLabelTap(label);
}

void SetAccessibleCaption(QWidget* control, const QString& german) {
    control->setAccessibleName(TranslateText(german));
}
