#pragma once
// Runs a tool (unzip, rumo-codesign) as a child process without waiting on the main thread: its standard
// streams go to the null device, and `done` runs on the main thread once it has exited, with none for
// status 0, "PATH failed with status N" for another status, or the platform's words when it could not
// start. A tool that runs past its time limit is killed.

#include "RumoApp/Update/UpdaterState.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rumo::app {

struct ToolRun {
    ToolRun() = delete;

    static constexpr int timeLimitMs = 120'000;

    // `done` is dropped when `context` is destroyed first (the child is then killed with it).
    static void run(const std::string& path, const std::vector<std::string>& arguments, QObject* context,
                    std::function<void(std::optional<UpdateFailure>)> done);
};

} // namespace rumo::app
