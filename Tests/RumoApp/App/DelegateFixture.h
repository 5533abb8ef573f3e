#pragma once
// The app delegate in the test's process with a sampler over fake providers (the demonstration snapshot of
// a machine of 4 + 4 cores, each provider's calls counted), a private session bus and a temporary HOME.
// The settings file starts as `settingsAtLaunch` says: by default without the tray item, whose figures would
// keep the sampler going when the panel is hidden or covered. Real-window suites only.

#include "RumoApp/App/AppBus.h"
#include "RumoApp/App/AppDelegate.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"
#include "Support/PrivateBus.h"
#include "Support/RealWindows.h"
#include "Support/RecordingLog.h"
#include "Support/TemporaryFolder.h"
#include "Support/TextFile.h"

#include <QDBusMessage>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>

namespace rumo::test {

// What the sampler asked for, from its queue.
struct Asked {
    std::mutex lock;
    int cpu = 0;
    int cpuUsageOnly = 0;
    int memory = 0;
    int network = 0;
};

// The readings of the demonstration snapshot for a machine of 4 + 4 cores, counted; with `processes` in
// place of its process list where a test gives one.
class FakeProviders final : public SamplerProviders {
public:
    explicit FakeProviders(std::shared_ptr<Asked> asked,
                           std::optional<Reading<ProcessList>> processes = std::nullopt)
        : asked_(std::move(asked))
        , sample_(Snapshot::sample(std::vector<int>{4, 4}, 6)) {
        if (processes) {
            sample_.processes = std::move(*processes);
        }
    }

    std::optional<std::string> productName() override { return "Test Machine"; }
    Reading<CPUSample> cpu(bool detail) override {
        std::lock_guard guard(asked_->lock);
        ++(detail ? asked_->cpu : asked_->cpuUsageOnly);
        return sample_.cpu;
    }
    Reading<MemorySample> memory() override {
        std::lock_guard guard(asked_->lock);
        ++asked_->memory;
        return sample_.memory;
    }
    Reading<NetworkSample> network(double) override {
        std::lock_guard guard(asked_->lock);
        ++asked_->network;
        return sample_.network;
    }
    Reading<ProcessList> processes(double) override { return sample_.processes; }
    Reading<GPUSample> gpu() override { return sample_.gpu; }
    Reading<double> gpuWatts(double) override { return Reading<double>::unavailable("no GPU energy"); }
    Reading<PowerSample> power(const Reading<double>&) override { return sample_.power; }
    std::string describeCPU() override { return {}; }
    std::string describeGPU() override { return {}; }

private:
    std::shared_ptr<Asked> asked_;
    Snapshot sample_;
};

class DelegateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running());
        ui::Compositor::install(std::make_unique<ui::FixedCompositor>(false));
        ui::Appearance::shared().setSource(std::make_unique<ui::FixedAppearance>());
        ui::MotionPreferences::shared().setSource(std::make_unique<ui::FixedMotion>());
    }
    void TearDown() override {
        delegate.reset();
        ui::Compositor::install(nullptr);
    }

    // The settings file's text at the next launch; empty for none (the app writes the default file).
    std::string settingsAtLaunch = "{ menuBar: false }\n";
    // The process list the providers report at the next launch; none for the demonstration's.
    std::optional<Reading<ProcessList>> processesAtLaunch;

    std::filesystem::path settingsFile() const { return home.path() / ".config/rumo/config.json5"; }
    std::string settingsText() const { return readText(settingsFile()); }
    void writeSettings(const std::string& text) const { writeText(settingsFile(), text); }

    // `parts` may bring what the test puts in place of the machine's own (the sampler and bus are the
    // fixture's). Returns once the start-up has run to its end, the machine shape's pause included.
    void launch(std::unique_ptr<app::WindowObserver> fakeObserver = nullptr,
                app::AppDelegate::Parts parts = {}) {
        startLaunching(std::move(fakeObserver), std::move(parts));
        ASSERT_TRUE(test::eventually([&] { return !delegate->sampling.shapeWork.isActive(); }));
    }
    // The start-up as the app's entry point runs it: returns when the delegate's call does.
    void startLaunching(std::unique_ptr<app::WindowObserver> fakeObserver = nullptr,
                        app::AppDelegate::Parts parts = {}) {
        if (!settingsAtLaunch.empty() && !std::filesystem::exists(settingsFile())) {
            writeSettings(settingsAtLaunch);
        }
        parts.sampler = std::make_unique<SystemSampler>(
            std::make_unique<FakeProviders>(asked, processesAtLaunch), sys::MonotonicClock::shared());
        appConnection = bus.connect(QStringLiteral("app-%1").arg(++connections));
        parts.bus = *appConnection;
        if (fakeObserver) {
            auto* kept = fakeObserver.release();
            parts.observer = [kept](app::FloatingPanel&) {
                return std::unique_ptr<app::WindowObserver>(kept);
            };
        }
        delegate = std::make_unique<app::AppDelegate>(std::move(parts));
        delegate->applicationDidFinishLaunching();
    }
    bool launchedAndShown() {
        return delegate->panelWindow.panel && test::exposed(*delegate->panelWindow.panel) &&
               test::eventually([&] { return delegate->sampling.mode == app::SamplingMode::full; });
    }
    ui::Rect frame() const { return delegate->panelWindow.panel->frame(); }
    // Waits until the panel stands still (no glide, no snap, no live resize) for a moment.
    void settle() {
        test::eventually([&] {
            return !delegate->panelWindow.settling && !delegate->panelWindow.glide.running() &&
                   !delegate->panelWindow.snapMotion.running() &&
                   !delegate->panelWindow.panel->inLiveResize() && !delegate->panelWindow.snapWork.isActive();
        });
        test::runFor(100);
    }
    // One of the app's bus signals, from another connection, with a text argument unless it is null.
    void sendSignal(const char* name, const QString& argument = QString()) {
        QDBusConnection sender = bus.connect(QStringLiteral("sender-%1").arg(++connections));
        QDBusMessage message = QDBusMessage::createSignal(app::bus::path, app::bus::interface, name);
        if (!argument.isNull()) {
            message << argument;
        }
        ASSERT_TRUE(sender.send(message));
    }

    rumo::testing::TemporaryHome home;
    rumo::testing::RecordingLog log;
    test::PrivateBus bus;
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    std::unique_ptr<app::AppDelegate> delegate;
    int connections = 0;
    std::optional<QDBusConnection> appConnection;
};

} // namespace rumo::test
