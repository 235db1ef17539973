// The real program killed (SIGKILL) in the middle of an import or an
// export, at several points, then started again. Whatever the point: the
// logbook opens and is sound, the next import stores every line of the
// file exactly once, no export stands cut off under its final name, and no
// temporary file is left behind.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>

#include "core/VantreloObjects.h"
#include "exchange/ZipArchive.h"
#include "tests/common/TestLockFolder.h"
#include "tests/common/TestSupport.h"

namespace {

[[maybe_unused]] const bool kOwnLockFolder = UseOwnTestLockFolder();

// Under the sanitizers the program runs several times slower; smaller
// files still keep it busy long enough for every kill point.
#ifdef __SANITIZE_ADDRESS__
constexpr int kGroesse = 3;
#else
constexpr int kGroesse = 10;
#endif

QString programPath() {
    const QString configured = qEnvironmentVariable("VANTRELO_BINARY");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../vantrelo"));
}

struct TLauf {
    bool getoetet = false;
    int exitCode = -1;
    qint64 ms = 0;
    // When ereignis first held, in ms since the start; -1 when never.
    qint64 ereignisMs = -1;
};

// Runs the program in dir, looking every millisecond whether ereignis
// holds (given the process id); toeten, given the time since the start
// and since the event (-1 before it), says when to kill it.
TLauf lauf(
    const QString& dir, const QStringList& arguments, const std::function<bool(qint64 pid)>& ereignis,
    const std::function<bool(qint64 ms, qint64 seitEreignis)>& toeten = [](qint64, qint64) { return false; }) {
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer uhr;
    uhr.start();
    process.start(programPath(), arguments);
    TLauf ergebnis;
    while (!process.waitForFinished(1)) {
        if (process.state() == QProcess::NotRunning)
            break;
        const qint64 ms = uhr.elapsed();
        if (ergebnis.ereignisMs < 0 && ereignis(process.processId()))
            ergebnis.ereignisMs = ms;
        if (toeten(ms, ergebnis.ereignisMs < 0 ? -1 : ms - ergebnis.ereignisMs) || ms > 120000) {
            process.kill();  // SIGKILL
            process.waitForFinished();
            ergebnis.getoetet = true;
            break;
        }
    }
    ergebnis.ms = uhr.elapsed();
    ergebnis.exitCode = process.exitCode();
    return ergebnis;
}

// Whether the process has a file open in one of the folders: an export
// being written, also into a file without a name yet.
bool schreibtIn(qint64 pid, const QStringList& ordner) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString ziel = QFileInfo(fds.filePath(fd)).symLinkTarget();
        for (const QString& o : ordner)
            if (ziel.startsWith(o + QLatin1Char('/')))
                return true;
    }
    return false;
}

QString integritaet(const QString& dir) {
    TSqlDatabase db;
    if (!db.open(QDir(dir).filePath(QStringLiteral("Vantrelo.db")), {}, false))
        return db.errorText();
    TSqlQuery q(db, QStringLiteral("PRAGMA integrity_check"));
    return q.next() ? q.value(0).toString() : q.errorText();
}

// Every file below dir, relative, except those the test made itself.
QStringList dateien(const QString& dir) {
    QStringList result;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) result << QDir(dir).relativeFilePath(it.next());
    result.sort();
    return result;
}

// What may lie in a working folder once the program has ended by itself:
// its databases and settings, backup copies, and finished exports.
bool erlaubt(const QString& relativ) {
    static const QRegularExpression muster(QStringLiteral(
        "^(Vantrelo\\.db|Vantrelo_Einstellungen\\.db|Vantrelo\\.ini|VantreloTexte\\.txt|Import/Backup/[^/]+|"
        "Export/Vantrelo_[0-9A-Za-z_]+\\.(CSV|VTD)|Pdf/Vantrelo_[0-9A-Za-z_]+\\.PDF)$"));
    return muster.match(relativ).hasMatch();
}

}  // namespace

class KillTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        if (!QFileInfo(programPath()).isExecutable())
            GTEST_SKIP() << "program not built: " << programPath().toStdString();
    }

    // A fresh working folder with the site selected last, whose server
    // account points at a port where no server listens: "-ftpimport" then
    // fails to fetch and imports what waits in the import folder.
    QString installation(const QString& name) {
        const QString ordner = path(name);
        QDir().mkpath(ordner);
        TVantrelo v(ordner);
        EXPECT_TRUE(v.HasDBConnection());
        auto* ort = new TOrt;
        ort->setOrtsName(QStringLiteral("Platz"));
        EXPECT_TRUE(v.SaveOrt(ort));
        v.setAuswahlOrt(ort->ID());
        TFTPRec konto;
        konto.HostName = QStringLiteral("127.0.0.1");
        konto.Port = QStringLiteral("1");
        konto.UserName = QStringLiteral("niemand");
        konto.Password = QStringLiteral("nichts");
        konto.OrtId = ort->ID();
        EXPECT_TRUE(v.SaveFtpDaten(konto));
        return ordner;
    }

    static TDateTime am(int tag, int minute) {
        return EncodeDateTime(QDate(2026, 5, 1 + tag % 28), QTime(8 + minute / 60 % 10, minute % 60));
    }

    // A VTD of n lines as another installation writes it.
    static QByteArray vtd(int n) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n";
        for (int i = 0; i < n; ++i)
            text += QStringLiteral(
                        "<Eintrag><PilotenName>Pilot %1</PilotenName><Start>%2</Start><Ende>%3</Ende>"
                        "<Modellbezeichnung>Rex</Modellbezeichnung><Kanal>5</Kanal>"
                        "<Notizen><![CDATA[Notiz %1]]></Notizen></Eintrag>\n")
                        .arg(i)
                        .arg(FormatDateTime(am(i, i)), FormatDateTime(am(i, i) + 0.01))
                        .toUtf8();
        return text + "</Vantrelo>\n";
    }

    // n logbook lines in May 2026, each signed.
    static void logbuch(const QString& ordner, int n) {
        TVantrelo v(ordner);
        TSqlDatabase& db = v.DatabaseManager().Connection();
        const QByteArray unterschrift = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAECAAAAACYhSmoAAAAEklEQVR4nGP4z8DAwMDAwAAADfABAc1KW/0AAAAASUVORK5CYII=");
        ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < n; ++i) {
            TSqlQuery q(db, QStringLiteral("INSERT INTO tbVantrelo (PilotenName, Start, Ende, Modellbezeichnung, "
                                           "Aufstiegsort, Kanal, Notizen, Unterschrift) VALUES (:p, :s, :e, 'Rex', "
                                           "'Platz', '5', :n, :u)"));
            q.bind(":p", QStringLiteral("Pilot %1").arg(i));
            q.bindDateTime(":s", am(i, i));
            q.bindDateTime(":e", am(i, i) + 0.01);
            q.bind(":n", QStringLiteral("Notiz %1").arg(i));
            q.bind(":u", unterschrift);
            ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
        }
        ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
    }

    static std::pair<int, int> zeilen(const QString& ordner) {
        TSqlDatabase db;
        if (!db.open(QDir(ordner).filePath(QStringLiteral("Vantrelo.db")), {}, false))
            return {-1, -1};
        TSqlQuery q(db, QStringLiteral("SELECT count(*), count(DISTINCT PilotenName) FROM tbVantrelo"));
        return q.next() ? std::make_pair(q.value(0).toInt(), q.value(1).toInt()) : std::make_pair(-1, -1);
    }

    static void nichtsUebrig(const QString& ordner) {
        for (const QString& datei : dateien(ordner))
            EXPECT_TRUE(erlaubt(datei)) << "left behind: " << datei.toStdString();
    }

    void importGetoetet(bool alsArchiv);
    void exportGetoetet(const char* art);

    // Each export file is whole: n lines, its closing part at the end.
    static void exporteGanz(const QString& ordner, int n) {
        for (const QString& datei : dateien(ordner)) {
            const QByteArray inhalt = readFile(QDir(ordner).filePath(datei));
            if (datei.endsWith(QLatin1String(".CSV"))) {
                EXPECT_EQ(inhalt.count("\r\n"), n + 1) << datei.toStdString();
                EXPECT_TRUE(inhalt.endsWith("\r\n")) << datei.toStdString();
            } else if (datei.endsWith(QLatin1String(".VTD"))) {
                QXmlStreamReader xml(inhalt);
                int eintraege = 0;
                while (!xml.atEnd())
                    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Eintrag"))
                        ++eintraege;
                EXPECT_FALSE(xml.hasError()) << datei.toStdString() << ": " << xml.errorString().toStdString();
                EXPECT_EQ(eintraege, n) << datei.toStdString();
            } else if (datei.endsWith(QLatin1String(".PDF"))) {
                EXPECT_TRUE(inhalt.startsWith("%PDF")) << datei.toStdString();
                EXPECT_TRUE(inhalt.trimmed().endsWith("%%EOF")) << datei.toStdString();
            }
        }
    }
};

