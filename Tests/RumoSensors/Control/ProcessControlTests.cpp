/*
 * Exercises ending a process in two settings: a fixture proc/ tree with fixed pids, owners and
 * start times, and real child processes that get real signals. A row goes through target(), which
 * gives either a refusal or a target pinned by pid and start time, and end() then checks that
 * target again before it asks an application to quit or sends a signal. The real tests put a
 * made-up proc/ tree beside the live kernel where the two must disagree, as when a pid changes
 * hands. Some of them need root and skip without it.
 */
#include "RumoSensors/Control/ProcessControl.h"
#include "Support/FakeApps.h"
#include "Support/TemporaryFolder.h"
#include "Support/TextFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <grp.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare environ; the spawned child gets it as its environment.
extern char** environ;

namespace rumo {
namespace {

namespace fs = std::filesystem;

// Nanoseconds in one clock tick, the unit in which /proc gives start times. At 100 ticks a second
// it is 10,000,000, so a start of 5000 ticks is 50 seconds after boot.
const std::uint64_t tick = 1'000'000'000ULL / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
// The pid that the control takes for its own. The fixture gives no start time for it, so a refusal
// as protected cannot rest on one.
constexpr std::int32_t self = 999;
constexpr std::uint32_t me = 1000;

sys::Root fixture() {
    return sys::Root(std::string(RUMO_FIXTURES) + "/control");
}

using testing::FakeApps;

// Takes the start in ticks, as the fixture files hold it. Without one the row keeps no start time
// and cannot be pinned. The name "row N" lets a test tell whether a target was named after its row
// or after an application.
ProcessSample sample(std::int32_t pid, std::optional<std::uint64_t> startTicks,
                     std::optional<std::string> app = {}, std::vector<ProcessMember> members = {}) {
    ProcessSample s{pid, "row " + std::to_string(pid), 1, 1, std::move(app), std::move(members)};
    if (startTicks) {
        s.startTime = *startTicks * tick;
    }
    return s;
}

// The command name in a stat line may itself hold spaces and parentheses, so fields can only be
// counted from the last closing one.
TEST(ProcFacts, ReadsTheStartAfterTheLastParenthesisAndTheUidLine) {
    sys::ProcFacts proc(fixture());
    EXPECT_EQ(proc.startTime(300), 5000 * tick);
    // The real id comes first, then the effective one: 301 belongs to 2000 but acts as 1000.
    EXPECT_EQ(proc.owner(301), (sys::ProcOwner{2000, 1000}));
    EXPECT_EQ(proc.executablePath(300), "/opt/Tools/Viewer.app/Contents/MacOS/Viewer");
    for (int pid : {320, 303, 999, 0, -1}) {
        EXPECT_EQ(proc.startTime(pid), std::nullopt) << pid;
    }
    EXPECT_EQ(proc.owner(320), std::nullopt);
}

TEST(ProcFacts, ACommandLineIsItsArgumentsJoinedAndCutAtTheLimit) {
    rumo::testing::TemporaryFolder root;
    using namespace std::string_literals;
    // The s suffix keeps the inner NULs; as a plain C string the text would end after the first
    // argument. The NULs at the end must not turn into trailing spaces.
    test::writeText(root.path() / "proc/40/cmdline", "/usr/lib/xfce4/panel/wrapper-2.0\0systray\0\0"s);
    test::writeText(root.path() / "proc/41/cmdline", std::string(5000, 'a'));
    test::writeText(root.path() / "proc/42/cmdline", ""s);
    const sys::ProcFacts proc{sys::Root(root.path().string())};
    struct Case {
        int pid;
        std::size_t limit;
        std::string command;
    };
    // The limit counts characters of the joined text: 12 leaves "/usr/lib/xfc". An empty file, a
    // pid without one and pids below 1 all read as an empty string, not as an error.
    for (const Case& c : {Case{40, 4096, "/usr/lib/xfce4/panel/wrapper-2.0 systray"},
                          Case{40, 12, "/usr/lib/xfc"}, Case{41, 4096, std::string(4096, 'a')},
                          Case{42, 4096, ""}, Case{43, 4096, ""}, Case{0, 4096, ""}, Case{-1, 4096, ""}}) {
        EXPECT_EQ(proc.commandLine(c.pid, c.limit), c.command) << c.pid << " " << c.limit;
    }
}

TEST(ProcessControl, FactsCountAProcessAsTheCallersOnlyWhenBothIdsAre) {
    ProcessControl control(sys::ProcFacts(fixture()), self, me);
    struct Case {
        std::int32_t pid;
        std::optional<ProcessFacts> facts;
    };
    // One uid stands for both ids, and it is the one that differs from the caller's: 301 shows its
    // real 2000, 310 its effective 0. A start that cannot be read leaves the other facts in place,
    // as for 303, but without an owner there are no facts, as for 320.
    const Case cases[] = {
        {300, ProcessFacts{300, 5000 * tick, me}},
        {301, ProcessFacts{301, 5001 * tick, 2000}}, // effective is the caller, real is not
        {302, ProcessFacts{302, 5002 * tick, 0}},
        {310, ProcessFacts{310, 5010 * tick, 0}}, // the caller's, running as root
        {303, ProcessFacts{303, std::nullopt, me}},
        {320, std::nullopt},
        {404, std::nullopt},
        {0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control.facts(c.pid), c.facts) << c.pid;
    }
}

TEST(ProcessControl, AppPathIsTheOutermostBundleOfTheExecutable) {
    ProcessControl control(sys::ProcFacts(fixture()), self, me);
    // The executable is /opt/Tools/Viewer.app/Contents/MacOS/Viewer, and the path is cut after the
    // ".app" part.
    EXPECT_EQ(control.appPath(300), "/opt/Tools/Viewer.app");
    EXPECT_EQ(control.appPath(304), "/opt/Suite.app");
    EXPECT_EQ(control.appPath(301), std::nullopt);
    EXPECT_EQ(control.appPath(302), std::nullopt);
}

TEST(ProcessControl, TargetRefusesRowsItCannotPinOrMayNotEnd) {
    ProcessControl control(sys::ProcFacts(fixture()), self, me);
    const std::vector<ProcessMember> two = {{"a", 1, 1}, {"b", 1, 1}};
    struct Case {
        const char* what;
        ProcessSample row;
        ProcessRefusal refusal;
    };
    // The cases also fix which refusal wins. Protected pids are refused even when the row has no
    // start. A row without a start is still told apart by owner, otherUser for 302 but gone for
    // the caller's own 300. Pid 300 started at tick 5000, so a row that says 4999 means an earlier
    // process with that pid.
    const Case cases[] = {
        {"no start, another user's", sample(302, std::nullopt), ProcessRefusal::otherUser},
        {"no start, the caller's", sample(300, std::nullopt), ProcessRefusal::gone},
        {"no start, unknown pid", sample(404, std::nullopt), ProcessRefusal::gone},
        {"no start, pid 1", sample(1, std::nullopt), ProcessRefusal::protectedProcess},
        {"no start, this app", sample(self, std::nullopt), ProcessRefusal::protectedProcess},
        {"this app", sample(self, 1), ProcessRefusal::protectedProcess},
        {"exited", sample(404, 5000), ProcessRefusal::gone},
        {"pid reused", sample(300, 4999), ProcessRefusal::replaced},
        {"another user's", sample(302, 5002), ProcessRefusal::otherUser},
        {"setuid to the caller", sample(301, 5001), ProcessRefusal::otherUser},
        {"folded, no application", sample(304, 5004, "/opt/Suite.app", two), ProcessRefusal::noMainProcess},
    };
    for (const Case& c : cases) {
        auto result = control.target(c.row);
        // Has to stop the test, since std::get throws when the variant holds a target instead.
        ASSERT_TRUE(std::holds_alternative<ProcessRefusal>(result)) << c.what;
        EXPECT_EQ(std::get<ProcessRefusal>(result), c.refusal) << c.what;
    }
}

TEST(ProcessControl, TargetSignalsPlainProcessesAndLoneBundleProcesses) {
    ProcessControl control(sys::ProcFacts(fixture()), self, me);
    EXPECT_EQ(std::get<ProcessTarget>(control.target(sample(300, 5000))),
              (ProcessTarget{"row 300", {300, 5000 * tick}, ProcessTarget::Kind::process()}));
    // A single process of a bundle that is not running as an application.
    EXPECT_EQ(std::get<ProcessTarget>(control.target(sample(304, 5004, "/opt/Suite.app"))),
              (ProcessTarget{"row 304", {304, 5004 * tick}, ProcessTarget::Kind::process()}));
}

TEST(ProcessControl, BundleRowsAimAtTheRunningApplicationItself) {
    // Declared before the control, which must not outlive it. The control looks at this object
    // again on each call, so the edits further down take effect without building a new one.
    FakeApps apps;
    apps.apps = {
        {306, "Old Suite", "/home/me/Old/Suite.app"}, // same name, another bundle
        {305, "Suite Pro", "/opt/Suite.app"},
    };
    ProcessControl control(sys::ProcFacts(fixture()), self, me, apps);
    const std::vector<ProcessMember> two = {{"a", 1, 1}, {"b", 1, 1}};
    // The rows below name the helper 304, yet the target carries pid and start of 305, the
    // application running from that bundle. 306 stands first in the list and is passed over
    // because its path differs.
    const ProcessTarget app{"Suite Pro", {305, 5005 * tick}, ProcessTarget::Kind::app("/opt/Suite.app")};

    EXPECT_EQ(std::get<ProcessTarget>(control.target(sample(304, 5004, "/opt/Suite.app", two))), app);

    // U+202E turns the direction of the text after it, so "orp" would show as "pro". The whole
    // character becomes a single "?", not one for each of its UTF-8 bytes.
    apps.apps[1].localizedName = "Suite\u202Eorp";
    EXPECT_EQ(std::get<ProcessTarget>(control.target(sample(304, 5004, "/opt/Suite.app"))).name, "Suite?orp")
        << "the name an app gives itself draws as it is";

    // With no name from the application, the target falls back to the row's.
    apps.apps[1].localizedName.reset();
    EXPECT_EQ(std::get<ProcessTarget>(control.target(sample(304, 5004, "/opt/Suite.app"))).name, "row 304");

    // A terminated entry no longer counts as running, and a row folded from two members has no
    // single process to fall back on.
    apps.apps[1].terminated = true;
    EXPECT_EQ(std::get<ProcessRefusal>(control.target(sample(304, 5004, "/opt/Suite.app", two))),
              ProcessRefusal::noMainProcess);

    apps.apps = {{303, "Broken", "/opt/Suite.app"}}; // its start time cannot be read
    // 303's executable is not inside the bundle, so it is not the application at that path.
    EXPECT_EQ(std::get<ProcessRefusal>(control.target(sample(304, 5004, "/opt/Suite.app", two))),
              ProcessRefusal::noMainProcess);
}

TEST(ProcessControl, EndAsksAnApplicationOnlyWhileItsPidStillRunsTheBundle) {
    FakeApps apps;
    apps.apps = {{305, "Suite", "/opt/Suite.app"}, {306, "Old", "/home/me/Old/Suite.app"}};
    ProcessControl control(sys::ProcFacts(fixture()), self, me, apps);

    const ProcessTarget suite{"Suite", {305, 5005 * tick}, ProcessTarget::Kind::app("/opt/Suite.app")};
    // end() returns the reason it refused, so nullopt means that the request went out.
    EXPECT_EQ(control.end(suite, true), std::nullopt);
    apps.accepts = false;
    EXPECT_EQ(control.end(suite, false), ProcessRefusal::failed);
    // Each request is the pid and the force flag. The one that was turned down is listed too:
    // failed means asked without success, not never asked.
    EXPECT_EQ(apps.requests, (std::vector<std::pair<std::int32_t, bool>>{{305, true}, {305, false}}));

    // Pid 306 now runs another bundle's executable: nothing is sent.
    const ProcessTarget moved{"Suite", {306, 5006 * tick}, ProcessTarget::Kind::app("/opt/Suite.app")};
    EXPECT_EQ(control.end(moved, false), ProcessRefusal::replaced);
    // No running application at 304.
    const ProcessTarget helper{"Suite", {304, 5004 * tick}, ProcessTarget::Kind::app("/opt/Suite.app")};
    EXPECT_EQ(control.end(helper, false), ProcessRefusal::replaced);
    // The last check comes first.
    const ProcessTarget stale{"Suite", {305, 1}, ProcessTarget::Kind::app("/opt/Suite.app")};
    EXPECT_EQ(control.end(stale, false), ProcessRefusal::replaced);
    // Still the two from before, so the three replaced targets were stopped before the application
    // was asked.
    EXPECT_EQ(apps.requests.size(), 2u);
}

// A real child process, killed and reaped if a test leaves it running.
class Child {
public:
    // Takes over the pid, which must be a direct child of this process, since waitpid works on no
    // other.
    explicit Child(pid_t pid)
        : pid_(pid) {}
    static Child sleeper() {
        pid_t pid = -1;
        // argv wants pointers to writable characters, which string literals do not give.
        char name[] = "sleep";
        char seconds[] = "60";
        char* argv[] = {name, seconds, nullptr};
        EXPECT_EQ(::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
        return Child(pid);
    }
    // Leaves -1 behind, so that only one object kills and reaps the child. A second kill could hit
    // a stranger that was given the same pid.
    Child(Child&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)) {}
    ~Child() {
        // The test for a positive pid matters: kill with -1 would signal every process the user
        // may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // The signal that ended it, or 0 when it ended otherwise.
    int waitForSignal() {
        // Gives up the pid before waiting, so the destructor leaves it alone afterwards. From here
        // on pid() is -1, and a test that still needs the number must copy it first.
        int status = 0;
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    bool running() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_;
};

// Gives 0 when the start cannot be read. It uses the live /proc, as ProcessControl::system() does,
// so the values compare exactly.
std::uint64_t realStart(pid_t pid) {
    return sys::ProcFacts(sys::Root::system()).startTime(pid).value_or(0);
}

ProcessSample realRow(pid_t pid) {
    ProcessSample row{pid, "sleep", 0, 0};
    row.startTime = realStart(pid);
    return row;
}

// A proc/ tree in a temporary folder that says what a test wants about real pids.
class FakeProc {
public:
    // The pid keeps test processes that run side by side apart, the counter several trees within
    // one of them.
    FakeProc()
        : dir_(fs::temp_directory_path() /
               ("rumo-control-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        fs::create_directories(dir_ / "proc");
    }
    ~FakeProc() { fs::remove_all(dir_); }
    // Opening the files truncates them, so a second call for the same pid replaces what the first
    // one said.
    void describe(pid_t pid, std::uint64_t startNanoseconds, std::uint32_t uid) {
        fs::path entry = dir_ / "proc" / std::to_string(pid);
        fs::create_directories(entry);
        // The start is field 22 of a stat line: pid, name and state, then 18 fillers, then the
        // start, turned back from nanoseconds into ticks.
        std::ofstream(entry / "stat") << pid << " (sleep) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 "
                                      << startNanoseconds / tick << " 0 0\n";
        // The four ids are real, effective, saved and file system; here they are all the same.
        std::ofstream(entry / "status")
            << "Name:\tsleep\nUid:\t" << uid << '\t' << uid << '\t' << uid << '\t' << uid << '\n';
    }
    sys::Root root() const { return sys::Root(dir_.string()); }

private:
    static inline std::atomic<int> counter_ = 0;
    fs::path dir_;
};

TEST(RealProcess, EndAndForceEndReachTheChild) {
    const ProcessControl control = ProcessControl::system();
    for (auto [force, signal] : {std::pair{false, SIGTERM}, std::pair{true, SIGKILL}}) {
        Child child = Child::sleeper();
        auto target = control.target(realRow(child.pid()));
        ASSERT_TRUE(std::holds_alternative<ProcessTarget>(target));
        EXPECT_EQ(control.end(std::get<ProcessTarget>(target), force), std::nullopt);
        // Waits until the child is dead and reaped. A child that was only just signalled could
        // still be found by the next call.
        EXPECT_EQ(child.waitForSignal(), signal);
        // Reaped: asking again finds nothing.
        EXPECT_EQ(control.end(std::get<ProcessTarget>(target), force), ProcessRefusal::gone);
    }
}

TEST(RealProcess, ProtectedProcessesAreRefused) {
    const ProcessControl control = ProcessControl::system();
    for (pid_t pid : {pid_t{1}, ::getpid()}) {
        ProcessSample row{pid, "protected", 0, 0};
        row.startTime = realStart(pid);
        EXPECT_EQ(std::get<ProcessRefusal>(control.target(row)), ProcessRefusal::protectedProcess) << pid;
        // Built by hand to go round target(), which has already refused: end() must turn it down
        // by itself. If it did not, the forced signal for the second pid would kill this test.
        ProcessTarget forced{"protected", *row.identity(), ProcessTarget::Kind::process()};
        EXPECT_EQ(control.end(forced, true), ProcessRefusal::protectedProcess) << pid;
    }
}

// A child that runs as the unprivileged user "nobody" (the tests run as root), or another user's
// process found on the machine.
std::optional<Child> anotherUsersProcess() {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        // The order is fixed: groups first, then group id, then user id, for once the user id is
        // dropped the process may no longer change the others.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(1);
        }
        ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    Child child(pid);
    sys::ProcFacts proc(sys::Root::system());
    // Until the child has dropped its ids it still belongs to root and would count as the caller's
    // own. The wait is at most 500 times 2 ms, about a second.
    for (int i = 0; i < 500 && proc.owner(pid) != sys::ProcOwner{65534, 65534}; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return child;
}

TEST(RealProcess, AnotherUsersProcessIsRefusedAndKeepsRunning) {
    auto other = anotherUsersProcess();
    if (!other) {
        GTEST_SKIP() << "needs root to start a process as another user";
    }
    const ProcessControl control = ProcessControl::system();
    const ProcessSample row = realRow(other->pid());
    EXPECT_EQ(std::get<ProcessRefusal>(control.target(row)), ProcessRefusal::otherUser);
    // The test runs as root here, and the kernel would let root send this signal, so the refusal
    // has to come from the control's own look at the owner.
    ProcessTarget forced{"sleep", *row.identity(), ProcessTarget::Kind::process()};
    EXPECT_EQ(control.end(forced, true), ProcessRefusal::otherUser);
    EXPECT_TRUE(other->running());
}

TEST(RealProcess, TheKernelsRefusalReadsAsOtherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to drop to another user";
    }
    Child victim = Child::sleeper();
    FakeProc proc; // claims the victim for the unprivileged user, so only the kernel can refuse
    proc.describe(victim.pid(), realStart(victim.pid()), 65534);
    const ProcessTarget target{
        "sleep", {victim.pid(), realStart(victim.pid())}, ProcessTarget::Kind::process()};
    pid_t pid = ::fork();
    // The forked child leaves by _exit on each path, so the destructors of its copies of victim
    // and proc do not run. They would kill the victim and delete the folder while the parent still
    // uses both.
    if (pid == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(100);
        }
        // The result travels back as the exit status: the refusal's number, 101 when end() refused
        // nothing, or 100 when the ids could not be dropped.
        ProcessControl control(sys::ProcFacts(proc.root()), ::getpid(), 65534);
        auto refusal = control.end(target, true);
        ::_exit(refusal ? static_cast<int>(*refusal) : 101);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit status is only there to read when the child left by itself and was not ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(ProcessRefusal::otherUser));
    EXPECT_TRUE(victim.running());
}

TEST(RealProcess, APidThatChangedHandsBetweenCheckAndSignalIsNotSignalled) {
    Child child = Child::sleeper();
    const std::uint64_t start = realStart(child.pid());
    FakeProc proc;
    // One tick later than the start the target will carry, which is the smallest difference /proc
    // can show.
    proc.describe(child.pid(), start + tick, 0); // what the pid looks like by the time it is pinned

    sys::ProcFacts facts(proc.root());
    EXPECT_EQ(facts.signal(child.pid(), start, SIGKILL), sys::SignalOutcome::replaced);
    EXPECT_TRUE(child.running());

    // The user id matches the one described above, so the start time is the only thing left to
    // refuse for.
    ProcessControl control(sys::ProcFacts(proc.root()), ::getpid(), 0);
    EXPECT_EQ(control.end({"sleep", {child.pid(), start}, ProcessTarget::Kind::process()}, true),
              ProcessRefusal::replaced);
    EXPECT_TRUE(child.running());

    // With the start put right the same call goes through, which shows that the tick alone held
    // the signal back.
    proc.describe(child.pid(), start, 0);
    EXPECT_EQ(facts.signal(child.pid(), start, SIGKILL), sys::SignalOutcome::sent);
    EXPECT_EQ(child.waitForSignal(), SIGKILL);
}

TEST(RealProcess, AnExitedProcessIsGoneEvenWhenStaleFactsSayOtherwise) {
    Child child = Child::sleeper();
    // Pid and start are both taken while the child lives: waitForSignal() clears the one, and
    // reaping removes the /proc entry the other is read from.
    const pid_t pid = child.pid();
    const std::uint64_t start = realStart(pid);
    FakeProc proc;
    proc.describe(pid, start, 0);
    ::kill(pid, SIGKILL);
    child.waitForSignal();
    // The made-up tree still shows the process with the right start, so only the kernel can tell
    // that it is gone.
    EXPECT_EQ(sys::ProcFacts(proc.root()).signal(pid, start, SIGTERM), sys::SignalOutcome::gone);
    EXPECT_EQ(ProcessControl::system().end({"sleep", {pid, start}, ProcessTarget::Kind::process()}, false),
              ProcessRefusal::gone);
}

TEST(RealProcess, AZombieHasAlreadyExitedThoughItStillTakesSignals) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    Child zombie(pid); // reaped only when the test ends
    siginfo_t info{};
    // Waits for the exit but, because of WNOWAIT, does not reap, so the child stays a zombie
    // through the checks below.
    ASSERT_EQ(::waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);
    const ProcessIdentity identity{pid, realStart(pid)};
    // A zombie keeps its /proc entry. A start of 0 would mean that it was not found, and gone
    // would then prove nothing about zombies.
    ASSERT_NE(identity.startTime, 0u);
    for (bool force : {false, true}) {
        EXPECT_EQ(ProcessControl::system().end({"zombie", identity, ProcessTarget::Kind::process()}, force),
                  ProcessRefusal::gone)
            << force;
    }
}

TEST(RealProcess, ASignalTheSystemDoesNotTakeFails) {
    // A thread's id is not a process the kernel will pin, though /proc describes it like one.
    std::promise<void> release;
    // Brings the thread's id out; release keeps the thread alive meanwhile, so that the id stays
    // in /proc until end() has been called.
    std::promise<pid_t> started;
    std::thread thread([&] {
        started.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
        release.get_future().wait();
    });
    const pid_t tid = started.get_future().get();
    const ProcessControl control = ProcessControl::system();
    const ProcessTarget target{"thread", {tid, realStart(tid)}, ProcessTarget::Kind::process()};
    // Must not stop the test here: returning with the thread unjoined would end the whole program
    // through std::terminate.
    EXPECT_EQ(control.end(target, false), ProcessRefusal::failed);
    // Has to come before join(), as the thread waits for it and would otherwise never finish.
    release.set_value();
    thread.join();
}

} // namespace
} // namespace rumo
