/*
 * Builds the text of the update row from the running version and the updater's state. Both
 * functions only read their arguments and build each wording in both languages before
 * Strings::pick chooses one, so calling them again after a state or language change is enough to
 * refresh the row.
 */
#include "RumoApp/Update/UpdateTexts.h"

#include "RumoUI/Strings/Strings.h"

namespace rumo::app {

namespace {

using ui::Strings;

// Empty when the state carries no version, so the callers need no test of their own.
std::string versionOf(const UpdaterState& state) {
    return state.version() ? state.version()->description() : std::string();
}

} // namespace

std::string UpdateTexts::status(const std::optional<AppVersion>& current, const UpdaterState& state) {
    std::string head = current ? Strings::pick("Version ", "版本 ") + current->description()
                               : Strings::pick("Not an installed app", "不是已安装的应用");
    std::string tail;
    switch (state.kind()) {
    case UpdaterState::Kind::available:
        tail = Strings::pick(versionOf(state) + " available", "可更新到 " + versionOf(state));
        break;
    case UpdaterState::Kind::installing:
        tail = Strings::pick("installing " + versionOf(state) + "\u2026",
                             "正在安装 " + versionOf(state) + "\u2026");
        break;
    case UpdaterState::Kind::failed:
        tail = Strings::pick("could not check", "检查失败");
        break;
    case UpdaterState::Kind::checking:
        tail = Strings::pick("checking\u2026", "正在检查\u2026");
        break;
    case UpdaterState::Kind::upToDate:
        tail = Strings::pick("up to date", "已是最新");
        break;
    // Idle has nothing to add, so the head stands alone without a trailing separator.
    case UpdaterState::Kind::idle:
        return head;
    }
    return head + std::string(Strings::separator) + tail;
}

std::string UpdateTexts::action(const UpdaterState& state, bool canInstall) {
    // Both conditions are needed: with 1.3.0 found but the bundle in a folder that cannot be
    // written, the title stays "Check Now".
    if (state.kind() == UpdaterState::Kind::available && canInstall) {
        return Strings::pick("Install " + versionOf(state), "安装 " + versionOf(state));
    }
    return Strings::pick("Check Now", "立即检查");
}

} // namespace rumo::app
