#pragma once
// A date edit that takes a date as people type it, and tells it once it
// is typed to its end. QDateEdit reads a date at every section it passes
// (the year 2024 is 2020 after "20"), and takes a separator typed after a
// full section for a step to the section after the next ("31.12.2024"
// becomes 31.01.2012), and a tap leaves the cursor inside a part, where a
// digit typed does nothing. Here "31.12.2024", "31122024", "3.1.2024" and
// "31.12.24" (the years 2000 to 2099) all give their date, typed after Tab
// or after a tap into the edit, and DateEntered
// comes when the date is finished: Enter, the focus gone, a step by arrow,
// wheel or button, the calendar, or the program setting it.

#include <QDate>
#include <QDateEdit>

class TTypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TTypedDateEdit(const QDate& date, QWidget* parent = nullptr);

    void stepBy(int steps) override;

signals:
    // The date, once entered: set or stepped, or typed to its end and
    // other than before the typing.
    void DateEntered(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "31.12.24" as "31.12.2024".
    void ExpandShortYear();
    // Typing ends: its date is entered when it is another than before.
    void Finish();

    // Keys are being typed: the dates passed on the way are not entered.
    bool fTyping = false;
    QDate fTypedFrom;
    // The last digit filled its section, and QDateEdit went on to the next.
    bool fSectionFilled = false;
    // The focus came by a tap, which is yet to end.
    bool fFocusTap = false;
};
