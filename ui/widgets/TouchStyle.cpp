/*
 * Wraps the platform's current style and raises push buttons, tool buttons, check boxes, radio
 * buttons, combo boxes, spin boxes and menu items to at least kMinTouchHeight, leaving their
 * widths and all other drawing to the wrapped style; InstallTouchStyle puts it in place.
 */
#include "ui/widgets/TouchStyle.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

// Built from the name of the style in use, or from an empty name when the application has no style
// yet.
TTouchStyle::TTouchStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()) {}

QSize TTouchStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
        case CT_PushButton:
        case CT_ToolButton:
        case CT_CheckBox:
        case CT_RadioButton:
        case CT_ComboBox:
        case CT_SpinBox:
            result.setHeight(qMax(result.height(), kMinTouchHeight));
            break;
        case CT_MenuItem: {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            // Separators keep their thin height; a menu item whose option is not a menu item
            // option is raised too.
            if (!item || item->menuItemType != QStyleOptionMenuItem::Separator)
                result.setHeight(qMax(result.height(), kMinTouchHeight));
            break;
        }
        default:
            break;
    }
    return result;
}

void InstallTouchStyle() {
    // The type check makes a repeated call change nothing, so the style is never wrapped twice.
    if (!qobject_cast<TTouchStyle*>(QApplication::style()))
        QApplication::setStyle(new TTouchStyle);
}
