// The panel model over a canvas that records what it is asked, and the fake measurer's round numbers:
// which settings need a new layout, what ingesting does to the ranking and the machine shape, fitting a
// layout to large and tiny sizes, the scale's quantum, offers, and what reaches the canvas.
#include "RumoUI/Panel/PanelModel.h"

#include "RumoCore/LayoutLadder/LayoutLadder.h"
#include "RumoUI/Strings/Strings.h"
#include "Support/FakeMeasurer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace rumo::testing {
namespace {

using ui::PanelModel;
using ui::Scene;

// Stands in for the real canvas and is owned by the model under test. Calls from the model are
// stored in order, so a test can tell how many times the model drew and with which arguments. The
// one thing the model asks of it, whether the pointer is on the process rows, is answered from a
// field the test sets.
class RecordingCanvas final : public PanelModel::Canvas {
public:
    struct Shown {
        Scene scene;
        ui::PanelStyle style;
        bool pinned;
        bool fade;
    };
    // One entry per show call, oldest first, so shown[1] is the second drawing since the fixture
    // was built.
    std::vector<Shown> shown;
    // Keeps the whole sequence of values; back() is the latest and needs at least one earlier
    // call.
    std::vector<bool> resizeEdges;
    // Set by a test before it ingests a snapshot; true makes the model hold the order of the
    // processes.
    bool pointer = false;

    void show(Scene scene, const ui::PanelStyle& style, bool pinned, bool fade) override {
        shown.push_back({std::move(scene), style, pinned, fade});
    }
    void setResizeEdges(bool on) override { resizeEdges.push_back(on); }
    bool pointerOnProcesses() const override { return pointer; }
};

// Gives each test a fresh model over its own recording canvas, with round text sizes and a fixed
// language.
class PanelModelTest : public ::testing::Test {
protected:
    PanelModelTest() {
        auto recording = std::make_unique<RecordingCanvas>();
        // Taken before the move, since the model owns the canvas afterwards. The raw pointer stays
        // good as long as the model lives, which here is the whole test.
        canvas = recording.get();
        model = std::make_unique<PanelModel>(std::move(recording));
        // The language is one global value, and applying a config writes it too. It is therefore
        // set here and put back in TearDown, or one test's language would leak into the next.
        ui::Strings::language = Language::en;
    }
    void TearDown() override { ui::Strings::language = Language::automatic; }

    // Fills the size cache as a fit does.
    void fit() { model->choice({800, 600}, false); }

    // Declared ahead of the model, so it is destroyed after it: members go in reverse order, and
    // the model is not left alive with the fake already gone.
    UsingFakeMeasurer fake;
    RecordingCanvas* canvas = nullptr;
    std::unique_ptr<PanelModel> model;
};

// Memory follows from the pid alone, one million bytes for each, so process 2 has more memory than
// process 1 whatever their CPU figures are.
ProcessSample process(std::int32_t pid, std::string name, double cpu) {
    ProcessSample sample;
    sample.pid = pid;
    sample.name = std::move(name);
    sample.cpuPercent = cpu;
    // The pid is widened before the multiplication, which then runs in 64 bits and cannot overflow
    // a 32-bit integer.
    sample.memoryBytes = static_cast<std::uint64_t>(pid) * 1'000'000;
    return sample;
}

// A snapshot of the machine [8, 4] at `seconds` whose process A and B use that much CPU.
Snapshot withProcesses(double seconds, double a, double b) {
    Snapshot snapshot = Snapshot::sample(8, 4, 0);
    // The base date is arbitrary, since only the differences between snapshots count. The cast is
    // needed because seconds held in a double do not convert implicitly to the clock's integer
    // ticks.
    snapshot.time = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)) +
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(seconds));
    ProcessList list;
    // A is listed first here even when B uses more CPU, as with 2 against 10. An order with B
    // first must then come from the ranking and not from the input.
    list.top = {process(1, "A", a), process(2, "B", b)};
    list.byMemory = {process(2, "B", b), process(1, "A", a)};
    snapshot.processes = Reading<ProcessList>::of(list);
    return snapshot;
}

// The process reading must be available, because its value is dereferenced without a check.
std::vector<std::string> topNames(const Snapshot& snapshot) {
    std::vector<std::string> names;
    for (const ProcessSample& sample : snapshot.processes.valuePtr()->top) {
        names.push_back(sample.name);
    }
    return names;
}

