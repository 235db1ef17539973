// Every page in every language: a switch of language leaves nothing of the
// language before it, and no caption is cut off.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "lang/AddedTexts.h"
#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/wizard/ErstEinrichtungDlg.h"
#include "ui/wizard/WizardHost.h"

namespace {

// What a label shows does not fit into it: the widest line of a label that
// does not wrap, the widest word or the height of one that wraps.
QString CutOffLabel(const QLabel* label) {
    if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return {};
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    const QStringList lines = label->text().split(u'\n');
    for (const QString& line : lines) {
        if (!label->wordWrap()) {
            widest = qMax(widest, metrics.horizontalAdvance(line));
            continue;
        }
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
            widest = qMax(widest, metrics.horizontalAdvance(word));
    }
    const int height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    if (widest <= room.width() && height <= label->height())
        return {};
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(label->objectName(), label->text())
        .arg(widest)
        .arg(height)
        .arg(room.width())
        .arg(label->height());
}

// A read-only memo that cannot scroll sideways is a column of captions.
QString CutOffCaptionMemo(const QPlainTextEdit* memo) {
    if (!memo->isVisible() || !memo->isReadOnly() || memo->lineWrapMode() != QPlainTextEdit::NoWrap ||
        memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return {};
    const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
    for (const QString& line : memo->toPlainText().split(u'\n')) {
        const int width = memo->fontMetrics().horizontalAdvance(line);
        if (width > room)
            return QStringLiteral("%1 \"%2\": needs %3, has %4").arg(memo->objectName(), line).arg(width).arg(room);
    }
    return {};
}

class LanguageSwitchTest : public AllPagesAllLanguagesTest {
protected:
    // What the user does before a switch: the temporary model picked and
    // shown on the model page, a check-in opened on the entry page, every
    // page seen once.
    void UseTheWindow() {
        auto* modelle = control<QComboBox>("cbModell");
        ASSERT_NE(modelle, nullptr);
        const int temp = modelle->findData(TFlugmodell::tempModellId);
        ASSERT_GE(temp, 0);
        modelle->setCurrentIndex(temp);
        PageOf<TModellPage>(*window)->ShowSelectModell(nullptr);
        ASSERT_TRUE(PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false));
        ForEachPage();
    }
    // What the window shows; the import protocol records the run that the
    // visit of the import page started, in the language of that moment.
    QMap<QString, QString> Shown() const {
        QMap<QString, QString> texts = ShownTexts(window.get());
        texts.removeIf(
            [](const auto& item) { return item.key().endsWith(QStringLiteral("/memImportProtokoll.plainText")); });
        return texts;
    }
};

// Whatever language the window showed before, a switch to this one shows
// exactly what a start in it shows: captions, hints, items, the texts made
// of a caption and data, and no caption turned into another one.
TEST_P(LanguageSwitchTest, ASwitchShowsWhatAFreshStartShows) {
    UseTheWindow();
    const QMap<QString, QString> fresh = Shown();
    ASSERT_FALSE(fresh.isEmpty());

    const int target = int(GetParam());
    const int count = int(std::size(kAllLanguages));
    Restart(kAllLanguages[(target + 1) % count]);
    UseTheWindow();
    for (int step = 1; step < count; ++step) {
        const TAppLanguage before = kAllLanguages[(target + step) % count];
        SwitchTo(before);
        ForEachPage();
        SwitchTo(GetParam());
        const QStringList differences = TextDifferences(fresh, Shown());
        EXPECT_TRUE(differences.isEmpty()) << "after " << LanguageName(before) << ":\n"
                                           << differences.join(u'\n').toStdString();
    }
}
INSTANTIATE_ALL_LANGUAGES(LanguageSwitchTest);

// A button narrower than its text and frame need.
QString CutOffButton(const QAbstractButton* button) {
    if (!button->isVisible() || button->text().isEmpty())
        return {};
    const QSize need = button->sizeHint();
    if (need.width() <= button->width())
        return {};
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(button->objectName(), button->text())
        .arg(need.width())
        .arg(button->width());
}

class LabelSizeTest : public AllPagesAllLanguagesTest {
protected:
    void ExpectNothingCutOff() {
        // The details of the entry page show only for an entry.
        ASSERT_TRUE(PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false));
        ForEachPage([](QWidget* page) {
            QStringList cut;
            for (const QLabel* label : page->findChildren<QLabel*>()) cut << CutOffLabel(label);
            for (const QPlainTextEdit* memo : page->findChildren<QPlainTextEdit*>()) cut << CutOffCaptionMemo(memo);
            for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) cut << CutOffButton(button);
            cut.removeAll(QString());
            EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        });
    }
};

// Each caption is as wide as its text needs, whatever the language, at the
// start in it and after a switch into it.
TEST_P(LabelSizeTest, NoCaptionIsCutOffOnAnyPage) {
    ExpectNothingCutOff();
    Restart(GetParam() == TAppLanguage::de ? TAppLanguage::en : TAppLanguage::de);
    SwitchTo(GetParam());
    ExpectNothingCutOff();
}
INSTANTIATE_ALL_LANGUAGES(LabelSizeTest);

