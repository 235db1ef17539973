#pragma once
// One page of the main window's page stack. Each page is a widget class of
// its own, named after its page (objectName), with a vertical layout that
// its controls fill.

#include <QWidget>

class QVBoxLayout;

class TPage : public QWidget {
    Q_OBJECT
public:
    TPage(const QString& pageName, QWidget* parent);

protected:
    QVBoxLayout* PageLayout() const { return fLayout; }

private:
    QVBoxLayout* fLayout;
};
