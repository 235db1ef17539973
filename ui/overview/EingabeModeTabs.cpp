/*
 * A QTabWidget whose height hints follow only the current tab, not the tallest one. Each tab
 * change calls updateGeometry, so the layout asks for the hints again.
 */
#include "ui/overview/EingabeModeTabs.h"

#include <QStyle>
#include <QTabBar>

namespace {
constexpr int kBelow = 5;
}  // namespace

TEingabeModeTabs::TEingabeModeTabs(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("tabControlEingabeMode"));
    connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
}

// Example: a 30-pixel tab bar, a 40-pixel page and a 1-pixel frame give 30 + 40 + 2 + 5 = 77. No
// current page counts as 0.
int TEingabeModeTabs::HeightForCurrent(bool minimum) const {
    const QWidget* current = currentWidget();
    const int page = current ? (minimum ? current->minimumSizeHint() : current->sizeHint()).height() : 0;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return tabBar()->sizeHint().height() + qMax(0, page) + 2 * frame + kBelow;
}

QSize TEingabeModeTabs::sizeHint() const {
    return QSize(QTabWidget::sizeHint().width(), HeightForCurrent(false));
}

QSize TEingabeModeTabs::minimumSizeHint() const {
    return QSize(QTabWidget::minimumSizeHint().width(), HeightForCurrent(true));
}
