/*
 * Runs ProcessProvider against a scripted helper process and checks the lists it builds, the
 * reason it gives when it has no list, and what becomes of its child processes. A test writes
 * numbered batch files, makes a provider over the same folder and calls sample(now); while one
 * helper stays alive, the n-th call is answered by batch n. The first answer yields no list, so
 * tests call sample once before they look at a value. A restarted helper counts from batch 1
 * again, which is how the restart tests recognise a new process. The last three tests do without
 * the script: they cover an absent helper, the choice between two installed copies, and the helper
 * built with this project.
 */
#include "RumoSensors/Processes/ProcessProvider.h"

#include "RumoSensors/Providers/FixtureTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rumo {
namespace {

using namespace std::chrono_literals;
using testing::FixtureTree;

// Both texts are compared word for word with what reason() returns, so a change of wording in the
// provider has to be repeated here.
constexpr const char* missing = "rumo-helper is missing or stopped answering";
constexpr const char* waiting = "waiting for a second sample";
// A complete answer with nothing in it: version 4, an interval of 0 ns, no CPU rows, an empty
// memory list and the blank line that ends a batch.
const std::string firstBatch = "rumo-helper 4 0\nmemory\n\n";

// A stand-in helper: a shell script that answers its n-th request with the file batchN (or "batch"
// once those run out), then runs the file thenN, if any, as shell commands (to exit, hang, ...).
// Each start counts from 1 again. Its folder also serves as the proc tree of the app lookups.
class ScriptedHelper {
public:
    // The folder is pasted into the script inside single quotes, while $n stays outside them so
    // that the shell expands it at each request. The then file is sourced with a dot rather than
    // run as a child: an exit in it ends the helper itself, and an exec replaces the helper under
    // the same pid.
    ScriptedHelper() {
        tree_.write("helper", "#!/bin/sh\n"
                              "n=0\n"
                              "while read -r line; do\n"
                              "  n=$((n+1))\n"
                              "  f='" +
                                  tree_.path() +
                                  "/batch'$n\n"
                                  "  [ -f \"$f\" ] || f='" +
                                  tree_.path() +
                                  "/batch'\n"
                                  "  [ -f \"$f\" ] && /bin/cat \"$f\"\n"
                                  "  t='" +
                                  tree_.path() +
                                  "/then'$n\n"
                                  "  [ -f \"$t\" ] && . \"$t\"\n"
                                  "done\n");
        // The provider executes this file directly, so it needs the execute bits as well as its #!
        // line.
        std::filesystem::permissions(tree_.path() + "/helper", std::filesystem::perms(0755));
        // Gives every test a valid first answer, so a test that cares about later batches starts
        // at batch 2. Calling batch(1, ...) afterwards replaces it.
        batch(1, firstBatch);
    }
    // The script opens the file when the request arrives, so a batch has to be written before the
    // sample call that will ask for it.
    void batch(int n, const std::string& text) { tree_.write("batch" + std::to_string(n), text); }
    void otherwise(const std::string& text) { tree_.write("batch", text); }
    void then(int n, const std::string& commands) {
        tree_.write("then" + std::to_string(n), commands + "\n");
    }
    // Const access is enough for tests to add files under proc/, since writing into the folder
    // does not change the fixture object.
    const FixtureTree& tree() const { return tree_; }

