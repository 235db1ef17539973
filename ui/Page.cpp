#include "Page.h"

#include <QVBoxLayout>

TPage::TPage(const QString& pageName, QWidget* parent) : QWidget(parent), fLayout(new QVBoxLayout(this)) {
    setObjectName(pageName);
}
