#include "VantreloMain.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>

#include "DatabaseErrorPanel.h"
#include "OverviewPage.h"
#include "SprachenLib.h"
#include "VantreloObjects.h"

TVantreloMainDlg::TVantreloMainDlg(const QString& baseDir, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("VantreloMainDlg"));
    setWindowTitle(QStringLiteral("Vantrelo"));
    CreateControls();
    FormCreate(baseDir);
}

TVantreloMainDlg::~TVantreloMainDlg() {
    FormDestroy();
}

void TVantreloMainDlg::CreateControls() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    addToolBar(ToolBar1);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    tabUebersicht = new TOverviewPage(TabControl1);
    TabControl1->addWidget(tabUebersicht);
    setCentralWidget(TabControl1);
}

// The order matters: the central object comes before the language, so the
// texts it writes while loading stay German; nothing that needs the
// database runs without one.
void TVantreloMainDlg::FormCreate(const QString& baseDir) {
    TabControl1->setCurrentWidget(tabUebersicht);

    fVantrelo = std::make_unique<TVantrelo>(baseDir);
    ApplyStoredLanguage();

    if (!fVantrelo->HasDBConnection()) {
        ShowNoDatabasePanel();
        return;
    }
    // The rest of the start-up follows here: combos and settings, the
    // overview list, the single-instance check, the command line.
}

void TVantreloMainDlg::ApplyStoredLanguage() {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetForm(this);
    manager.SetAppPath(fVantrelo->AppPath());
    // The manager stands at German here, so this single step leads straight
    // to the stored language.
    manager.SetLanguage(static_cast<TAppLanguage>(fVantrelo->Sprache()));
}

void TVantreloMainDlg::ShowNoDatabasePanel() {
    tabUebersicht->setEnabled(false);
    ToolBar1->setEnabled(false);
    fNoDatabasePanel = new TDatabaseErrorPanel(this);
    connect(fNoDatabasePanel->CloseButton(), &QPushButton::clicked, this, &TVantreloMainDlg::CloseNoDatabaseApp);
    fNoDatabasePanel->setGeometry(rect());
    fNoDatabasePanel->raise();
    fNoDatabasePanel->show();
}

void TVantreloMainDlg::CloseNoDatabaseApp() {
    close();
}

void TVantreloMainDlg::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (fNoDatabasePanel)
        fNoDatabasePanel->setGeometry(rect());
}

void TVantreloMainDlg::FormDestroy() {
    fVantrelo.reset();
}