    // The privileged flag is merely passed on: the same plain script runs either way, so a test
    // can see what the provider makes of the flag alone. The short deadline keeps tests with a
    // silent helper quick.
    ProcessProvider provider(int limit = 96, std::chrono::milliseconds deadline = 400ms,
                             bool privileged = false) const {
        return ProcessProvider(limit, HelperLocation{tree_.path() + "/helper", privileged},
                               sys::Root(tree_.path()), deadline);
    }

private:
    // Has to outlive the provider, whose helper reads its batches from this folder. Tests
    // therefore declare the ScriptedHelper first, so that it is destroyed last.
    FixtureTree tree_;
};

// Signal 0 delivers nothing and just looks the pid up. True therefore means ended and reaped; a
// failure for another reason, such as EPERM, counts as still there.
bool gone(int pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH; // a zombie would still take the signal
}

// Until the process has ended (gone, or a zombie its parent has not reaped yet), at most 5 s.
void waitUntilExited(int pid) {
    for (int i = 0; i < 500 && !gone(pid); ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name stands in parentheses and may itself contain ")", so the search starts
        // from the end. In "4242 (Viewer) S" the state letter is two characters past the last
        // parenthesis. If the file can't be read, the text is empty, nothing is found and the loop
        // goes on to ask gone() again.
        auto close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z') {
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

// Keeps the order of the rows, so comparing the result checks the ranking as well as the
// selection.
std::vector<std::int32_t> pids(const std::vector<ProcessSample>& rows) {
    std::vector<std::int32_t> result;
    for (const auto& row : rows) {
        result.push_back(row.pid);
    }
    return result;
}

// A row holds the pid, CPU nanoseconds, memory bytes and the name, which runs to the end of the
// line and may contain spaces ("be ta"). The header gives the interval: 1,000,000,000 ns of CPU
// over 2,000,000,000 ns is 50 %. The rows after "memory" form the second list, in their own order.
TEST(ProcessProvider, WaitsForTheSecondBatchThenReadsBothLists) {
    ScriptedHelper helper;
    helper.batch(2, "rumo-helper 4 2000000000\n"
                    "10 1000000000 500 alpha\n"
                    "11 0 900 be ta\n"
                    "memory\n"
                    "11 0 900 be ta\n"
                    "10 1000000000 500 alpha\n"
                    "\n");
    auto provider = helper.provider();
    EXPECT_EQ(provider.sample(1).reason(), waiting);
    auto list = provider.sample(2).value();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->top, (std::vector<ProcessSample>{{10, "alpha", 50.0, 500}, {11, "be ta", 0.0, 900}}));
    EXPECT_EQ(list->byMemory,
              (std::vector<ProcessSample>{{11, "be ta", 0.0, 900}, {10, "alpha", 50.0, 500}}));
    EXPECT_FALSE(list->helperOutdated);
}

TEST(ProcessProvider, CoversAllUsersOnlyWithThePrivilegedCopy) {
    struct Case {
        const char* what;
        const char* second; // the helper's second batch
        bool privileged;
    };
    const Case cases[] = {
        {"current, privileged", "rumo-helper 4 1000000000\n1 0 5 a\nmemory\n\n", true},
        {"current, plain", "rumo-helper 4 1000000000\n1 0 5 a\nmemory\n\n", false},
        {"header-less, privileged", "1 0 5 a\n\n", true},
        {"header-less, plain", "1 0 5 a\n\n", false},
    };
    for (const auto& c : cases) {
        ScriptedHelper helper;
        // A batch with a header starts with "r", so a leading "1" marks the header-less cases.
        // Their first batch is replaced too, because one helper speaks one format from start to
        // end.
        if (c.second[0] == '1') {
            helper.batch(1, "1 0 5 a\n\n");
        }
        helper.batch(2, c.second);
        // Every user's processes are readable here, yet only the privileged copy may claim them all.
        helper.tree().write("proc/self/mountinfo", "22 1 0:5 / /proc rw,nosuid - proc proc rw\n");
        auto provider = helper.provider(96, 400ms, c.privileged);
        provider.sample(1);
        auto list = provider.sample(2).value();
        ASSERT_TRUE(list) << c.what;
        EXPECT_EQ(list->coversAllUsers, c.privileged) << c.what;
    }
}

// The same bytes are sent under three version numbers. Versions 3 and 4 split at "memory"; version
// 2 has no second list, so pids 1 and 2 both land in top. Neither used any CPU, and pid 2 with 9
// bytes is expected ahead of pid 1 with 5, although it was sent later.
TEST(ProcessProvider, OlderVersionsAreReadByTheirOwnRules) {
    struct Case {
        int version;
        std::vector<std::int32_t> top;
        std::vector<std::int32_t> byMemory;
    };
    const Case cases[] = {
        {4, {1}, {2}},
        {3, {1}, {2}},
        {2, {2, 1}, {}}, // "memory" is a bad row: every row lands in the CPU list
    };
    for (const auto& c : cases) {
        ScriptedHelper helper;
        helper.batch(2, "rumo-helper " + std::to_string(c.version) +
                            " 1000000000\n1 0 5 a\nmemory\n2 0 9 b\n\n");
        auto provider = helper.provider();
        provider.sample(1);
        auto list = provider.sample(2).value();
        ASSERT_TRUE(list) << c.version;
        EXPECT_EQ(pids(list->top), c.top) << c.version;
        EXPECT_EQ(pids(list->byMemory), c.byMemory) << c.version;
        EXPECT_EQ(list->helperOutdated, c.version < 4) << c.version;
    }
}

// Without a header the CPU column is a running total, and the interval comes from the times passed
// to sample. Pid 1 goes from 1,000 to 1,501,000 ns, which is 1.5 ms; over 10.5 - 10.0 = 0.5 s that
// makes 0.3 %. Pid 2 did not move and stays listed at 0 %, while a pid without a usable earlier
// total is left out.
TEST(ProcessProvider, TheHeaderlessHelperIsMeasuredOverTheCallersUptime) {
    ScriptedHelper helper;
    helper.batch(1, "1 1000 10 a\n2 5000 20 b\n4 9000 40 d\n\n");
    helper.batch(2, "1 1501000 10 a\n2 5000 20 b\n3 7 7 c\n4 8000 40 d\n\n");
    auto provider = helper.provider();
    EXPECT_EQ(provider.sample(10.0).reason(), waiting);
    auto list = provider.sample(10.5).value();
    ASSERT_TRUE(list);
    // 1.5 ms of CPU in half a second; pid 3 is new and pid 4's counter went backwards.
    ASSERT_EQ(pids(list->top), (std::vector<std::int32_t>{1, 2}));
    EXPECT_NEAR(list->top[0].cpuPercent, 0.3, 1e-9);
    EXPECT_TRUE(list->byMemory.empty());
    EXPECT_TRUE(list->helperOutdated);
}

TEST(ProcessProvider, NamesThatWouldDrawAsOthersAreMendedWhateverHelperSentThem) {
    // A helper that mends nothing, a process named to draw as "exe.jpg", and an app whose bundle folder
    // holds a control byte and an override.
    const std::string rows = "10 0 30 \u202Egpj.exe\n"
                             "20 0 20 a\u2066b\n"
                             "21 0 10 c\x1B\n";
    struct Case {
        const char* helper;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"current", firstBatch, "rumo-helper 4 1000000000\n" + rows + "memory\n\n"},
        {"headerless", rows + "\n", rows + "\n"},
    };
    for (const auto& c : cases) {
        ScriptedHelper helper;
        // Both pids point into the same .app folder, so they are expected as one row with two
        // members. The link's target need not exist: the path stored in the link is what matters.
        // Pid 10 gets no entry and stays a row of its own.
        for (const char* pid : {"20", "21"}) {
            helper.tree().write(std::string("proc/") + pid + "/stat", "");
            std::filesystem::create_symlink("/opt/\u202Eevil\t.app/Contents/MacOS/run",
                                            helper.tree().path() + "/proc/" + pid + "/exe");
        }
        helper.batch(1, c.first);
        helper.batch(2, c.second);
        auto provider = helper.provider();
        provider.sample(1);
        auto list = provider.sample(2).value();
        ASSERT_TRUE(list) << c.helper;
        ASSERT_EQ(list->top.size(), 2u) << c.helper;
        EXPECT_EQ(list->top[0].name, "?gpj.exe") << c.helper;
        // The row takes its name from the bundle folder without ".app", mended like a process
        // name. The path checked below keeps its raw characters, since a mended path would name a
        // different folder.
        EXPECT_EQ(list->top[1].name, "?evil?") << c.helper;
        EXPECT_EQ(list->top[1].members, (std::vector<ProcessMember>{{"a?b", 0, 20}, {"c?", 0, 10}}))
            << c.helper;
        EXPECT_EQ(list->top[1].appPath, "/opt/\u202Eevil\t.app") << c.helper; // still finds its icon
    }
}

// CPU use and memory both fall as the pid rises, from 999 for pid 1 to 500 for pid 500, so the
// first 96 rows of each list are pids 1 to 96. The rows share a name but have no proc entry to tie
// them to an app, so none are folded together and the sizes stay at exactly 96.
TEST(ProcessProvider, KeepsOnlyTheLimitOfEachListBeforeFolding) {
    ScriptedHelper helper;
    std::string batch = "rumo-helper 4 1000000000\n";
    std::string memory = "memory\n";
    for (int i = 1; i <= 500; ++i) {
        batch += std::to_string(i) + " " + std::to_string(1000 - i) + " 1 p\n";
        memory += std::to_string(i) + " 0 " + std::to_string(1000 - i) + " p\n";
    }
    helper.batch(2, batch + memory + "\n");
    auto provider = helper.provider();
    provider.sample(1);
    auto list = provider.sample(2).value();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->top.size(), 96u);
    EXPECT_EQ(list->byMemory.size(), 96u);
    EXPECT_EQ(list->top.back().pid, 96);
}

