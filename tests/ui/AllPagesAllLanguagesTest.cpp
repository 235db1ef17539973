// Every page in every language: a switch of language leaves nothing of the
// language before it, and no caption is cut off.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/PageOf.h"
#include "ui/EintragPage.h"
#include "ui/ModellPage.h"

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

}  // namespace
