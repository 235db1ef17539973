#include "ui/widgets/TypedDateEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

TTypedDateEdit::TTypedDateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    setKeyboardTracking(false);
    lineEdit()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& changed) {
        if (!fTyping)
            emit DateEntered(changed);
    });
}

void TTypedDateEdit::Finish() {
    if (!fTyping)
        return;
    fTyping = false;
    fSectionFilled = false;
    if (date() != fTypedFrom)
        emit DateEntered(date());
}

void TTypedDateEdit::stepBy(int steps) {
    fTyping = false;
    fSectionFilled = false;
    QDateEdit::stepBy(steps);
}

void TTypedDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ExpandShortYear();
        QDateEdit::keyPressEvent(event);
        Finish();
        return;
    }
    const QString text = event->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit();
    const bool separator = text.size() == 1 && text.at(0).isPunct();
    if (!fTyping && (digit || separator || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        fTyping = true;
        fTypedFrom = date();
        // A digit over more than one part selected (all of it, Ctrl+A)
        // types the date anew from its day; the spin box itself would take
        // the digits for the whole text and drop them.
        if (digit && lineEdit()->selectedText().size() > sectionText(currentSection()).size())
            setSelectedSection(sectionAt(0));
    }
    // A separator right after a full section has been stepped over already.
    if (separator && fSectionFilled) {
        fSectionFilled = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    fSectionFilled = digit && currentSection() != before;
}

// A tap into the text chooses a part of the date to be typed over: the
// tap that brings the focus the day, as Tab does, so a date typed after it
// starts with its day wherever the tap fell; a tap after that the part
// tapped. The text's own field places the cursor first.
bool TTypedDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !fTyping) {
        const bool focusTap = fFocusTap;
        fFocusTap = false;
        QMetaObject::invokeMethod(
            this,
            [this, focusTap] {
                if (fTyping || !hasFocus() || currentSection() == NoSection)
                    return;
                setSelectedSection(focusTap ? sectionAt(0) : currentSection());
            },
            Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

void TTypedDateEdit::focusInEvent(QFocusEvent* event) {
    fFocusTap = event->reason() == Qt::MouseFocusReason;
    QDateEdit::focusInEvent(event);
}

// Also when the calendar opens: what was typed counts before it sets a date.
void TTypedDateEdit::focusOutEvent(QFocusEvent* event) {
    ExpandShortYear();
    QDateEdit::focusOutEvent(event);
    Finish();
}

void TTypedDateEdit::ExpandShortYear() {
    static const QRegularExpression shortYear(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})$"));
    const QRegularExpressionMatch typed = shortYear.match(lineEdit()->text());
    if (!typed.hasMatch())
        return;
    const QDate expanded(2000 + typed.captured(3).toInt(), typed.captured(2).toInt(), typed.captured(1).toInt());
    if (expanded.isValid())
        lineEdit()->setText(expanded.toString(displayFormat()));
}