TEST(ProcessProvider, LooksUpAppPathAndStartOncePerProcessName) {
    ScriptedHelper helper;
    const auto& tree = helper.tree();
    // Nanoseconds in one clock tick, the unit of the start time in /proc/PID/stat. At 100 ticks a
    // second this is 10,000,000, so the 77 in the stat line below (its 22nd field) becomes
    // 770,000,000 ns.
    const std::uint64_t tick = 1'000'000'000ULL / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    tree.write("proc/4242/stat", "4242 (Viewer) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 77 0 0\n");
    // Creating a symlink fails if the name is taken, so the previous one is removed first.
    auto link = [&](const std::string& target) {
        tree.remove("proc/4242/exe");
        std::filesystem::create_symlink(target, tree.path() + "/proc/4242/exe");
    };
    // Pid 4242 has 1 byte and "other" has 0, which puts 4242 in front while both are at 0 % CPU.
    // The checks on front() depend on that.
    auto row = [](const std::string& name) {
        return "rumo-helper 4 1000000000\n4242 0 1 " + name + "\n1 0 0 other\nmemory\n\n";
    };
    helper.batch(2, row("Viewer"));
    helper.batch(3, row("Viewer"));
    helper.batch(4, row("renamed"));
    helper.batch(5, "rumo-helper 4 1000000000\n1 0 0 other\nmemory\n\n");
    helper.batch(6, row("renamed"));
    auto provider = helper.provider();
    // Gives nullopt when 4242 is not the front row, so a wrong row shows up as a path mismatch and
    // not as another process's path.
    auto appPathAfter = [&](double now) -> std::optional<std::string> {
        auto list = provider.sample(now).value();
        EXPECT_TRUE(list);
        return list && list->top.front().pid == 4242 ? list->top.front().appPath : std::nullopt;
    };

    link("/opt/Viewer.app/Contents/MacOS/Viewer");
    provider.sample(1);
    auto list = provider.sample(2).value();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->top.front(), (ProcessSample{4242, "Viewer", 0, 1, "/opt/Viewer.app", {}, 77 * tick}));

    link("/opt/Other.app/Contents/MacOS/Other");
    EXPECT_EQ(appPathAfter(3), "/opt/Viewer.app"); // same id, same name: the cached entry
    EXPECT_EQ(appPathAfter(4), "/opt/Other.app");  // another name: looked up again
    link("/opt/Third.app/Contents/MacOS/Third");
    provider.sample(5); // absent from the batch: its entry is dropped
    EXPECT_EQ(appPathAfter(6), "/opt/Third.app");
}

