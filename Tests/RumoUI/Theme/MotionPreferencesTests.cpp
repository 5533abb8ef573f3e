/*
 * Checks motion preferences at two levels. The first test gives the shared MotionPreferences
 * replaceable sources and checks how their two answers combine into one. The SystemMotion tests
 * run a real source on a private D-Bus, where a fake portal and a fake power-profiles service
 * answer its reads and send changes. Those answers arrive only while the event loop runs, so these
 * tests wait with eventually(). MotionPreferences is shared by the whole process, so the test that
 * swaps its source installs a plain one at the end.
 */
#include "RumoUI/Theme/MotionPreferences.h"
#include "RumoUI/Theme/SystemMotion.h"

#include "Support/FakePortal.h"

#include <gtest/gtest.h>

#include <QDBusArgument>

using namespace rumo::ui;
using rumo::test::eventually;
using rumo::test::FakeDBusObject;
using rumo::test::FakePortal;
using rumo::test::PrivateBus;

namespace {

// Counts how often each answer is asked for.
class CountingMotion : public MotionSource {
public:
    CountingMotion(bool reduce, bool lowPower)
        : reduce_(reduce)
        , lowPower_(lowPower) {}
    bool reduceMotion() const override {
        ++reduceAsked;
        return reduce_;
    }
    bool lowPowerMode() const override {
        ++lowPowerAsked;
        return lowPower_;
    }
    // Mutable because the questions are const overrides, yet asking them has to leave a count.
    mutable int reduceAsked = 0;
    mutable int lowPowerAsked = 0;

private:
    bool reduce_;
    bool lowPower_;
};

// power-profiles-daemon's one property, with PropertiesChanged when it moves.
class FakePowerProfiles {
public:
    explicit FakePowerProfiles(QDBusConnection bus)
        : bus_(std::move(bus)) {}
    // The bus refers to object_ by address, so both registrations are undone here, before the
    // members are destroyed.
    ~FakePowerProfiles() {
        bus_.unregisterService("net.hadess.PowerProfiles");
        bus_.unregisterObject(path);
    }

    bool start(const QString& profile) {
        profile_ = profile;
        // The object goes up before the name, so a client that sees the name appear can read the
        // property at once. If the object is refused, the name is not requested.
        return bus_.registerVirtualObject(path, &object_) && bus_.registerService("net.hadess.PowerProfiles");
    }
    void change(const QString& profile) {
        // Stored before the signal goes out, so a Get made in response to it reads the new
        // profile.
        profile_ = profile;
        QDBusMessage signal =
            QDBusMessage::createSignal(path, "org.freedesktop.DBus.Properties", "PropertiesChanged");
        // PropertiesChanged carries the interface name, the changed values, and the names of
        // properties changed without a value, here none.
        signal << QString("net.hadess.PowerProfiles") << QVariantMap{{"ActiveProfile", profile}}
               << QStringList{};
        bus_.send(signal);
    }

private:
    static constexpr const char* path = "/net/hadess/PowerProfiles";

    QDBusMessage answer(const QDBusMessage& call) {
        const QList<QVariant> args = call.arguments();
        if (call.member() == "Get" && args.size() == 2 && args[1].toString() == "ActiveProfile") {
            // Get must reply with a D-Bus variant; a bare QString would go out as a plain string
            // with another signature.
            return call.createReply(QVariant::fromValue(QDBusVariant(profile_)));
        }
        return call.createErrorReply(QDBusError::UnknownProperty, "no such property");
    }

    QDBusConnection bus_;
    QString profile_;
    // The handler captures this, so an instance has to stay where it was built.
    FakeDBusObject object_{[this](const QDBusMessage& call) { return answer(call); }};
};

} // namespace

TEST(MotionPreferences, MotionIsAllowedOnlyWithBothOffAndLowPowerIsNotAskedUnderReduceMotion) {
    auto& preferences = MotionPreferences::shared();
    struct Case {
        bool reduce, lowPower, allowed;
        int lowPowerAsked;
    };
    // Reduced motion settles the answer alone, hence the 0 in the last two cases. The count starts
    // when the source is made, so setSource() may not ask about low power either.
    for (Case c : {Case{false, false, true, 1}, Case{false, true, false, 1}, Case{true, false, false, 0},
                   Case{true, true, false, 0}}) {
        auto source = std::make_unique<CountingMotion>(c.reduce, c.lowPower);
        CountingMotion* counting = source.get();
        preferences.setSource(std::move(source));
        EXPECT_EQ(preferences.motionAllowed(), c.allowed) << c.reduce << c.lowPower;
        EXPECT_EQ(counting->lowPowerAsked, c.lowPowerAsked) << c.reduce << c.lowPower;
    }

    // Connected after the table, so its source swaps are not counted. The two changes are leaving
    // the last case, where motion was off, for a source that allows it, and then motion->set().
    int changes = 0;
    QObject context;
    QObject::connect(&preferences, &MotionPreferences::changed, &context, [&] { ++changes; });
    auto fixed = std::make_unique<FixedMotion>();
    FixedMotion* motion = fixed.get();
    preferences.setSource(std::move(fixed));
    EXPECT_TRUE(preferences.motionAllowed());
    motion->set(false, true);
    EXPECT_TRUE(preferences.lowPowerMode());
    EXPECT_FALSE(preferences.motionAllowed());
    EXPECT_EQ(changes, 2);
    // Replaces the low-power source, which would otherwise keep motion off for later tests. The
    // motion pointer must not be used after this.
    preferences.setSource(std::make_unique<FixedMotion>());
}

TEST(SystemMotion, AnimationsSettingAndPowerSaverProfileAreFollowed) {
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    FakePortal portal(bus.connect("fake-portal"));
    FakePowerProfiles profiles(bus.connect("fake-profiles"));
    portal.set("org.gnome.desktop.interface", "enable-animations", false);
    ASSERT_TRUE(portal.start());
    ASSERT_TRUE(profiles.start("power-saver"));

    // Both "buses" are the private one.
    SystemMotion motion(bus.connect("motion-session"), bus.connect("motion-system"));
    int changes = 0;
    // Set before the event loop first runs, so neither answer can arrive unnoticed.
    motion.onChange = [&] { ++changes; };
    EXPECT_FALSE(motion.reduceMotion()); // off until the answers come back
    EXPECT_FALSE(motion.lowPowerMode());
    ASSERT_TRUE(eventually([&] { return motion.reduceMotion() && motion.lowPowerMode(); }));
    // One for each setting, as the portal and the profile service answer separately.
    EXPECT_EQ(changes, 2);

    portal.change("org.gnome.desktop.interface", "enable-animations", true);
    profiles.change("balanced");
    ASSERT_TRUE(eventually([&] { return !motion.reduceMotion() && !motion.lowPowerMode(); }));
    profiles.change("power-saver");
    ASSERT_TRUE(eventually([&] { return motion.lowPowerMode(); }));
}

TEST(SystemMotion, NobodyAnsweringMeansBothOff) {
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    SystemMotion motion(bus.connect("motion-session"), bus.connect("motion-system"));
    // Expecting false means waiting out the whole time, so 300 ms replaces the default five
    // seconds.
    EXPECT_FALSE(eventually([&] { return motion.reduceMotion() || motion.lowPowerMode(); }, 300));
    // Nor does a setting of the wrong type count as reduced.
    FakePortal portal(bus.connect("fake-portal"));
    portal.set("org.gnome.desktop.interface", "enable-animations", QString("false"));
    ASSERT_TRUE(portal.start());
    EXPECT_FALSE(eventually([&] { return motion.reduceMotion(); }, 300));
}
