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
#include <linux/capability.h>
#include <map>
#include <poll.h>
#include <regex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rumo::helper {
namespace {

using testing::BatchOutput;
using namespace std::chrono_literals;

const std::string builtHelper = std::string(RUMO_BINARY_DIR) + "/Sources/rumo-helper/rumo-helper";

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
    // Runs in the child before exec (for the set-user-ID cases).
    void (*beforeExec)() = nullptr;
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
            if (start.beforeExec) {
                start.beforeExec();
            }
            char* argv[] = {const_cast<char*>("rumo-helper"), nullptr};
            char* envp[] = {const_cast<char*>("RUMO_TEST=1"), nullptr};
            ::execve(path.c_str(), argv, envp);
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

bool inBoundingSet(int capability) {
    return ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) == 1;
}

// A copy owned by root with the set-user-ID bit, as the privileged install is, removed again at the end;
// an empty path when this machine cannot show it: not root, a file system mounted nosuid, or a container
// where exec grants no privilege (no_new_privs) or the copy could not change its ids.
class PrivilegedCopy {
public:
    PrivilegedCopy() {
        if (::geteuid() != 0 || ::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) != 0 || !inBoundingSet(CAP_SETUID) ||
            !inBoundingSet(CAP_SETGID)) {
            return;
        }
        struct statvfs fs {};
        const auto temp = std::filesystem::temp_directory_path();
        if (::statvfs(temp.c_str(), &fs) != 0 || (fs.f_flag & ST_NOSUID) != 0) {
            return;
        }
        dir_ = temp / ("rumo-helper-setuid-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        auto copy = dir_ / "rumo-helper";
        std::filesystem::copy_file(builtHelper, copy, std::filesystem::copy_options::overwrite_existing);
        if (::chown(copy.c_str(), 0, 0) == 0 && ::chmod(copy.c_str(), 04755) == 0) {
            path_ = copy.string();
        }
    }
    ~PrivilegedCopy() {
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    PrivilegedCopy(const PrivilegedCopy&) = delete;
    PrivilegedCopy& operator=(const PrivilegedCopy&) = delete;

    const std::string& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

constexpr uid_t nobody = 65534;

void becomeNobody() {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
        ::setresuid(nobody, nobody, nobody) != 0) {
        ::_exit(126);
    }
}

// A /proc of its own that hides other users' processes, then the user nobody.
void hidePidsThenBecomeNobody() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0) {
        ::_exit(77);
    }
    becomeNobody();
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

TEST(HelperExecutable, SetUserIdCopyGivesUpRootBeforeAnswering) {
    PrivilegedCopy copy;
    if (copy.path().empty()) {
        GTEST_SKIP() << "needs root and a file system that honours set-user-ID";
    }
    Helper helper(copy.path(), Start{.beforeExec = becomeNobody});
    helper.send("\n");
    ASSERT_TRUE(BatchOutput::parse(helper.readBatch()).whole);
    auto status = statusOf(helper.pid());
    EXPECT_EQ(status["Uid"], "65534\t65534\t65534\t65534");
    EXPECT_EQ(status["Gid"], "65534\t65534\t65534\t65534");
    EXPECT_EQ(status["CapPrm"], "0000000000000000");
    EXPECT_EQ(status["CapEff"], "0000000000000000");
    EXPECT_EQ(status["NoNewPrivs"], "1");
    helper.closeInput();
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_EQ(helper.standardError(), "");
}

TEST(HelperExecutable, UnderHiddenPidsKeepsOnlyTheCapabilityToReadOthers) {
    PrivilegedCopy copy;
    if (copy.path().empty() || !inBoundingSet(CAP_SYS_PTRACE)) {
        GTEST_SKIP() << "needs root with CAP_SYS_PTRACE and a file system that honours set-user-ID";
    }
    Spinner rootsOwn("rumo-spinner");
    Helper helper(copy.path(), Start{.beforeExec = hidePidsThenBecomeNobody});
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
