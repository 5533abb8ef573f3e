// Waking from sleep, with a fake logind on a private bus standing in for the system bus, screen changes,
// and the show request's log lines.
#include "RumoApp/Notifications/ScreenWatch.h"
#include "RumoApp/Notifications/ShowRequest.h"
#include "RumoApp/Notifications/SleepWatch.h"
#include "Support/BusRoundTrip.h"
#include "Support/PrivateBus.h"
#include "Support/RecordingLog.h"

#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace rumo::app;
using rumo::test::eventually;

namespace {

class SleepWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running());
        ASSERT_TRUE(logind.registerService(login1::service));
        watch.onWake = [this] { ++wakes; };
        ASSERT_TRUE(watch.listen());
        ASSERT_TRUE(rumo::test::roundTrip(app));
    }

    static void prepareForSleep(QDBusConnection& from, bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(login1::path, login1::interface, "PrepareForSleep");
        signal << sleeping;
        ASSERT_TRUE(from.send(signal));
    }

    rumo::test::PrivateBus bus;
    QDBusConnection app = bus.connect("app");
    QDBusConnection logind = bus.connect("logind");
    QDBusConnection impostor = bus.connect("impostor");
    SleepWatch watch{app};
    int wakes = 0;
};

} // namespace

TEST_F(SleepWatchTest, WakesOnPrepareForSleepFalseFromLogindOnly) {
    prepareForSleep(logind, true);
    prepareForSleep(impostor, false);
    prepareForSleep(logind, false);
    ASSERT_TRUE(eventually([&] { return wakes == 1; }));
    rumo::test::runFor(200);
    EXPECT_EQ(wakes, 1);
}

// A logind that restarts (a new owner of the name) is heard again; the old connection is not.
TEST_F(SleepWatchTest, FollowsTheNamesNewOwner) {
    QDBusConnection restarted = bus.connect("logind again");
    ASSERT_TRUE(logind.unregisterService(login1::service));
    ASSERT_TRUE(restarted.registerService(login1::service));
    ASSERT_TRUE(rumo::test::roundTrip(app));
    rumo::test::runFor(100); // the name's new owner reaches the watch
    prepareForSleep(logind, false);
    prepareForSleep(restarted, false);
    ASSERT_TRUE(eventually([&] { return wakes == 1; }));
    rumo::test::runFor(200);
    EXPECT_EQ(wakes, 1);
}

TEST(SleepWatch, WithoutASystemBusNothingIsFollowed) {
    SleepWatch watch(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_FALSE(watch.listen());
}

// A screen added, removed or whose usable part changed: one call for a burst of them.
TEST(ScreenWatch, OneCallForABurstOfScreenChanges) {
    ScreenWatch watch;
    int changes = 0;
    watch.onChange = [&] { ++changes; };
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    emit qGuiApp->screenAdded(screen);
    emit qGuiApp->screenRemoved(screen);
    emit screen->availableGeometryChanged(QRect(0, 30, 800, 570));
    ASSERT_TRUE(eventually([&] { return changes == 1; }));
    rumo::test::runFor(50);
    EXPECT_EQ(changes, 1);

    emit screen->availableGeometryChanged(QRect(0, 0, 800, 600));
    ASSERT_TRUE(eventually([&] { return changes == 2; }));
}

TEST(ShowRequest, BothLogLines) {
    EXPECT_EQ(
        ShowRequest::text(QString("/home/me/Rumo.app"), "/opt/Rumo.app", true),
        "show: asked by a second copy started from /home/me/Rumo.app; this one runs from /opt/Rumo.app, "
        "panel was shown");
    EXPECT_EQ(ShowRequest::text(std::nullopt, "/opt/Rumo.app", false),
              "show: asked by the rumo command, panel was hidden");
    // An empty path is still a second copy's.
    EXPECT_EQ(
        ShowRequest::text(QString(), "/opt/Rumo.app", false),
        "show: asked by a second copy started from ; this one runs from /opt/Rumo.app, panel was hidden");
}

// A path from the bus cannot start a log line of its own.
TEST(ShowRequest, LogsOneLineAtInfo) {
    rumo::testing::RecordingLog log;
    ShowRequest::log(rumo::sys::Log("lifecycle"), QString("/tmp/x\nforged: line"), "/opt/Rumo.app", true);
    const auto records = log.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, rumo::sys::LogLevel::info);
    EXPECT_EQ(records[0].category, "lifecycle");
    EXPECT_EQ(records[0].message,
              "show: asked by a second copy started from /tmp/x\\nforged: line; this one runs "
              "from /opt/Rumo.app, panel was shown");
}
