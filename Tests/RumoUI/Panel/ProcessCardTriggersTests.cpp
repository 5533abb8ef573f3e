// The card's close triggers fed with synthetic events through the application's filter, as the window
// system would deliver them: which presses and keys close it, that every event still arrives, and that a
// trigger may remove the triggers that fired it. Going to another program is in the real-window suite.
#include "RumoUI/Panel/ProcessCardTriggers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace rumo::ui {
namespace {

// One of our windows, such as the panel: it counts what reaches it.
class CountingWindow : public QWindow {
public:
    int keys = 0;
    int presses = 0;

protected:
    bool event(QEvent* event) override {
        keys += event->type() == QEvent::KeyPress;
        presses += event->type() == QEvent::MouseButtonPress;
        return QWindow::event(event);
    }
};

class Triggers : public testing::Test {
protected:
    void SetUp() override { window.create(); }
    void send(QEvent&& event) { QCoreApplication::sendEvent(&window, &event); }
    static QMouseEvent press(Qt::MouseButton button) {
        return {QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier};
    }
    static QKeyEvent key(int code) { return {QEvent::KeyPress, code, Qt::NoModifier}; }

    CountingWindow window;
    int closes = 0;
    CardTriggers triggers{[this] { ++closes; }};
};

TEST_F(Triggers, ARightPressOrEscapeClosesTheCardAndStillArrives) {
    triggers.install();
    ASSERT_TRUE(triggers.installed());
    send(press(Qt::LeftButton)); // the canvas handles its own left presses
    send(press(Qt::MiddleButton));
    send(key(Qt::Key_A));
    EXPECT_EQ(closes, 0);
    send(press(Qt::RightButton));
    EXPECT_EQ(closes, 1);
    send(key(Qt::Key_Escape));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(window.presses, 3);
    EXPECT_EQ(window.keys, 2);
}

TEST_F(Triggers, InstallingTwiceInstallsOnceAndRemovedTheyCloseNothing) {
    triggers.install();
    triggers.install();
    send(key(Qt::Key_Escape));
    EXPECT_EQ(closes, 1);
    triggers.remove();
    EXPECT_FALSE(triggers.installed());
    send(key(Qt::Key_Escape));
    EXPECT_EQ(closes, 1);
}

TEST_F(Triggers, ATriggerMayRemoveTheTriggers) {
    CardTriggers* self = nullptr;
    CardTriggers closing([&] {
        ++closes;
        self->remove();
    });
    self = &closing;
    closing.install();
    send(key(Qt::Key_Escape));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closing.installed());
    send(key(Qt::Key_Escape));
    EXPECT_EQ(closes, 1);
    closing.install(); // the card opens again
    send(press(Qt::RightButton));
    EXPECT_EQ(closes, 2);
}

} // namespace
} // namespace rumo::ui
