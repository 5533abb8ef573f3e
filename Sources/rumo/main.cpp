// Rumo: one running copy per session, an application without a taskbar entry that stays when its last
// window closes, and the delegate's start-up once the event loop runs. Exits 0, a second copy too, and
// after --help or --version, which need no display; 2 for an argument it does not know; 1 only when
// there is no X display to run on (or the usage could not be written).
#include "RumoApp/App/AppDelegate.h"
#include "RumoApp/App/CommandLine.h"
#include "RumoApp/App/LaunchPlatform.h"
#include "RumoApp/App/QuitSignals.h"
#include "RumoApp/App/SingleInstance.h"
#include "RumoApp/App/StderrLog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace rumo::app;
    switch (const CommandLine command = readCommandLine({argv + 1, argv + argc}); command.action) {
    case CommandLine::Action::usage:
        std::fputs(usageText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::version:
        std::fputs(versionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::refuse:
        std::fprintf(stderr, "rumo: %s (rumo --help lists the options)\n", command.refusal.c_str());
        return 2;
    case CommandLine::Action::start:
        break;
    }
    if (const auto refusal = prepareLaunch()) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 1;
    }
    logToStderrIfAsked();
    const rumo::sys::Log& log = lifecycleLog();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rumo"));
    QApplication::setDesktopFileName(QStringLiteral("dev.rumo.app"));
    QApplication::setQuitOnLastWindowClosed(false);

    QDBusConnection bus = QDBusConnection::sessionBus();
    switch (claimInstance(bus)) {
    case InstanceClaim::elsewhere:
        forwardShow(bus, QString::fromStdString(AppDelegate::bundlePath()));
        return 0;
    case InstanceClaim::noBus:
        log.notice("no session bus: starting without the one-copy rule");
        break;
    case InstanceClaim::owned:
        break;
    }

    // Before the delegate and after it: a signal during its teardown still finds the handler.
    AppDelegate* running = nullptr;
    QuitSignals quitSignals([&running] {
        if (running) {
            running->quit();
        } else {
            QApplication::exit(0);
        }
    });
    {
        AppDelegate delegate;
        running = &delegate;
        QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
        QApplication::exec();
        running = nullptr;
    }
    return 0;
}