// A large exchange file, loose or in an archive, killed as its journal is
// written, right after its move, and while its lines are stored; the next
// run stores every line once.
void KillTest::importGetoetet(bool alsArchiv) {
    const int n = 500 * kGroesse;
    writeFile(path(QStringLiteral("src/gross.vtd")), vtd(n));
    QString archiv = path(QStringLiteral("src/gross.zip"));
    ASSERT_TRUE(ZipFiles(archiv, {path(QStringLiteral("src/gross.vtd"))}, false));
    const QString name = alsArchiv ? QStringLiteral("gross.zip") : QStringLiteral("gross.vtd");
    const auto bereit = [&](const QString& ordnerName) {
        const QString ordner = installation(ordnerName);
        EXPECT_TRUE(QFile::copy(path(QStringLiteral("src/") + name), ordner + QStringLiteral("/Import/") + name));
        return ordner;
    };
    const auto verschoben = [&](const QString& ordner) {
        return [ordner, name](qint64) { return QFile::exists(ordner + QStringLiteral("/Import/Backup/") + name); };
    };
    // How long a whole run takes here and now, from the move of the file on.
    const QString ganz = bereit(QStringLiteral("ganz"));
    const TLauf voll = lauf(ganz, {QStringLiteral("-ftpimport")}, verschoben(ganz));
    ASSERT_FALSE(voll.getoetet);
    EXPECT_EQ(voll.exitCode, 0);
    ASSERT_EQ(zeilen(ganz), std::make_pair(n, n));
    ASSERT_GE(voll.ereignisMs, 0);
    const qint64 dauer = voll.ms - voll.ereignisMs;

    const struct {
        const char* wann;
        std::function<bool(const QString& ordner, qint64 seitVerschoben)> toeten;
    } punkte[] = {
        {"journal written",
         [](const QString& o, qint64) { return QFile::exists(o + QStringLiteral("/Vantrelo_Import.journal")); }},
        {"file moved", [](const QString&, qint64 seit) { return seit >= 0; }},
        {"half-way", [&](const QString&, qint64 seit) { return seit >= dauer / 2; }},
    };
    int fall = 0;
    for (const auto& punkt : punkte) {
        SCOPED_TRACE(punkt.wann);
        const QString ordner = bereit(QStringLiteral("fall%1").arg(++fall));
        const TLauf getoetet = lauf(ordner, {QStringLiteral("-ftpimport")}, verschoben(ordner),
                                    [&](qint64, qint64 seit) { return punkt.toeten(ordner, seit); });
        // The first two kills are sure to come, and right after the move
        // the file is surely not stored yet.
        if (fall <= 2) {
            EXPECT_TRUE(getoetet.getoetet);
        }
        if (fall == 2) {
            EXPECT_LT(zeilen(ordner).first, n);
        }
        EXPECT_EQ(integritaet(ordner), QStringLiteral("ok"));
        const TLauf weiter = lauf(ordner, {QStringLiteral("-ftpimport")}, [](qint64) { return false; });
        EXPECT_FALSE(weiter.getoetet);
        EXPECT_EQ(zeilen(ordner), std::make_pair(n, n));
        EXPECT_EQ(integritaet(ordner), QStringLiteral("ok"));
        EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/Import/Backup/") + name));
        nichtsUebrig(ordner);
    }
}