// Runs one changed setting at a time against a filled size cache. The result of apply and the
// state of the cache must agree: a new layout empties the cache, anything else leaves its count as
// it was.
TEST_F(PanelModelTest, OnlySettingsThatChangeWhatIsMeasuredAskForANewLayout) {
    struct Case {
        std::string what;
        std::function<void(Config&)> change;
        bool relayout;
    };
    const std::vector<Case> cases{
        {"palette", [](Config& c) { c.palette = PaletteID::warm; }, false},
        {"motion", [](Config& c) { c.motion = false; }, false},
        {"interval", [](Config& c) { c.interval = 2; }, false},
        {"process sort", [](Config& c) { c.processSort = ProcessSort::memory; }, false},
        {"floating", [](Config& c) { c.floating = true; }, false},
        {"menu bar", [](Config& c) { c.menuBar = false; }, false},
        {"menu bar figures",
         [](Config& c) {
             c.menuBarShows = {MenuBarMetric::cpu, MenuBarMetric::memory};
         },
         false},
        {"updates", [](Config& c) { c.updates = UpdateMode::off; }, false},
        {"resize edges", [](Config& c) { c.resizeEdges = false; }, false},
        {"module order",
         [](Config& c) {
             c.modules = {ModuleID::cpu, ModuleID::network, ModuleID::memory, ModuleID::processes};
         },
         true},
        {"hidden GPU", [](Config& c) { c.hidden = {ModuleID::gpu}; }, true},
        {"max processes", [](Config& c) { c.maxProcesses = 12; }, true},
        {"language", [](Config& c) { c.language = Language::zh; }, true},
    };
    for (const Case& c : cases) {
        // Going back to the defaults and refilling the cache keeps the cases independent of each
        // other and of their order.
        model->apply(Config{});
        fit();
        const std::size_t cached = model->cachedSizes();
        // With an empty cache, kept and cleared would both read 0 and the check further down could
        // not tell them apart.
        ASSERT_GT(cached, 0U);
        // Starts from the defaults again, so it differs from the applied config in just the one
        // setting of the case.
        Config config;
        c.change(config);
        EXPECT_EQ(model->apply(config), c.relayout) << c.what;
        EXPECT_EQ(model->cachedSizes(), c.relayout ? 0U : cached) << c.what;
        EXPECT_EQ(model->config(), config) << c.what;
        EXPECT_EQ(canvas->resizeEdges.back(), config.resizeEdges) << c.what;
        EXPECT_EQ(ui::Strings::language, config.language) << c.what;
    }
}

TEST_F(PanelModelTest, IngestSteadiesTheRankingOverTheElapsedTimeClampedToTenSeconds) {
    // Reference rankings fed what the model should feed its own.
    SteadyRanking cpu = SteadyRanking::cpu;
    SteadyRanking memory = SteadyRanking::memory;
    // Each call advances the two reference rankings, captured by reference, just as ingest
    // advances the model's own. It must run once per ingested snapshot with available processes,
    // in the same order; an extra or skipped call would make the two sides drift apart.
    auto expected = [&](const Snapshot& snapshot, double elapsed, bool hold) {
        Snapshot steady = snapshot;
        steady.processes =
            Reading<ProcessList>::of(steadied(*snapshot.processes.valuePtr(), cpu, memory, elapsed, hold));
        return steady;
    };

    const Snapshot first = withProcesses(0, 50, 10);
    // False because the snapshot's shape, 8 and 4, is the one the model starts with.
    EXPECT_FALSE(model->ingest(first));
    EXPECT_EQ(*model->snapshot(), expected(first, 0, false)) << "the first counts as elapsed 0";

    // 30 s later counts as 10: A's remembered 50 has sunk far enough for B to pass it.
    const Snapshot later = withProcesses(30, 2, 10);
    model->ingest(later);
    EXPECT_EQ(*model->snapshot(), expected(later, 10, false));
    EXPECT_EQ(topNames(*model->snapshot()), (std::vector<std::string>{"B", "A"}));

    // Dated before the stored one: elapsed 0.
    const Snapshot earlier = withProcesses(20, 60, 1);
    // The clock steps back from 30 to 20, a difference of -10 that counts as 0. This snapshot is
    // stored all the same.
    model->ingest(earlier);
    EXPECT_EQ(*model->snapshot(), expected(earlier, 0, false));

    // Unavailable: stored as it is, the rankings untouched.
    Snapshot blind = withProcesses(21, 0, 0);
    blind.processes = Reading<ProcessList>::unavailable("helper not running");
    model->ingest(blind);
    EXPECT_EQ(*model->snapshot(), blind);

    // The pointer on a process row holds the order.
    canvas->pointer = true;
    const Snapshot held = withProcesses(22, 1, 90);
    model->ingest(held);
    // The elapsed 1 is 22 - 21, measured from the snapshot without processes: that one moved the
    // time on although it left the rankings alone. Counting from 20 would give 2.
    EXPECT_EQ(*model->snapshot(), expected(held, 1, true));
}

