#pragma once
// Pieces of the overview's list read from any place in it. The list's
// order (site, latest start first, pilot, id) is that of the index
// tbVantrelo_Liste_idx, so the lines after or before a line are read by a
// few seeks in that index, from the line's key on, and never by skipping
// the lines before: the first screenful, the last one and one in between
// cost the same in a period of ten lines or of five million, and SQLite
// sorts nothing. A site's lines are read site by site (the next site is
// one seek too), so a period's lines of one site are a range of the index.

#include <QList>
#include <QString>

#include "ui/overview/OverviewListModel.h"

class TSqlDatabase;

class TOverviewLineReader {
public:
    TOverviewLineReader(TSqlDatabase& db, const TOverviewStatement& statement) : fDb(db), fStatement(statement) {}

    // Up to count lines in the list's order: those after the line `after`
    // (from it on when inclusive), or the list's first without it. False
    // when the lines could not be read (LastError).
    bool ReadDown(const TOverviewRow* after, bool inclusive, int count, QList<TOverviewRow>& lines);
    // Up to count lines just before the line `before`, or the list's last
    // without it; in the list's order.
    bool ReadUp(const TOverviewRow* before, int count, QList<TOverviewRow>& lines);
    // The line of this id; found false when the list does not hold it.
    bool ReadLine(qint64 id, TOverviewRow& line, bool& found);
    QString LastError() const { return fLastError; }

private:
    // Adds the lines of these starts (a condition on Start alone, which
    // SQLite reads as one range of the index), the list's conditions and
    // these further ones, with their values, up to count lines in all; false
    // on an error. The period's own bounds are in starts where they narrow
    // the range: given beside a tighter one, SQLite took them for the range.
    bool Run(const QString& starts, const QVariantList& startValues, const QString& conditions,
             const QVariantList& values, int count, QList<TOverviewRow>& lines);
    // The lines beyond the anchor (from it on when inclusive), in the
    // list's order or, when up, against it.
    bool Read(const TOverviewRow* anchor, bool up, bool inclusive, int count, QList<TOverviewRow>& lines);
    // The site following (or, when up, preceding) site in the index's
    // order; the first (last) site without one. False when there is none.
    bool NextSite(const QVariant* site, bool up, QVariant& next);

    TSqlDatabase& fDb;
    const TOverviewStatement& fStatement;
    QString fLastError;
};
