/*
 * A foldable section: a tool button as the header and a content widget, stacked without margins or
 * spacing. A header click only emits HeaderClicked. SetExpanded swaps the arrow and shows or hides
 * the content.
 */
#include "ui/widgets/Expander.h"

#include <QToolButton>
#include <QVBoxLayout>

TExpander::TExpander(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), fHeader(new QToolButton(this)), fContent(new QWidget(this)) {
    setObjectName(name);
    fHeader->setObjectName(name + QStringLiteral("Header"));
    fHeader->setText(caption);
    fHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fHeader->setArrowType(Qt::DownArrow);
    fHeader->setAutoRaise(true);
    fHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fContent->setObjectName(name + QStringLiteral("Content"));
    // The new layout sets itself on fContent, and ContentLayout's static_cast relies on that.
    new QVBoxLayout(fContent);
    fContent->layout()->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fHeader);
    layout->addWidget(fContent);
    // Nothing folds on a click until the owner calls SetExpanded or Toggle.
    connect(fHeader, &QToolButton::clicked, this, &TExpander::HeaderClicked);
}

QVBoxLayout* TExpander::ContentLayout() const {
    return static_cast<QVBoxLayout*>(fContent->layout());
}

void TExpander::SetExpanded(bool value) {
    if (value == fExpanded)
        return;
    fExpanded = value;
    // A down arrow means open and a right arrow means folded, matching the initial state of
    // fExpanded, which is true.
    fHeader->setArrowType(value ? Qt::DownArrow : Qt::RightArrow);
    fContent->setVisible(value);
    emit ExpandedChanged(value);
}
