#pragma once
// The first-run wizard's tests: a window of a first start in an empty
// working folder, its wizard, and a camera there or not.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/QrPayload.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "tests/ui/PageOf.h"
#include "tests/ui/WindowFixture.h"
#include "ui/exchange/BarcodeManager.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/widgets/Unterschrift.h"
#include "ui/wizard/ErstEinrichtungDlg.h"
#include "ui/wizard/WizardHost.h"

// A camera that is there, or not, as the test says.
class TWizardTestCamera : public TQrFrameSource {
public:
    explicit TWizardTestCamera(bool available) : fAvailable(available) {}
    bool Available() const override { return fAvailable; }
    bool Start(QString*) override { return fActive = true; }
    void Stop() override { fActive = false; }
    bool IsActive() const override { return fActive; }

private:
    bool fAvailable;
    bool fActive = false;
};

// An empty working folder: the window made by each test is a first start.
class ErstEinrichtungTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder&) override {}
    bool StartsAtSetUp() const override { return false; }
    // The window of a first start, its question answered with Yes.
    TErstEinrichtungDlg* startWizard() {
        prompter().queueAnswer(true);
        window = makeWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->WizardHost().ErstEinrichtung() != nullptr; }, 3000));
        wizard = window->WizardHost().ErstEinrichtung();
        return wizard;
    }
    template <class T = QWidget>
    T* inWindow(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    // The wizard has language, pilot and signature controls of its own;
    // the window's pages were not needed for it, and none of theirs is in it.
    void expectOwnControls() {
        for (const char* name : {"cbLanguage", "lbLanguage", "VertScrollBoxPilot", "RectanglePilot", "edPilotNachname",
                                 "LayoutUnterschrift", "RectangleUnterschrift"}) {
            SCOPED_TRACE(name);
            ASSERT_NE(wizard->findChild<QWidget*>(QLatin1String(name)), nullptr);
            EXPECT_FALSE(window->isAncestorOf(wizard->findChild<QWidget*>(QLatin1String(name))));
        }
        for (const char* page : {"tabPilot", "tabUnterschrift", "tabAppEinstellungen"})
            EXPECT_EQ(window->Pages()->MadePage(QLatin1String(page)), nullptr) << page;
    }
    // Closed, with the window's pages as they were.
    void expectClosed() {
        closed();
        EXPECT_FALSE(window->WizardHost().IsErstEinrichtungOpen());
        for (const char* page : {"tabPilot", "tabUnterschrift"})
            EXPECT_EQ(window->Pages()->MadePage(QLatin1String(page)), nullptr) << page;
    }
    void closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(wizard.isNull());
        EXPECT_EQ(window->WizardHost().ErstEinrichtung(), nullptr);
    }
    void useCamera(bool available) {
        auto* scanner = static_cast<TQRScannerPage*>(window->PageByName(QStringLiteral("tabQRScanner")));
        scanner->SetFrameSource(std::make_unique<TWizardTestCamera>(available));
    }
    // Enter where the user presses it: on the control with the focus.
    void pressEnter() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && wizard->isAncestorOf(focus) ? focus : wizard.data(), Qt::Key_Return);
    }
    // Types the pilot's names into the wizard's pilot fields.
    void typePilot(const QString& nachname, const QString& vorname) {
        auto* nachnameEdit = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
        auto* vornameEdit = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"));
        ASSERT_TRUE(nachnameEdit && vornameEdit);
        nachnameEdit->setText(nachname);
        vornameEdit->setText(vorname);
    }
    QStringList siteNames() const {
        QStringList names;
        for (int i = 0; i < window->Vantrelo()->MasterData().ListOrte().Count(); ++i)
            names << window->Vantrelo()->MasterData().ListOrte().Items(i)->OrtsName();
        return names;
    }

    QPointer<TErstEinrichtungDlg> wizard;
};
