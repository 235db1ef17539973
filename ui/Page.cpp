#include "Page.h"

#include <QVBoxLayout>

#include "VantreloMain.h"

TPage::TPage(const QString& pageName, TVantreloMainDlg& main)
    : QWidget(nullptr), fMain(main), fLayout(new QVBoxLayout(this)) {
    setObjectName(pageName);
}

TVantrelo* TPage::Vantrelo() const {
    return fMain.Vantrelo();
}
