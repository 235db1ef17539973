#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "tests/common/TestSupport.h"
#include "ui/widgets/DelayTimer.h"

class DelayTimerTest : public TempDirTest {
protected:
    // Shared with each action: while the action is held, token is not expired.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::weak_ptr<int> tokenHeld() {
        std::weak_ptr<int> held = token;
        token.reset();
        return held;
    }
};

// The action runs from the event loop, not at once, and no sooner than its
// delay (a coarse timer may come a twentieth early); it runs once, also
// when it takes longer than the delay and turns the loop itself. Each
// check waits for the real event, never for a time: a timer that fired
// again would be due before the later timer the test waits for.
TEST_F(DelayTimerTest, FiresOnceAfterItsDelayEvenWhenTheActionIsSlow) {
    int runs = 0;
    qint64 firedAfter = -1;
    QElapsedTimer clock;
    clock.start();
    TDelayTimer timer(20, [&] {
        if (++runs == 1)
            firedAfter = clock.elapsed();
        QThread::msleep(60);  // longer than the delay, and the loop turns meanwhile
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(timer.IsPending());
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(QTest::qWaitFor([&runs] { return runs > 0; }, 5000));
    EXPECT_GE(firedAfter, 19);
    bool later = false;
    QTimer::singleShot(60, [&later] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&later] { return later; }, 5000));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.IsPending());
}

TEST_F(DelayTimerTest, SelfReleasingTimerReleasesItselfAndItsActionAfterFiring) {
    int runs = 0;
    new TDelayTimer(10, true, [&runs, t = token] { ++runs; });
    const std::weak_ptr<int> held = tokenHeld();
    EXPECT_FALSE(held.expired());
    EXPECT_TRUE(QTest::qWaitFor([&held] { return held.expired(); }, 2000));
    EXPECT_EQ(runs, 1);
    QTest::qWait(20);  // the released QTimer goes on the next turn
}

TEST_F(DelayTimerTest, ListKeepsItsTimerUntilItHasFired) {
    TDelayTimerList list;
    int runs = 0;
    TDelayTimer* timer = list.CreateTimer(10, [&runs, t = token] { ++runs; });
    ASSERT_NE(timer, nullptr);
    const std::weak_ptr<int> held = tokenHeld();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&list] { return list.Count() == 0; }, 2000));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(held.expired());
}

TEST_F(DelayTimerTest, ActionsMayChainNewTimersOfTheSameList) {
    TDelayTimerList list;
    QStringList order;
    list.CreateTimer(10, [&] {
        order << "first";
        list.CreateTimer(10, [&order] { order << "second"; });
        EXPECT_EQ(list.Count(), 3);  // the firing timer goes only after its action
    });
    list.CreateTimer(200, [&order] { order << "late"; });
    EXPECT_TRUE(QTest::qWaitFor([&order] { return order.size() == 3; }, 2000));
    EXPECT_EQ(order, (QStringList{"first", "second", "late"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(DelayTimerTest, ReleasingTheListDropsPendingActionsUnrun) {
    int runs = 0;
    {
        TDelayTimerList list;
        list.CreateTimer(10, [&runs, t = token] { ++runs; });
        list.CreateTimer(20, [&runs] { ++runs; });
    }
    EXPECT_TRUE(tokenHeld().expired());
    QTest::qWait(60);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayTimerTest, ReleasingAPendingTimerStopsItsAction) {
    int runs = 0;
    auto timer = std::make_unique<TDelayTimer>(10, [&runs] { ++runs; });
    timer.reset();
    QTest::qWait(40);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayTimerTest, DelayedMessageAndFocus) {
    TDelayTimerList list;
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* gone = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setFocus();

    list.DelayedMessage("Hallo");
    list.SetDelayedFocus(10, second);
    list.SetDelayedFocus(10, gone);
    delete gone;  // a control freed before its focus turn is left alone
    EXPECT_TRUE(QTest::qWaitFor([&list] { return list.Count() == 0; }, 2000));
    EXPECT_EQ(prompter().messages(), QStringList{"Hallo"});
    EXPECT_EQ(window.focusWidget(), second);
}

TEST_F(DelayTimerTest, GlobalListIsMadeOnceOnFirstUse) {
    TDelayTimerList& list = DelayTimerList();
    EXPECT_EQ(&list, &DelayTimerList());
    int runs = 0;
    list.CreateTimer(5, [&runs] { ++runs; });
    EXPECT_TRUE(QTest::qWaitFor([&runs] { return runs == 1; }, 2000));
}
