#pragma once
// Running applications as a desktop would report them: the list a test sets, every request to quit kept,
// each taken as `accepts` says.

#include "RumoSensors/Control/RunningApplications.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rumo::testing {

class FakeApps final : public RunningApplications {
public:
    std::vector<RunningApplication> apps;
    bool accepts = true;
    mutable std::vector<std::pair<std::int32_t, bool>> requests;

    std::vector<RunningApplication> all() const override { return apps; }
    std::optional<RunningApplication> withPid(std::int32_t pid) const override {
        for (const auto& app : apps) {
            if (app.pid == pid) {
                return app;
            }
        }
        return std::nullopt;
    }
    bool terminate(std::int32_t pid, bool force) const override {
        requests.emplace_back(pid, force);
        return accepts;
    }
};

} // namespace rumo::testing
