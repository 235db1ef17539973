// The signature pad and its way from the pad into the pilot, the entries
// checked in afterwards and the PDF report.

#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabletEvent>

#include "core/ExportServices.h"
#include "core/LogbookExport.h"
#include "core/MasterData.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/UnterschriftPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/Unterschrift.h"

namespace {
// Pixels that are clearly not white.
int inked(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

QImage fromPng(const QByteArray& png) {
    QImage image;
    image.loadFromData(png, "PNG");
    return image;
}
}  // namespace

class SignaturePadTest : public EntryWindowTest {
protected:
    TUnterschrift* pad() const { return window->Unterschrift(); }
    // The pilot page of the selected pilot, then the pad.
    TUnterschrift* openPad() {
        PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr);
        click("btUnterschrift");
        EXPECT_EQ(pageName(), QStringLiteral("tabUnterschrift"));
        QCoreApplication::processEvents();
        return pad();
    }
    // A stroke of the mouse across the pad.
    void sign(TUnterschrift* p) {
        const int h = p->height();
        QTest::mousePress(p, Qt::LeftButton, {}, QPoint(10, h / 2));
        QTest::mouseMove(p, QPoint(p->width() / 2, h / 4));
        QTest::mouseMove(p, QPoint(p->width() - 10, h * 3 / 4));
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(p->width() - 10, h * 3 / 4));
    }
    TImageView* pilotImage() const { return control<TImageView>("ImageUnterschrift"); }
};

TEST_F(SignaturePadTest, StrokesComeFromMousePenAndTouch) {
    TUnterschrift* p = openPad();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Thickness(), 14);
    // The bitmap has the pad's logical size, whatever the pixel ratio.
    EXPECT_EQ(p->Bitmap().size(), p->size());
    EXPECT_EQ(p->Bitmap().pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_TRUE(p->IsEmpty());

    // A tap without movement draws nothing.
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(inked(p->Bitmap()), 0);
    EXPECT_TRUE(p->IsEmpty());

    sign(p);
    EXPECT_GT(inked(p->Bitmap()), 100);
    EXPECT_FALSE(p->IsEmpty());
    EXPECT_EQ(fromPng(p->AsStream()).size(), p->size());
    EXPECT_EQ(QByteArray::fromBase64(p->AsString().toLatin1()), p->AsStream());

    p->Clear();
    std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    QTest::touchEvent(p, touch.get()).press(0, QPoint(20, 20));
    QTest::touchEvent(p, touch.get()).move(0, QPoint(120, 40));
    QTest::touchEvent(p, touch.get()).release(0, QPoint(120, 40));
    EXPECT_GT(inked(p->Bitmap()), 50);

    p->Clear();
    const QPointingDevice pen(QStringLiteral("stift"), 4711, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    auto tablet = [&](QEvent::Type type, QPointF pos) {
        QTabletEvent event(type, &pen, pos, p->mapToGlobal(pos), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QCoreApplication::sendEvent(p, &event);
    };
    tablet(QEvent::TabletPress, QPointF(20, 60));
    tablet(QEvent::TabletMove, QPointF(140, 30));
    tablet(QEvent::TabletRelease, QPointF(140, 30));
    EXPECT_GT(inked(p->Bitmap()), 50);
}

// A new size (a turned device) and every new opening clear the pad.
TEST_F(SignaturePadTest, ResizingAndReopeningClearThePad) {
    TUnterschrift* p = openPad();
    sign(p);
    window->resize(700, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Bitmap().size(), p->size());
    EXPECT_TRUE(p->IsEmpty());
    EXPECT_EQ(inked(p->Bitmap()), 0);

    sign(p);
    click("btUnterschriftZurueck");
    click("btUnterschrift");
    EXPECT_EQ(pad(), p);
    EXPECT_EQ(inked(p->Bitmap()), 0);
}

// Drawn, taken into the pilot page, stored with the pilot, copied into the
// entries checked in afterwards and printed in the PDF report.
TEST_F(SignaturePadTest, ADrawnSignatureReachesThePilotTheEntriesAndThePdf) {
    TUnterschrift* p = openPad();
    sign(p);
    const QByteArray png = p->AsStream();
    click("btUnterschriftZurueck");
    EXPECT_EQ(pageName(), QStringLiteral("tabPilot"));
    EXPECT_EQ(pilotImage()->Image(), p->Bitmap());
    // Nothing is stored before the pilot is saved.
    EXPECT_FALSE(window->Vantrelo()->MasterData().GetPilotById(annaId)->Unterschrift.has_value());

    click("btPilotSpeichern");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Datensatz aktualisiert!")});
    EXPECT_EQ(pad(), nullptr);
    EXPECT_EQ(window->Vantrelo()->MasterData().GetPilotById(annaId)->Unterschrift, png);
    {
        TSqlQuery q(window->Vantrelo()->DatabaseManager().Connection(),
                    QStringLiteral("select Unterschrift from tbSteuerer where SteuererID = ?"));
        q.bind(1, annaId);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toByteArray(), png);
    }

    window->ShowUebersicht();
    click("btAnmelden");
    EXPECT_GT(inked(control<TImageView>("ImageEintragUnterschrift")->Image()), 100);
    click("btEintragSpeichern");
    const int id = lastId();
    EXPECT_EQ(column(id, "Unterschrift").toByteArray(), png);

    TExportEinstRec einst;
    einst.Init();
    einst.vonDatum = Today();
    einst.bisDatum = Today();
    einst.ExPDF = true;
    TExportResultRec result;
    window->Vantrelo()->Export().DoExport(einst, result);
    ASSERT_EQ(result.CreatedFiles.size(), 1) << result.resultStr.toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages is not installed";
    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), result.CreatedFiles.first(), path("bild")});
    ASSERT_TRUE(pdfimages.waitForFinished(60000));
    const QStringList images = QDir(dir()).entryList({QStringLiteral("bild*.png")});
    ASSERT_EQ(images.size(), 1);
    EXPECT_GT(inked(QImage(path(images.first()))), 20);
}

