#pragma once
// A steady order for lists that are sampled anew every interval: a rising value counts at once, a falling
// one is remembered and fades, and a row passes the row above it only by a clear lead.

#include <map>
#include <string>
#include <vector>

namespace rumo {

struct ProcessList;

class SteadyRanking {
public:
    struct Entry {
        std::string id;
        double value = 0;
    };

    static const SteadyRanking cpu;    // CPU percent of one core
    static const SteadyRanking memory; // memory bytes

    // relative: the lead over the row above needed to pass it; margin: the absolute lead on top of that;
    // fall: the time constant, in seconds, with which a remembered level sinks to a lower value.
    SteadyRanking(double relativeLead, double marginLead, double fallSeconds);

    double relative;
    double margin;
    double fall;

    // The new order of the entries' ids (a repeated id counts once). With hold set, rows already ranked
    // keep their order and only newcomers are appended.
    std::vector<std::string> step(const std::vector<Entry>& entries, double elapsed, bool hold);

private:
    std::map<std::string, double> levels_;
    std::vector<std::string> order_;
};

inline const SteadyRanking SteadyRanking::cpu{0.12, 1.0, 4.0};
inline const SteadyRanking SteadyRanking::memory{0.04, 25165824.0, 4.0};

// Both lists re-ordered by their rankings (CPU percent and memory bytes); rows and figures unchanged, a
// repeated row id keeps its first row.
ProcessList steadied(const ProcessList& list, SteadyRanking& cpu, SteadyRanking& memory, double elapsed,
                     bool hold);

} // namespace rumo