// Batches 1 and 2 each hold two complete answers to one request. The surplus one waits in the
// pipe, so the provider has to drop it before it asks again; otherwise sample(2) would return
// "twice" and every later call would lag by one.
TEST(ProcessProvider, AnAnswerGivenTwiceDoesNotLeaveTheProviderABatchBehind) {
    ScriptedHelper helper;
    auto answer = [](const std::string& name) {
        return "rumo-helper 4 1000000000\n1 0 5 " + name + "\nmemory\n\n";
    };
    helper.batch(1, firstBatch + answer("twice"));
    helper.batch(2, answer("second") + answer("second again"));
    helper.batch(3, answer("third"));
    auto provider = helper.provider();
    EXPECT_EQ(provider.sample(1).reason(), waiting);
    for (const auto& [now, name] : {std::pair{2.0, "second"}, std::pair{3.0, "third"}}) {
        std::this_thread::sleep_for(50ms); // the extra answer is in the pipe by then
        auto list = provider.sample(now).value();
        ASSERT_TRUE(list) << name;
        ASSERT_EQ(list->top.size(), 1u) << name;
        EXPECT_EQ(list->top.front().name, name);
    }
}

// Batch 2 stops before its closing blank line and the script exits, so the provider meets the end
// of the output in the middle of a batch. That call fails and leaves no child (helperPID() is 0);
// the replacement is started by the next call.
TEST(ProcessProvider, AHelperThatDiesMidBatchIsReapedAndRestarted) {
    ScriptedHelper helper;
    helper.batch(2, "rumo-helper 4 1000\n1 2 3 x\n");
    helper.then(2, "exit 0");
    auto provider = helper.provider();
    provider.sample(1);
    const int first = provider.helperPID();
    EXPECT_EQ(provider.sample(2).reason(), missing);
    EXPECT_EQ(provider.helperPID(), 0);
    EXPECT_TRUE(gone(first));
    EXPECT_EQ(provider.sample(3).reason(), waiting); // a new helper, counting from its first batch
    EXPECT_NE(provider.helperPID(), first);
}

