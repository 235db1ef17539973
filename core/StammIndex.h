#pragma once
// The master objects stored already, by the values the file import
// compares, so that deciding whether an incoming object is new costs one
// lookup instead of a walk over the whole table. The rule is that of
// TVantrelo::StammValueExists: texts trimmed and compared without regard
// to case (every letter folded, umlauts too), the flag and the codes
// exactly; a stored NULL matches nothing. Each kind is read from its table
// once, on first use; the import adds every object it stores.

#include <QSet>
#include <QString>
#include <array>

#include "core/VantreloBasisObjects.h"
#include "core/VantreloConst.h"

class TSqlDatabase;

class TStammIndex {
public:
    // Reads the kind's table unless it is read already; false, with the
    // reason in *error, when the table cannot be read.
    bool Load(TSqlDatabase& db, TStammArt art, QString* error);
    // Forgets what was read of a kind, after its rows were taken back.
    void Forget(TStammArt art);

    // The key of an object; objects with the same key count as the same.
    static QString Key(const TOrt& o);
    static QString Key(const TPilot& p);
    static QString Key(const TFlugmodell& m);
    bool Contains(TStammArt art, const QString& key) const { return fKeys[art].contains(key); }
    void Remember(TStammArt art, const QString& key) { fKeys[art].insert(key); }

private:
    std::array<QSet<QString>, sa_Modell + 1> fKeys;
    std::array<bool, sa_Modell + 1> fLoaded{};
};
