/*
 * Turns the helper's batches into process lists ranked by CPU and by memory. sample() drives it:
 * readBatch() starts the helper when needed, asks once and reads up to the empty line, then rows
 * pass through lookUp(), folding and name mending. The header-less form carries running totals, so
 * legacySample() keeps the last ones and subtracts. previous_ and apps_ carry over between samples
 * without a lock here, so calls must not overlap.
 */
#include "RumoSensors/Processes/ProcessProvider.h"

#include "Platform/Text/DrawnNames.h"
#include "RumoSensors/Processes/HelperProcess.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo {

namespace {

constexpr const char* missing = "rumo-helper is missing or stopped answering";
constexpr const char* waiting = "waiting for a second sample";

// "/usr/lib/rumo-helper" gives "/usr/lib", "/rumo-helper" gives "/" and a bare name gives "."; the
// root keeps its slash because an empty folder name could not be looked up.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Root owns it, it is not writable by anyone else, and it is not a link: nobody but root put it there.
bool ownedByRootAlone(const struct stat& st) {
    return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder counts too, since whoever may write to it can swap the file inside. lstat makes a
// link fail the file and folder type tests. Without the set-user-ID bit the helper would run with
// the app's own rights, so it does not count as privileged.
bool trustedPrivileged(const std::string& path) {
    struct stat file {};
    struct stat folder {};
    return ::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && ownedByRootAlone(file) &&
           (file.st_mode & S_ISUID) != 0 && ::lstat(folderOf(path).c_str(), &folder) == 0 &&
           S_ISDIR(folder.st_mode) && ownedByRootAlone(folder);
}

// Every name a row draws, its own and its members', as it may be drawn: the helper's, including an older
// helper's, and the bundle name the row took from its executable's path, which may hold any byte.
std::vector<ProcessSample> drawable(std::vector<ProcessSample> rows) {
    for (ProcessSample& row : rows) {
        sys::mendName(row.name);
        for (ProcessMember& member : row.members) {
            sys::mendName(member.name);
        }
    }
    return rows;
}

} // namespace

ProcessProvider::ProcessProvider(int limit)
    : limit_(limit)
    , root_(sys::Root::system())
    , facts_(root_)
    , deadline_(defaultDeadline) {}

ProcessProvider::ProcessProvider(int limit, HelperLocation helper, sys::Root root,
                                 std::chrono::milliseconds deadline)
    : limit_(limit)
    , fixedHelper_(std::move(helper))
    , root_(std::move(root))
    , facts_(root_)
    , deadline_(deadline) {}

ProcessProvider::~ProcessProvider() {
    stop();
}

std::optional<HelperLocation> ProcessProvider::helperURL() {
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    std::string beside;
    // readlink cuts a long path without an error, so a full buffer is taken as cut and leaves the
    // path empty, which the lookup then skips.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof self) {
        beside = folderOf(std::string(self, static_cast<std::size_t>(n))) + "/rumo-helper";
    }
    return helperURL(HelperInstall::path, beside);
}

