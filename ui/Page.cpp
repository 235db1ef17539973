/*
 * Sets up a page: it is named by objectName and gets a vertical layout; the window overload also
 * keeps the window.
 */
#include "ui/Page.h"

#include <QVBoxLayout>

#include "ui/VantreloMain.h"

TPage::TPage(const QString& pageName, IPageHost& host) : QWidget(nullptr), fHost(host), fLayout(new QVBoxLayout(this)) {
    setObjectName(pageName);
}

TPage::TPage(const QString& pageName, TVantreloMainDlg& main) : TPage(pageName, static_cast<IPageHost&>(main)) {
    fMain = &main;
}
