#pragma once
// The figures of a statistics table in a view.

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QStringList>

#include "core/StatisticsTables.h"

// The figures of a grouping as a table: a row per group, its name first,
// and the line of what they add up to last, in bold. Made for hundreds of
// models and pilots: no item objects, and every row as high as the next, so
// nothing is measured row by row.
class TFiguresModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(const TStatisticsTable& table) {
        beginResetModel();
        fHeader = StatisticsTableHeader(table);
        // Names and their details (a member's pilot) read from the left, the
        // figures from the right; a table of details alone (the flying
        // days, the open lines) reads from the left throughout.
        fNames = int(table.WithFlights ? 1 + table.DetailColumns.size() : fHeader.size());
        fCells.clear();
        for (const TStatisticsShownRow& row : table.Rows) fCells.append(StatisticsTableCells(table, row));
        fHasTotal = table.Total.has_value();
        if (fHasTotal)
            fCells.append(StatisticsTableCells(table, *table.Total));
        endResetModel();
    }
    const QStringList& Header() const { return fHeader; }
    // Each row's texts, the line of totals last.
    const QList<QStringList>& Cells() const { return fCells; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fCells.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(fHeader.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() < fNames ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole && fHasTotal && index.row() == fCells.size() - 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        return fCells.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return fHeader.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList fHeader;
    int fNames = 1;
    // Texts made once: a view asks for each cell again and again.
    QList<QStringList> fCells;
    bool fHasTotal = false;
};
