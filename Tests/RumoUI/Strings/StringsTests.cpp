/*
 * Checks the texts shown to the user, in English and Chinese, against exact strings built from
 * fixed samples. The language comes from a process-wide switch and, when that is automatic, from a
 * replaceable list of preferred languages. A fixture sets both and restores them after each test,
 * so a test must choose its language before it asks for text. The sample builders leave readings
 * out on request, which shows where a text names a missing value and where it drops the part
 * entirely.
 */
#include "RumoUI/Strings/PaletteName.h"
#include "RumoUI/Strings/PreferredLanguages.h"
#include "RumoUI/Strings/Strings.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace rumo;
using namespace rumo::ui;

namespace {

// Unsigned and 64 bits wide, so multiples of it fit a byte count.
constexpr std::uint64_t gib = 1ULL << 30;

// Each test chooses the language and the preferred list; both go back to their defaults afterwards.
class StringsTest : public testing::Test {
protected:
    // Both settings are static and outlive the test object, so without this reset one test's
    // language would leak into the next. A null source brings back the system locale.
    void TearDown() override {
        Strings::language = Language::automatic;
        PreferredLanguages::setSource(nullptr);
    }

    void prefer(std::vector<std::string> languages) {
        // Captures the list by value, because the source is called long after this parameter is
        // gone.
        PreferredLanguages::setSource([languages] { return languages; });
    }
    // Empties the preferred list as well, so that the result rests on the switch alone and not on
    // the machine's locale.
    void speak(Language language) {
        Strings::language = language;
        prefer({});
    }
};

// Varies only what the core text branches on, the tier and whether a frequency is known; the
// number 3 and usage 42% stay fixed.
CoreSample core(CoreTier tier, Reading<double> frequency) {
    return {.id = 2, .group = 0, .tier = tier, .number = 3, .usage = 0.42, .frequencyMHz = frequency};
}

// Every reading is present. The memory is 2.1 times 2^30 bytes, which the text shows as "2.1 GB",
// so the unit counts in powers of two.
GPUSample gpu() {
    return {.usage = 0.17,
            .busy = Reading<double>::of(0.17),
            .usageSource = GPUUsageSource::busyTime,
            .frequencyMHz = Reading<double>::of(1400),
            .memoryBytes = Reading<std::uint64_t>::of(static_cast<std::uint64_t>(2.1 * gib)),
            .temperature = Reading<Temperature>::of({41.2, TemperatureSource::gpu, 2})};
}

// Keeps the usage but removes frequency, memory and temperature, each with a reason that the
// expected texts do not repeat.
GPUSample gpuWithNothing() {
    GPUSample sample = gpu();
    sample.frequencyMHz = Reading<double>::unavailable("no clock");
    sample.memoryBytes = Reading<std::uint64_t>::unavailable("no memory figure");
    sample.temperature = Reading<Temperature>::unavailable("no sensors");
    return sample;
}

// The flags decide whether adapter and GPU power are available; the system power is always there.
PowerSample power(bool adapter, bool gpuWatts) {
    return {.systemWatts = 12.34,
            .inputWatts = adapter ? Reading<double>::of(30) : Reading<double>::unavailable("no adapter"),
            .gpuWatts = gpuWatts ? Reading<double>::of(1.2) : Reading<double>::unavailable("no counter")};
}

// Counts the separators and adds one, so a text without any is one part. Each search starts one
// past the last match, which keeps the loop moving.
std::size_t parts(const std::string& text) {
    std::size_t count = 1;
    for (auto at = text.find(Strings::separator); at != std::string::npos;
         at = text.find(Strings::separator, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST_F(StringsTest, LanguageRuleFollowsTheSwitchThenTheFirstPreferredLanguage) {
    struct Case {
        Language language;
        std::vector<std::string> preferred;
        bool chinese;
    };
    for (const Case& c : std::vector<Case>{
             {Language::automatic, {"zh-Hans-CN", "en-US"}, true},
             {Language::automatic, {"zh-Hant-TW"}, true},
             {Language::automatic, {"zh"}, true},
             {Language::automatic, {"en-US", "zh-Hans-CN"}, false}, // only the first counts
             {Language::automatic, {}, false},
             {Language::automatic, {"de-DE"}, false},
             {Language::en, {"zh-Hans-CN"}, false},
             {Language::zh, {}, true},
             {Language::zh, {"en-US"}, true},
         }) {
        // The switch is set directly rather than through speak, which would empty the preferred
        // list that the automatic cases depend on.
        Strings::language = c.language;
        prefer(c.preferred);
        std::string first = c.preferred.empty() ? "(none)" : c.preferred.front();
        EXPECT_EQ(Strings::chinese(), c.chinese) << rawValue(c.language) << " " << first;
        // pick takes English first and Chinese second, and must agree with chinese() in every
        // case.
        EXPECT_EQ(Strings::pick("Sea", "海"), c.chinese ? "海" : "Sea");
    }
}

TEST_F(StringsTest, PreferredLanguagesAreAskedAtEveryText) {
    std::vector<std::string> preferred{"en-GB"};
    // Captures by reference, so the assignment below changes the answer without installing a new
    // source. A text that remembered the first language would fail the next check.
    PreferredLanguages::setSource([&] { return preferred; });
    EXPECT_EQ(Strings::pressure(PressureLevel::warning), "Elevated");
    preferred = {"zh-Hans-CN"};
    EXPECT_EQ(Strings::pressure(PressureLevel::warning), "偏高");
    // An explicit language overrides the list, which still says Chinese at this point.
    Strings::language = Language::en;
    EXPECT_EQ(Strings::pressure(PressureLevel::warning), "Elevated");
}

TEST_F(StringsTest, WithoutASourceTheSystemLocaleAnswers) {
    std::vector<std::string> system;
    // The expected list is read from Qt in its own order, so the test holds on a machine with any
    // locale.
    for (const QString& language : QLocale::system().uiLanguages()) {
        system.push_back(language.toStdString());
    }
    PreferredLanguages::setSource(nullptr);
    EXPECT_EQ(PreferredLanguages::current(), system);
}

TEST_F(StringsTest, CoreTexts) {
    speak(Language::en);
    // The usage 0.42 becomes 42%, and 3230 MHz becomes 3.23 GHz with two decimals.
    EXPECT_EQ(Strings::core(core(CoreTier::performance, Reading<double>::of(3230))),
              "Performance core 3 \u00B7 42% \u00B7 3.23 GHz");
    EXPECT_EQ(Strings::core(core(CoreTier::superCore, Reading<double>::of(4000))),
              "Super core 3 · 42% · 4.00 GHz");
    // The reading carries its own reason, yet the text uses one fixed phrase, so the reason never
    // reaches the user.
    EXPECT_EQ(Strings::core(core(CoreTier::efficiency, Reading<double>::unavailable("sensor asleep"))),
              "Efficiency core 3 · 42% · frequency unavailable");
    // An unknown tier falls back to the bare word "Core" instead of naming a kind.
    EXPECT_EQ(Strings::core(core(CoreTier::unknown, Reading<double>::unavailable(""))),
              "Core 3 · 42% · frequency unavailable");

    speak(Language::zh);
    EXPECT_EQ(Strings::core(core(CoreTier::performance, Reading<double>::of(3230))),
              "性能核 3 · 42% · 3.23 GHz");
    // Although the reason is already an English phrase, the Chinese text must use its own wording.
    EXPECT_EQ(Strings::core(core(CoreTier::superCore, Reading<double>::unavailable("frequency unavailable"))),
              "超级核 3 · 42% · 频率不可用");
    EXPECT_EQ(Strings::core(core(CoreTier::efficiency, Reading<double>::of(1000))),
              "能效核 3 · 42% · 1.00 GHz");
    EXPECT_EQ(Strings::core(core(CoreTier::unknown, Reading<double>::of(1000))), "核心 3 · 42% · 1.00 GHz");
}

TEST_F(StringsTest, GPUTexts) {
    speak(Language::en);
    EXPECT_EQ(Strings::gpu(gpu(), 3.2), "GPU · 17% · 1.40 GHz · 3.2 W · VRAM 2.1 GB · 41°");
    // Missing watts drop their part, leaving five instead of six. The missing readings below
    // behave differently: each keeps its place and says it is unavailable.
    EXPECT_EQ(Strings::gpu(gpu(), std::nullopt), "GPU · 17% · 1.40 GHz · VRAM 2.1 GB · 41°");
    EXPECT_EQ(parts(Strings::gpu(gpu(), 3.2)), 6u);
    EXPECT_EQ(parts(Strings::gpu(gpu(), std::nullopt)), 5u);
    EXPECT_EQ(Strings::gpu(gpuWithNothing(), std::nullopt),
              "GPU · 17% · frequency unavailable · VRAM unavailable · temperature unavailable");

    speak(Language::zh);
    // Zero watts is a measured value and is shown as 0.0 W; only nullopt removes the part.
    EXPECT_EQ(Strings::gpu(gpu(), 0), "GPU · 17% · 1.40 GHz · 0.0 W · VRAM 2.1 GB · 41°");
    EXPECT_EQ(Strings::gpu(gpuWithNothing(), 3.2),
              "GPU · 17% · 频率不可用 · 3.2 W · VRAM 不可用 · 温度不可用");
}

TEST_F(StringsTest, PowerTexts) {
    speak(Language::en);
    // 12.34 W is shown with one decimal, as 12.3 W, and the machine's name opens the text when
    // there is one.
    EXPECT_EQ(Strings::power(power(false, false), "Mac mini"), "Mac mini · Whole machine 12.3 W");
    EXPECT_EQ(Strings::power(power(false, false), std::nullopt), "Whole machine 12.3 W");
    EXPECT_EQ(Strings::power(power(true, true), "ThinkPad X1"),
              "ThinkPad X1 · Whole machine 12.3 W · Adapter 30.0 W · GPU 1.2 W");
    // The unavailable adapter is left out without a notice, and the GPU part follows directly with
    // a single separator.
    EXPECT_EQ(Strings::power(power(false, true), std::nullopt), "Whole machine 12.3 W · GPU 1.2 W");
    // An empty name is no name: the text must not open with a bare separator.
    EXPECT_EQ(Strings::power(power(false, false), ""), "Whole machine 12.3 W");

    speak(Language::zh);
    EXPECT_EQ(Strings::power(power(true, true), "ThinkPad X1"),
              "ThinkPad X1 · 整机功耗 12.3 W · 电源输入 30.0 W · GPU 1.2 W");
    EXPECT_EQ(Strings::power(power(true, false), std::nullopt), "整机功耗 12.3 W · 电源输入 30.0 W");
}

TEST_F(StringsTest, TemperatureTexts) {
    speak(Language::en);
    EXPECT_EQ(Strings::temperature({52.4, TemperatureSource::cpuCluster, 8}),
              "Temperature 52° · 8 CPU cluster sensors");
    // 60.5 rounds up to 61; rounding halves to the even number would give 60. The noun does not
    // change with the count, so one sensor is also written in the plural.
    EXPECT_EQ(Strings::temperature({60.5, TemperatureSource::chipDie, 1}),
              "Temperature 61° · 1 chip die sensors");
    EXPECT_EQ(Strings::temperature({40, TemperatureSource::gpu, 12}), "Temperature 40° · 12 GPU sensors");

    speak(Language::zh);
    EXPECT_EQ(Strings::temperature({52.4, TemperatureSource::cpuCluster, 8}), "温度 52° · 8 处理器簇传感器");
    EXPECT_EQ(Strings::temperature({60.5, TemperatureSource::chipDie, 1}), "温度 61° · 1 芯片传感器");
    EXPECT_EQ(Strings::temperature({40, TemperatureSource::gpu, 12}), "温度 40° · 12 GPU 传感器");
}

TEST_F(StringsTest, PressureAndPaletteWords) {
    speak(Language::en);
    // The words come in order of rising pressure, the same words that pressure() gives for single
    // levels.
    EXPECT_EQ(Strings::pressureWords(), (std::array<std::string, 3>{"Normal", "Elevated", "Critical"}));
    EXPECT_EQ(Strings::pressure(PressureLevel::critical), "Critical");
    EXPECT_EQ(displayName(PaletteID::sea), "Sea");
    EXPECT_EQ(displayName(PaletteID::graphite), "Graphite");
    EXPECT_EQ(displayName(PaletteID::warm), "Warm");

    // Reaches Chinese through the preferred list this time, so palette names and pressure words
    // are shown to follow the automatic rule too.
    Strings::language = Language::automatic;
    prefer({"zh-Hans-CN"});
    EXPECT_EQ(Strings::pressureWords(), (std::array<std::string, 3>{"正常", "偏高", "紧张"}));
    EXPECT_EQ(Strings::pressure(PressureLevel::normal), "正常");
    EXPECT_EQ(displayName(PaletteID::sea), "海");
    EXPECT_EQ(displayName(PaletteID::graphite), "石墨");
    EXPECT_EQ(displayName(PaletteID::warm), "暖");
}
