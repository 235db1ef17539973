#pragma once
// The custom-language editor: every German text of the tables above an
// edit field for its translation, saved as the custom language file. It
// can load a translation file from anywhere and copy the custom file into
// a folder of the user's choice to pass it on. Its own texts are English
// and are not translated.
//
// The 289 rows are made on the main thread (widgets can be made nowhere
// else), in small batches after the first show, while the wait overlay
// stands; Save, Export and Load wait for the complete list. Closed while
// it builds, the dialog is freed and the build stops with it.

#include <QDialog>
#include <QMap>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TSperrLayout;

class TLanguageDlg : public QDialog {
    Q_OBJECT
public:
    // Application-modal and without owner; it frees itself when it closes.
    explicit TLanguageDlg(QWidget* parent = nullptr);
    ~TLanguageDlg() override;

    QToolButton* btZurueck() const { return fBtZurueck; }
    QPushButton* btLoadFile() const { return fBtLoadFile; }
    QToolButton* btExportAuswahl() const { return fBtExportAuswahl; }
    QPushButton* btSaveFile() const { return fBtSaveFile; }
    QScrollArea* lbSprache() const { return fLbSprache; }
    // The edit field of row i; none before that row is listed.
    QLineEdit* EditOf(int i) const { return EditDict.value(i); }
    // Every row is listed: the buttons that need the whole list work.
    bool IsListComplete() const { return EditDict.size() == int(deu.size()); }
    // A field differs from the custom language file as it stands (a file
    // loaded into the fields is not saved either).
    bool HoldsUnsavedInput() const;
    // Its back button, Escape and its close button: it closes without a
    // save only once the user has agreed to drop what was typed.
    void reject() override;

    // Writes the custom language file from the fields, one line per row (a
    // line break in a field is written as a blank). False, with the message
    // shown, when it could not be written (the old file stays).
    bool SaveLanguageFile();
    // Save, then a notice, then the dialog closes; kept open on a failure.
    void btSpracheSpeichernClick();
    // Save, then a copy of the file into a folder the user chooses.
    void btExportAuswahlClick();
    // A file chosen by the user into the fields.
    void btSpracheLadenClick();
    // fFilenameToLoad into the fields; nothing changes for a file that
    // cannot be read or has too many lines.
    void LoadLanguageFile();
    void SetFilenameToLoad(const QString& fileName) { fFilenameToLoad = fileName; }

    void ShowSperrLayout();
    void HideSperrLayout();

    // Copies fileName into a folder the user chooses (replacing a file of
    // that name there). False with the reason when the copy failed; true
    // also when the choice was cancelled.
    static bool CopyFileToDirectory(const QString& title, const QString& fileName, QString* error);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Lists the next batch of rows and comes back for the rest.
    void BuildRows(int from);

    QStringList deu;
    QStringList externLang;
    // The translations as the custom language file holds them.
    QStringList fSaved;
    QMap<int, QLineEdit*> EditDict;
    TSperrLayout* fSperrLayout = nullptr;
    bool isFirstStart = true;
    QString fFilenameToLoad;

    QToolButton* fBtZurueck;
    QPushButton* fBtLoadFile;
    QToolButton* fBtExportAuswahl;
    QPushButton* fBtSaveFile;
    QScrollArea* fLbSprache;
    QWidget* fRows;
    QVBoxLayout* fRowsLayout;
};
