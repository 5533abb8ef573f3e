// Every text the control face shows, in English and Chinese.
#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Strings/PaletteName.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rumo::ui {

namespace {

template <class T> bool holds(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Gives the shortest digits that read back as the same double, with no padding zeros: 2.0 becomes
// "2" and 0.25 becomes "0.25".
std::string ControlFace::trim(double value) {
    char buffer[400]; // the longest fixed form of a double is 309 digits and a sign
    // fixed: 10 stays "10" where the shortest form of 100000 would be "1e+05"; adding 0 turns -0 into 0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed);
    // After a failed conversion the buffer's contents are unspecified, so the result is empty text
    // instead of a read from it.
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// The space belongs to the unit text in both languages: 1.5 gives "1.5 s" or "1.5 秒".
std::string ControlFace::seconds(double value) {
    return trim(value) + Strings::pick(" s", " 秒");
}

// English and Chinese are named in their own script whatever language is in use, so they stay
// readable to someone who cannot read the current one. Automatic leaves the switch for the last
// return, which also catches a value outside the enum.
std::string ControlFace::name(Language language) {
    switch (language) {
    case Language::automatic:
        break;
    case Language::en:
        return "English";
    case Language::zh:
        return "中文";
    }
    return Strings::pick("System", "跟随系统");
}

// Install leaves the switch for the last return, so a value outside the enum reads as installing
// automatically too.
std::string ControlFace::name(UpdateMode mode) {
    switch (mode) {
    case UpdateMode::install:
        break;
    case UpdateMode::check:
        return Strings::pick("Tell me", "仅提示");
    case UpdateMode::off:
        return Strings::pick("Never check", "不检查");
    }
    return Strings::pick("Install automatically", "自动安装");
}

// The switch has no default, so a compiler with switch warnings on can point out a new kind that
// has no label; such a kind would get empty text from the return at the end.
std::string ControlFace::label(const Item& item) const {
    using Kind = Item::Kind;
    switch (item.kind) {
    case Kind::module:
        return ControlPanel::name(item.moduleID);
    case Kind::palette:
        return displayName(item.paletteID);
    case Kind::floating:
        return Strings::pick("On Top", "置顶");
    case Kind::menuBar:
        return Strings::pick("Menu Bar", "菜单栏");
    case Kind::motion:
        return Strings::pick("Smooth", "平滑");
    case Kind::panel:
        // Names the action, not the present state: "Hide" while the panel is visible.
        return state_.panelVisible ? Strings::pick("Hide", "收起") : Strings::pick("Show", "显示");
    case Kind::quit:
        return Strings::pick("Quit", "退出");
    case Kind::resizeEdges:
        return Strings::pick("Resize", "调整大小");
    case Kind::more:
        return Strings::pick("More", "更多");
    case Kind::shows:
        return Strings::pick("Menu bar shows", "菜单栏显示");
    case Kind::interval:
        return Strings::pick("Update every", "刷新间隔");
    case Kind::rows:
        return Strings::pick("Process rows, up to", "进程行数上限");
    case Kind::language:
        return Strings::pick("Language", "语言");
    case Kind::updates:
        return Strings::pick("Updates", "更新");
    case Kind::login:
        return Strings::pick("Open at login", "登录时打开");
    case Kind::file:
        return Strings::pick("Open settings file", "打开设置文件");
    case Kind::process:
        return process_ ? process_->name : std::string();
    case Kind::end:
        return Strings::pick("End", "结束");
    case Kind::forceEnd:
        return Strings::pick("Force End", "强制结束");
    }
    return {};
}

// The suffix is added here and not in the helpers, so a helper that measures its text, as
// updatesValue() does, must count it in. Kinds without a value get empty text from the default.
std::string ControlFace::value(const Item& item) const {
    using Kind = Item::Kind;
    const std::string s(suffix);
    const Config& config = state_.config;
    switch (item.kind) {
    case Kind::shows:
        // Two or more metrics show only the arrow, one shows its name and the suffix, none shows
        // the suffix alone. The empty test has to come before front(), which is undefined on an
        // empty list.
        if (config.menuBarShows.size() > 1) {
            return "\u203A"; // the icons stand left of it
        }
        return config.menuBarShows.empty() ? s : ControlPanel::name(config.menuBarShows.front()) + s;
    case Kind::interval:
        return seconds(config.interval) + s;
    case Kind::rows:
        return std::to_string(config.maxProcesses) + s;
    case Kind::language:
        return name(config.language) + s;
    case Kind::updates:
        return updatesValue() + s;
    case Kind::login:
        // No suffix here: the approval text brings its own arrow.
        return loginValue();
    case Kind::file:
        return "\u2197";
    case Kind::process:
        return process_ ? "PID " + std::to_string(process_->pid) : std::string();
    case Kind::end:
        // Empty when there is no process or nothing forbids ending it. The reason stands on this
        // row only; the forced one falls to the default and shows no value.
        return process_ && process_->refusal ? *process_->refusal : std::string();
    default:
        return {};
    }
}

// Picks the fullest text that fits on the row: the mode alone when there is no status, mode and
// status together if there is room, else the status without the mode. The status itself is not
// measured, so a long one is returned whole.
std::string ControlFace::updatesValue() const {
    std::string mode = name(state_.config.updates);
    if (state_.updateStatus.empty()) {
        return mode;
    }
    std::string both = mode + std::string(Strings::separator) + state_.updateStatus;
    // What the title and the gap leave of the row. The title is measured anew because its width
    // changes with the language.
    const double room = ControlLayout::rowContentWidth -
                        Typesetter::line(label(Item::Kind::updates), titleFont).width -
                        ControlLayout::titleValueGap;
    // Measured with the suffix that value() will append; without it a text could pass here and
    // still be too wide by the suffix's width. An exact fit counts as fitting.
    if (Typesetter::line(both + std::string(suffix), valueFont).width <= room) {
        return both;
    }
    return state_.updateStatus;
}

// Unknown leaves the switch for the last return, as would a value outside the enum.
std::string ControlFace::loginValue() const {
    switch (state_.loginItem) {
    case LoginItemState::notInstalled:
        return Strings::pick("Move to Applications first", "需先移到“应用程序”");
    case LoginItemState::off:
        return Strings::pick("Off", "关");
    case LoginItemState::on:
        return Strings::pick("On", "开");
    case LoginItemState::needsApproval:
        return Strings::pick("Needs approval  \u2197", "待允许  \u2197");
    case LoginItemState::unknown:
        break;
    }
    return Strings::pick("Unavailable", "不可用");
}

// Kinds that are not plain switches answer false. Login is one of them even when it is on:
// loginValue() tells its state as text.
bool ControlFace::isOn(const Item& item) const {
    using Kind = Item::Kind;
    const Config& config = state_.config;
    switch (item.kind) {
    case Kind::module:
        return holds(config.shown(), item.moduleID);
    case Kind::floating:
        return config.floating;
    case Kind::menuBar:
        return config.menuBar;
    case Kind::motion:
        return config.motion;
    case Kind::resizeEdges:
        return config.resizeEdges;
    default:
        return false;
    }
}

} // namespace rumo::ui
