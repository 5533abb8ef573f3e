// The status item in a real tray host: xfce4-panel on this suite's own Xvfb and a private session bus, in a
// temporary HOME with the panel's default configuration (which skips its first-run dialog). Screenshots of
// the bar with one and with three figures go to pictures/tray/ in the build folder; the host's clicks on the
// item come back as the item's two actions.
#include "RumoApp/StatusItem/StatusItem.h"
#include "RumoApp/StatusItem/StatusLooks.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoApp/StatusItem/TrayColors.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Theme/Appearance.h"
#include "Support/PrivateBus.h"
#include "Support/RealWindows.h"
#include "Support/TemporaryFolder.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace rumo;
using namespace rumo::app;
using rumo::test::eventually;
using M = MenuBarMetric;
using rumo::test::lookOf;
using rumo::test::percent;

namespace {

constexpr const char* panelDefaults = "/etc/xdg/xfce4/panel/default.xml";
constexpr const char* xfconfd = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

// xfconfd and xfce4-panel on the private bus; both ended with the scope.
class XfcePanel {
public:
    XfcePanel(const QString& busAddress, const std::filesystem::path& home) {
        std::filesystem::path channels = home / ".config/xfce4/xfconf/xfce-perchannel-xml";
        std::filesystem::create_directories(channels);
        // Without the clock (plugin 12), so nothing but the item changes in the bar while the test runs.
        QFile defaults(panelDefaults);
        QFile copy(QString::fromStdString((channels / "xfce4-panel.xml").string()));
        if (defaults.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
            copy.write(defaults.readAll().replace("<value type=\"int\" value=\"12\"/>", ""));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.remove("SESSION_MANAGER");
        for (QProcess* process : {&settings_, &panel_}) {
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setStandardOutputFile(QProcess::nullDevice());
        }
        settings_.start(xfconfd, {});
        // Bare Xvfb has no window manager for the panel to wait for.
        panel_.start("xfce4-panel", {"--disable-wm-check"});
    }
    ~XfcePanel() {
        for (QProcess* process : {&panel_, &settings_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    }

private:
    QProcess settings_;
    QProcess panel_;
};

// The smallest rectangle holding every pixel that differs between the two pictures.
QRect changed(const QImage& before, const QImage& after) {
    QRect box;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

class StatusTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xfce4-panel").isEmpty() || !std::filesystem::exists(xfconfd) ||
            !std::filesystem::exists(panelDefaults)) {
            GTEST_SKIP() << "xfce4-panel is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(bus.running());
        // A light appearance: the tray's own colours must win over it (the panel's default theme is dark).
        ui::Appearance::shared().setSource(std::make_unique<ui::FixedAppearance>(ui::ColorScheme::light));
        ui::Strings::language = Language::en;
        panel.emplace(bus.address(), home.path());
        ASSERT_TRUE(eventually(
            [&] { return hostBus.interface()->isServiceRegistered(sni::watcherService).value(); }, 20000))
            << "the panel's tray never took the watcher's name";
        rumo::test::runFor(1500); // the bar is drawn
    }
    void TearDown() override { ui::Strings::language = Language::automatic; }

    QStringList registeredItems() {
        QDBusMessage get = QDBusMessage::createMethodCall(sni::watcherService, sni::watcherPath,
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString(sni::watcherInterface) << QString("RegisteredStatusNotifierItems");
        const QDBusMessage reply = hostBus.call(get, QDBus::BlockWithGui, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        return reply.arguments().first().value<QDBusVariant>().variant().toStringList();
    }

    rumo::testing::TemporaryHome home;
    rumo::test::PrivateBus bus;
    QDBusConnection hostBus = bus.connect("test");
    QDBusConnection appBus = bus.connect("app");
    std::optional<XfcePanel> panel;
};

} // namespace

TEST_F(StatusTrayTest, OneAndThreeFiguresInXfcePanel) {
    const QImage empty = rumo::test::screenshot("tray", "xfce-empty");
    StatusItem::Parts parts;
    parts.bus = appBus;
    parts.fallback = [] { return std::unique_ptr<StatusFallback>(); };
    StatusItem item(std::move(parts));
    int activations = 0;
    std::vector<ui::Point> menus;
    item.onActivate = [&] { ++activations; };
    item.onContextMenu = [&](ui::Point at) { menus.push_back(at); };

    item.show(lookOf({{M::cpu, percent("23")}}));
    const QString name = item.notifierItem().serviceName();
    // The bar is dark, as the tray says, so the figures are white.
    EXPECT_EQ(TrayColors::bar(), ui::ColorScheme::dark);
    const SniPixmaps sent = item.notifierItem().pixmaps();
    ASSERT_FALSE(sent.isEmpty());
    const QImage picture = sent.first().image();
    bool white = false;
    for (int y = 0; y < picture.height() && !white; ++y) {
        for (int x = 0; x < picture.width() && !white; ++x) {
            white = picture.pixel(x, y) == qRgba(255, 255, 255, 255);
        }
    }
    EXPECT_TRUE(white);
    // Watchers list an item as its name, or its name and object path.
    ASSERT_TRUE(eventually(
        [&] {
            const QStringList items = registeredItems();
            return std::any_of(items.begin(), items.end(), [&](const QString& entry) {
                return entry == name || entry.startsWith(name + "/");
            });
        },
        10000))
        << registeredItems().join(' ').toStdString();
    rumo::test::runFor(1500);
    const QImage one = rumo::test::screenshot("tray", "xfce-one");
    const QRect oneBox = changed(empty, one);
    ASSERT_FALSE(oneBox.isEmpty()) << "nothing of the item shows in the bar";
    std::printf("xfce4-panel shows one figure in %dx%d pixels at %d,%d\n", oneBox.width(), oneBox.height(),
                oneBox.x(), oneBox.y());

    item.show(lookOf({{M::cpu, percent("23")},
                      {M::memory, percent("41")},
                      {M::download, Format::Quantity{"1.2", "MB/s", "M"}}}));
    rumo::test::runFor(1500);
    const QImage three = rumo::test::screenshot("tray", "xfce-three");
    const QRect threeBox = changed(empty, three);
    ASSERT_FALSE(threeBox.isEmpty());
    std::printf("xfce4-panel shows three figures in %dx%d pixels at %d,%d\n", threeBox.width(),
                threeBox.height(), threeBox.x(), threeBox.y());
    // Close-ups of the bar around the item, four times as large, for people to look at.
    for (const auto& [image, box, file] :
         {std::tuple{one, oneBox, "xfce-one-closeup"}, std::tuple{three, threeBox, "xfce-three-closeup"}}) {
        const QRect around = box.adjusted(-40, -6, 40, 6).intersected(image.rect());
        image.copy(around)
            .scaled(around.size() * 4)
            .save(QStringLiteral(RUMO_BINARY_DIR "/pictures/tray/") + file + ".png");
    }

    // Where the item is: what changed between one figure and three.
    const QRect itemBox = changed(one, three);
    ASSERT_FALSE(itemBox.isEmpty());
    EXPECT_LT(itemBox.bottom(), 40) << "the item is in the bar at the top";

    // The host's clicks on the item: left activates; xfce4-panel keeps the right button for its own
    // plugin menu (an item without a D-Bus menu gets no ContextMenu call), so there the pop-up opens with
    // Control and the left button, or the middle button (SecondaryActivate), below the pointer.
    const QPoint centre = itemBox.center();
    ASSERT_TRUE(rumo::test::clickAt(centre, 1));
    ASSERT_TRUE(eventually([&] { return activations == 1; }, 5000));
    // The pointer is there already (a synchronous move to where it is would wait for ever).
    // Control is read when the host's call arrives, so it stays down until then, as a hand holds it.
    ASSERT_TRUE(rumo::test::xdotool({"keydown", "ctrl", "click", "1"}));
    const bool opened = eventually([&] { return menus.size() == 1; }, 5000);
    ASSERT_TRUE(rumo::test::xdotool({"keyup", "ctrl"}));
    ASSERT_TRUE(opened) << activations << " activations";
    EXPECT_EQ(activations, 1);
    EXPECT_NEAR(menus[0].x, centre.x(), 1);
    EXPECT_NEAR(menus[0].y, centre.y() + StatusItem::popUpDrop, 1);
    ASSERT_TRUE(rumo::test::xdotool({"click", "2"}));
    ASSERT_TRUE(eventually([&] { return menus.size() == 2; }, 5000));
    EXPECT_EQ(activations, 1);
}
