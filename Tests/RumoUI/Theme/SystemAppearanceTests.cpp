#include "RumoUI/Theme/SystemAppearance.h"

#include "Support/FakePortal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

using namespace rumo::ui;
using rumo::test::eventually;
using rumo::test::FakePortal;
using rumo::test::PrivateBus;

namespace {

const QString group = "org.freedesktop.appearance";
const QString key = "color-scheme";

// A private bus with a portal on it, the source under test on its own connection, and the application
// palette put back afterwards.
class SystemAppearanceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        palette = QApplication::palette();
    }
    void TearDown() override { QApplication::setPalette(palette); }

    std::unique_ptr<SystemAppearance> source() {
        auto made = std::make_unique<SystemAppearance>(bus.connect("appearance-" + QString::number(++made_)));
        made->onChange = [this] { ++changes; };
        return made;
    }

    static void setDarkPalette() {
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
        QApplication::setPalette(dark);
    }

    PrivateBus bus;
    FakePortal portal{bus.connect("fake-portal")};
    QPalette palette;
    int changes = 0;
    int made_ = 0;
};

} // namespace

TEST(SystemAppearance, PortalNumbersThatDecide) {
    EXPECT_EQ(SystemAppearance::portalScheme(1u), ColorScheme::dark);
    EXPECT_EQ(SystemAppearance::portalScheme(2u), ColorScheme::light);
    EXPECT_EQ(SystemAppearance::portalScheme(0u), std::nullopt); // no preference: the palette decides
    EXPECT_EQ(SystemAppearance::portalScheme(7u), std::nullopt);
    EXPECT_EQ(SystemAppearance::portalScheme(QVariant()), std::nullopt);
    EXPECT_EQ(SystemAppearance::portalScheme(QString("dark")), std::nullopt);
}

TEST_F(SystemAppearanceTest, ThePortalDecidesAndItsChangesAreFollowed) {
    portal.set(group, key, 1u);
    ASSERT_TRUE(portal.start());
    auto appearance = source();
    EXPECT_EQ(appearance->scheme(), ColorScheme::light); // the read has not come back yet: the palette's
    ASSERT_TRUE(eventually([&] { return appearance->scheme() == ColorScheme::dark; }));
    EXPECT_EQ(changes, 1);

    portal.change("org.freedesktop.other", key, 2u); // another group's setting of the same name
    portal.change(group, key, 2u);
    ASSERT_TRUE(eventually([&] { return appearance->scheme() == ColorScheme::light; }));
    EXPECT_EQ(changes, 2);

    // No preference hands the question to the palette.
    portal.change(group, key, 0u);
    ASSERT_TRUE(eventually([&] { return changes == 3; }));
    EXPECT_EQ(appearance->scheme(), ColorScheme::light);
    setDarkPalette();
    EXPECT_EQ(appearance->scheme(), ColorScheme::dark);
    EXPECT_EQ(changes, 4);
}

TEST_F(SystemAppearanceTest, WithoutAPortalThePaletteDecides) {
    auto appearance = source();
    EXPECT_EQ(appearance->scheme(), ColorScheme::light);
    setDarkPalette();
    EXPECT_EQ(appearance->scheme(), ColorScheme::dark);
    EXPECT_GE(changes, 1);

    // A portal that starts later is read when it appears, and wins over the palette.
    portal.set(group, key, 2u);
    ASSERT_TRUE(portal.start());
    ASSERT_TRUE(eventually([&] { return appearance->scheme() == ColorScheme::light; }));
    // And when it goes away, the palette is back.
    portal.stop();
    ASSERT_TRUE(eventually([&] { return appearance->scheme() == ColorScheme::dark; }));
}

TEST_F(SystemAppearanceTest, APortalWithoutTheSettingLeavesItToThePalette) {
    ASSERT_TRUE(portal.start());
    setDarkPalette();
    auto appearance = source();
    int before = changes;
    // The NotFound answer changes nothing; give it time to come back.
    EXPECT_FALSE(eventually([&] { return changes != before; }, 300));
    EXPECT_EQ(appearance->scheme(), ColorScheme::dark);
}
