#include "ui/window/Page.h"

#include <QVBoxLayout>

TPage::TPage(const QString& pageName, IPageHost& host) : QWidget(nullptr), fHost(host), fLayout(new QVBoxLayout(this)) {
    setObjectName(pageName);
}