// An export killed as its writing begins and half-way into it: no file
// under its final name is cut off, nothing temporary stays, and the next
// run writes it whole.
void KillTest::exportGetoetet(const char* art) {
    const int n = 300 * kGroesse;
    const QString vorlage = installation(QStringLiteral("vorlage"));
    logbuch(vorlage, n);
    const auto kopie = [&](const QString& name) {
        const QString ordner = path(name);
        QDir().mkpath(ordner);
        for (const char* datei : {"Vantrelo.db", "Vantrelo_Einstellungen.db", "Vantrelo.ini"})
            EXPECT_TRUE(QFile::copy(QDir(vorlage).filePath(QString::fromLatin1(datei)),
                                    QDir(ordner).filePath(QString::fromLatin1(datei))));
        return ordner;
    };
    const QStringList argumente = {QString::fromLatin1(art), QStringLiteral("01.05.2026"),
                                   QStringLiteral("31.05.2026")};
    const auto schreibt = [](const QString& ordner) {
        return [ordner](qint64 pid) {
            return schreibtIn(pid, {ordner + QStringLiteral("/Export"), ordner + QStringLiteral("/Pdf")});
        };
    };
    const QString ganz = kopie(QStringLiteral("ganz"));
    const TLauf voll = lauf(ganz, argumente, schreibt(ganz));
    ASSERT_FALSE(voll.getoetet);
    EXPECT_EQ(voll.exitCode, 0);
    exporteGanz(ganz, n);
    // A file written in one go may be open too briefly to be seen: then the
    // kills come at a half and at nine tenths of the whole run.
    const bool gesehen = voll.ereignisMs >= 0;
    const qint64 dauer = gesehen ? voll.ms - voll.ereignisMs : voll.ms;
    for (const int zehntel : {gesehen ? 0 : 5, gesehen ? 5 : 9}) {
        SCOPED_TRACE(zehntel);
        const QString ordner = kopie(QStringLiteral("fall%1").arg(zehntel));
        const TLauf getoetet = lauf(ordner, argumente, schreibt(ordner), [&](qint64 ms, qint64 seit) {
            if (!gesehen)
                return ms >= dauer * zehntel / 10;
            // On a busy machine a brief write can slip between two looks:
            // then the kill comes when the whole run began to write.
            return seit >= dauer * zehntel / 10 || (zehntel == 0 && ms >= voll.ereignisMs);
        });
        // Only the kill as the writing begins is sure to come; a later one
        // may find the run over, which proves nothing but harms nothing.
        if (gesehen && zehntel == 0) {
            EXPECT_TRUE(getoetet.getoetet);
        }
        EXPECT_EQ(integritaet(ordner), QStringLiteral("ok"));
        exporteGanz(ordner, n);
        const TLauf weiter = lauf(ordner, argumente, [](qint64) { return false; });
        EXPECT_FALSE(weiter.getoetet);
        EXPECT_EQ(weiter.exitCode, 0);
        exporteGanz(ordner, n);
        nichtsUebrig(ordner);
    }
}

TEST_F(KillTest, KilledImportOfAnExchangeFileIsFinishedByTheNextImport) {
    importGetoetet(false);
}

TEST_F(KillTest, KilledImportOfAnArchiveIsFinishedByTheNextImport) {
    importGetoetet(true);
}

TEST_F(KillTest, KilledCsvExportLeavesNoCutOffFile) {
    exportGetoetet("-csv");
}

TEST_F(KillTest, KilledVtdExportLeavesNoCutOffFile) {
    exportGetoetet("-vtd");
}

TEST_F(KillTest, KilledPdfExportLeavesNoCutOffFile) {
    exportGetoetet("-pdf");
}
