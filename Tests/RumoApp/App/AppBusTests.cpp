// The app's bus requests, sent over a private session bus exactly as the README's dbus-send lines send
// them, the desktop's Activate, and the requests that do not fit their form.
#include "RumoApp/App/AppBus.h"
#include "Support/BusRoundTrip.h"
#include "Support/PrivateBus.h"

#include <QDBusPendingCall>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <algorithm>

using namespace rumo::app;
using rumo::test::eventually;

namespace {

class AppBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running());
        signals_.onShow = [this](std::optional<QString> from) { record("show", from); };
        signals_.onToggle = [this] { record("toggle", std::nullopt); };
        signals_.onQuit = [this] { record("quit", std::nullopt); };
        signals_.onSize = [this](std::optional<QString> size) { record("size", size); };
        signals_.onUpdate = [this] { record("update", std::nullopt); };
        signals_.onActivate = [this] { record("activate", std::nullopt); };
        ASSERT_TRUE(signals_.listen());
        ASSERT_TRUE(rumo::test::roundTrip(appBus_));
    }

    void record(const QString& what, const std::optional<QString>& text) {
        heard.push_back(what + (text ? "(" + *text + ")" : QString()));
    }

    // Runs the dbus-send line with the rest of its arguments, against the private bus.
    bool dbusSend(const QStringList& arguments) {
        QProcess send;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        send.setProcessEnvironment(environment);
        send.start("dbus-send", QStringList{"--session", "--type=signal"} + arguments);
        return send.waitForFinished(10000) && send.exitStatus() == QProcess::NormalExit &&
               send.exitCode() == 0;
    }

    void sendSignal(const QString& path, const QString& interface, const QString& member,
                    const QList<QVariant>& arguments = {}) {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
        signal.setArguments(arguments);
        ASSERT_TRUE(sender.send(signal));
    }

    rumo::test::PrivateBus bus;
    QDBusConnection appBus_ = bus.connect("app");
    QDBusConnection sender = bus.connect("sender");
    AppBus signals_{appBus_};
    std::vector<QString> heard;
};

} // namespace

TEST_F(AppBusTest, EachReadmeLineReachesItsCallback) {
    const struct {
        QStringList line;
        QString heard;
    } cases[] = {
        {{"/dev/rumo/app", "dev.rumo.app.show"}, "show"},
        {{"/dev/rumo/app", "dev.rumo.app.show", "string:/home/me/Applications/Rumo.app"},
         "show(/home/me/Applications/Rumo.app)"},
        {{"/dev/rumo/app", "dev.rumo.app.toggle"}, "toggle"},
        {{"/dev/rumo/app", "dev.rumo.app.size", "string:640x480"}, "size(640x480)"},
        {{"/dev/rumo/app", "dev.rumo.app.update"}, "update"},
        {{"/dev/rumo/app", "dev.rumo.app.quit"}, "quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        heard.clear();
        ASSERT_TRUE(dbusSend(c.line));
        ASSERT_TRUE(eventually([&] { return !heard.empty(); }));
        rumo::test::runFor(50);
        EXPECT_EQ(heard, std::vector<QString>{c.heard});
    }
}

// A show or size whose first argument is not text arrives as none; a size text arrives as it was sent,
// for the size request to parse (it ignores anything but two numbers). One at a time: a turn's requests
// of one kind come as one.
TEST_F(AppBusTest, ArgumentsOfTheWrongFormArriveAsNone) {
    const struct {
        QString member;
        QList<QVariant> arguments;
        QString heard;
    } cases[] = {
        {"size", {640}, "size"},
        {"size", {}, "size"},
        {"show", {true}, "show"},
        {"size", {QString("640x"), QString("480")}, "size(640x)"},
        {"toggle", {QString("extra")}, "toggle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard.toStdString());
        heard.clear();
        sendSignal(bus::path, bus::interface, c.member, c.arguments);
        ASSERT_TRUE(eventually([&] { return !heard.empty(); }));
        EXPECT_EQ(heard, std::vector<QString>{c.heard});
    }
}

// A burst from one client, all of it delivered before the app's turn comes: one show, the toggles'
// parity, the last size, one update and one quit, in the order each kind came first.
TEST_F(AppBusTest, ABurstComesToOneActionOfEachKind) {
    for (int i = 0; i < 1000; ++i) {
        sendSignal(bus::path, bus::interface, "toggle");
        sendSignal(bus::path, bus::interface, "show");
        sendSignal(bus::path, bus::interface, "size", {QString("%1x%1").arg(200 + i)});
        sendSignal(bus::path, bus::interface, "update");
        sendSignal(bus::path, bus::interface, "quit");
    }
    sendSignal(bus::path, bus::interface, "toggle");
    // Pings that block without a turn of the loop: the daemon answers the sender after it passed the burst
    // on, and the app's connection reads its answer after the burst.
    for (QDBusConnection* connection : {&sender, &appBus_}) {
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping");
        ASSERT_EQ(connection->call(ping, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    }
    ASSERT_TRUE(eventually([&] { return !heard.empty(); }));
    rumo::test::runFor(100);
    EXPECT_EQ(heard, (std::vector<QString>{"toggle", "show", "size(1199x1199)", "update", "quit"}));
}

TEST_F(AppBusTest, HeldRequestsAreActedOnOnceAtRelease) {
    signals_.hold();
    sendSignal(bus::path, bus::interface, "size", {QString("640x480")});
    sendSignal(bus::path, bus::interface, "show");
    sendSignal(bus::path, bus::interface, "size", {QString("800x600")});
    const QDBusMessage ping = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                             "org.freedesktop.DBus.Peer", "Ping");
    ASSERT_EQ(sender.call(ping, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    rumo::test::runFor(200);
    EXPECT_TRUE(heard.empty());
    signals_.release();
    ASSERT_TRUE(eventually([&] { return !heard.empty(); }));
    rumo::test::runFor(100);
    EXPECT_EQ(heard, (std::vector<QString>{"size(800x600)", "show"}));
}

TEST_F(AppBusTest, OtherPathsInterfacesAndMembersAreNotHeard) {
    sendSignal("/dev/rumo/other", bus::interface, "toggle");
    sendSignal(bus::path, "dev.rumo.other", "toggle");
    sendSignal(bus::path, bus::interface, "Toggle");
    sendSignal(bus::path, bus::interface, "quit"); // the marker that the others have been through
    ASSERT_TRUE(eventually([&] { return !heard.empty(); }));
    rumo::test::runFor(100);
    EXPECT_EQ(heard, std::vector<QString>{"quit"});
}

TEST_F(AppBusTest, TheDesktopsActivateIsAnswered) {
    QDBusMessage activate = QDBusMessage::createMethodCall(appBus_.baseService(), bus::path,
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("Activate"));
    activate << QVariantMap();
    QDBusPendingCall call = sender.asyncCall(activate);
    ASSERT_TRUE(eventually([&] { return call.isFinished(); }));
    EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
    EXPECT_EQ(heard, std::vector<QString>{"activate"});
}

TEST(AppBus, WithoutABusNothingIsFollowed) {
    AppBus signals_(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_FALSE(signals_.listen());
}