// A pad left empty changes nothing; a deletion reaches the pilot only when
// the page is saved, and a drawing made for one pilot never reaches another.
TEST_F(SignaturePadTest, OnlyWhatIsDrawnOrDeletedAndSavedChangesTheSignature) {
    TPilot* anna = window->Vantrelo()->MasterData().GetPilotById(annaId);
    const QByteArray old = QByteArray("alte Unterschrift");
    anna->Unterschrift = old;
    ASSERT_TRUE(window->Vantrelo()->MasterData().SavePilot(*anna));

    openPad();
    click("btUnterschriftZurueck");
    click("btPilotSpeichern");
    EXPECT_EQ(anna->Unterschrift, old);

    PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr);
    prompter().queueAnswer(false);
    click("btDeletePilotUnterschrift");
    EXPECT_EQ(prompter().questions().last(), QStringLiteral("Unterschrift wirklich löschen?"));
    EXPECT_EQ(anna->Unterschrift, old);
    click("btDeletePilotUnterschrift");  // Yes is the default
    EXPECT_EQ(anna->Unterschrift, old);
    EXPECT_EQ(inked(pilotImage()->Image()), 0);
    // Left without saving: nothing changed.
    PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr);
    EXPECT_EQ(anna->Unterschrift, old);
    click("btDeletePilotUnterschrift");
    click("btPilotSpeichern");
    EXPECT_FALSE(anna->Unterschrift.has_value());

    sign(openPad());
    click("btUnterschriftZurueck");
    // Anna is the last one: the page is filled again, once the drawing may go.
    prompter().clear();
    prompter().queueAnswer(true);
    click("btNextPilot");
    EXPECT_EQ(prompter().questions(), QStringList{QString::fromUtf8("Änderungen verwerfen?")});
    EXPECT_EQ(pad(), nullptr);
    click("btPilotSpeichern");
    EXPECT_FALSE(anna->Unterschrift.has_value());
}
