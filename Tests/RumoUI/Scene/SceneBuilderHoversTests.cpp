// The five hover texts, each with a reading, with the reading unavailable and without a snapshot, in both
// languages.
#include "RumoUI/Scene/BuilderFixture.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using ui::Strings;

class SceneBuilderHoversTest : public BuilderTest {
protected:
    // Built anew for each test, since the framework makes a fresh fixture object every time, so a
    // test may copy or change it freely. The product name is set because the power text takes it
    // as an argument.
    Snapshot sample = []() {
        Snapshot snapshot = Snapshot::sample(8, 4, 3);
        snapshot.productName = "MacBook Pro";
        return snapshot;
    }();

    // Temperature needs no line of its own here: its reading lies inside the CPU sample and goes
    // with it. Each reason is different, so a hover that reports the wrong reading's reason is
    // caught.
    Snapshot unavailable() const {
        Snapshot snapshot = sample;
        snapshot.cpu = Reading<CPUSample>::unavailable("processor counters are unreadable");
        snapshot.gpu = Reading<GPUSample>::unavailable("no GPU counters");
        snapshot.power = Reading<PowerSample>::unavailable("no power sensors");
        snapshot.memory = Reading<MemorySample>::unavailable("no memory statistics");
        return snapshot;
    }

    SceneBuilder with(std::optional<Snapshot> snapshot) const {
        return makeBuilder(std::move(snapshot), allModules);
    }
};

TEST_F(SceneBuilderHoversTest, CPUAndMemorySayTheirReadingInTheCurrentLanguage) {
    EXPECT_EQ(with(sample).cpuHover(), "CPU usage 42%");
    EXPECT_EQ(with(sample).memoryHover(), "Memory used 21.5 / 36 GB · pressure Normal");
    // The language stays in force until it is set again, so the text without a pressure below is
    // expected in Chinese as well.
    speak(Language::zh);
    EXPECT_EQ(with(sample).cpuHover(), "处理器总占用 42%");
    EXPECT_EQ(with(sample).memoryHover(), "内存已用 21.5 / 36 GB · 压力 正常");

    // Without a pressure reading the text ends after the total.
    Snapshot noPressure = sample;
    MemorySample memory = *noPressure.memory.value();
    memory.pressure = Reading<PressureLevel>::unavailable("no pressure");
    noPressure.memory = Reading<MemorySample>::of(memory);
    EXPECT_EQ(with(noPressure).memoryHover(), "内存已用 21.5 / 36 GB");
}

TEST_F(SceneBuilderHoversTest, GPUPowerAndTemperatureUseTheComposedTexts) {
    for (Language language : {Language::en, Language::zh}) {
        speak(language);
        const SceneBuilder builder = with(sample);
        // Comparing with the composed text checks which values are handed on, not the wording: 3.1
        // is the GPU's share in the power sample, which the GPU text takes from a different
        // reading than its own.
        EXPECT_EQ(builder.gpuHover(), Strings::gpu(*sample.gpu.value(), 3.1));
        EXPECT_EQ(builder.powerHover(), Strings::power(*sample.power.value(), std::string("MacBook Pro")));
        EXPECT_EQ(builder.temperatureHover(), Strings::temperature(*sample.cpu.value()->temperature.value()));
    }
    // The loop leaves Chinese in force, so this literal also shows that the GPU text reads the
    // same there.
    EXPECT_EQ(with(sample).gpuHover(), "GPU · 37% · 0.62 GHz · 3.1 W · VRAM 1.4 GB · 56°");

    // The GPU watts join only when the power reading has them.
    Snapshot noPower = sample;
    noPower.power = Reading<PowerSample>::unavailable("no power sensors");
    EXPECT_EQ(with(noPower).gpuHover(), Strings::gpu(*sample.gpu.value(), std::nullopt));
    Snapshot noGPUWatts = sample;
    // The third value is the GPU's. The power reading as a whole is available here, so looking
    // only at that would not be enough: the inner reading has to be checked too.
    noGPUWatts.power =
        Reading<PowerSample>::of({18.6, Reading<double>::of(19.9), Reading<double>::unavailable("x")});
    EXPECT_EQ(with(noGPUWatts).gpuHover(), Strings::gpu(*sample.gpu.value(), std::nullopt));
}

TEST_F(SceneBuilderHoversTest, AnUnavailableReadingGivesItsOwnReasonInEveryLanguage) {
    for (Language language : {Language::en, Language::zh}) {
        speak(language);
        const SceneBuilder builder = with(unavailable());
        // Reasons are passed through as they were stored and are not translated, so one set of
        // expectations serves both languages.
        EXPECT_EQ(builder.cpuHover(), "processor counters are unreadable");
        EXPECT_EQ(builder.gpuHover(), "no GPU counters");
        EXPECT_EQ(builder.powerHover(), "no power sensors");
        EXPECT_EQ(builder.memoryHover(), "no memory statistics");
        // The temperature gives the CPU reading's reason when there is no CPU reading at all ...
        EXPECT_EQ(builder.temperatureHover(), "processor counters are unreadable");
    }
    // ... and its own reason otherwise.
    Snapshot noTemperature = sample;
    // The CPU reading has to stay available for this case; only the temperature inside it is
    // replaced. Otherwise the outer reason would be given and the inner one never reached.
    CPUSample cpu = *noTemperature.cpu.value();
    cpu.temperature = Reading<Temperature>::unavailable("no CPU thermal sensor answered");
    noTemperature.cpu = Reading<CPUSample>::of(cpu);
    EXPECT_EQ(with(noTemperature).temperatureHover(), "no CPU thermal sensor answered");
}

TEST_F(SceneBuilderHoversTest, WithoutASnapshotEveryReadingButMemorySaysNoReadingYet) {
    const std::vector<std::pair<Language, std::string>> languages{{Language::en, "no reading yet"},
                                                                  {Language::zh, "尚无读数"}};
    for (const auto& [language, text] : languages) {
        speak(language);
        // With no snapshot there is no stored reason to pass on, so the text is the builder's own
        // and is translated, unlike the reasons above. Memory is the exception, with an empty text
        // in both languages.
        const SceneBuilder builder = with(std::nullopt);
        EXPECT_EQ(builder.cpuHover(), text);
        EXPECT_EQ(builder.gpuHover(), text);
        EXPECT_EQ(builder.powerHover(), text);
        EXPECT_EQ(builder.temperatureHover(), text);
        EXPECT_EQ(builder.memoryHover(), "");
    }
}

} // namespace
} // namespace rumo::testing
