/*
 * Takes a process from its row to its end, with a script giving the user's answers. The order is
 * fixed: context() looks at a row and either keeps it as the target or gives the reason for
 * refusing it; end() then confirms, sends the request and shows a second alert if that fails.
 * end() uses the target up, so each request needs a context() before it. Refusals and a declining
 * app run on recorded process facts, signals on a real sleeping child. The language is one global
 * setting, changed by scoped objects.
 */
#include "RumoApp/ProcessEnding/EndingTexts.h"
#include "RumoApp/ProcessEnding/ProcessEnding.h"
#include "RumoUI/Strings/Strings.h"
#include "Support/FakeApps.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rumo::app {
namespace {

using ui::Strings;

// Nanoseconds in one clock tick: at 100 ticks a second this is 10,000,000, and 5004 * tick is
// 50.04 seconds.
const std::uint64_t tick = 1'000'000'000ULL / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
// Plays rumo's own process ID on the recorded facts, so a row with this number must be refused as
// rumo itself.
constexpr std::int32_t self = 999;
constexpr std::uint32_t me = 1000;

// Answers each alert from a script, after running what the step says (a process may exit meanwhile).
class ScriptedAlerts final : public AlertPresenter {
public:
    struct Step {
        // The index of the button pressed: on a confirmation 0 is Cancel and 1 goes ahead.
        int answer = 0;
        std::function<void()> before;
    };
    std::vector<Step> script;
    std::vector<EndingAlert> shown;

    int run(const EndingAlert& alert) override {
        shown.push_back(alert);
        // An alert the script did not foresee gets the first button, which is Cancel on a
        // confirmation. It is recorded all the same, so a test sees it in the count.
        if (script.empty()) {
            return 0;
        }
        // Copied out first, since erasing the front would leave a reference to it dangling.
        Step step = script.front();
        script.erase(script.begin());
        if (step.before) {
            step.before();
        }
        return step.answer;
    }
};

// Sets the language for a scope. Its end restores automatic, not the language before, so an inner
// scope would undo an outer one.
class Language {
public:
    explicit Language(rumo::Language language) { Strings::language = language; }
    ~Language() { Strings::language = rumo::Language::automatic; }
};

ProcessSample sample(std::int32_t pid, std::optional<std::uint64_t> start,
                     std::optional<std::string> app = {}, std::vector<ProcessMember> members = {}) {
    ProcessSample s{pid, "row " + std::to_string(pid), 1, 1, std::move(app), std::move(members)};
    s.startTime = start;
    return s;
}

class FixtureEnding : public ::testing::Test {
protected:
    FixtureEnding() {
        apps.apps = {{305, "Suite", "/opt/Suite.app"}};
        apps.accepts = false;
    }

