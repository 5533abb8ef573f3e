// The built rumo-helper driven over its pipes, as the app drives it, on this machine's own processes.

#include "rumo-helper/BatchOutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <linux/close_range.h>
#include <linux/capability.h>
#include <map>
#include <poll.h>
#include <regex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rumo::helper {
namespace {

using testing::BatchOutput;
using namespace std::chrono_literals;

const std::string builtHelper = std::string(RUMO_BINARY_DIR) + "/Sources/rumo-helper/rumo-helper";
// The same helper without sanitizers: the only build that may run set-user-ID.
const std::string unsanitizedHelper = RUMO_UNSANITIZED_HELPER;

// A child that spins under the given name until it is killed, so that it shows in the CPU list.
class Spinner {
public:
    explicit Spinner(const char* name) {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test that crashes must not leave a core spinning behind it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
            if (::getppid() != parent) {
                ::_exit(0);
            }
            ::prctl(PR_SET_NAME, name, 0, 0, 0);
            volatile unsigned long spins = 0;
            for (;;) {
                spins = spins + 1;
            }
        }
    }
    ~Spinner() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

struct Start {
    bool closeStandardError = false;
    // The set-user-ID cases, in the child before exec: `isolate` runs as root, then the program is opened
    // (with `viaDescriptor`: its folder admits root alone, and a descriptor opened after `isolate` lies in
    // the child's own mount namespace, where the set-user-ID bit counts), then `becomeUser`.
    void (*isolate)() = nullptr;
    bool viaDescriptor = false;
    void (*becomeUser)() = nullptr;
    rlim_t descriptorLimit = 0; // RLIMIT_NOFILE, when not 0
};

class Helper {
public:
    explicit Helper(const std::string& path = builtHelper, Start start = {}) {
        int in[2], out[2], err[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (start.closeStandardError) {
                ::close(2);
            } else {
                ::dup2(err[1], 2);
            }
            if (start.isolate) {
                start.isolate();
            }
            const int program = start.viaDescriptor ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
            if (start.viaDescriptor && program < 0) {
                ::_exit(126);
            }
            if (start.becomeUser) {
                start.becomeUser();
            }
            char* argv[] = {const_cast<char*>("rumo-helper"), nullptr};
            char* envp[] = {const_cast<char*>("RUMO_TEST=1"), nullptr};
            // Whatever the test runner left open stays behind: the helper sees only its three.
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            if (start.descriptorLimit > 0) {
                const rlimit limit{start.descriptorLimit, start.descriptorLimit};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            if (program >= 0) {
                ::fexecve(program, argv, envp);
            } else {
                ::execve(path.c_str(), argv, envp);
            }
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        input_ = in[1];
        output_ = out[0];
        error_ = err[0];
    }
    ~Helper() {
        closeInput();
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
        ::close(error_);
    }

    pid_t pid() const { return pid_; }

    void send(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(input_, text.data() + done, text.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }
    void closeOutput() {
        ::close(output_);
        output_ = -1;
    }
    void closeInput() {
        if (input_ >= 0) {
            ::close(input_);
            input_ = -1;
        }
    }

    // Whatever arrives until a batch is complete ("memory", then the empty line), or nothing by `wait`.
    std::string readBatch(std::chrono::milliseconds wait = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            auto memory = buffer_.find("\nmemory\n");
            if (memory != std::string::npos) {
                auto end = buffer_.find("\n\n", memory + 7);
                if (end != std::string::npos) {
                    std::string batch = buffer_.substr(0, end + 2);
                    buffer_.erase(0, end + 2);
                    return batch;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            char chunk[65536];
            ssize_t n = ::read(output_, chunk, sizeof chunk);
            if (n <= 0) {
                return {};
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // The exit status once it has ended (-1 when it ended by a signal), and what it wrote to standard error.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string standardError() {
        std::string text;
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(error_, chunk, sizeof chunk)) > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        }
        return text;
    }
    const std::string& unread() const { return buffer_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::string buffer_;
};

struct Row {
    std::int32_t pid;
    std::uint64_t cpu;
    std::uint64_t footprint;
    std::string name;
};

std::vector<Row> rows(const std::vector<std::string>& lines) {
    static const std::regex form(R"(^([1-9][0-9]*) (0|[1-9][0-9]*) (0|[1-9][0-9]*) ([^\x00-\x1f\x7f]*)$)");
    std::vector<Row> result;
    for (const auto& line : lines) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, form)) << '"' << line << '"';
        if (!m.empty()) {
            result.push_back({std::stoi(m[1]), std::stoull(m[2]), std::stoull(m[3]), m[4]});
        }
    }
    return result;
}

const Row* find(const std::vector<Row>& list, pid_t pid) {
    for (const auto& row : list) {
        if (row.pid == pid) {
            return &row;
        }
    }
    return nullptr;
}

TEST(HelperExecutable, AnswersEachLineWithABatchAndEndsCleanlyAtEndOfInput) {
    Spinner twoLines("two\nlines");
    Spinner nameless("");
    Helper helper;

    helper.send("\n");
    EXPECT_EQ(helper.readBatch(), "rumo-helper 4 0\nmemory\n\n");

    std::this_thread::sleep_for(400ms);
    helper.send("\n");
    auto batch = BatchOutput::parse(helper.readBatch());
    ASSERT_TRUE(batch.whole);
    std::smatch header;
    ASSERT_TRUE(std::regex_match(batch.header, header, std::regex(R"(rumo-helper 4 ([1-9][0-9]*))")))
        << batch.header;
    const auto elapsed = std::stoull(header[1]);
    EXPECT_GE(elapsed, 400'000'000u);
    EXPECT_LT(elapsed, 5'000'000'000u);

    auto cpu = rows(batch.cpu);
    auto memory = rows(batch.memory);
    ASSERT_FALSE(cpu.empty());
    ASSERT_FALSE(memory.empty());
    EXPECT_LE(cpu.size(), 96u);
    EXPECT_LE(memory.size(), 96u);
    for (std::size_t i = 1; i < cpu.size(); ++i) {
        EXPECT_TRUE(cpu[i - 1].cpu > cpu[i].cpu ||
                    (cpu[i - 1].cpu == cpu[i].cpu && cpu[i - 1].footprint >= cpu[i].footprint));
    }
    for (std::size_t i = 1; i < memory.size(); ++i) {
        EXPECT_GE(memory[i - 1].footprint, memory[i].footprint);
    }

    // A name with a newline stays on its row; an empty name leaves the row ending in a space.
    const Row* spinning = find(cpu, twoLines.pid());
    ASSERT_NE(spinning, nullptr);
    EXPECT_EQ(spinning->name, "two?lines");
    EXPECT_GT(spinning->cpu, 20'000'000u);
    EXPECT_LE(spinning->cpu, elapsed + 100'000'000); // read at another point of each batch
    const Row* empty = find(cpu, nameless.pid());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name, "");

    helper.send("\n");
    helper.closeInput();
    EXPECT_TRUE(BatchOutput::parse(helper.readBatch()).whole);
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_EQ(helper.unread(), "");
    EXPECT_EQ(helper.standardError(), "");
}

TEST(HelperExecutable, CountsLineFeedsWhateverTheLinesHold) {
    Helper helper;
    // A megabyte without a line feed asks for nothing, however it arrives.
    std::string longLine(1 << 20, 'x');
    longLine[1000] = '\0';
    longLine[2000] = '\xff';
    helper.send(longLine);
    EXPECT_EQ(helper.readBatch(300ms), "");
    helper.send("\n");
    EXPECT_TRUE(BatchOutput::parse(helper.readBatch()).whole);
    // Three line feeds in one write ask for three batches.
    helper.send("garbage\n\r\n\n");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(BatchOutput::parse(helper.readBatch()).whole) << i;
    }
    helper.send("no line feed at the end");
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_EQ(helper.readBatch(100ms), "");
    EXPECT_EQ(helper.standardError(), "");
}

TEST(HelperExecutable, StopsWhenItsReaderGoesAway) {
    Helper helper;
    helper.send("\n");
    EXPECT_FALSE(helper.readBatch().empty());
    helper.closeOutput();
    helper.send("\n");
    EXPECT_EQ(helper.wait(), 1); // a write error, not a signal
    EXPECT_EQ(helper.standardError(), "");
}

TEST(HelperExecutable, RunsWithItsStandardErrorClosed) {
    Helper helper(builtHelper, Start{.closeStandardError = true});
    helper.send("\n\n");
    EXPECT_TRUE(BatchOutput::parse(helper.readBatch()).whole);
    EXPECT_TRUE(BatchOutput::parse(helper.readBatch()).whole);
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
}

TEST(HelperExecutable, TooFewDescriptorsToReadProcessesEndTheHelperInsteadOfAnEmptyBatch) {
    // 0 to 2 and /proc take four; the listing a fifth, a process's file a sixth. The copy without
    // sanitizers, since their runtime needs descriptors of its own.
    for (rlim_t limit : {4, 5}) {
        Helper helper(unsanitizedHelper, Start{.descriptorLimit = limit});
        helper.send("\n");
        helper.closeInput();
        EXPECT_EQ(helper.readBatch(), "") << limit;
        EXPECT_EQ(helper.wait(), 1) << limit;
    }
    Helper enough(unsanitizedHelper, Start{.descriptorLimit = 6});
    enough.send("\n\n");
    EXPECT_TRUE(BatchOutput::parse(enough.readBatch()).whole);
    auto batch = BatchOutput::parse(enough.readBatch());
    EXPECT_TRUE(batch.whole);
    EXPECT_FALSE(batch.cpu.empty());
    enough.closeInput();
    EXPECT_EQ(enough.wait(), 0);
}

bool inBoundingSet(int capability) {
    return ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) == 1;
}

constexpr uid_t nobody = 65534;

// Each run's copy lies in a folder of this form; the pid is the test program's.
const std::regex copyFolderName(R"(rumo-helper-setuid-([0-9]+)(-.*)?)");

// A sanitizer runtime reads its options from the environment before main: a set-user-ID copy of it would
// do so as root for whoever runs it.
bool carriesSanitizerRuntime(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* mark : {"__asan_", "__ubsan_", "__tsan_", "__msan_", "__lsan_", "__hwasan_"}) {
        if (bytes.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Folders that a killed run left behind (their copy is unreachable to other users, but still root's).
void removeOrphanedCopies(const std::filesystem::path& temp) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
        std::smatch m;
        const auto name = entry.path().filename().string();
        struct stat st {};
        if (std::regex_match(name, m, copyFolderName) && ::lstat(entry.path().c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode) && st.st_uid == 0 && ::kill(std::stoi(m[1]), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }
}

// A temporary folder that no other user can rename or replace: root's, and not writable by others
// unless sticky.
bool safeParent(const std::filesystem::path& temp) {
    struct stat st {};
    return ::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0 &&
           ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

// The helper built without sanitizers, copied root-owned with the set-user-ID bit, as the privileged install
// is, into a fresh folder only root may enter (so that even a copy a killed run leaves behind is of no use
// to anyone else), and removed with its folder at the end. No copy when this is not root.
class PrivilegedCopy {
public:
    PrivilegedCopy() {
        const auto temp = std::filesystem::temp_directory_path();
        if (::geteuid() != 0 || !safeParent(temp)) {
            return;
        }
        if (carriesSanitizerRuntime(unsanitizedHelper)) {
            ADD_FAILURE() << unsanitizedHelper << " is a sanitizer build; it must never run set-user-ID";
            return;
        }
        removeOrphanedCopies(temp);
        std::string folder =
            (temp / ("rumo-helper-setuid-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(folder.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
            return;
        }
        folder_ = folder;
        EXPECT_EQ(::chmod(folder.c_str(), 0700), 0);
        const auto copy = folder_ / "rumo-helper";
        std::error_code error;
        std::filesystem::copy_file(unsanitizedHelper, copy, error);
        if (!error && ::chown(copy.c_str(), 0, 0) == 0 && ::chmod(copy.c_str(), 04755) == 0) {
            path_ = copy.string();
        }
    }
    ~PrivilegedCopy() {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    PrivilegedCopy(const PrivilegedCopy&) = delete;
    PrivilegedCopy& operator=(const PrivilegedCopy&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& path() const { return path_; }
    // False when this machine cannot show a set-user-ID start: not root, a file system mounted nosuid, or
    // a container where exec grants no privilege (no_new_privs) or the copy could not change its ids.
    bool runsSetUserId() const {
        struct statvfs fs {};
        return !path_.empty() && ::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 0 && inBoundingSet(CAP_SETUID) &&
               inBoundingSet(CAP_SETGID) && ::statvfs(path_.c_str(), &fs) == 0 &&
               (fs.f_flag & ST_NOSUID) == 0;
    }

private:
    std::filesystem::path folder_;
    std::string path_;
};

void becomeNobody() {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
        ::setresuid(nobody, nobody, nobody) != 0) {
        ::_exit(126);
    }
}

// A /proc of its own that hides other users' processes.
void hidePids() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0) {
        ::_exit(77);
    }
}

std::map<std::string, std::string> statusOf(pid_t pid) {
    std::map<std::string, std::string> fields;
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            auto value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            fields[line.substr(0, colon)] = value;
        }
    }
    return fields;
}

TEST(HelperExecutable, SetUserIdCopyLiesWhereNoOtherUserCanReachItAndGoesWithItsFolder) {
    std::filesystem::path folder;
    {
        PrivilegedCopy copy;
        if (copy.path().empty()) {
            GTEST_SKIP() << "needs root to make a root-owned copy";
        }
        folder = copy.folder();
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0700u);

        // As another user: neither the folder nor the copy in it can be opened, listed or looked at.
        pid_t child = ::fork();
        if (child == 0) {
            becomeNobody();
            struct stat seen {};
            int reached = 0;
            reached |= ::open(folder.c_str(), O_RDONLY | O_DIRECTORY) >= 0 || errno != EACCES ? 1 : 0;
            reached |= ::stat(copy.path().c_str(), &seen) == 0 || errno != EACCES ? 2 : 0;
            reached |= ::open(copy.path().c_str(), O_RDONLY) >= 0 || errno != EACCES ? 4 : 0;
            reached |= ::chdir(folder.c_str()) == 0 || errno != EACCES ? 8 : 0;
            ::_exit(reached);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 126) {
            GTEST_SKIP() << "cannot become another user here";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "reached (1 folder, 2 stat, 4 open, 8 chdir)";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(HelperExecutable, SetUserIdCopyGivesUpRootBeforeAnswering) {
    PrivilegedCopy copy;
    if (!copy.runsSetUserId()) {
        GTEST_SKIP() << "needs root and a file system that honours set-user-ID";
    }
    Helper helper(copy.path(), Start{.viaDescriptor = true, .becomeUser = becomeNobody});
    helper.send("\n");
    ASSERT_TRUE(BatchOutput::parse(helper.readBatch()).whole);
    auto status = statusOf(helper.pid());
    EXPECT_EQ(status["Uid"], "65534\t65534\t65534\t65534");
    EXPECT_EQ(status["Gid"], "65534\t65534\t65534\t65534");
    EXPECT_EQ(status["CapPrm"], "0000000000000000");
    EXPECT_EQ(status["CapEff"], "0000000000000000");
    EXPECT_EQ(status["NoNewPrivs"], "1");
    // Proof that it started as root: a process that has been root stays undumpable, and the kernel then
    // gives its /proc files to root, whoever it runs as.
    struct stat own {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(helper.pid()) + "/status").c_str(), &own), 0);
    EXPECT_EQ(own.st_uid, 0u);
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_EQ(helper.standardError(), "");
}

TEST(HelperExecutable, UnderHiddenPidsKeepsOnlyTheCapabilityToReadOthers) {
    PrivilegedCopy copy;
    if (!copy.runsSetUserId() || !inBoundingSet(CAP_SYS_PTRACE)) {
        GTEST_SKIP() << "needs root with CAP_SYS_PTRACE and a file system that honours set-user-ID";
    }
    Spinner rootsOwn("rumo-spinner");
    Helper helper(copy.path(), Start{.isolate = hidePids, .viaDescriptor = true, .becomeUser = becomeNobody});
    helper.send("\n");
    auto first = helper.readBatch(5s);
    if (first.empty() && helper.wait() == 77) {
        GTEST_SKIP() << "cannot mount a private /proc here";
    }
    ASSERT_TRUE(BatchOutput::parse(first).whole);
    auto status = statusOf(helper.pid());
    EXPECT_EQ(status["Uid"], "65534\t65534\t65534\t65534");
    EXPECT_EQ(status["CapPrm"], "0000000000080000"); // CAP_SYS_PTRACE alone
    EXPECT_EQ(status["CapEff"], "0000000000080000");

    std::this_thread::sleep_for(200ms);
    helper.send("\n");
    auto batch = BatchOutput::parse(helper.readBatch());
    ASSERT_TRUE(batch.whole);
    EXPECT_NE(find(rows(batch.cpu), rootsOwn.pid()), nullptr) << "root's process is not seen";
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
}

} // namespace
} // namespace rumo::helper
