/*
 * Composes texts in two steps: small switches turn a model value into a pair of wordings, and
 * picked() resolves the pair through Strings::pick, which asks chinese() each time. No resolved
 * text is kept, so a changed language shows in the next text made. A missing reading either
 * becomes a short phrase or drops its part, and joined() sets separators between the parts that
 * remain.
 */
#include "RumoUI/Strings/Strings.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Strings/PreferredLanguages.h"

#include <vector>

namespace rumo::ui {

namespace {

// Holds both wordings unresolved, so the constants below stay right after a language change. The
// views own nothing; here they point at string literals.
struct Words {
    std::string_view english;
    std::string_view chinese;

    std::string picked() const { return Strings::pick(english, chinese); }
};

constexpr Words frequencyMissing{"frequency unavailable", "频率不可用"};
constexpr Words memoryMissing{"VRAM unavailable", "VRAM 不可用"};
constexpr Words temperatureMissing{"temperature unavailable", "温度不可用"};
constexpr Words wholeMachine{"Whole machine", "整机功耗"};
constexpr Words adapter{"Adapter", "电源输入"};
constexpr Words temperatureTitle{"Temperature", "温度"};

// The unknown tier and a value outside the enum both end at the plain "Core".
Words tierWords(CoreTier tier) {
    switch (tier) {
    case CoreTier::superCore:
        return {"Super core", "超级核"};
    case CoreTier::performance:
        return {"Performance core", "性能核"};
    case CoreTier::efficiency:
        return {"Efficiency core", "能效核"};
    case CoreTier::unknown:
        break;
    }
    return {"Core", "核心"};
}

// cpuCluster breaks out to the last return, which also serves a value outside the enum.
Words sourceWords(TemperatureSource source) {
    switch (source) {
    case TemperatureSource::cpuCluster:
        break;
    case TemperatureSource::chipDie:
        return {"chip die sensors", "芯片传感器"};
    case TemperatureSource::gpu:
        return {"GPU sensors", "GPU 传感器"};
    }
    return {"CPU cluster sensors", "处理器簇传感器"};
}

Words pressureWordsOf(PressureLevel level) {
    switch (level) {
    case PressureLevel::normal:
        break;
    case PressureLevel::warning:
        return {"Elevated", "偏高"};
    case PressureLevel::critical:
        return {"Critical", "紧张"};
    }
    return {"Normal", "正常"};
}

// The separator goes before each part but the first, so a single part stands bare and an empty
// list gives an empty text.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += Strings::separator;
        }
        text += parts[i];
    }
    return text;
}

// Without a reading the phrase replaces the number and its unit together.
std::string frequency(const Reading<double>& frequencyMHz) {
    if (const double* mhz = frequencyMHz.valuePtr()) {
        return Format::gigahertz(*mhz) + " GHz";
    }
    return frequencyMissing.picked();
}

std::string watts(double value) {
    return Format::watts(value) + " W";
}

} // namespace

// An explicit language decides at once; only automatic asks for the preferred list, and only its
// first entry counts: "zh-CN" in front gives Chinese, "en-US" ahead of "zh-CN" gives English.
bool Strings::chinese() {
    switch (language) {
    case Language::en:
        return false;
    case Language::zh:
        return true;
    case Language::automatic:
        break;
    }
    std::vector<std::string> preferred = PreferredLanguages::current();
    // The empty check must come first, since front() on an empty vector is undefined.
    return !preferred.empty() && preferred.front().starts_with("zh");
}

std::string Strings::pick(std::string_view english, std::string_view chinese) {
    return std::string(Strings::chinese() ? chinese : english);
}

std::string Strings::core(const CoreSample& core) {
    return joined({tierWords(core.tier).picked() + " " + std::to_string(core.number),
                   Format::percent(core.usage) + "%", frequency(core.frequencyMHz)});
}

// VRAM and temperature keep their places with a phrase when unread, whereas the watts vanish when
// not given.
std::string Strings::gpu(const GPUSample& gpu, std::optional<double> gpuWatts) {
    std::vector<std::string> parts{"GPU", Format::percent(gpu.usage) + "%", frequency(gpu.frequencyMHz)};
    if (gpuWatts) {
        parts.push_back(watts(*gpuWatts));
    }
    const std::uint64_t* bytes = gpu.memoryBytes.valuePtr();
    parts.push_back(bytes ? "VRAM " + Format::gigabytes(*bytes) + " GB" : memoryMissing.picked());
    const Temperature* heat = gpu.temperature.valuePtr();
    parts.push_back(heat ? Format::degrees(heat->celsius) : temperatureMissing.picked());
    return joined(parts);
}

// The whole-machine part is unconditional, so the text is never empty; adapter and GPU power
// follow only when they were read.
std::string Strings::power(const PowerSample& power, const std::optional<std::string>& productName) {
    std::vector<std::string> parts;
    // An empty name would leave the text opening with a bare separator.
    if (productName && !productName->empty()) {
        parts.push_back(*productName);
    }
    parts.push_back(wholeMachine.picked() + " " + watts(power.systemWatts));
    if (const double* input = power.inputWatts.valuePtr()) {
        parts.push_back(adapter.picked() + " " + watts(*input));
    }
    if (const double* gpuWatts = power.gpuWatts.valuePtr()) {
        parts.push_back("GPU " + watts(*gpuWatts));
    }
    return joined(parts);
}

std::string Strings::temperature(const Temperature& temperature) {
    return joined({temperatureTitle.picked() + " " + Format::degrees(temperature.celsius),
                   std::to_string(temperature.sensorCount) + " " + sourceWords(temperature.source).picked()});
}

std::string Strings::pressure(PressureLevel level) {
    return pressureWordsOf(level).picked();
}

std::array<std::string, 3> Strings::pressureWords() {
    return {pressure(PressureLevel::normal), pressure(PressureLevel::warning),
            pressure(PressureLevel::critical)};
}

} // namespace rumo::ui