// Ingest returns true when the snapshot brings another machine shape, which makes the cached sizes
// useless. The cache is filled before each step so that clearing and keeping it can be told apart.
TEST_F(PanelModelTest, IngestLearnsTheMachineShapeOnce) {
    fit();
    Snapshot snapshot = Snapshot::sample(4, 4, 5);
    EXPECT_TRUE(model->ingest(snapshot));
    EXPECT_EQ(model->machine(), ui::MachineShape(4, 4));
    EXPECT_EQ(model->cachedSizes(), 0U);
    fit();
    EXPECT_FALSE(model->ingest(snapshot));
    EXPECT_GT(model->cachedSizes(), 0U);
    // An unavailable CPU reading never changes the shape.
    snapshot.cpu = Reading<CPUSample>::unavailable("no processor statistics");
    EXPECT_FALSE(model->ingest(snapshot));
    EXPECT_EQ(model->machine(), ui::MachineShape(4, 4));

    model->setMachine(ui::MachineShape(4, 4));
    EXPECT_GT(model->cachedSizes(), 0U) << "the same shape keeps the cache";
    model->setMachine(ui::MachineShape(8, 4));
    EXPECT_EQ(model->cachedSizes(), 0U);
}

// The quantum is 0.01, or 0.05 when coarse: 1.237 becomes 1.23 or 1.2. In doubles 1.15 * 100 comes
// out just below 115, so a bare floor would give 1.14; 1.13 and 0.57 are the same trap. Anything
// under 0.45, such as 0.3, is raised to it.
TEST_F(PanelModelTest, TheStartingScaleIsFlooredToItsQuantumWithoutLosingAStep) {
    struct Case {
        double ladder;
        bool coarse;
        double scale;
    };
    const std::vector<Case> cases{
        {1.15, false, 1.15},  {1.13, false, 1.13}, {0.57, false, 0.57}, {1.15, true, 1.15},
        {1.237, false, 1.23}, {1.237, true, 1.2},  {0.3, false, 0.45},  {1.3, true, 1.3},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PanelModel::startingScale(c.ladder, c.coarse), c.scale)
            << c.ladder << (c.coarse ? " coarse" : " fine");
    }
}

TEST_F(PanelModelTest, AChoiceFitsTheAvailableSize) {
    model->apply(Config{});
    for (ui::Size space : std::vector<ui::Size>{
             {1920, 1080}, {800, 600}, {420, 700}, {300, 160}, {600, 60}, {120, 300}, {200, 90}, {90, 40}}) {
        for (bool coarse : {false, true}) {
            const LayoutChoice choice = model->choice(space, coarse);
            // Steps per unit of scale: 1/20 is the coarse quantum 0.05 and 1/100 the fine 0.01. A
            // scale times q must therefore be a whole number.
            const double q = coarse ? 20 : 100;
            EXPECT_NEAR(choice.scale * q, std::round(choice.scale * q), 1e-6)
                << space.width << " x " << space.height;
            // Includes the extra width and height of the choice, so the stretched layout has to
            // fit as well as the plain one.
            const ui::Size size = model->size(choice);
            EXPECT_LE(size.width, space.width) << space.width << " x " << space.height;
            EXPECT_LE(size.height, space.height) << space.width << " x " << space.height;
            const Extent limit = ui::SceneBuilder::stretchLimit(choice.candidate, Config{}.shown());
            EXPECT_LE(choice.extraWidth, limit.width);
            EXPECT_LE(choice.extraHeight, limit.height);
            EXPECT_GE(choice.extraWidth, 0);
            EXPECT_GE(choice.extraHeight, 0);
        }
    }
    // A full screen gets the richest tier.
    EXPECT_EQ(model->choice({1920, 1080}, false).candidate.tier, Tier::detailed);
}