// Texts that stand as written in every language (docs/architecture.md,
// Language texts): the server upload's label and the language names; and
// words that are the same in every language: the QR button, the units of
// the frequencies, the show-password button.
const char* const kAsWritten[] = {"FTP Upload",
                                  "FTP-Gast Upload",
                                  "SFTP Upload",
                                  "DE (Deutsch)",
                                  "EN (English)",
                                  "ES (Español)",
                                  "IT (Italiano)",
                                  "CA (Català)",
                                  "Custom (Extern Language)",
                                  "QR",
                                  "MHz",
                                  "GHz",
                                  "abc"};

class TextsInTheWindowsLanguageTest : public AllPagesAllLanguagesTest {
protected:
    // What the window and the wizard show, and what a screen reader reads as
    // each control's name (through the accessibility interface, as AT-SPI
    // reads it); data the user typed or chose is left out.
    QMap<QString, QString> ShownAndRead() {
        EXPECT_TRUE(PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false));
        QMap<QString, QString> texts;
        ForEachPage([&](QWidget*) { Collect(window.get(), QStringLiteral("window/"), texts); });
        window->WizardHost().StartErstEinrichtung();
        QPointer<TErstEinrichtungDlg> wizard = window->WizardHost().ErstEinrichtung();
        EXPECT_NE(wizard, nullptr);
        // A new pilot each time, so the wizard goes on past its pilot step.
        if (wizard) {
            wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"))
                ->setText(QStringLiteral("Neu%1").arg(++fWizardRuns));
            wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"))->setText(QStringLiteral("Nutzer"));
        }
        for (int step = 0; wizard && step < 3; ++step) {
            if (step > 0)
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
            EXPECT_EQ(wizard->Step(), step);
            Collect(wizard, QStringLiteral("wizard%1/").arg(step), texts);
        }
        if (wizard)
            wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

private:
    int fWizardRuns = 0;
    void Collect(QWidget* root, const QString& where, QMap<QString, QString>& texts) {
        QMap<QString, QString> shown = ShownTexts(root);
        QList<QWidget*> widgets{root};
        widgets += root->findChildren<QWidget*>();
        for (QWidget* w : std::as_const(widgets)) {
            const QString at = ObjectPath(w, root);
            if (IsData(w)) {
                shown.removeIf([&at](const auto& item) { return item.key().startsWith(at + u'.'); });
                continue;
            }
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w))
                if (const QString name = face->text(QAccessible::Name); !name.isEmpty())
                    shown.insert(at + QStringLiteral(".name"), name);
        }
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) texts.insert(where + it.key(), it.value());
    }
    // What the user typed or chose, and what is shown as written.
    static bool IsData(const QWidget* w) {
        if (w->property(kKeepTextsProperty).toBool() || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QLineEdit*>(w))
            return true;
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
            return !memo->isReadOnly();
        // The scanner's status is set as written.
        for (const char* name : {"cbGelaende", "cbPilot", "cbModell", "cbFtpGelaende", "lvVantrelo",
                                 "lvBemerkungstexte", "memEintragModellDetails2", "memImportProtokoll", "lbScanInfo"})
            if (w->objectName() == QLatin1String(name))
                return true;
        return false;
    }
};

// Started in a language and switched to German, each place shows another
// text, unless the text is the same in both by the tables (a row whose
// translation is its German text), holds no word, or stands as written.
TEST_P(TextsInTheWindowsLanguageTest, NoTextIsLeftInAnotherLanguage) {
    const QMap<QString, QString> shown = ShownAndRead();
    ASSERT_FALSE(shown.isEmpty());
    SwitchTo(TAppLanguage::de);
    const QMap<QString, QString> german = ShownAndRead();

    // The words of the translations that are their German text ("Pilot",
    // "Export ID:") and of the texts as written; a text made of such words
    // and data ("Pilot (1):", the installation id) is the same in both.
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    static const QRegularExpression guid(QStringLiteral("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
    const auto words = [](const QString& text) {
        QSet<QString> found;
        for (const QRegularExpressionMatch& m : word.globalMatch(QString(text).remove(guid)))
            found.insert(m.captured());
        return found;
    };
    QSet<QString> same;
    const QStringList de = TSprachValues::GetDeutscheVorlage() + AddedTexts(TAppLanguage::de);
    const QStringList target = TSprachValues::GetBuiltinList(GetParam()) + AddedTexts(GetParam());
    for (qsizetype i = 0; i < de.size(); ++i)
        if (de.at(i) == target.at(i))
            same.unite(words(de.at(i)));
    for (const char* text : kAsWritten) same.unite(words(QString::fromUtf8(text)));

    QStringList left;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QString text = it.value();
        if (german.value(it.key()) != text || same.contains(words(text)))
            continue;
        left << QStringLiteral("%1: \"%2\"").arg(it.key(), text);
    }
    EXPECT_TRUE(left.isEmpty()) << left.size() << " texts as in German:\n" << left.join(u'\n').toStdString();
}
INSTANTIATE_TEST_SUITE_P(Translated, TextsInTheWindowsLanguageTest,
                         testing::Values(TAppLanguage::en, TAppLanguage::es, TAppLanguage::it, TAppLanguage::ca),
                         [](const testing::TestParamInfo<TAppLanguage>& info) {
                             return std::string(LanguageName(info.param));
                         });

}  // namespace
