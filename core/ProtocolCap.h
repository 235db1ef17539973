#pragma once
// A hostile file can give a protocol line for every one of millions of
// lines it holds, and a protocol that grows with the file costs more memory
// and time than the file itself. So each kind of line (a reason lines were
// left out, the lines about one file) is shown for its first entries only,
// and then summed up in one line with the number of lines not shown.

#include <QString>
#include <QStringList>
#include <vector>

class TProtocolCap {
public:
    static constexpr int kShownPerKind = 100;

    explicit TProtocolCap(int shownPerKind = kShownPerKind) : fShownPerKind(shownPerKind) {}
    // Appends CountLines to protocol when destroyed, so a reader with many
    // ways out never forgets them.
    explicit TProtocolCap(QStringList& protocol, int shownPerKind = kShownPerKind)
        : fShownPerKind(shownPerKind), fProtocol(&protocol) {}
    ~TProtocolCap();
    TProtocolCap(const TProtocolCap&) = delete;
    TProtocolCap& operator=(const TProtocolCap&) = delete;

    // Whether the next entry of this kind is to be shown: true for the
    // first shownPerKind entries of a kind, then false, and the entry's
    // lines are counted instead. Asked before a line is built, so a line
    // not shown costs nothing. An entry may stand for several lines (all
    // the lines about one file), which are shown or left out together.
    bool Take(const QString& kind, qint64 lines = 1);

    // One line for every kind that had entries not shown, in the order the
    // kinds were first met: "<kind>: <n> weitere Zeilen nicht aufgeführt".
    QStringList CountLines() const;

private:
    struct TKind {
        QString Name;
        int Shown = 0;
        qint64 LinesLeftOut = 0;
    };

    int fShownPerKind;
    QStringList* fProtocol = nullptr;
    // Few kinds: a list is quicker than a hash.
    std::vector<TKind> fKinds;
};