std::optional<HelperLocation> ProcessProvider::helperURL(const std::string& privilegedPath,
                                                         const std::string& besideApp) {
    if (trustedPrivileged(privilegedPath)) {
        return HelperLocation{privilegedPath, true};
    }
    struct stat st {};
    if (!besideApp.empty() && ::stat(besideApp.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(besideApp.c_str(), X_OK) == 0) {
        return HelperLocation{besideApp, false};
    }
    return std::nullopt;
}

int ProcessProvider::helperPID() const {
    return process_ ? static_cast<int>(process_->pid()) : 0;
}

bool ProcessProvider::start() {
    auto location = fixedHelper_ ? fixedHelper_ : helperURL();
    if (!location) {
        return false;
    }
    process_ = HelperProcess::launch(location->path);
    if (!process_) {
        return false;
    }
    privileged_ = location->privileged;
    // Totals from an earlier helper process must not be compared with the new one's; a zero time
    // makes the next legacy sample count as the first.
    previous_.clear();
    previousTime_ = 0;
    return true;
}

void ProcessProvider::stop() {
    process_.reset(); // closes both pipes, kills the helper if it still runs, and reaps it
}

std::optional<HelperBatch> ProcessProvider::readBatch() {
    if (!process_ || !process_->running()) {
        stop();
        if (!start()) {
            return std::nullopt;
        }
    }
    // This must come before the request; afterwards it could throw away the answer itself.
    process_->discardUnread();
    if (!process_->request()) {
        return std::nullopt;
    }
    // One deadline covers the whole batch, so a helper that trickles out lines cannot stretch it.
    const auto deadline = std::chrono::steady_clock::now() + deadline_;
    HelperBatchReader reader;
    std::string line;
    for (;;) {
        if (process_->readLine(line, deadline) != HelperProcess::Read::line) {
            return std::nullopt; // ended, or silent past the deadline: sample() stops it
        }
        if (reader.take(line)) {
            return reader.batch();
        }
    }
}

Reading<ProcessList> ProcessProvider::sample(double now) {
    auto batch = readBatch();
    if (!batch) {
        // Dropping the helper lets the next sample start a new one instead of waiting on a stuck
        // one.
        stop();
        return Reading<ProcessList>::unavailable(missing);
    }
    if (batch->legacy) {
        return legacySample(*batch, now);
    }
    // A first batch has no interval to measure over, and samples() would divide by zero.
    if (batch->elapsed == 0) {
        return Reading<ProcessList>::unavailable(waiting);
    }
    const double seconds = static_cast<double>(batch->elapsed) / 1e9;
    ProcessList list;
    list.top = samples(batch->cpuRows, ProcessSort::cpu, seconds);
    list.byMemory = samples(batch->memoryRows, ProcessSort::memory, seconds);

    // Collects the same leading rows that samples() looked up, from both lists. Cache entries
    // outside them are dropped, which bounds the cache and makes a returning pid be read again.
    std::set<std::int32_t> present;
    for (const auto* rows : {&batch->cpuRows, &batch->memoryRows}) {
        for (std::size_t i = 0; i < rows->size() && i < static_cast<std::size_t>(std::max(limit_, 0)); ++i) {
            present.insert((*rows)[i].pid);
        }
    }
    std::erase_if(apps_, [&](const auto& entry) { return !present.contains(entry.first); });

    list.coversAllUsers = privileged_;
    list.helperOutdated = batch->version < 4;
    return Reading<ProcessList>::of(std::move(list));
}

std::vector<ProcessSample> ProcessProvider::samples(const std::vector<HelperRow>& rows, ProcessSort sort,
                                                    double seconds) {
    std::vector<ProcessSample> result;
    const auto count = std::min(rows.size(), static_cast<std::size_t>(std::max(limit_, 0)));
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& row = rows[i];
        auto found = lookUp(row.pid, row.name);
        // Share of one core: 500,000,000 ns of CPU time in 2 seconds is 25, and a process busy on
        // several cores can pass 100.
        result.push_back(ProcessSample{row.pid,
                                       row.name,
                                       static_cast<double>(row.cpu) / (seconds * 1e9) * 100,
                                       row.memory,
                                       found.path,
                                       {},
                                       found.start});
    }
    return drawable(ProcessSample::folded(result, sort));
}

Reading<ProcessList> ProcessProvider::legacySample(const HelperBatch& batch, double now) {
    auto result = Reading<ProcessList>::unavailable(waiting);
    // The first batch, or a clock that did not advance, yields no list, but its totals are still
    // stored below for the next call.
    if (previousTime_ > 0 && now - previousTime_ > 0) {
        const double interval = (now - previousTime_) * 1e9;
        std::vector<ProcessSample> rows;
        for (const auto& row : batch.cpuRows) {
            auto before = previous_.find(row.pid);
            // A new pid has no earlier total, and a total that fell means another process has the
            // pid; the unsigned subtraction would wrap. From 7 s to 8 s of CPU time over 2 seconds
            // gives 50.
            if (before == previous_.end() || before->second > row.cpu) {
                continue;
            }
            auto found = lookUp(row.pid, row.name);
            rows.push_back(ProcessSample{row.pid,
                                         row.name,
                                         static_cast<double>(row.cpu - before->second) / interval * 100,
                                         row.memory,
                                         found.path,
                                         {},
                                         found.start});
        }
        // The ranking by recent use exists only after the subtraction, so sorting has to come
        // before the cut to limit_.
        std::stable_sort(rows.begin(), rows.end(), [](const ProcessSample& a, const ProcessSample& b) {
            return ProcessSample::comesBefore(a, b, ProcessSort::cpu);
        });
        if (rows.size() > static_cast<std::size_t>(std::max(limit_, 0))) {
            rows.resize(static_cast<std::size_t>(std::max(limit_, 0)));
        }
        ProcessList list;
        list.top = drawable(ProcessSample::folded(rows, ProcessSort::cpu));
        list.coversAllUsers = privileged_;
        list.helperOutdated = true;
        result = Reading<ProcessList>::of(std::move(list));
    }
    // Replacing all totals also forgets processes that have exited.
    previous_.clear();
    for (const auto& row : batch.cpuRows) {
        previous_.emplace(row.pid, row.cpu); // a repeated id keeps its first row
    }
    previousTime_ = now;
    return result;
}

ProcessProvider::LookUp ProcessProvider::lookUp(std::int32_t pid, const std::string& name) {
    // The name must match as well, so a pid taken over by a differently named program is looked up
    // again. Rows pass the helper's raw name here, before mending.
    if (auto cached = apps_.find(pid); cached != apps_.end() && cached->second.name == name) {
        return {cached->second.path, cached->second.start};
    }
    LookUp found;
    if (auto executable = facts_.executablePath(pid)) {
        found.path = ProcessSample::appPathOf(*executable);
    }
    if (pid >= 1) {
        found.start = facts_.startTime(pid);
    }
    // Empty results are stored too, so an unreadable path is not tried again at each sample while
    // the entry lasts.
    apps_[pid] = AppEntry{name, found.path, found.start};
    return found;
}

} // namespace rumo
