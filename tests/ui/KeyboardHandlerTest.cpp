#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "ui/widgets/KeyboardHandler.h"

// A 400 x 600 window filled by its scroll area, whose content holds one
// field at the top and one at the bottom (y 550 to 580).
class KeyboardHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(400, 600);
        auto* formLayout = new QVBoxLayout(&form);
        formLayout->setContentsMargins(0, 0, 0, 0);
        scrollBox = new QScrollArea;
        scrollBox->setObjectName("VertScrollBox1");
        scrollBox->setFrameShape(QFrame::NoFrame);
        scrollBox->setWidgetResizable(true);
        formLayout->addWidget(scrollBox);

        mainLayout = new QWidget;
        mainLayout->setObjectName("LayoutMain");
        auto* content = new QVBoxLayout(mainLayout);
        content->setContentsMargins(0, 10, 0, 20);
        content->setSpacing(0);
        topEdit = new QLineEdit;
        bottomEdit = new QLineEdit;
        for (QLineEdit* edit : {topEdit, bottomEdit}) edit->setFixedHeight(30);
        content->addWidget(topEdit);
        content->addStretch();
        content->addWidget(bottomEdit);
        scrollBox->setWidget(mainLayout);

        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        handler = std::make_unique<TKeyboardHandler>(&form, scrollBox, mainLayout);
        ASSERT_EQ(bottomEdit->mapTo(&form, QPoint(0, 0)).y(), 550);
    }

    // The lower 250 pixels of the window, as the platform reports it: on the screen.
    void showKeyboard() { handler->KeyboardShown(QRectF(form.mapToGlobal(QPointF(0, 350)), QSizeF(400, 250))); }
    void focus(QWidget* w) {
        w->setFocus();
        QCoreApplication::processEvents();
    }
    int scrollY() const { return scrollBox->verticalScrollBar()->value(); }
    void expectNormal() {
        EXPECT_FALSE(handler->NeedOffset());
        EXPECT_EQ(scrollY(), 0);
        EXPECT_EQ(mainLayout->minimumHeight(), 0);
        EXPECT_EQ(mainLayout->height(), scrollBox->viewport()->height());
        EXPECT_EQ(mainLayout->layout()->contentsMargins(), QMargins(0, 10, 0, 20));
    }
    void expectShiftedForBottomEdit() {
        EXPECT_TRUE(handler->NeedOffset());
        // Content reaches as far below the window as the keyboard reaches into it.
        EXPECT_EQ(mainLayout->minimumHeight(), 2 * 600 - 350);
        EXPECT_EQ(scrollY(), 580 - 350);
        EXPECT_EQ(bottomEdit->mapTo(&form, QPoint(0, bottomEdit->height())).y(), 350);
    }

    QWidget form;
    QScrollArea* scrollBox = nullptr;
    QWidget* mainLayout = nullptr;
    QLineEdit* topEdit = nullptr;
    QLineEdit* bottomEdit = nullptr;
    std::unique_ptr<TKeyboardHandler> handler;
};

TEST_F(KeyboardHandlerTest, CoveredFieldIsScrolledJustAboveTheKeyboard) {
    focus(bottomEdit);
    showKeyboard();
    EXPECT_EQ(handler->KBBounds(), QRectF(0, 350, 400, 250));
    expectShiftedForBottomEdit();

    // A new report while shifted (the field now seen higher up) keeps the same place.
    showKeyboard();
    expectShiftedForBottomEdit();
}

TEST_F(KeyboardHandlerTest, FieldAboveTheKeyboardCausesNoShift) {
    focus(topEdit);
    showKeyboard();
    expectNormal();
}

TEST_F(KeyboardHandlerTest, FocusMovingToAnUncoveredFieldReturnsToNormal) {
    focus(bottomEdit);
    showKeyboard();
    ASSERT_TRUE(handler->NeedOffset());
    focus(topEdit);  // through the application's focus signal
    expectNormal();
    focus(bottomEdit);
    expectShiftedForBottomEdit();
}

TEST_F(KeyboardHandlerTest, HidingTheKeyboardRestores) {
    const std::function<void()> hideWays[] = {
        [this] { handler->KeyboardHidden(); },
        // The desktop's input method is never visible: its report means hidden.
        [] { emit QGuiApplication::inputMethod()->visibleChanged(); },
    };
    for (const auto& hide : hideWays) {
        focus(bottomEdit);
        showKeyboard();
        ASSERT_TRUE(handler->NeedOffset());
        hide();
        EXPECT_TRUE(handler->KBBounds().isNull());
        expectNormal();
    }
}

TEST_F(KeyboardHandlerTest, LockKeepsTheNormalPosition) {
    focus(bottomEdit);
    showKeyboard();
    ASSERT_TRUE(handler->NeedOffset());
    handler->SetLock(true);
    EXPECT_TRUE(handler->Lock());
    expectNormal();
    showKeyboard();
    focus(topEdit);
    focus(bottomEdit);
    expectNormal();

    handler->SetLock(false);
    showKeyboard();
    expectShiftedForBottomEdit();
}

TEST_F(KeyboardHandlerTest, WithoutKeyboardFocusChangesLeaveTheViewNormal) {
    focus(bottomEdit);
    focus(topEdit);
    EXPECT_TRUE(handler->KBBounds().isNull());
    expectNormal();
}

TEST_F(KeyboardHandlerTest, ContentOwnMinimumHeightComesBack) {
    mainLayout->setMinimumHeight(300);
    focus(bottomEdit);
    showKeyboard();
    EXPECT_EQ(mainLayout->minimumHeight(), 850);
    handler->DoRestorePosition();
    EXPECT_EQ(mainLayout->minimumHeight(), 300);
    EXPECT_EQ(scrollY(), 0);
}

// The input method reports its keyboard in the coordinates of the window,
// which may stand anywhere on the screen.
TEST_F(KeyboardHandlerTest, InputMethodAreaCountsFromTheWindowWhereverItStands) {
    for (const QPoint origin : {QPoint(0, 0), QPoint(230, 170)}) {
        SCOPED_TRACE(origin.x());
        form.move(origin);
        QCoreApplication::processEvents();
        // Where the window's content starts on the screen (a frame may come first).
        ASSERT_GE(form.mapToGlobal(QPoint(0, 0)).x(), origin.x());
        focus(bottomEdit);
        handler->InputMethodReported(true, QRectF(0, 350, 400, 250));
        EXPECT_EQ(handler->KBBounds(), QRectF(0, 350, 400, 250));
        expectShiftedForBottomEdit();
        handler->InputMethodReported(false, QRectF());
        expectNormal();
    }
}