TEST_F(PanelModelTest, ShrinkPassesLowerTheScaleUntilThePlaceholderFits) {
    // Font sizes round to tenths and widths to half points, so a layout at scale s is not exactly s times
    // its natural size: at some sizes the ladder's scale comes out too large, and the fit must shrink it.
    model->apply(Config{});
    const std::vector<ModuleID> shown = Config{}.shown();
    // Repeats the measurement the ladder needs: the size at scale 1 with no stretch, built without
    // a snapshot and for the model's starting shape.
    auto natural = [&](const LayoutCandidate& candidate) {
        ui::SceneBuilder builder(std::nullopt, ui::MachineShape(8, 4), shown, model->style(1));
        const ui::Size size = builder.build(candidate, 0, 0).size;
        return Extent{size.width, size.height};
    };
    auto stretch = [&](const LayoutCandidate& candidate) {
        return ui::SceneBuilder::stretchLimit(candidate, shown);
    };
    int shrunk = 0;
    for (double w = 200; w <= 700; w += 7) {
        const double h = std::round(w * 0.9); // whole points, as windows are: a shrink then always fits
        const LayoutChoice first = LayoutLadder::choose({w, h}, 24, true, natural, stretch);
        const LayoutChoice choice = model->choice({w, h}, false);
        ASSERT_EQ(choice.candidate, first.candidate);
        // Compared with the floored starting scale, because flooring alone already lowers the
        // ladder's figure and would be miscounted as a shrink.
        if (choice.scale < PanelModel::startingScale(first.scale, false)) {
            ++shrunk;
        }
        const ui::Size fitted = model->size({choice.candidate, choice.scale, 0, 0});
        EXPECT_LE(fitted.width, w) << w;
        EXPECT_LE(fitted.height, h) << w;
    }
    // Without this the loop could pass on sizes that all fit at once, leaving the shrinking
    // untested.
    EXPECT_GT(shrunk, 0) << "no size needed a shrink pass";
}

// Covers sizes too small for any layout, and also zero, negative and NaN ones. They all end at the
// same fallback with no stretch, so a degenerate window still gets a defined choice.
TEST_F(PanelModelTest, ATinySizeGetsTheMicroLayoutAtTheSmallestScale) {
    for (ui::Size space : std::vector<ui::Size>{{10, 10}, {0, 0}, {-5, 20}, {std::nan(""), 30}}) {
        const LayoutChoice choice = model->choice(space, false);
        EXPECT_EQ(choice.candidate, (LayoutCandidate{Tier::micro, 1, 0}));
        EXPECT_DOUBLE_EQ(choice.scale, 0.45);
        EXPECT_EQ(choice.extraWidth, 0);
        EXPECT_EQ(choice.extraHeight, 0);
    }
}

TEST_F(PanelModelTest, OffersOnlyWhatTheLadderHasUnderTheSettings) {
    Config config;
    config.maxProcesses = 12;
    model->apply(config);
    // The third number is the process count: 16 exceeds the 12 allowed by the settings, while 12
    // itself is still offered.
    EXPECT_FALSE(model->offers({Tier::full, 1, 16}));
    EXPECT_TRUE(model->offers({Tier::full, 1, 12}));
    EXPECT_TRUE(model->offers(PanelModel::firstChoice.candidate));
    EXPECT_FALSE(model->offers({Tier::full, 4, 3}));

    config.modules = {ModuleID::cpu, ModuleID::memory, ModuleID::network};
    model->apply(config);
    // The same candidate was offered a moment ago; dropping the process module from the settings
    // is what rules it out. Candidates with a process count of 0 remain.
    EXPECT_FALSE(model->offers(PanelModel::firstChoice.candidate));
    EXPECT_TRUE(model->offers({Tier::full, 1, 0}));
    EXPECT_TRUE(model->offers({Tier::micro, 1, 0}));
}

TEST_F(PanelModelTest, SetChoiceFadesOnlyForAnotherCandidate) {
    Config config;
    config.floating = true;
    config.palette = PaletteID::graphite;
    config.interval = 2;
    model->apply(config);
    model->ingest(Snapshot::sample(8, 4, 24));
    // Turns motion off in the style passed to the canvas, seen as the false in the expected style
    // below.
    model->motionAllowed = false;

    LayoutChoice choice = PanelModel::firstChoice;
    choice.scale = 1;
    model->setChoice(choice);
    // A single entry shows that neither apply nor ingest draws by itself. Setting a choice with
    // the starting candidate draws without a fade, whatever its scale.
    ASSERT_EQ(canvas->shown.size(), 1U);
    EXPECT_FALSE(canvas->shown[0].fade);
    EXPECT_TRUE(canvas->shown[0].pinned);
    EXPECT_EQ(canvas->shown[0].style, (ui::PanelStyle{1, PaletteID::graphite, false, 2}));
    // The live scene of the choice.
    ui::SceneBuilder builder(model->snapshot(), model->machine(), config.shown(), model->style(1));
    EXPECT_EQ(canvas->shown[0].scene, builder.build(choice));

    // Only the candidate changes and the scale stays 1, so the fade can come from nothing else.
    choice.candidate = {Tier::compact, 2, 3};
    model->setChoice(choice);
    EXPECT_TRUE(canvas->shown[1].fade);
    EXPECT_EQ(model->choice(), choice);
    EXPECT_EQ(model->hugSize(), model->size(choice));

    model->render(false);
    EXPECT_FALSE(canvas->shown[2].fade);
}

} // namespace
} // namespace rumo::testing
