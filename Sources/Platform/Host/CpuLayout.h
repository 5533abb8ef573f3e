#pragma once
// Which CPUs the machine has, and how sysfs groups them into clusters.

#include "Platform/Root.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rumo::sys {

// Ids of a kernel CPU list such as "0-3,8,10-11", ascending and without repeats; empty when malformed.
std::vector<int> parseCpuList(std::string_view text);

struct LinuxCpu {
    int id = 0;
    char letter = 0;                  // cluster letter, 0 when unknown
    std::optional<long long> cluster; // topology/cluster_id
    std::optional<long long> core;    // topology/core_id
};

// Present CPUs in id order. The letter comes from the first rule that applies: the hybrid PMU lists
// (cpu_core = P, cpu_atom = E), then distinct cpu_capacity values (highest P, lowest E, others M),
// else every CPU is P.
std::vector<LinuxCpu> readCpuLayout(const Root& root);

// The CPUs of one letter, in id order.
std::vector<int> cpusOfLetter(const std::vector<LinuxCpu>& cpus, char letter);

} // namespace rumo::sys