    rumo::testing::FakeApps apps;
    ProcessControl control{sys::ProcFacts(sys::Root(std::string(RUMO_FIXTURES) + "/control")), self, me,
                           apps};
    ScriptedAlerts alerts;
    ProcessEnding ending{control, alerts, self};
};

TEST_F(FixtureEnding, RefusedRowsShowTheirShortReasonInBothLanguagesAndEndNothing) {
    std::vector<ProcessMember> two{{"a", 1, 1}, {"b", 1, 1}};
    struct Case {
        ProcessSample row;
        std::string english;
        std::string chinese;
    };
    // Each row is refused for a different reason. Process 304 has an app path and two members, but
    // the only app known is 305, so nothing marks one of them as the main process.
    std::vector<Case> cases{
        {sample(self, 1), "rumo itself", "rumo 自身"},
        {sample(1, 1), "System process", "系统进程"},
        {sample(302, std::nullopt), "Another user's", "其他用户的进程"},
        {sample(400, 1), "Has exited", "已退出"},
        {sample(300, 1), "No longer this process", "已不是这个进程"},
        {sample(304, 5004 * tick, "/opt/Other.app", two), "No main process", "没有主进程"},
    };
    for (const Case& c : cases) {
        for (auto [language, text] :
             {std::pair{rumo::Language::en, c.english}, std::pair{rumo::Language::zh, c.chinese}}) {
            Language scope(language);
            EXPECT_EQ(ending.context(c.row), (ProcessContext{c.row.name, c.row.pid, text}));
            // A refusal leaves no target, so end() has nothing to ask about and shows nothing.
            EXPECT_EQ(ending.target(), std::nullopt);
            ending.end(false);
            EXPECT_TRUE(alerts.shown.empty()) << text;
        }
    }
    Language english(rumo::Language::en);
    EXPECT_EQ(EndingTexts::shortRefusal(ProcessRefusal::failed, 5, self), "Not available");
    Language chinese(rumo::Language::zh);
    EXPECT_EQ(EndingTexts::shortRefusal(ProcessRefusal::failed, 5, self), "不可用");
}

TEST_F(FixtureEnding, AnAppThatDeclinesGetsTheFailedTextOfItsAction) {
    Language english(rumo::Language::en);
    for (bool force : {false, true}) {
        // The name comes from the app, not from the row, which is called "row 305".
        ProcessContext context = ending.context(sample(305, 5005 * tick, "/opt/Suite.app"));
        EXPECT_EQ(context, (ProcessContext{"Suite", 305}));
        // 1 confirms the request, then 0 closes the alert that tells of its failure.
        alerts.script = {{1, {}}, {0, {}}};
        alerts.shown.clear();
        ending.end(force);
        ASSERT_EQ(alerts.shown.size(), 2u);
        EXPECT_EQ(alerts.shown[0].informative,
                  force ? "PID 305\nThe app stops at once. Unsaved changes are lost."
                        : "PID 305\nThe app is asked to quit. It may ask to save changes, or decline.");
        // The -1 says that no button here is destructive, where a confirmation gives the index of
        // its second button.
        EXPECT_EQ(alerts.shown[1], (EndingAlert{EndingAlert::Style::warning,
                                                "\u201CSuite\u201D was not ended",
                                                force ? "The system did not take the request."
                                                      : "It did not take the request. Force End may work.",
                                                {"OK"},
                                                -1}));
        ending.end(force);
        EXPECT_EQ(alerts.shown.size(), 2u) << "one request per opening";
    }
}

TEST(LongRefusals, SayWhyInBothLanguages) {
    struct Case {
        ProcessRefusal refusal;
        bool force;
        std::string english;
        std::string chinese;
    };
    // Only failed is tried both ways: after a normal request its text suggests Force End, which
    // would be no help after a forced one.
    std::vector<Case> cases{
        {ProcessRefusal::protectedProcess, false, "rumo does not end itself or the system's processes.",
         "rumo 不结束自身或系统进程。"},
        {ProcessRefusal::otherUser, true, "It belongs to another user. rumo ends only your own processes.",
         "它属于其他用户。rumo 只结束你自己的进程。"},
        {ProcessRefusal::gone, false, "It has already exited.", "它已经退出。"},
        {ProcessRefusal::replaced, false,
         "Its process ID now belongs to a different process, so nothing was sent. Right-click its row again.",
         "它的进程号已属于另一个进程，所以没有发送任何请求。请重新右键点按它的行。"},
        {ProcessRefusal::noMainProcess, true, "Its processes have no one main process to ask.",
         "它的几个进程中没有可以请求的主进程。"},
        {ProcessRefusal::failed, true, "The system did not take the request.", "系统没有接受这个请求。"},
        {ProcessRefusal::failed, false, "It did not take the request. Force End may work.",
         "它没有接受这个请求，可以试试强制结束。"},
    };
    for (const Case& c : cases) {
        {
            Language english(rumo::Language::en);
            EXPECT_EQ(EndingTexts::longRefusal(c.refusal, c.force), c.english);
        }
        Language chinese(rumo::Language::zh);
        EXPECT_EQ(EndingTexts::longRefusal(c.refusal, c.force), c.chinese);
    }
}

// A child of the test, ended for real.
class LiveEnding : public ::testing::Test {
protected:
    ProcessControl control = ProcessControl::system();
    ScriptedAlerts alerts;
    ProcessEnding ending{control, alerts, ::getpid()};
    // Zero once the child is reaped, so that nothing later signals a number the system may have
    // given to another process.
    pid_t child = 0;

