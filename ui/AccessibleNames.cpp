#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "lang/SprachenLib.h"

namespace {

constexpr const char* kLabelTapName = "LabelTap";

// Lets a tap on a label switch the button it is tied to.
class TLabelTap : public QObject {
public:
    explicit TLabelTap(QLabel* label) : QObject(label) {
        setObjectName(QLatin1String(kLabelTapName));
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QLabel*>(watched);
        auto* button = qobject_cast<QAbstractButton*>(label->buddy());
        if (!button || !button->isCheckable() || !button->isEnabled() || mouse->button() != Qt::LeftButton ||
            !label->rect().contains(mouse->position().toPoint()))
            return false;
        // click(), as a tap on the switch: its clicked handler stores the setting.
        button->click();
        return true;
    }
};

// Label and field, by their names.
struct TTie {
    const char* label;
    const char* field;
};

// Each field and the label it is read with; a switch or check box also
// switches by a tap on its label.
const TTie kTies[] = {
    // The selection strip and the period of the overview.
    {"lbGelaende", "cbGelaende"},
    {"lbBezPilot", "cbPilot"},
    {"lbModell", "cbModell"},
    {"lbFiltern", "AuswahlFilterArt"},
    {"lbVonDatum", "deVonDatum"},
    {"lbBisDatum", "deBisDatum"},
    // The entry page.
    {"lbEintragTag", "deEintragDatum"},
    {"lbEintragStart", "teEintragStart"},
    {"lbEintragEnde", "teEintragEnde"},
    {"lbEintragNotiz", "memEintragNotiz"},
    {"lbEintragModellDetails", "memEintragModellDetails2"},
    // Sites, pilots, models.
    {"lbOrtsbezeichnung", "edOrtsbezeichnung"},
    {"lbOrtStrasse", "edOrtStrasse"},
    {"lbOrtPlz", "edOrtPlz"},
    {"lbOrtOrt", "edOrtOrt"},
    {"lbLatitude", "edLatitude"},
    {"lbLongitude", "edLongitude"},
    {"lbPilotNachname", "edPilotNachname"},
    {"lbPilotVorname", "edPilotVorname"},
    {"lbModellBezeichnung", "edModellBezeichnung"},
    {"lbGewichtsklasse", "cbGewichtsklasse"},
    {"lbFrequenz", "cbFrequenz"},
    {"lbKanal", "edKanal"},
    {"lbModellRegistriernummer", "edModellRegistriernummer"},
    // Server access and export.
    {"lbFtpGelaende", "cbFtpGelaende"},
    {"lbFtpServer", "edFtpServer"},
    {"lbFtpBenutzer", "edFtpBenutzer"},
    {"lbFtpPasswort", "edFtpPasswort"},
    {"lbFtpPort", "edFtpPort"},
    {"lbFtpVerzeichnis", "edFtpVerzeichnis"},
    {"lbFtpGastZugang", "cbFtpGastZugang"},
    {"lbEmailAn", "edEmailAn"},
    {"lbEmailCC", "edEmailCC"},
    // The switches of the settings and cleaning pages.
    {"lbTimermodus", "SwitchTimermodus"},
    {"lbShowDlgByNewFlugleiter", "SwitchShowDlgByNewFlugleiter"},
    {"lbExOrderByFlugleiter", "SwitchExOrderByFlugleiter"},
    {"lbAutoFtpUpload", "SwitchAutoFtpUpload"},
    {"lbPrintModellbezeichnung", "SwitchPrintModellbezeichnung"},
    {"lbCleanTempData", "SwitchDeleteTempData"},
    {"lbDeleteEintraege", "SwitchDeleteEintraege"},
    // The licence text under its caption.
    {"lbLizenzCaption", "memLizenzInfo"},
};

// A control and the German text it is read by.
struct TCaption {
    const char* control;
    const char* german;
};

// Controls that show an icon or data, not a caption of their own: named
// by what they do or hold, in texts the language tables translate.
const TCaption kCaptions[] = {
    // The tool bar and the page area.
    {"btMenu", "Menü"},
    {"btZurueck", "zurück"},
    {"btScanQR", "QR Scanner"},
    {"VertScrollBox1", "Vantrelo"},
    {"lbMenuScrollBox", "Menü"},
    // The overview.
    {"lvVantrelo", "Vantreloeinträge"},
    {"btHeute", "Alle Einträge von Heute anzeigen"},
    {"btExportAuswahl", "Vantrelo exportieren"},
    {"imgFlugleiterStart", "Anmelden"},
    {"imgFlugleiterEnde", "Abmelden"},
    // The entry page: the column of captions beside the model's details.
    {"memEintragModellDetails1", "Details zum gewähltem Modell:"},
    // The tool bars of the master-data pages.
    {"btAddGelaende", "Ort neu anlegen"},
    {"btPriorGelaende", "zurück"},
    {"btNextGelaende", "weiter"},
    {"btDeleteGelaende", "Löschen"},
    {"btAddPilot", "Pilot neu anlegen"},
    {"btPriorPilot", "zurück"},
    {"btNextPilot", "weiter"},
    {"btDeletePilot", "Löschen"},
    {"btAddNewModell", "Modell neu anlegen"},
    {"btPriorModell", "zurück"},
    {"btNextModell", "weiter"},
    {"btDeleteModell", "Löschen"},
    {"VertScrollBoxPilot", "Pilot"},
    // A list is not read with a label tied to it.
    {"lbModellTypen", "Modell Typen:"},
    {"lbModellMotorTypen", "Motor Typen:"},
    // The pilot's declaration, on the pilot and the signature page.
    {"MemoPilotenNotes2", "Der Pilot bestätigt, Kenntnis zu haben von"},
    {"memPilotenNotes", "Der Pilot bestätigt, Kenntnis zu haben von"},
    // Remark texts.
    {"ImageAddText", "neuer Text"},
    {"ImageDeleteText", "Löschen"},
    {"lvBemerkungstexte", "Texte bearbeiten"},
    // Server access, export, import, settings, cleaning.
    {"btShowPw", "Passwort anzeigen"},
    {"btSFTPUpload", "FTP-Upload"},
    {"memImportProtokoll", "Vantrelo Import"},
    {"cbLanguage", "Sprache"},
    {"DateEditDelete", "lokale Einträge bis zum angegebenen Datum löschen:"},
    // The bar of the pick lists.
    {"SubAuswahlBack", "zurück"},
    {"SubAuswahlDone", "fertig"},
};

}  // namespace

void TieLabel(QLabel* label, QWidget* field) {
    Q_ASSERT(label->parentWidget() == field->parentWidget());
    label->setBuddy(field);
    if (!label->findChild<QObject*>(QLatin1String(kLabelTapName), Qt::FindDirectChildrenOnly))
        new TLabelTap(label);
}

void SetAccessibleCaption(QWidget* control, const QString& german) {
    control->setAccessibleName(TranslateText(german));
}

void NameControls(QWidget* root) {
    for (const TTie& tie : kTies) {
        auto* label = root->findChild<QLabel*>(QLatin1String(tie.label));
        auto* field = root->findChild<QWidget*>(QLatin1String(tie.field));
        if (label && field)
            TieLabel(label, field);
    }
    for (const TCaption& caption : kCaptions) {
        const QList<QWidget*> controls = root->findChildren<QWidget*>(QLatin1String(caption.control));
        for (QWidget* control : controls) SetAccessibleCaption(control, QString::fromUtf8(caption.german));
    }
}
