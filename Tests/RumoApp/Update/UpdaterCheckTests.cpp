/*
 * Drives the updater's check for a new release against a local server, up to the point where an
 * installation would begin. A check goes from idle through checking to up to date, available or
 * failed, and calls its completion callback at the end. The harness supplies a clock set by hand
 * and its own settings, so the daily interval is tested without waiting. Tests that need other
 * limits or another bundle change a copy of the environment and build a second updater from it.
 */
#include "RumoApp/Update/Updater.h"
#include "UpdaterHarness.h"

#include <gtest/gtest.h>

namespace rumo::app {
namespace {

using test::eventually;
using test::UpdaterHarness;
using Kind = UpdaterState::Kind;

class UpdaterCheck : public ::testing::Test {
protected:
    UpdaterHarness harness;
    // Declared after the harness, whose settings and clock it uses: it is built later and
    // destroyed earlier.
    std::unique_ptr<Updater> updater = std::make_unique<Updater>(harness.environment());
    int changes = 0;
    std::vector<UpdaterState> states;

    void SetUp() override {
        // Records each state at the moment of the change, so that passing ones such as checking
        // can be compared too.
        updater->onChange = [this] {
            ++changes;
            states.push_back(updater->state());
        };
    }

    // Runs the event loop until the check reports its end. The callback writes to a local
    // variable, so the wait has to happen in here.
    void checkAndWait(bool install) {
        bool done = false;
        updater->check(install, [&] { done = true; });
        ASSERT_TRUE(eventually([&] { return done; }));
    }
    // Gives 0 while no check has been recorded, which is how the tests see that a failure left no
    // time behind.
    double lastCheck() const { return harness.defaults->value("lastUpdateCheck", 0.0).toDouble(); }
};

TEST_F(UpdaterCheck, ReadsTheRunningVersionAndMayInstallFromAWritableApplicationsFolder) {
    EXPECT_EQ(updater->current(), AppVersion::parse("1.0.0"));
    EXPECT_TRUE(updater->canInstall());
    EXPECT_EQ(updater->state(), UpdaterState::idle());

    // Run from a build folder: no bundle, no version, nothing to install.
    auto environment = harness.environment();
    // The folder is not created, so there is no Info.plist to read a version from.
    environment.bundle = harness.root.path() / "build";
    Updater unbundled(environment);
    EXPECT_EQ(unbundled.current(), std::nullopt);
    EXPECT_FALSE(unbundled.canInstall());

    // A bundle of another identifier is not ours to replace.
    test::makeBundle(harness.root.path() / "Other.app", "1.0.0", "org.example.other");
    environment.bundle = harness.root.path() / "Other.app";
    EXPECT_FALSE(Updater(environment).canInstall());
}

TEST_F(UpdaterCheck, ChecksOnlyOnceADayHasPassedAndTheModeAllows) {
    harness.server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("1.0.0")));
    // One second short of a day: 86,399 of 86,400 s.
    harness.defaults->setValue("lastUpdateCheck", harness.now - 86'399);
    updater->checkIfDue();
    // Absence cannot be waited for, so the loop runs for a while to let a wrongly sent request
    // reach the server.
    test::runFor(200);
    EXPECT_EQ(harness.server.requests().size(), 0u);

    updater->mode = UpdateMode::off;
    // Exactly 86,400 s have now passed and a check is due, so the mode alone holds it back. The
    // same moment later passes in check mode, which shows that the limit itself counts as due.
    harness.now += 1;
    updater->checkIfDue();
    test::runFor(200);
    EXPECT_EQ(harness.server.requests().size(), 0u) << "off never goes online";

    updater->mode = UpdateMode::check;
    updater->checkIfDue();
    ASSERT_TRUE(eventually([&] { return updater->state() == UpdaterState::upToDate(); }));
    ASSERT_EQ(harness.server.requests().size(), 1u);
    EXPECT_EQ(harness.server.requests()[0].accept, "application/vnd.github+json");
    EXPECT_EQ(lastCheck(), harness.now);
    EXPECT_EQ(states, (std::vector{UpdaterState::checking(), UpdaterState::upToDate()}));
}

TEST_F(UpdaterCheck, FailuresSayWhyAndDoNotCountAsACheck) {
    struct Case {
        int status;
        std::string body;
        std::string reason;
    };
    // In order: an error status, a release whose only asset has another name, a draft with the
    // right asset, and a body that does not parse. The last three end in the same reason.
    std::vector<Case> cases{
        {404, "missing", "the release server answered 404"},
        {200, UpdaterHarness::feed("1.1", std::nullopt, false, "Rumo-1.1-arm64.zip"),
         "the latest release has no archive rumo can install"},
        {200, UpdaterHarness::feed("1.1", std::nullopt, /*draft=*/true),
         "the latest release has no archive rumo can install"},
        {200, "not json", "the latest release has no archive rumo can install"},
    };
    for (const Case& c : cases) {
        harness.server.answer("/latest", c.status, QByteArray::fromStdString(c.body));
        // Asks for installation, so that a wrongly accepted release would show up as a download in
        // the count after the loop.
        checkAndWait(true);
        EXPECT_EQ(updater->state(), UpdaterState::failed(c.reason)) << c.reason;
        EXPECT_TRUE(harness.log.contains("update", "update failed: " + c.reason));
        EXPECT_EQ(lastCheck(), 0.0);
    }
    EXPECT_EQ(harness.server.count(UpdaterHarness::downloadPath("1.1")), 0u);
}

TEST_F(UpdaterCheck, ANewerVersionIsOfferedInCheckModeAndTheSameVersionClearsIt) {
    harness.server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("v1.1")));
    checkAndWait(false);
    EXPECT_EQ(updater->state(), UpdaterState::available(*AppVersion::parse("1.1")));
    ASSERT_TRUE(updater->found());
    EXPECT_EQ(updater->found()->version, *AppVersion::parse("1.1.0"));
    EXPECT_EQ(harness.server.requests().size(), 1u) << "nothing is downloaded in check mode";
    // The installed bundle still carries its old version.
    EXPECT_EQ(test::picture(harness.installed).at("Contents/Info.plist").find("1.0.0") != std::string::npos,
              true);

    harness.server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("1.0")));
    // Tag 1.0 equals the installed 1.0.0, so even a check that may install ends up to date and
    // drops the release found before.
    checkAndWait(true);
    EXPECT_EQ(updater->state(), UpdaterState::upToDate());
    EXPECT_EQ(updater->found(), std::nullopt);
}

