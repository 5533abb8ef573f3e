// The status item in a real tray host: xfce4-panel on this suite's own Xvfb and a private session bus, in a
// temporary HOME with the panel's default configuration (which skips its first-run dialog). Screenshots of
// the bar with one and with three figures go to pictures/tray/ in the build folder; the host's clicks on the
// item come back as the item's two actions.
#include "RumoApp/StatusItem/StatusItem.h"
#include "RumoApp/StatusItem/StatusLayout.h"
#include "RumoApp/StatusItem/StatusLooks.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoApp/StatusItem/TrayColors.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Theme/Appearance.h"
#include "Support/PrivateBus.h"
#include "Support/RealWindows.h"
#include "Support/TemporaryFolder.h"
#include "Support/XfcePanel.h"

#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace rumo;
using namespace rumo::app;
using namespace rumo::test;

namespace {

// The panel's bar: its default place is the top of the screen.
constexpr int barRows = 40;

// The smallest rectangle holding every pixel of the bar that differs between the two pictures (a tooltip
// below the bar does not count).
QRect changed(const QImage& before, const QImage& after) {
    QRect box;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min({a.height(), b.height(), barRows}); ++y) {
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
        if (!rumo::test::XfcePanel::installed()) {
            GTEST_SKIP() << "xfce4-panel is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(bus.running());
        // A light appearance: the tray's own colours must win over it (the panel's default theme is dark).
        ui::Appearance::shared().setSource(std::make_unique<ui::FixedAppearance>(ui::ColorScheme::light));
        ui::Strings::language = Language::en;
        // The pointer away from the bar, where it would raise tooltips over what the screenshots compare.
        rumo::test::movePointer({640, 400});
        panel.emplace(bus.address(), home.path());
        ASSERT_TRUE(eventually(
            [&] { return hostBus.interface()->isServiceRegistered(sni::watcherService).value(); }, 20000))
            << "the panel's tray never took the watcher's name";
        rumo::test::runFor(1500); // the bar is drawn
    }
    void TearDown() override { ui::Strings::language = Language::automatic; }

    QStringList registeredItems() { return rumo::test::XfcePanel::registeredItems(hostBus); }

    // How many of the item's StatusNotifierItems the watcher lists (by name, or by connection and path).
    int registeredOfOurs(const StatusItem& item) {
        const QStringList entries = registeredItems();
        int ours = 0;
        for (const auto& one : item.items()) {
            ours += static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const QString& entry) {
                return entry.startsWith(one->serviceName()) ||
                       entry.startsWith(one->bus().baseService() + "/");
            }));
        }
        return ours;
    }

    // Shows one figure, then three, with a screenshot of each (files `prefix`-one and -three and their
    // close-ups); gives where the item is: what changed in the bar between the two.
    QRect oneThenThree(StatusItem& item, const QString& prefix, int itemsForThree) {
        const QImage empty = rumo::test::screenshot("tray", prefix + "-empty");
        item.show(lookOf({{M::cpu, percent("23")}}));
        if (!eventually([&] { return registeredOfOurs(item) == 1; }, 10000)) {
            ADD_FAILURE() << "not registered: " << registeredItems().join(' ').toStdString();
            return {};
        }
        rumo::test::runFor(1500);
        const QImage one = rumo::test::screenshot("tray", prefix + "-one");
        item.show(lookOf({{M::cpu, percent("23")},
                          {M::memory, percent("41")},
                          {M::download, Format::Quantity{"1.2", "MB/s", "M"}}}));
        EXPECT_TRUE(eventually([&] { return registeredOfOurs(item) == itemsForThree; }, 10000));
        rumo::test::runFor(1500);
        QImage three = rumo::test::screenshot("tray", prefix + "-three");
        // The host may take a moment over new items.
        for (int i = 0; i < 5 && changed(one, three).isEmpty(); ++i) {
            rumo::test::runFor(1000);
            three = rumo::test::screenshot("tray", prefix + "-three");
        }
        const QRect oneBox = changed(empty, one);
        const QRect threeBox = changed(empty, three);
        EXPECT_FALSE(oneBox.isEmpty()) << "nothing of the item shows in the bar";
        EXPECT_FALSE(threeBox.isEmpty());
        std::printf("%s: one figure in %dx%d pixels, three in %dx%d\n", qPrintable(prefix), oneBox.width(),
                    oneBox.height(), threeBox.width(), threeBox.height());
        // Close-ups of the bar around the item, four times as large, for people to look at.
        for (const auto& [image, box, file] : {std::tuple{one, oneBox, prefix + "-one-closeup"},
                                               std::tuple{three, threeBox, prefix + "-three-closeup"}}) {
            const QRect around = box.adjusted(-40, -6, 40, 6).intersected(image.rect());
            image.copy(around)
                .scaled(around.size() * 4)
                .save(QStringLiteral(RUMO_BINARY_DIR "/pictures/tray/") + file + ".png");
        }
        return changed(one, three);
    }

    struct Row {
        QString name;
        std::vector<MenuBarMetric> metrics;
    };

    // Which of the square items the tray shows from the left, found by clicking across the bar where it
    // changed, from the right (where the tray is) until each item answered; a screenshot and a close-up go
    // to pictures/tray/`name`.
    std::vector<int> squaresFromLeft(StatusItem& item, const QImage& empty, const QString& name) {
        QImage shot;
        QRect box;
        eventually(
            [&] {
                shot = rumo::test::screenshot("tray", name);
                box = changed(empty, shot);
                return box.width() >= static_cast<int>(item.items().size()) * 22;
            },
            8000);
        rumo::test::runFor(500);
        shot = rumo::test::screenshot("tray", name);
        const QRect around = box.adjusted(-40, -6, 40, 6).intersected(shot.rect());
        shot.copy(around)
            .scaled(around.size() * 4)
            .save(QStringLiteral(RUMO_BINARY_DIR "/pictures/tray/") + name + "-closeup.png");
        std::optional<int> answered;
        for (std::size_t i = 0; i < item.items().size(); ++i) {
            item.items()[i]->onClick = [&answered, i](StatusNotifierItem::Click) {
                answered = static_cast<int>(i);
            };
        }
        std::vector<std::pair<int, int>> found; // x, item
        for (int x = box.right() - 4; x > box.left() && found.size() < item.items().size(); x -= 6) {
            answered.reset();
            rumo::test::clickAt({x, box.center().y()}, 1);
            if (eventually([&] { return answered.has_value(); }, 1000) &&
                std::none_of(found.begin(), found.end(),
                             [&](const auto& one) { return one.second == *answered; })) {
                found.emplace_back(x, *answered);
            }
        }
        rumo::test::movePointer({640, 400});
        std::sort(found.begin(), found.end());
        std::vector<int> places;
        for (const auto& one : found) {
            places.push_back(one.second);
        }
        return places;
    }

    std::unique_ptr<StatusItem> makeItem(StatusItem::Layout layout) {
        StatusItem::Parts parts;
        parts.bus = appBus;
        parts.layout = layout;
        parts.connect = [this](const QString& name) { return bus.connect(name); };
        parts.fallback = [] { return std::unique_ptr<StatusFallback>(); };
        auto item = std::make_unique<StatusItem>(std::move(parts));
        item->onActivate = [this] { ++activations; };
        item->onContextMenu = [this](ui::Point at) { menus.push_back(at); };
        return item;
    }

    rumo::testing::TemporaryHome home;
    rumo::test::PrivateBus bus;
    QDBusConnection hostBus = bus.connect("test");
    QDBusConnection appBus = bus.connect("app");
    std::optional<rumo::test::XfcePanel> panel;
    int activations = 0;
    std::vector<ui::Point> menus;
};

} // namespace