TEST(ProcessProvider, AHelperThatHangsIsKilledAtTheDeadline) {
    ScriptedHelper helper;
    helper.batch(2, "rumo-helper 4 1000\n1 2 3 x\n"); // half a batch, then silence
    // exec turns the shell into sleep under the same pid and keeps its output open. The provider
    // sees no end of output, so the deadline is what ends the wait, and the pid noted below is the
    // process it has to kill.
    helper.then(2, "exec /bin/sleep 1000");
    auto provider = helper.provider(96, 300ms);
    provider.sample(1);
    const int hung = provider.helperPID();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(provider.sample(2).reason(), missing);
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the helper was given its full time; the upper one is loose so
    // that a busy machine still passes.
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
    EXPECT_TRUE(gone(hung));
    EXPECT_EQ(provider.sample(3).reason(), waiting);
}

TEST(ProcessProvider, AHelperKilledBetweenCallsIsRestartedWithinTheNextCall) {
    ScriptedHelper helper;
    auto provider = helper.provider();
    provider.sample(1);
    const int killed = provider.helperPID();
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    // The signal is sent at once but the process takes a moment to end. After the pause the
    // provider finds a helper that died while idle, and the same call starts a new one: the reason
    // is "waiting", not "missing" as it is for a death in mid-batch.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(provider.sample(2).reason(), waiting);
    EXPECT_TRUE(gone(killed));
    EXPECT_NE(provider.helperPID(), killed);
}

TEST(ProcessProvider, WritingToAHelperThatClosedItsInputDoesNotKillTheApp) {
    ::signal(SIGPIPE, SIG_DFL);
    ScriptedHelper helper;
    // Closes the helper's input after its first answer but keeps the process and its output alive.
    // The next request then goes to a pipe nobody reads, which raises SIGPIPE, and with the
    // default action set above that would end the test program.
    helper.then(1, "exec 0<&-; exec /bin/sleep 1000");
    auto provider = helper.provider();
    EXPECT_EQ(provider.sample(1).reason(), waiting);
    // Gives the script time to close its input; a request sent sooner could still find a reader.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(provider.sample(2).reason(), missing); // and this process is still here
}

TEST(ProcessProvider, RestartsLeaveNoZombies) {
    {
        // The inner braces end the provider's life before the final check, so its destructor has
        // to clean up the last helper.
        ScriptedHelper helper;
        helper.then(1, "exit 0"); // every helper ends after its first batch
        auto provider = helper.provider();
        std::vector<int> seen;
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(provider.sample(i).reason(), waiting);
            seen.push_back(provider.helperPID());
            // A helper still on its way out would take the next request and leave it unanswered.
            waitUntilExited(seen.back());
        }
        // Stops one short of the end: the last helper has exited, but no later sample call has
        // reaped it yet, so it may still be a zombie here.
        for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
            EXPECT_TRUE(gone(seen[i])) << seen[i];
        }
    }
    // The provider is gone, and with it every child it started: none is left to reap.
    int status = 0;
    // With -1, waitpid asks about any child, running or ended, and ECHILD means there are none. A
    // child left over by another test in the same process would fail this as well.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// The second call checks that a failed start leaves nothing behind that would make the provider
// report "waiting" for a helper that never ran.
TEST(ProcessProvider, NoHelperAtAllIsUnavailable) {
    ProcessProvider provider(96, HelperLocation{"/nonexistent/rumo-helper", false}, sys::Root("/"), 300ms);
    EXPECT_EQ(provider.sample(1).reason(), missing);
    EXPECT_EQ(provider.sample(2).reason(), missing);
}