TEST_F(UpdaterCheck, ARequestWhileOneRunsChangesNothing) {
    harness.server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("1.0")));
    // Keeps the answer back, so the first check is surely still running when the other requests
    // come.
    harness.server.hold();
    bool first = false;
    updater->check(false, [&] { first = true; });
    ASSERT_TRUE(eventually([&] { return harness.server.requests().size() == 1; }));
    // Taken after the request arrived, so the change to checking is already counted.
    int before = changes;
    bool second = false;
    updater->check(true, [&] { second = true; });
    // No event loop runs between the call and this line, so the callback must have been called
    // inside check itself.
    EXPECT_TRUE(second) << "a dropped request finishes at once";
    updater->installFound();
    updater->checkIfDue();
    test::runFor(100);
    EXPECT_EQ(changes, before);
    EXPECT_TRUE(updater->busy());
    harness.server.release();
    ASSERT_TRUE(eventually([&] { return first; }));
    EXPECT_EQ(harness.server.requests().size(), 1u);
    EXPECT_FALSE(updater->busy());
}

TEST_F(UpdaterCheck, OnlyHttpsOutsideTestsAndFeedsHaveACap) {
    auto environment = harness.environment();
    // The harness allows plain http for its local server; without that the request is refused
    // before it is sent, as the empty request list shows.
    environment.allowLoopbackHttp = false;
    Updater strict(environment);
    bool done = false;
    strict.check(true, [&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    EXPECT_EQ(strict.state(), UpdaterState::failed("rumo fetches updates only over https, not from " +
                                                   std::string(UpdateFeed::latest)));
    EXPECT_EQ(harness.server.requests().size(), 0u);

    environment = harness.environment();
    environment.feedLimit = 100;
    Updater capped(environment);
    // One byte over the limit of 100. The reason names the size, not the unreadable content.
    harness.server.answer("/latest", 200, QByteArray(101, ' '));
    done = false;
    capped.check(true, [&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    EXPECT_EQ(capped.state(), UpdaterState::failed("the answer from the release server passes 100 bytes"));
}

TEST_F(UpdaterCheck, AFeedThatTricklesInEndsAtItsDeadlineAndTheNextCheckWorks) {
    auto environment = harness.environment();
    // At a byte every 50 ms about ten bytes arrive in this time, far from a whole feed.
    environment.feedDeadline = {std::chrono::milliseconds(500)};
    Updater slow(environment);
    // A byte every 50 ms: never silent long enough for a time-out, and seconds from its end.
    test::LocalHttpServer::Answer trickle{
        200, QByteArray::fromStdString(UpdaterHarness::feed("1.0")), {}, 50};
    harness.server.answer("/latest", trickle);
    bool done = false;
    slow.check(true, [&] { done = true; });
    // The feed is longer than 60 bytes and would need more than these 3 s, so an end within them
    // comes from the deadline.
    ASSERT_TRUE(eventually([&] { return done; }, 3'000));
    const std::string reason = "the answer from the release server took longer than 0.5 s";
    EXPECT_EQ(slow.state(), UpdaterState::failed(reason));
    EXPECT_TRUE(harness.log.contains("update", "update failed: " + reason));
    EXPECT_FALSE(slow.busy());
    EXPECT_EQ(lastCheck(), 0.0);

    // The same updater is used again: the request that was cut off must not leave it busy or spoil
    // the next answer.
    harness.server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("1.0")));
    done = false;
    slow.check(true, [&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    EXPECT_EQ(slow.state(), UpdaterState::upToDate());
}

TEST_F(UpdaterCheck, InstallFoundNeedsAFoundReleaseAndAnInstallableBundle) {
    // Nothing has been found yet, so the call returns without a change of state.
    updater->installFound();
    test::runFor(100);
    EXPECT_EQ(changes, 0);

    auto environment = harness.environment();
    // Contents and identifier are those of a proper bundle; the folder name alone rules out an
    // installation.
    test::makeBundle(harness.root.path() / "Elsewhere/Rumo", "1.0.0");
    environment.bundle = harness.root.path() / "Elsewhere/Rumo"; // not a .app folder
    Updater unbundled(environment);
    harness.server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("1.1")));
    bool done = false;
    unbundled.check(true, [&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    EXPECT_EQ(unbundled.state(), UpdaterState::available(*AppVersion::parse("1.1")))
        << "offered, but not installed: it cannot be";
    unbundled.installFound();
    test::runFor(100);
    EXPECT_EQ(unbundled.state().kind(), Kind::available);
    EXPECT_EQ(harness.server.count(UpdaterHarness::downloadPath("1.1")), 0u);
}

} // namespace
} // namespace rumo::app
