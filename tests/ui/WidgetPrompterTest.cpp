#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "ui/widgets/WidgetPrompter.h"

namespace {
struct SeenBox {
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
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
        seen->icon = box->icon();
        if (box->defaultButton())
            seen->defaultButton = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });
    return seen;
}

// Once the next box is open: the texts of those of its buttons that count,
// then act on it; the texts are filled when it has closed.
std::shared_ptr<QStringList> actOnNextBox(std::function<bool(QMessageBox*, QAbstractButton*)> counts,
                                          std::function<void(QMessageBox*)> act) {
    auto shown = std::make_shared<QStringList>();
    QTimer::singleShot(0, [shown, counts = std::move(counts), act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (counts(box, b))
                *shown << b->text();
        act(box);
    });
    return shown;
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

// A question where No destroys: Yes and No are told by the button chosen
// or by Enter, the box left by Escape or its close button is neither. No
// button but Yes and No is shown.
TEST(WidgetPrompterTest, AQuestionLeftIsNeitherYesNorNo) {
    TWidgetPrompter prompter;
    const auto press = [](QMessageBox::StandardButton which) {
        return [which](QMessageBox* box) { box->button(which)->click(); };
    };
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> act;
        std::optional<bool> answer;
    } cases[] = {
        {"Yes", press(QMessageBox::Yes), true},
        {"No", press(QMessageBox::No), false},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, std::nullopt},
        {"the close button", [](QMessageBox* box) { box->close(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = actOnNextBox([](QMessageBox*, QAbstractButton* b) { return b->isVisible(); }, c.act);
        EXPECT_EQ(prompter.questionOrLeft(QStringLiteral("Letzte Erfassung fortsetzen?"), true), c.answer);
        EXPECT_EQ(shown->size(), 2) << shown->join(u',').toStdString();
    }
}

// A choice names the action clicked; Enter, Escape and Close choose none.
TEST(WidgetPrompterTest, AChoiceTellsTheActionClickedAndLeavingChoosesNone) {
    TWidgetPrompter prompter;
    const QStringList actions{QStringLiteral("PDF anzeigen"), QStringLiteral("Ordner öffnen")};
    const auto click = [&actions](int action) {
        return [&actions, action](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == actions.at(action))
                    b->click();
        };
    };
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> act;
        int chosen;
    } cases[] = {
        {"the first action", click(0), 0},
        {"the second action", click(1), 1},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, -1},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = actOnNextBox(
            [](QMessageBox* box, QAbstractButton* b) { return box->buttonRole(b) == QMessageBox::ActionRole; }, c.act);
        EXPECT_EQ(prompter.choice(QStringLiteral("Daten wurden exportiert."), actions), c.chosen);
        EXPECT_EQ(*shown, actions);
    }
}

TEST(WidgetPrompterTest, MessageHasOnlyOk) {
    TWidgetPrompter prompter;
    const auto seen = pressEnterOnNextBox();
    prompter.message(QStringLiteral("Upload erfolgreich"));
    EXPECT_EQ(seen->text, QStringLiteral("Upload erfolgreich"));
    EXPECT_EQ(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
}

// A warning shows the warning sign, a question that only asks the question
// mark: the kind decides, for messages and questions alike.
TEST(WidgetPrompterTest, TheKindOfABoxDecidesItsIcon) {
    TWidgetPrompter prompter;
    const struct {
        TDialogKind kind;
        QMessageBox::Icon icon;
    } kinds[] = {
        {TDialogKind::Plain, QMessageBox::NoIcon},
        {TDialogKind::Warning, QMessageBox::Warning},
        {TDialogKind::Confirmation, QMessageBox::Question},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.kind));
        auto seen = pressEnterOnNextBox();
        prompter.message(QStringLiteral("Sie müssen zuerst ein Gelände anlegen!"), k.kind);
        EXPECT_EQ(seen->icon, k.icon);
        seen = pressEnterOnNextBox();
        prompter.question(QStringLiteral("Den gewählten Eintrag wirklich löschen?"), false, k.kind);
        EXPECT_EQ(seen->icon, k.icon);
    }
    // Unless told otherwise, a question only asks.
    const auto seen = pressEnterOnNextBox();
    prompter.question(QStringLiteral("Einrichtungsassistenten starten?"), true);
    EXPECT_EQ(seen->icon, QMessageBox::Question);
}

// One line: Enter confirms what was typed, Tab leaves the field and puts
// nothing into it; without a prompt the field is named by the caption.
TEST(WidgetPrompterTest, ALineInputTakesEnterAsOkAndTabAsMovingOn) {
    struct Seen {
        bool ok = false;
        bool closedByKeys = false;
        QString value;
    };
    // The keys go to whatever has the focus, as a person's do; a dialog
    // they leave open is then confirmed with its OK button.
    const auto typeInto = [](const std::function<void(QWidget*)>& keys) {
        auto seen = std::make_shared<Seen>();
        QTimer::singleShot(0, [keys, seen] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            keys(dialog);
            seen->closedByKeys = !dialog || !dialog->isVisible();
            if (!seen->closedByKeys)
                QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        seen->ok = TWidgetPrompter().inputLine(QStringLiteral("neuer Text"), QString(), seen->value);
        return seen;
    };

    auto seen = typeInto([](QWidget* dialog) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->focusWidget())->text(QAccessible::Name),
                  QStringLiteral("neuer Text"));
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("Regen"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(seen->closedByKeys);
    EXPECT_TRUE(seen->ok);
    EXPECT_EQ(seen->value, QStringLiteral("Regen"));

    seen = typeInto([](QWidget* dialog) {
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("Wind"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->focusWidget()), nullptr);
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("3"));
    });
    EXPECT_TRUE(seen->ok);
    EXPECT_EQ(seen->value, QStringLiteral("Wind"));
}

// The notes dialog: Tab leaves the field instead of typing a TAB into the
// note, the field is named by its prompt, and line breaks stay.
TEST(WidgetPrompterTest, TheNotesInputTakesLineBreaksAndTabAsMovingOn) {
    QString value = QStringLiteral("Zeile 1");
    QWidget* buddyOfPrompt = nullptr;
    QWidget* field = nullptr;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        field = dialog->focusWidget();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Text:"))
                buddyOfPrompt = label->buddy();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("A"));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_NE(dialog->focusWidget(), field);
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("B"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(TWidgetPrompter().inputText(QStringLiteral("Notiz eingeben"), QStringLiteral("Text:"), value));
    EXPECT_EQ(value, QStringLiteral("Zeile 1\nA"));
    EXPECT_NE(field, nullptr);
    EXPECT_EQ(buddyOfPrompt, field);
}
