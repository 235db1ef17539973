#pragma once
// The program's style: the platform's own, with every button, check box,
// combo box, date or time edit and menu item at least one finger high,
// since the program is used on handhelds at the field.

#include <QProxyStyle>

class TTouchStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The least height of a touch target, in logical pixels.
    static constexpr int kMinTouchHeight = 40;

    TTouchStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

// Makes the application use TTouchStyle (once; later calls change nothing).
void InstallTouchStyle();
