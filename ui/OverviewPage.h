#pragma once
// The overview page: the first page of the main window's page stack. Its
// list, filters and selection strip are added here.

#include <QWidget>

class TOverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit TOverviewPage(QWidget* parent = nullptr);
};
