#include "rumo-helper/Batcher.h"

#include "Platform/Text/DrawnNames.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace rumo::helper {

namespace {

void appendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

} // namespace

void cleanName(char* name) {
    name[sys::mendName(name, std::strlen(name))] = 0;
}

Batcher::Batcher(sys::ProcessTable& table, unsigned fullPass)
    : table_(table)
    , pids_(new std::int32_t[processLimit]())
    , fullPass_(std::max(fullPass, 1u)) {
    // Room for the most processes a batch reads, taken once: a list never moves (a move would leave the
    // old block behind in the heap), and pages no batch fills are never touched, so they cost nothing.
    previous_.reserve(processLimit);
    current_.reserve(processLimit);
    rows_.reserve(processLimit);
    names_.reserve(processLimit * 16);
}

bool Batcher::readProcesses(std::size_t count) {
    const bool full = sinceFullPass_ == 0;
    // Both lists ascend by pid, so one walk pairs each process with its previous reading.
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t pid = pids_[i];
        if (pid <= 0) {
            continue;
        }
        sys::ProcStat stat;
        auto read = table_.stat(pid, stat);
        if (read != sys::ProcRead::ok) {
            if (read == sys::ProcRead::failed) {
                return false;
            }
            continue;
        }
        while (at < previous_.size() && previous_[at].pid < pid) {
            ++at;
        }
        const Entry* before =
            at < previous_.size() && previous_[at].pid == pid && previous_[at].startTime == stat.startTime
                ? &previous_[at]
                : nullptr;
        std::uint64_t footprint = 0;
        if (!full && before && before->unchangedIn(stat)) {
            footprint = before->footprint;
        } else if ((read = table_.footprint(pid, footprint)) != sys::ProcRead::ok) {
            if (read == sys::ProcRead::failed) {
                return false;
            }
            continue;
        }
        if (before && before->cpuTime <= stat.cpuTime) {
            rows_.push_back(Row{pid, static_cast<std::uint32_t>(current_.size()),
                                stat.cpuTime - before->cpuTime, footprint});
        }
        current_.push_back(Entry{pid, static_cast<std::uint32_t>(names_.size()), footprint, stat.cpuTime,
                                 stat.startTime, stat.minorFaults, stat.majorFaults, stat.residentPages});
        stat.name[sizeof stat.name - 1] = 0;
        names_.append(stat.name, std::strlen(stat.name) + 1);
    }
    return true;
}

bool Batcher::batch(std::uint64_t now, std::string& out) {
    current_.clear();
    rows_.clear();
    names_.clear();
    const auto count = table_.list(pids_.get(), processLimit);
    if (!count || !readProcesses(*count)) {
        return false;
    }
    sinceFullPass_ = (sinceFullPass_ + 1) % fullPass_;

    out += "rumo-helper ";
    appendNumber(out, protocolVersion);
    out += ' ';
    appendNumber(out, hasPrevious_ && now > previousTime_ ? now - previousTime_ : 0);
    out += '\n';

    // Only the first rows are printed, so a partial sort suffices; the listing order breaks the last
    // ties, which makes it the stable order.
    const auto shown = static_cast<std::ptrdiff_t>(std::min(rows_.size(), rowLimit));
    auto printTop = [&](auto first, auto second) {
        std::partial_sort(rows_.begin(), rows_.begin() + shown, rows_.end(), [&](const Row& a, const Row& b) {
            if (a.*first != b.*first) {
                return a.*first > b.*first;
            }
            if (a.*second != b.*second) {
                return a.*second > b.*second;
            }
            return a.entry < b.entry;
        });
        for (std::ptrdiff_t i = 0; i < shown; ++i) {
            write(rows_[static_cast<std::size_t>(i)], out);
        }
    };
    printTop(&Row::used, &Row::footprint);
    out += "memory\n";
    // Equal footprints keep their CPU order, which among them is by CPU time, then listing order.
    printTop(&Row::footprint, &Row::used);
    out += '\n';

    previous_.swap(current_);
    previousTime_ = now;
    hasPrevious_ = true;
    return true;
}

void Batcher::write(const Row& row, std::string& out) {
    char* name = names_.data() + current_[row.entry].name;
    cleanName(name);
    appendNumber(out, static_cast<std::uint64_t>(row.pid));
    out += ' ';
    appendNumber(out, row.used);
    out += ' ';
    appendNumber(out, row.footprint);
    out += ' ';
    out += name;
    out += '\n';
}

} // namespace rumo::helper
