/*
 * Folds single processes into one row per application bundle, orders the rows, and converts them
 * to and from JSON. Samples are grouped by their key, each group is sorted and reduced to one row,
 * and the rows are then sorted by the same rule. CPU figures stay relative to one core until a
 * list is asked for its share of the whole machine.
 */
#include "RumoCore/Model/Process.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoCore/Model/Coding.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rumo {

namespace {

// A NaN would break the strict weak ordering the sorts rely on.
double orderable(double x) {
    return std::isnan(x) ? 0.0 : x;
}

// The last non-empty component with every ".app" taken out; empty when that leaves nothing.
std::string bundleName(std::string_view appPath) {
    std::string_view last;
    std::size_t start = 0;
    // An end of text counts as a separator, so the last component is read as well. Empty
    // components are skipped: "/Applications/Mail.app/" still gives "Mail.app".
    while (start <= appPath.size()) {
        std::size_t end = appPath.find('/', start);
        if (end == std::string_view::npos) {
            end = appPath.size();
        }
        if (end > start) {
            last = appPath.substr(start, end - start);
        }
        start = end + 1;
    }
    std::string name(last);
    // The search resumes where the text was cut, so a second ".app" directly behind the first is
    // found too.
    for (std::size_t at = name.find(".app"); at != std::string::npos; at = name.find(".app", at)) {
        name.erase(at, 4);
    }
    return name;
}

void sortRows(std::vector<ProcessSample>& rows, ProcessSort sort) {
    // Rows that compare equal keep their incoming order, which keeps ties from swapping places for
    // the same input.
    std::stable_sort(rows.begin(), rows.end(), [sort](const ProcessSample& a, const ProcessSample& b) {
        return ProcessSample::comesBefore(a, b, sort);
    });
}

ProcessSample foldGroup(std::vector<ProcessSample> group, ProcessSort sort) {
    // Sorting comes first because the leading sample lends the row its pid and start time, and the
    // members are listed in this order.
    sortRows(group, sort);
    const ProcessSample& first = group.front();
    // Without an app path there is no bundle to sum up. A lone row that already has members was
    // folded before; returning it as it is keeps its members, so folding a second time does not
    // wrap it again.
    if (!first.appPath || (group.size() == 1 && !first.members.empty())) {
        return first;
    }
    // The sums start at 0 because the loop below adds the first sample too.
    ProcessSample row{first.pid, bundleName(*first.appPath), 0, 0, first.appPath, {}, first.startTime};
    // A bundle called just ".app" leaves no name, so the leading process's name stands in.
    if (row.name.empty()) {
        row.name = first.name;
    }
    for (const ProcessSample& sample : group) {
        row.cpuPercent += sample.cpuPercent;
        row.memoryBytes += sample.memoryBytes;
    }
    if (group.size() > 1) {
        row.members.reserve(group.size());
        for (const ProcessSample& sample : group) {
            row.members.push_back({sample.name, sample.cpuPercent, sample.memoryBytes});
        }
    }
    return row;
}

} // namespace

std::string ProcessSample::id() const {
    return appPath ? *appPath : "pid " + std::to_string(pid);
}

std::optional<ProcessIdentity> ProcessSample::identity() const {
    if (!startTime) {
        return std::nullopt;
    }
    return ProcessIdentity{pid, *startTime};
}

std::optional<std::string> ProcessSample::appPathOf(std::string_view executablePath) {
    // The first match is the outermost bundle: "/Applications/A.app/Contents/B.app/x" gives
    // "/Applications/A.app". The added 4 keeps ".app" and drops the slash.
    std::size_t at = executablePath.find(".app/");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(executablePath.substr(0, at + 4));
}

// Equal rows give false both ways, as the sorts require. In memory order the CPU figure plays no
// part, even in a tie.
bool ProcessSample::comesBefore(const ProcessSample& a, const ProcessSample& b, ProcessSort sort) {
    if (sort == ProcessSort::cpu) {
        double ca = orderable(a.cpuPercent);
        double cb = orderable(b.cpuPercent);
        if (ca != cb) {
            return ca > cb;
        }
    }
    return a.memoryBytes > b.memoryBytes;
}

