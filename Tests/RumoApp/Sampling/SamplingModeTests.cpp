// The sampling mode for every visibility, the modules asked for in each mode, and the every-second-snapshot
// rhythm of the menu-bar figures.
#include "RumoApp/Sampling/SamplingMode.h"
#include "RumoApp/Sampling/StatusTick.h"

#include <gtest/gtest.h>

using namespace rumo;
using rumo::app::SamplingMode;
using rumo::app::Visibility;

namespace {

// The three loops cover all eight combinations. A panel that is both shown and in view wins
// outright, and the status item only decides between menuBarOnly and off once either of those is
// false. Shown but out of view with a status item, for example, gives menuBarOnly.
TEST(SamplingMode, IsFullOnlyForAShownPanelInView) {
    for (bool shown : {false, true}) {
        for (bool inView : {false, true}) {
            for (bool statusItem : {false, true}) {
                const SamplingMode expected = shown && inView ? SamplingMode::full
                                              : statusItem    ? SamplingMode::menuBarOnly
                                                              : SamplingMode::off;
                EXPECT_EQ(app::chooseSamplingMode({shown, inView, statusItem}), expected)
                    << "shown " << shown << " in view " << inView << " status item " << statusItem;
            }
        }
    }
}

TEST(SamplingMode, TextsAreTheCaseNames) {
    EXPECT_EQ(rawValue(SamplingMode::off), "off");
    EXPECT_EQ(rawValue(SamplingMode::menuBarOnly), "menuBarOnly");
    EXPECT_EQ(rawValue(SamplingMode::full), "full");
}

TEST(SamplingModules, DownloadAndUploadAskForTheNetworkOnce) {
    Config config;
    // Both metrics come from the same module, so the expected list of one element fails if the
    // network is listed twice.
    config.menuBarShows = {MenuBarMetric::upload, MenuBarMetric::download};
    EXPECT_EQ(app::samplingModules(SamplingMode::menuBarOnly, config, true), std::vector{ModuleID::network});
}

TEST(SamplingModules, TheMenuBarsModulesComeInModuleOrder) {
    Config config;
    // The metrics are listed in the reverse of the expected order, so passing on the configured
    // order would fail.
    config.menuBarShows = {MenuBarMetric::power, MenuBarMetric::gpu, MenuBarMetric::cpu};
    EXPECT_EQ(app::menuBarModules(config, true),
              (std::vector{ModuleID::cpu, ModuleID::gpu, ModuleID::power}));
    EXPECT_TRUE(app::menuBarModules(config, false).empty());
}

TEST(SamplingModules, FullModeAsksForTheShownModulesThenTheMenuBarsOthers) {
    Config config;
    // This order is neither sorted nor that of the defaults' checks above: the panel's modules
    // keep the configured order. The cpu is wanted by panel and menu bar but appears once, in its
    // panel position, and the network is appended for the download figure.
    config.modules = {ModuleID::memory, ModuleID::cpu, ModuleID::processes}; // network not shown
    config.hidden = {ModuleID::gpu, ModuleID::power};
    config.menuBarShows = {MenuBarMetric::download, MenuBarMetric::cpu};
    EXPECT_EQ(app::samplingModules(SamplingMode::full, config, true),
              (std::vector{ModuleID::memory, ModuleID::cpu, ModuleID::processes, ModuleID::network}));
    // Without a status item the menu bar asks for nothing.
    EXPECT_EQ(app::samplingModules(SamplingMode::full, config, false),
              (std::vector{ModuleID::memory, ModuleID::cpu, ModuleID::processes}));
    EXPECT_TRUE(app::samplingModules(SamplingMode::off, config, true).empty());
}

TEST(StatusTick, EverySecondSnapshotUpdatesTheFigures) {
    app::StatusTick tick;
    std::vector<bool> updates;
    // The first call answers false, so the updates fall on snapshots 2, 4 and 6. The count rises
    // on every call, also on those that update nothing.
    for (int i = 0; i < 6; ++i) {
        updates.push_back(tick.next());
    }
    EXPECT_EQ(updates, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(tick.count(), 6);
}

} // namespace
