#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "WidgetPrompter.h"

namespace {
struct SeenBox {
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Looks at the next box once it is open and presses Enter on it, as a
// person taking the default would; the result is filled when it has closed.
std::shared_ptr<SeenBox> pressEnterOnNextBox() {
    auto seen = std::make_shared<SeenBox>();
    QTimer::singleShot(0, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->text = box->text();
        seen->buttons = box->standardButtons();
        if (box->defaultButton())
            seen->defaultButton = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });
    return seen;
}
}  // namespace

TEST(WidgetPrompterTest, QuestionOffersYesNoWithTheAskedDefault) {
    TWidgetPrompter prompter;
    for (bool defaultYes : {true, false}) {
        SCOPED_TRACE(defaultYes);
        const auto seen = pressEnterOnNextBox();
        EXPECT_EQ(prompter.question(QStringLiteral("Eintrag löschen?"), defaultYes), defaultYes);
        EXPECT_EQ(seen->text, QStringLiteral("Eintrag löschen?"));
        EXPECT_EQ(seen->buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen->defaultButton, defaultYes ? QMessageBox::Yes : QMessageBox::No);
    }
}

TEST(WidgetPrompterTest, MessageHasOnlyOk) {
    TWidgetPrompter prompter;
    const auto seen = pressEnterOnNextBox();
    prompter.message(QStringLiteral("Upload erfolgreich"));
    EXPECT_EQ(seen->text, QStringLiteral("Upload erfolgreich"));
    EXPECT_EQ(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}
