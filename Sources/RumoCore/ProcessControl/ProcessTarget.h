#pragma once
// What a request to end a process aims at: one process instance, and whether it is asked as an
// application or signalled as a plain process.

#include "RumoCore/Model/ProcessIdentity.h"

#include <optional>
#include <string>
#include <utility>

namespace rumo {

struct ProcessTarget {
    struct Kind {
        // Present for an application (asked to quit, it may decline); absent for a plain process.
        std::optional<std::string> bundlePath;

        static Kind app(std::string bundlePath) { return Kind{std::move(bundlePath)}; }
        static Kind process() { return Kind{}; }
        bool isApp() const { return bundlePath.has_value(); }

        bool operator==(const Kind&) const = default;
    };

    std::string name; // as the confirmation shows it
    ProcessIdentity identity;
    Kind kind;

    bool operator==(const ProcessTarget&) const = default;
};

} // namespace rumo