TEST_F(StatusTrayTest, OneAndThreeFiguresInXfcePanel) {
    auto item = makeItem(StatusItem::Layout::strip);
    const QRect itemBox = oneThenThree(*item, "xfce", 1);
    // The bar is dark, as the tray says, so the figures are white.
    EXPECT_EQ(TrayColors::bar(), ui::ColorScheme::dark);
    const SniPixmaps sent = item->notifierItem().pixmaps();
    ASSERT_FALSE(sent.isEmpty());
    const QImage picture = sent.first().image();
    bool white = false;
    for (int y = 0; y < picture.height() && !white; ++y) {
        for (int x = 0; x < picture.width() && !white; ++x) {
            white = picture.pixel(x, y) == qRgba(255, 255, 255, 255);
        }
    }
    EXPECT_TRUE(white);

    ASSERT_FALSE(itemBox.isEmpty());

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

// One square item per figure, made at the first look as at start-up: xfce4-panel draws each in its own
// square, large enough to read, in the settings' order. (xfce4-panel 4.18 sometimes leaves out items that a
// running program adds later, so this shows the three figures at once.)
TEST_F(StatusTrayTest, OneSquarePerFigureInXfcePanel) {
    // The layout the app picks for this host.
    EXPECT_EQ(StatusLayout::running(appBus), StatusItem::Layout::squarePerFigure)
        << StatusLayout::watcherCommand(appBus);
    const QImage empty = rumo::test::screenshot("tray", "xfce-squares-empty");
    auto item = makeItem(StatusItem::Layout::squarePerFigure);
    item->show(lookOf({{M::cpu, percent("23")},
                       {M::memory, percent("41")},
                       {M::download, Format::Quantity{"1.2", "MB/s", "M"}}}));
    ASSERT_TRUE(eventually([&] { return registeredOfOurs(*item) == 3; }, 10000))
        << registeredItems().join(' ').toStdString();
    QImage three;
    QRect box;
    // The host may take a moment over new items.
    ASSERT_TRUE(eventually(
        [&] {
            three = rumo::test::screenshot("tray", "xfce-squares-three");
            box = changed(empty, three);
            return box.width() >= 3 * 22;
        },
        8000))
        << "the squares take " << box.width() << " pixels";
    rumo::test::runFor(500);
    three = rumo::test::screenshot("tray", "xfce-squares-three");
    const QRect around = box.adjusted(-40, -6, 40, 6).intersected(three.rect());
    three.copy(around)
        .scaled(around.size() * 4)
        .save(QStringLiteral(RUMO_BINARY_DIR "/pictures/tray/") + "xfce-squares-three-closeup.png");
    ASSERT_TRUE(rumo::test::clickAt(box.center(), 1));
    ASSERT_TRUE(eventually([&] { return activations == 1; }, 5000));
}

// xfce4-panel orders its items by the Ids it has stored, a new one first, and keeps that order for good. A
// row that grows from one figure to three, out of alphabetical order, and the row of the next start, whose
// figures came in another order, show their squares in the settings' order.
TEST_F(StatusTrayTest, TheSquaresFollowTheSettingsOrderInXfcePanel) {
    const QImage empty = rumo::test::screenshot("tray", "xfce-order-empty");
    const std::vector<Row> rows = {
        {"xfce-order-grown", {M::download, M::cpu, M::memory}},
        {"xfce-order-next-start", {M::memory, M::download, M::cpu}},
    };
    auto item = makeItem(StatusItem::Layout::squarePerFigure);
    // As a first start has it: the default settings' one figure.
    item->show(lookOf({{M::cpu, percent("23")}}));
    ASSERT_TRUE(eventually([&] { return registeredOfOurs(*item) == 1; }, 10000));
    rumo::test::runFor(1000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        if (&row != &rows.front()) {
            item.reset();
            ASSERT_TRUE(eventually([&] { return registeredItems().isEmpty(); }, 10000));
            rumo::test::runFor(1000);
            item = makeItem(StatusItem::Layout::squarePerFigure);
        }
        std::vector<std::pair<MenuBarMetric, std::optional<Format::Quantity>>> figures;
        for (std::size_t i = 0; i < row.metrics.size(); ++i) {
            figures.emplace_back(row.metrics[i], percent(std::to_string(11 * (i + 1))));
        }
        item->show(lookOf(figures));
        ASSERT_TRUE(eventually([&] { return registeredOfOurs(*item) == 3; }, 10000))
            << registeredItems().join(' ').toStdString();
        const std::vector<int> places = squaresFromLeft(*item, empty, row.name);
        EXPECT_EQ(places, (std::vector<int>{0, 1, 2}));
    }
}
