#pragma once
// Every text of ending a process, in the current language: the short refusal shown in the control panel,
// the long one of the not-ended alert, and the confirmation's action, body and buttons.

#include "RumoCore/ProcessControl/ProcessRefusal.h"

#include <cstdint>
#include <string>

namespace rumo::app {

struct EndingTexts {
    EndingTexts() = delete;

    // "rumo itself" for this app's own pid, "System process" for the other protected ones, ...
    static std::string shortRefusal(ProcessRefusal refusal, std::int32_t pid, std::int32_t selfPID);
    static std::string longRefusal(ProcessRefusal refusal, bool force);

    static std::string action(bool force);
    static std::string cancel();
    static std::string ok();
    // What ending does to an app (asked to quit) or a plain process (signalled).
    static std::string body(bool app, bool force);

    // End “name”?   结束“name”？
    static std::string confirmation(bool force, const std::string& name);
    // PID 42, a line feed, the body.
    static std::string details(std::int32_t pid, bool app, bool force);
    // “name” was not ended   未能结束“name”
    static std::string notEnded(const std::string& name);
};

} // namespace rumo::app