    void SetUp() override {
        char name[] = "sleep";
        char seconds[] = "60";
        char* argv[] = {name, seconds, nullptr};
        ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    }
    void TearDown() override {
        // kill() with 0 would signal the whole process group, the test included. Waiting after the
        // kill leaves no zombie behind.
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    ProcessSample row() const {
        ProcessSample s{child, "sleep", 0, 0};
        s.startTime = sys::ProcFacts(sys::Root::system()).startTime(child);
        return s;
    }
    // The signal that ended the child, or 0 while it runs after `tries` looks 10 ms apart. Reaping
    // tells: a killed child that is not yet reaped still takes kill(child, 0).
    int endedBy(int tries = 200) {
        int status = 0;
        for (int i = 0; i < tries; ++i) {
            // Returns 0 at once while the child runs, and its ID once it has ended, which also
            // reaps it.
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = 0;
                // -1 is an exit without a signal, kept apart from the 0 of a child that still
                // runs.
                return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
            }
            ::usleep(10'000);
        }
        return 0;
    }
};

TEST_F(LiveEnding, ConfirmationsNameTheSignalAndCancelIsTheDefault) {
    Language english(rumo::Language::en);
    EXPECT_EQ(ending.context(row()), (ProcessContext{"sleep", child}));
    alerts.script = {{0, {}}};
    ending.end(false);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0],
              (EndingAlert{EndingAlert::Style::warning,
                           "End \u201Csleep\u201D?",
                           "PID " + std::to_string(child) + "\nThe process is asked to stop (SIGTERM).",
                           {"Cancel", "End"},
                           1}));
    // 30 looks are 300 ms. The default of 200 would spend its full 2 seconds here, as the child is
    // meant to live.
    EXPECT_EQ(endedBy(30), 0) << "Cancel ends nothing";
    ending.end(false);
    EXPECT_EQ(alerts.shown.size(), 1u) << "the target went with the first request";

    // The cancelled request used up the target, so the row is looked at again. The first alert
    // stays in the list, hence the count of 2 below.
    ending.context(row());
    alerts.script = {{1, {}}};
    ending.end(false);
    EXPECT_EQ(endedBy(), SIGTERM);
    EXPECT_EQ(alerts.shown.size(), 2u) << "an ended process needs no second alert";
}

TEST_F(LiveEnding, ForceEndIsCriticalAndInChineseReadsWithoutASpace) {
    Language chinese(rumo::Language::zh);
    ending.context(row());
    alerts.script = {{1, {}}};
    ending.end(true);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], (EndingAlert{EndingAlert::Style::critical,
                                            "强制结束\u201Csleep\u201D\uFF1F",
                                            "PID " + std::to_string(child) +
                                                "\n进程会立即停止（SIGKILL），未保存的内容会丢失。",
                                            {"取消", "强制结束"},
                                            1}));
    EXPECT_EQ(endedBy(), SIGKILL);
}

TEST_F(LiveEnding, AProcessThatExitedDuringTheConfirmationIsReportedGone) {
    Language english(rumo::Language::en);
    ending.context(row());
    // Runs while the confirmation is open: the child is killed and reaped after context() accepted
    // it and before the answer returns, so the request finds no such process.
    alerts.script = {{1,
                      [this] {
                          ::kill(child, SIGKILL);
                          ::waitpid(child, nullptr, 0);
                          child = 0;
                      }},
                     {0, {}}};
    ending.end(false);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].message, "\u201Csleep\u201D was not ended");
    EXPECT_EQ(alerts.shown[1].informative, "It has already exited.");
    EXPECT_EQ(alerts.shown[1].buttons, std::vector<std::string>{"OK"});
}

TEST_F(LiveEnding, AZombieIsReportedGoneThoughItStillTakesSignals) {
    Language english(rumo::Language::en);
    // Taken while the child still runs: a row that has already exited would be refused here, and
    // no alert would follow.
    ending.context(row());
    ::kill(child, SIGKILL);
    siginfo_t info{};
    // Waits until the child has really ended, but WNOWAIT leaves it unreaped. It keeps its ID and
    // still takes kill(), so a signal that succeeds does not prove the process is running.
    ASSERT_EQ(::waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0); // exited; reaped at the end
    alerts.script = {{1, {}}, {0, {}}};
    ending.end(false);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].message, "\u201Csleep\u201D was not ended");
    EXPECT_EQ(alerts.shown[1].informative, "It has already exited.");
}

TEST(MessageBoxPresenter, ShowsTheTextsAsPlainTextWithCancelAsTheDefault) {
    auto box = MessageBoxPresenter::build({EndingAlert::Style::critical,
                                           "Force End \u201C<b>x</b>\u201D?",
                                           "PID 1\nbody",
                                           {"Cancel", "Force End"},
                                           1});
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), QString::fromUtf8("Force End \u201C<b>x</b>\u201D?"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a process name is never markup";
    EXPECT_EQ(box->informativeText(), "PID 1\nbody");
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    // Leaving the box with Escape gives the same answer as Cancel, so it ends nothing.
    EXPECT_EQ(box->escapeButton()->text(), "Cancel");
    EXPECT_EQ(box->buttonRole(box->buttons()[1]), QMessageBox::DestructiveRole);
    EXPECT_EQ(box->buttons()[1]->text(), "Force End");
}

} // namespace
} // namespace rumo::app
