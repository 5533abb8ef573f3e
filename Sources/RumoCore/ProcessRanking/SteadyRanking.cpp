/*
 * Ranks ids by a level that follows rises at once and sinks slowly, and rebuilds the two process
 * lists in that order. steadied hands each list to its own ranking, since step remembers the
 * levels and order of its last call and two lists sharing one would overwrite each other's. The
 * levels serve only for ordering; the rows come out with their own figures.
 */
#include "RumoCore/ProcessRanking/SteadyRanking.h"

#include "RumoCore/Model/Process.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace rumo {

SteadyRanking::SteadyRanking(double relativeLead, double marginLead, double fallSeconds)
    : relative(relativeLead)
    , margin(marginLead)
    , fall(fallSeconds) {}

std::vector<std::string> SteadyRanking::step(const std::vector<Entry>& entries, double elapsed, bool hold) {
    // A negative or not-a-number time counts as none passed, so the remembered levels stay.
    const double passed = elapsed > 0 ? elapsed : 0.0;
    // The share of the old gap that is left: 1 when no time has passed, about 0.37 after one fall
    // time, and 0 when fall is not positive, which forgets old levels at once.
    const double decay = fall > 0 ? std::exp(-passed / fall) : 0.0;

    // First occurrence of each id, with not-a-number read as 0 so that every comparison below is ordered.
    std::vector<Entry> unique;
    std::map<std::string, double> levels;
    for (const Entry& entry : entries) {
        if (levels.contains(entry.id)) {
            continue;
        }
        const double value = std::isnan(entry.value) ? 0.0 : entry.value;
        double level = value;
        if (auto it = levels_.find(entry.id); it != levels_.end()) {
            // With 100 remembered, a value of 20 and decay 0.37, the level is about 49.6. After a
            // rise this lands below the value, so the value itself is taken.
            const double faded = value + decay * (it->second - value);
            if (faded >= value) {
                level = faded;
            }
        }
        levels.emplace(entry.id, level);
        unique.push_back({entry.id, value});
    }

    std::vector<std::string> order;
    order.reserve(unique.size());
    std::unordered_set<std::string> kept;
    // Ids missing from this step drop out with their levels, so one that comes back later counts
    // as a newcomer.
    for (const std::string& id : order_) {
        if (levels.contains(id)) {
            order.push_back(id);
            kept.insert(id);
        }
    }
    std::vector<Entry> newcomers;
    for (const Entry& entry : unique) {
        if (!kept.contains(entry.id)) {
            newcomers.push_back(entry);
        }
    }
    // Newcomers have no remembered level, so their value is their level; equal ones keep the order
    // of the input.
    std::stable_sort(newcomers.begin(), newcomers.end(),
                     [](const Entry& a, const Entry& b) { return a.value > b.value; });
    for (const Entry& entry : newcomers) {
        order.push_back(entry.id);
    }

    if (!hold || kept.empty()) {
        // Rows above c are already settled. The row at c looks from the top down and moves in
        // above the first one it clearly leads.
        for (std::size_t c = 1; c < order.size(); ++c) {
            const double challenger = levels.at(order[c]);
            for (std::size_t i = 0; i < c; ++i) {
                // With relative 0.12 and margin 1, a row at level 50 is passed only by a level
                // above 57.
                if (margin + levels.at(order[i]) * (1 + relative) < challenger) {
                    // Moves the row at c up to i and shifts those between down by one, their order
                    // unchanged.
                    std::rotate(order.begin() + static_cast<std::ptrdiff_t>(i),
                                order.begin() + static_cast<std::ptrdiff_t>(c),
                                order.begin() + static_cast<std::ptrdiff_t>(c) + 1);
                    break;
                }
            }
        }
    }

    levels_ = std::move(levels);
    order_ = order;
    return order;
}

namespace {

std::vector<ProcessSample> reordered(const std::vector<ProcessSample>& rows, SteadyRanking& ranking,
                                     double (*value)(const ProcessSample&), double elapsed, bool hold) {
    std::unordered_map<std::string, const ProcessSample*> byId;
    std::vector<SteadyRanking::Entry> entries;
    entries.reserve(rows.size());
    for (const ProcessSample& row : rows) {
        std::string id = row.id();
        // emplace ignores a repeated id, which matches step keeping the first occurrence. The
        // pointers stay good because rows is not changed here.
        byId.emplace(id, &row);
        entries.push_back({std::move(id), value(row)});
    }
    std::vector<ProcessSample> result;
    result.reserve(byId.size());
    for (const std::string& id : ranking.step(entries, elapsed, hold)) {
        result.push_back(*byId.at(id));
    }
    return result;
}

} // namespace

ProcessList steadied(const ProcessList& list, SteadyRanking& cpu, SteadyRanking& memory, double elapsed,
                     bool hold) {
    // Filled field by field, so a field added to ProcessList must be copied here too.
    ProcessList result;
    result.coversAllUsers = list.coversAllUsers;
    result.helperOutdated = list.helperOutdated;
    result.top = reordered(
        list.top, cpu, [](const ProcessSample& row) { return row.cpuPercent; }, elapsed, hold);
    result.byMemory = reordered(
        list.byMemory, memory, [](const ProcessSample& row) { return static_cast<double>(row.memoryBytes); },
        elapsed, hold);
    return result;
}

} // namespace rumo
