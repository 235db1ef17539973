#pragma once
// The fields of one pilot, as the pilot page shows them and the first-run
// wizard its own copy of them: surname and first name, the signature
// image, the training proof, the button that deletes the signature, and the
// declaration the pilot signs. The texts are German; the window's language
// switch translates the page's, the wizard its own.

#include <QWidget>

class QCheckBox;
class QScrollArea;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TImageView;
class TPilot;
class TPrompter;
class TUnterschrift;
class TVantrelo;

class TPilotFields : public QWidget {
    Q_OBJECT
public:
    explicit TPilotFields(QWidget* parent = nullptr);
    // New fields in a scroll box of their own (VertScrollBoxPilot), as the
    // pilot page and the wizard show them.
    static QScrollArea* InScrollBox(QWidget* parent, TPilotFields** fields);

    QLineEdit* edPilotNachname() const { return fEdPilotNachname; }
    QLineEdit* edPilotVorname() const { return fEdPilotVorname; }
    TImageView* ImageUnterschrift() const { return fImageUnterschrift; }
    QCheckBox* cbHatSchulungsnachweis() const { return fCbHatSchulungsnachweis; }
    QPushButton* btDeletePilotUnterschrift() const { return fBtDeletePilotUnterschrift; }
    QPlainTextEdit* MemoPilotenNotes2() const { return fMemoPilotenNotes2; }

    // Names and training proof empty, the image white.
    void Clear();
    // Surname and first name are given.
    bool NamesGiven() const;
    // The names or the training proof differ from pilot's (from nothing
    // for none).
    bool DiffersFrom(const TPilot* pilot) const;

    // The pilot with the values shown stored: pilot (none for a new one)
    // updated, or a new one made and listed. Its signature becomes what was
    // drawn on pad, or none when deleteSignature. None, once the user has
    // been told why, when the names are missing, a pilot with the same
    // values is stored already, or the save failed.
    TPilot* StorePilot(TVantrelo& vantrelo, TPilot* pilot, const TUnterschrift* pad, bool deleteSignature,
                       TPrompter& prompter) const;

private:
    QLineEdit* fEdPilotNachname;
    QLineEdit* fEdPilotVorname;
    TImageView* fImageUnterschrift;
    QCheckBox* fCbHatSchulungsnachweis;
    QPushButton* fBtDeletePilotUnterschrift;
    QPlainTextEdit* fMemoPilotenNotes2;
};
