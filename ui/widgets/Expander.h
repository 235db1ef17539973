#pragma once
// A section that folds away under its header: a click on the header asks
// for a toggle (HeaderClicked), the owner decides; the content below the
// header shows only while the section is expanded.

#include <QWidget>

class QToolButton;
class QVBoxLayout;

class TExpander : public QWidget {
    Q_OBJECT
public:
    // The header button is named after the expander with "Header" appended.
    TExpander(const QString& name, const QString& caption, QWidget* parent);

    bool IsExpanded() const { return fExpanded; }
    // Emits ExpandedChanged only when the state changes.
    void SetExpanded(bool value);
    void Toggle() { SetExpanded(!fExpanded); }

    QToolButton* Header() const { return fHeader; }
    // Holds the expander's controls; add them to its layout.
    QWidget* Content() const { return fContent; }
    QVBoxLayout* ContentLayout() const;

signals:
    void HeaderClicked();
    void ExpandedChanged(bool expanded);

private:
    QToolButton* fHeader;
    QWidget* fContent;
    bool fExpanded = true;
};
