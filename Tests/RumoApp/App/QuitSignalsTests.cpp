// SIGTERM and SIGINT in a child process of their own: a loop free to answer ends in order, through the quit
// callback and every destructor; a loop held up in one long turn ends anyway, with status 0, once the
// grace has passed.
#include "RumoApp/App/QuitSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int endedInOrder = 7;

// Runs the loop in a child with the signal already sent; its wait status, or none if it still ran after
// `limit` (it is killed then).
std::optional<int> childStatus(int signal, std::chrono::seconds heldUp, std::chrono::seconds limit) {
    const pid_t child = ::fork();
    if (child == 0) {
        {
            rumo::app::QuitSignals handlers([] { QCoreApplication::exit(0); }, 300ms);
            // The first turn of the loop holds it up, as a flood of another client's events would.
            QTimer::singleShot(0, [heldUp] { std::this_thread::sleep_for(heldUp); });
            ::kill(::getpid(), signal);
            QCoreApplication::exec();
        }
        // Past the destructor the watchdog must no longer end the process.
        std::this_thread::sleep_for(600ms);
        ::_exit(endedInOrder);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(20ms);
    }
    return status;
}

TEST(QuitSignalsTest, ALoopFreeToAnswerEndsInOrder) {
    for (int signal : {SIGTERM, SIGINT}) {
        const auto status = childStatus(signal, 0s, 10s);
        ASSERT_TRUE(status) << "signal " << signal;
        ASSERT_TRUE(WIFEXITED(*status)) << "signal " << signal << ": ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), endedInOrder) << "signal " << signal;
    }
}

TEST(QuitSignalsTest, ALoopHeldUpEndsWithStatusZeroAfterTheGrace) {
    for (int signal : {SIGTERM, SIGINT}) {
        const auto status = childStatus(signal, 60s, 10s);
        ASSERT_TRUE(status) << "signal " << signal << ": still running while its loop was held up";
        ASSERT_TRUE(WIFEXITED(*status)) << "signal " << signal << ": ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0) << "signal " << signal;
    }
}

} // namespace
