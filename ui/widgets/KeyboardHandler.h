#pragma once
// Keeps the focused control visible above an on-screen keyboard: when the
// keyboard would cover it, the window's scroll area moves up by exactly the
// covered part (the content is made taller for it); when the keyboard goes
// away, everything returns to normal. While Lock is set it only keeps the
// normal position.
//
// The keyboard is reported by the platform's input method; on a desktop it
// never appears, so keyboard areas can also be fed in through
// KeyboardShown / KeyboardHidden.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <optional>

class QScrollArea;
class QWidget;

class TKeyboardHandler : public QObject {
    Q_OBJECT
public:
    // aMainLayout is the content widget of aScrollBox. Lock starts off.
    TKeyboardHandler(QWidget* aForm, QScrollArea* aScrollBox, QWidget* aMainLayout);

    bool Lock() const { return fLock; }
    // Always returns to the normal position, also when the value is unchanged.
    void SetLock(bool Value);

    // The scroll area at the top again, its content filling it.
    void DoRestorePosition();

    // What the input method reports: whether its keyboard is up and where,
    // in the coordinates of the window that has the focus (wherever that
    // window stands on the screen).
    void InputMethodReported(bool visible, const QRectF& windowArea);
    // A keyboard occupying Bounds (screen coordinates) was shown or moved.
    void KeyboardShown(const QRectF& Bounds);
    void KeyboardHidden();
    // The form's focused control changed.
    void FocusChanged();
    // Widens ContentBounds (content coordinates) so the shifted position can
    // be scrolled to.
    void CalcContentBounds(QRectF& ContentBounds) const;

    // The keyboard's area in the form's coordinates; empty while none is shown.
    QRectF KBBounds() const { return fKBBounds; }
    // The content is shifted for the keyboard right now.
    bool NeedOffset() const { return fNeedOffset; }

private:
    void InputMethodChanged();
    void UpdatePosition();
    // Gives the content the height CalcContentBounds asks for.
    void ApplyContentBounds();
    // The scroll area sizes its content and scroll range anew.
    void Relayout();

    QPointer<QWidget> fForm;
    QPointer<QScrollArea> fVerticalScrollBox;
    QPointer<QWidget> fMainLayout;
    QRectF fKBBounds;
    bool fNeedOffset = false;
    bool fLock = false;
    // What the content had before the handler made it taller.
    struct TOwnContent {
        int minimumHeight;
        QMargins margins;
        int height;
    };
    std::optional<TOwnContent> fOwnContent;
};