std::vector<ProcessSample> ProcessSample::folded(const std::vector<ProcessSample>& samples,
                                                 ProcessSort sort) {
    std::vector<std::vector<ProcessSample>> groups; // in the order their keys first appear
    std::unordered_map<std::string, std::size_t> indexOfKey;
    for (const ProcessSample& sample : samples) {
        // A new key gets the index of the group about to be added; a known key keeps its index,
        // and the sample joins that group.
        auto [it, isNew] = indexOfKey.try_emplace(sample.id(), groups.size());
        if (isNew) {
            groups.emplace_back();
        }
        groups[it->second].push_back(sample);
    }
    std::vector<ProcessSample> rows;
    rows.reserve(groups.size());
    for (std::vector<ProcessSample>& group : groups) {
        rows.push_back(foldGroup(std::move(group), sort));
    }
    // Summing can change the order, so the rows need their own sort: two processes at 30 percent
    // in one bundle come before a single one at 50.
    sortRows(rows, sort);
    return rows;
}

ProcessList ProcessList::asShareOfMachine(int cores) const {
    const double divisor = std::max(cores, 1);
    // With 8 cores, 400 percent becomes 50.
    auto share = [divisor](double percent) { return clampedCountingNaNAsZero(percent / divisor, 0, 100); };
    ProcessList result = *this;
    // Both lists belong to the copy, so this object stays unchanged. Rows are not sorted again:
    // one common divisor cannot reverse their order.
    for (auto* rows : {&result.top, &result.byMemory}) {
        for (ProcessSample& row : *rows) {
            row.cpuPercent = share(row.cpuPercent);
            for (ProcessMember& member : row.members) {
                member.cpuPercent = share(member.cpuPercent);
            }
        }
    }
    return result;
}

void to_json(nlohmann::json& j, const ProcessMember& member) {
    j = {{"name", member.name}, {"cpuPercent", member.cpuPercent}, {"memoryBytes", member.memoryBytes}};
}

void from_json(const nlohmann::json& j, ProcessMember& member) {
    member = ProcessMember{coding::get<std::string>(j, "name"), coding::get<double>(j, "cpuPercent"),
                           coding::get<std::uint64_t>(j, "memoryBytes")};
}

void to_json(nlohmann::json& j, const ProcessSample& sample) {
    j = {{"pid", sample.pid},
         {"name", sample.name},
         {"cpuPercent", sample.cpuPercent},
         {"memoryBytes", sample.memoryBytes}};
    coding::putOptional(j, "appPath", sample.appPath);
    // Written even when empty, because reading requires this key, unlike the two optional ones
    // around it.
    j["members"] = sample.members;
    coding::putOptional(j, "startTime", sample.startTime);
}

void from_json(const nlohmann::json& j, ProcessSample& sample) {
    using namespace coding;
    sample = ProcessSample{get<std::int32_t>(j, "pid"),
                           get<std::string>(j, "name"),
                           get<double>(j, "cpuPercent"),
                           get<std::uint64_t>(j, "memoryBytes"),
                           getOptional<std::string>(j, "appPath"),
                           get<std::vector<ProcessMember>>(j, "members"),
                           getOptional<std::uint64_t>(j, "startTime")};
}

void to_json(nlohmann::json& j, const ProcessList& list) {
    j = {{"top", list.top},
         {"byMemory", list.byMemory},
         {"coversAllUsers", list.coversAllUsers},
         {"helperOutdated", list.helperOutdated}};
}

void from_json(const nlohmann::json& j, ProcessList& list) {
    using namespace coding;
    list =
        ProcessList{get<std::vector<ProcessSample>>(j, "top"), get<std::vector<ProcessSample>>(j, "byMemory"),
                    get<bool>(j, "coversAllUsers"), get<bool>(j, "helperOutdated")};
}

} // namespace rumo
