#pragma once
// A club's master data and logbook lines, stored in a working folder's
// logbook as a test needs them: sites, pilots (signed or not, with or
// without training proof), models and lines. Each call stores its row at
// once and gives the new id; Select chooses what the selection strip
// starts with. Every field has an initializer, so a row names only what it
// needs; unset fields are those of a new object.
//
//   TClubBuilder club;  // the logbook of the current directory
//   const int berg = club.Site({.name = "Berg", .town = "Musterstadt"});
//   const int anna = club.Pilot({.name = "Meier", .firstName = "Anna", .signature = QByteArray("PNG")});
//   const int ka8 = club.Model({.designation = "Ka 8", .frequency = f_35MHz});
//   club.Line({.pilot = "Meier, Anna", .site = "Berg, Musterstadt", .start = Now(), .pilotId = anna});
//   club.Select(berg, anna, ka8);

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"

struct TClubSite {
    QString name{};
    QString town{};
    QString street{};
    QString plz{};
    double latitude = 0;
    double longitude = 0;
    bool needsFlightDirector = false;
};

struct TClubPilot {
    QString name{};
    QString firstName{};
    bool trainingProof = false;
    // PNG bytes; none for a pilot who has not signed.
    std::optional<QByteArray> signature{};
};

struct TClubModel {
    QString designation{};
    TFlugModellTypes types = TFlugmodell().ModellTypCodes;
    TModellMotorTypes motors = TFlugmodell().MotorTypCodes;
    TGewichtsKlasse weight = TFlugmodell().GewichtsKlasse;
    TFrequenz frequency = TFlugmodell().Frequenz;
    QString channel{};
    QString registration{};
};

// A line carries its pilot and site as texts; the ids tie it to master
// data. An end of 0 leaves the line open.
struct TClubLine {
    QString pilot{};
    QString site{};
    TDateTime start = 0;
    TDateTime end = 0;
    bool flightDirector = false;
    QString model = QStringLiteral("Ka 8");
    int pilotId = -1;
    int siteId = -1;
    TFlugModellTypes types{};
    TFrequenzCodes frequency{};
    QString channel{};
    int modelId = -1;
    // Read from another device's file: its ids are that device's, and a
    // site id of ours it has none.
    bool imported = false;
};

class TClubBuilder {
public:
    // Adds to a logbook that is open already.
    explicit TClubBuilder(TVantrelo& vantrelo) : fVantrelo(&vantrelo) {}
    // Adds to the logbook of folder (the current directory when empty),
    // opened with the first row and closed with the builder: a folder the
    // builder adds nothing to stays as it was, ready for a first start.
    explicit TClubBuilder(const QString& folder = QString()) : fFolder(folder) {}
    ~TClubBuilder();
    TClubBuilder(const TClubBuilder&) = delete;
    TClubBuilder& operator=(const TClubBuilder&) = delete;

    // The logbook, for settings and accounts of the club.
    TVantrelo& Vantrelo();

    int Site(const TClubSite& site);
    int Pilot(const TClubPilot& pilot);
    int Model(const TClubModel& model);
    int Line(const TClubLine& line);
    // The site, pilot and model the selection strip starts with.
    void Select(int site, int pilot, int model);

private:
    QString fFolder;
    std::unique_ptr<TVantrelo> fOwn;
    TVantrelo* fVantrelo = nullptr;
};
