#pragma once
// The program's one window. Its creation builds everything else: the
// central object, the language, the pages; without a usable database it
// covers itself with a panel that only lets the user close the program.

#include <QMainWindow>
#include <memory>

class QStackedWidget;
class QToolBar;
class TDatabaseErrorPanel;
class TOverviewPage;
class TVantrelo;

class TVantreloMainDlg : public QMainWindow {
    Q_OBJECT
public:
    // baseDir holds the program's files; empty means the current directory.
    explicit TVantreloMainDlg(const QString& baseDir = QString(), QWidget* parent = nullptr);
    ~TVantreloMainDlg() override;

    TVantrelo* Vantrelo() const { return fVantrelo.get(); }
    QStackedWidget* Pages() const { return TabControl1; }
    TOverviewPage* OverviewPage() const { return tabUebersicht; }
    // The no-database panel; none while the database is usable.
    TDatabaseErrorPanel* NoDatabasePanel() const { return fNoDatabasePanel; }

    // [overview section: public members]

public slots:
    void CloseNoDatabaseApp();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate(const QString& baseDir);
    void FormDestroy();
    void CreateControls();
    void ApplyStoredLanguage();
    void ShowNoDatabasePanel();

    QToolBar* ToolBar1 = nullptr;
    QStackedWidget* TabControl1 = nullptr;
    TOverviewPage* tabUebersicht = nullptr;
    TDatabaseErrorPanel* fNoDatabasePanel = nullptr;

    std::unique_ptr<TVantrelo> fVantrelo;

    // [overview section: private members]
};