TEST(ProcessProvider, TrustsThePrivilegedCopyOnlyWhenRootAloneCouldHavePutItThere) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make root-owned files of both kinds";
    }
    // arrange alters an installation that would be accepted as it stands. The privileged field
    // says which of the two copies is expected, and found whether there is any at all.
    struct Case {
        const char* what;
        void (*arrange)(const std::string& privileged, const std::string& beside);
        bool privileged;
        bool found;
    };
    const Case cases[] = {
        {"root's, set-user-ID", [](const std::string&, const std::string&) {}, true, true},
        {"no set-user-ID bit", [](const std::string& p, const std::string&) { ::chmod(p.c_str(), 0755); },
         false, true},
        {"group-writable", [](const std::string& p, const std::string&) { ::chmod(p.c_str(), 04775); }, false,
         true},
        {"another owner",
         [](const std::string& p, const std::string&) { EXPECT_EQ(::chown(p.c_str(), 65534, 0), 0); }, false,
         true},
        {"a link to a good copy",
         [](const std::string& p, const std::string&) {
             // The file behind the link keeps its owner and mode, so a check that followed the
             // link would accept it. The link itself has to be noticed.
             std::filesystem::rename(p, p + ".real");
             std::filesystem::create_symlink(p + ".real", p);
         },
         false, true},
        {"in a folder others may write",
         [](const std::string& p, const std::string&) {
             ::chmod(std::filesystem::path(p).parent_path().c_str(), 0777);
         },
         false, true},
        {"neither, the one beside not executable",
         [](const std::string& p, const std::string& b) {
             // With the first copy gone and no execute bit on the second, not even root could run
             // either, so no location is expected.
             std::filesystem::remove(p);
             ::chmod(b.c_str(), 0644);
         },
         false, false},
    };
    for (const auto& c : cases) {
        FixtureTree tree;
        tree.write("libexec/rumo/rumo-helper", "#!/bin/sh\n");
        tree.write("app/rumo-helper", "#!/bin/sh\n");
        const std::string privileged = tree.path() + "/libexec/rumo/rumo-helper";
        const std::string beside = tree.path() + "/app/rumo-helper";
        ::chmod(privileged.c_str(), 04755);
        ::chmod(beside.c_str(), 0755);
        ::chmod((tree.path() + "/libexec/rumo").c_str(), 0755);
        // Runs after the modes have been set, which would otherwise undo what the case changes.
        // Setting them explicitly also keeps the umask from deciding the starting point.
        c.arrange(privileged, beside);
        auto found = ProcessProvider::helperURL(privileged, beside);
        ASSERT_EQ(found.has_value(), c.found) << c.what;
        if (found) {
            // The path and the flag have to agree: the copy beside the app must not come back
            // marked as privileged.
            EXPECT_EQ(*found, (HelperLocation{c.privileged ? privileged : beside, c.privileged})) << c.what;
        }
    }
}

// Uses the real /proc and the provider's default deadline. The pause between the two calls gives
// the helper an interval to measure over, and the checks stick to what holds whatever else is
// running.
TEST(ProcessProvider, ListsThisMachinesProcessesThroughTheBuiltHelper) {
    const std::string built = std::string(RUMO_BINARY_DIR) + "/Sources/rumo-helper/rumo-helper";
    ProcessProvider provider(96, HelperLocation{built, false}, sys::Root::system());
    EXPECT_EQ(provider.sample(1).reason(), waiting);
    std::this_thread::sleep_for(300ms);
    auto list = provider.sample(2).value();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->top.empty());
    ASSERT_FALSE(list->byMemory.empty());
    EXPECT_FALSE(list->helperOutdated);
    bool started = false;
    for (const auto& row : list->byMemory) {
        EXPECT_GT(row.pid, 0);
        EXPECT_FALSE(row.name.empty());
        started = started || row.startTime.has_value();
    }
    for (std::size_t i = 1; i < list->byMemory.size(); ++i) {
        // Equal neighbours pass, since two processes may well use the same amount of memory.
        EXPECT_GE(list->byMemory[i - 1].memoryBytes, list->byMemory[i].memoryBytes);
    }
    for (const auto& row : list->top) {
        started = started || row.startTime.has_value();
    }
    // Any one row may have ended before its lookup (busy machines run short processes), not all of them.
    EXPECT_TRUE(started);
}

} // namespace
} // namespace rumo
