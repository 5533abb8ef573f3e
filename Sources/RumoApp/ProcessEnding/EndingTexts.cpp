/*
 * Picks the wording for ending a process by refusal reason, by app or plain process, and by
 * whether force was chosen, with the English and Chinese texts side by side. No function here
 * keeps state; the language is asked of Strings in each call, so a text already built does not
 * follow a later change. The confirmation title takes its verb from the same function as the
 * button label, and the details end with the body text, so these cannot drift apart.
 */
#include "RumoApp/ProcessEnding/EndingTexts.h"

#include "RumoUI/Strings/Strings.h"

namespace rumo::app {

namespace {

using ui::Strings;

} // namespace

// The two pids matter only for a protected process: equal ones name rumo itself, while pid 1
// against a selfPID of 500 gives the system wording.
std::string EndingTexts::shortRefusal(ProcessRefusal refusal, std::int32_t pid, std::int32_t selfPID) {
    switch (refusal) {
    case ProcessRefusal::protectedProcess:
        return pid == selfPID ? Strings::pick("rumo itself", "rumo 自身")
                              : Strings::pick("System process", "系统进程");
    case ProcessRefusal::otherUser:
        return Strings::pick("Another user's", "其他用户的进程");
    case ProcessRefusal::gone:
        return Strings::pick("Has exited", "已退出");
    case ProcessRefusal::replaced:
        return Strings::pick("No longer this process", "已不是这个进程");
    case ProcessRefusal::noMainProcess:
        return Strings::pick("No main process", "没有主进程");
    // This breaks out to the shared return below, which also answers a value outside the
    // enumeration. Without a default label, the compiler can warn when a new refusal has no case.
    case ProcessRefusal::failed:
        break;
    }
    return Strings::pick("Not available", "不可用");
}

std::string EndingTexts::longRefusal(ProcessRefusal refusal, bool force) {
    switch (refusal) {
    case ProcessRefusal::protectedProcess:
        return Strings::pick("rumo does not end itself or the system's processes.",
                             "rumo 不结束自身或系统进程。");
    case ProcessRefusal::otherUser:
        return Strings::pick("It belongs to another user. rumo ends only your own processes.",
                             "它属于其他用户。rumo 只结束你自己的进程。");
    case ProcessRefusal::gone:
        return Strings::pick("It has already exited.", "它已经退出。");
    case ProcessRefusal::replaced:
        return Strings::pick(
            "Its process ID now belongs to a different process, so nothing was sent. Right-click "
            "its row again.",
            "它的进程号已属于另一个进程，所以没有发送任何请求。请重新右键点按它的行。");
    case ProcessRefusal::noMainProcess:
        return Strings::pick("Its processes have no one main process to ask.",
                             "它的几个进程中没有可以请求的主进程。");
    case ProcessRefusal::failed:
        break;
    }
    // Only this text depends on force: after a plain request it can still suggest Force End, after
    // a forced one nothing stronger is left.
    return force ? Strings::pick("The system did not take the request.", "系统没有接受这个请求。")
                 : Strings::pick("It did not take the request. Force End may work.",
                                 "它没有接受这个请求，可以试试强制结束。");
}

std::string EndingTexts::action(bool force) {
    return force ? Strings::pick("Force End", "强制结束") : Strings::pick("End", "结束");
}

std::string EndingTexts::cancel() {
    return Strings::pick("Cancel", "取消");
}

std::string EndingTexts::ok() {
    return Strings::pick("OK", "好");
}

std::string EndingTexts::body(bool app, bool force) {
    if (app) {
        return force ? Strings::pick("The app stops at once. Unsaved changes are lost.",
                                     "应用会立即停止，未保存的内容会丢失。")
                     : Strings::pick("The app is asked to quit. It may ask to save changes, or decline.",
                                     "将请应用退出。应用可能会提示保存，也可能不退出。");
    }
    // Signals are named only here, for plain processes; the app texts speak of quitting instead.
    return force ? Strings::pick("The process stops at once (SIGKILL). Unsaved work is lost.",
                                 "进程会立即停止（SIGKILL），未保存的内容会丢失。")
                 : Strings::pick("The process is asked to stop (SIGTERM).", "将请进程停止（SIGTERM）。");
}

std::string EndingTexts::confirmation(bool force, const std::string& name) {
    // The escapes are curly quotes and, in Chinese, a full-width question mark with no space after
    // the verb. They sit in narrow strings, so the execution character set must be UTF-8, which
    // QString::fromStdString expects when the box is built.
    return Strings::chinese() ? action(force) + "\u201C" + name + "\u201D\uFF1F"
                              : action(force) + " \u201C" + name + "\u201D?";
}

std::string EndingTexts::details(std::int32_t pid, bool app, bool force) {
    return "PID " + std::to_string(pid) + "\n" + body(app, force);
}

std::string EndingTexts::notEnded(const std::string& name) {
    return Strings::chinese() ? "未能结束\u201C" + name + "\u201D" : "\u201C" + name + "\u201D was not ended";
}

} // namespace rumo::app
