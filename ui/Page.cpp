#include "ui/Page.h"

#include <QVBoxLayout>

#include "ui/VantreloMain.h"

TPage::TPage(const QString& pageName, TVantreloMainDlg& main)
    : QWidget(nullptr), fMain(main), fLayout(new QVBoxLayout(this)) {
    setObjectName(pageName);
}

TVantrelo* TPage::Vantrelo() const {
    return fMain.Vantrelo();
}
