/*
 * Builds the "Jetzt am Platz" page: a bold title, the flight director's line and two lists, one
 * for who is in the air and one for the channels in use. RefreshBoard reads today's open logbook
 * lines, makes the board from them and writes every text. A one-minute timer runs only between
 * PageEntered and PageLeft. The list model's reset and the site change call RefreshBoard only
 * while that timer is active, so a hidden page does no work and is made anew on entry.
 */
#include "ui/overview/AmPlatzPage.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/FieldBoard.h"
#include "core/OpenLines.h"
#include "core/VantreloBasisObjects.h"
#include "lang/Translate.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/widgets/PageControls.h"
#include "ui/window/Selection.h"

namespace {
// The horizontal scroll bar is off, so a long row wraps within the width given instead of
// scrolling sideways.
QListWidget* boardList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setProperty(kKeepTextsProperty, true);
    list->setWordWrap(true);
    // Rows a finger can tell apart.
    list->setSpacing(3);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QLabel* dataLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(kKeepTextsProperty, true);
    label->setWordWrap(true);
    return label;
}

// The rows' items are kept and their texts set, so the row a member reads
// by keys stays where it was and a screen reader's view of the list stays
// that of the list.
void fill(QListWidget* list, QStringList rows, const QString& none) {
    // An empty board still shows one row, the none text such as "niemand", so the list is never
    // blank while a site is shown.
    if (rows.isEmpty())
        rows << none;
    while (list->count() > rows.size()) delete list->takeItem(list->count() - 1);
    for (int i = 0; i < rows.size(); ++i) {
        if (i < list->count())
            list->item(i)->setText(rows.at(i));
        else
            list->addItem(rows.at(i));
    }
}
}  // namespace

// The captions are given in German here; RefreshBoard sets them again through TranslateText.
TAmPlatzPage::TAmPlatzPage(IPageHost& host) : TPage(QStringLiteral("tabAmPlatz"), host) {
    fLbAmPlatzTitel = dataLabel(QStringLiteral("lbAmPlatzTitel"), this);
    QFont big = fLbAmPlatzTitel->font();
    big.setBold(true);
    fLbAmPlatzTitel->setFont(big);
    fLbAmPlatzFlugleiter = dataLabel(QStringLiteral("lbAmPlatzFlugleiter"), this);
    ReadOnlyTabStop(fLbAmPlatzFlugleiter);
    fLvAmPlatzInDerLuft = boardList(QStringLiteral("lvAmPlatzInDerLuft"), this);
    fLbInDerLuft =
        FieldLabel(QStringLiteral("lbAmPlatzInDerLuft"), QStringLiteral("In der Luft:"), fLvAmPlatzInDerLuft);
    fLvAmPlatzKanaele = boardList(QStringLiteral("lvAmPlatzKanaele"), this);
    fLbKanaele = FieldLabel(QStringLiteral("lbAmPlatzKanaele"), QStringLiteral("Belegte Kanäle:"), fLvAmPlatzKanaele);
    SetAccessibleCaption(fLvAmPlatzInDerLuft, QStringLiteral("In der Luft"));
    SetAccessibleCaption(fLvAmPlatzKanaele, QStringLiteral("Belegte Kanäle"));

    PageLayout()->addWidget(fLbAmPlatzTitel);
    PageLayout()->addWidget(fLbAmPlatzFlugleiter);
    PageLayout()->addWidget(fLbInDerLuft);
    PageLayout()->addWidget(fLvAmPlatzInDerLuft, 3);
    PageLayout()->addWidget(fLbKanaele);
    PageLayout()->addWidget(fLvAmPlatzKanaele, 1);
    SetTabChain({fLbAmPlatzFlugleiter, fLvAmPlatzInDerLuft, fLvAmPlatzKanaele});

    fMinuteTimer = new QTimer(this);
    fMinuteTimer->setInterval(60 * 1000);
    connect(fMinuteTimer, &QTimer::timeout, this, &TAmPlatzPage::RefreshBoard);
    // The list is read again after every save, check-out and fetch.
    if (TOverviewListModel* list = Host().myVantrelo())
        connect(list, &QAbstractItemModel::modelReset, this, [this] {
            // A hidden page skips the refresh, because PageEntered refreshes anyway when it is
            // shown again.
            if (fMinuteTimer->isActive())
                RefreshBoard();
        });
    connect(&Host().Selection(), &TSelection::OrtChanged, this, [this] {
        if (fMinuteTimer->isActive())
            RefreshBoard();
    });
}

void TAmPlatzPage::PageEntered() {
    // The refresh comes before the timer starts, so the board is current at once and not only
    // after its first tick a minute later.
    RefreshBoard();
    fMinuteTimer->start();
}

void TAmPlatzPage::PageLeft() {
    fMinuteTimer->stop();
}

// All of the page's texts are set by RefreshBoard, so a change of language only needs a full
// refresh.
void TAmPlatzPage::RefreshLanguageDependentTexts() {
    RefreshBoard();
}

void TAmPlatzPage::RefreshBoard() {
    const TOrt* ort = Host().Selection().Ort();
    TVantrelo* vantrelo = Vantrelo();
    const QString titel = TranslateText(QStringLiteral("Jetzt am Platz"));
    // Without a site or a logbook the title stands alone, and the other label and both lists are
    // emptied, without any none row.
    if (!ort || !vantrelo) {
        fLbAmPlatzTitel->setText(titel);
        fLbAmPlatzFlugleiter->clear();
        fLvAmPlatzInDerLuft->clear();
        fLvAmPlatzKanaele->clear();
        return;
    }
    // The clock is read once, so the date read and every time in the air count to the same moment.
    const TDateTime jetzt = fClock();
    QList<TOpenLine> open;
    QString error;
    // A logbook that cannot be read shows why in place of the board.
    const bool read = ReadOpenLines(*vantrelo, DateOf(jetzt), open, &error);
    const TFieldBoard board = MakeFieldBoard(open, *ort, RunningTimerId(*vantrelo));
    fLbAmPlatzTitel->setText(titel + QStringLiteral(": ") + ort->Adresse());
    fLbAmPlatzFlugleiter->setText(read ? BoardFlugleiterText(board) : error);
    // The accessible name follows the text, so a screen reader says the current flight director or
    // the error.
    fLbAmPlatzFlugleiter->setAccessibleName(fLbAmPlatzFlugleiter->text());
    QStringList flights;
    for (const TBoardFlight& flight : board.InDerLuft) flights << BoardFlightText(flight, jetzt);
    fill(fLvAmPlatzInDerLuft, flights, TranslateText(QStringLiteral("niemand")));
    QStringList channels;
    for (const TBoardChannels& c : board.Kanaele) channels << BoardChannelsText(c);
    fill(fLvAmPlatzKanaele, channels, TranslateText(QStringLiteral("keine")));
    // The two captions are translated here because the constructor set them in German.
    fLbInDerLuft->setText(TranslateText(QStringLiteral("In der Luft:")));
    fLbKanaele->setText(TranslateText(QStringLiteral("Belegte Kanäle:")));
}
