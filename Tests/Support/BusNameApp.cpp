// A stand-in for rumo inside test bundles: it owns dev.rumo.app on the session bus, as the real app does
// once it has started, and keeps it until it is killed (or a minute has passed). Exit status 1 when the
// name could not be had.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!QDBusConnection::sessionBus().registerService("dev.rumo.app")) {
        return 1;
    }
    QTimer::singleShot(60'000, &app, &QCoreApplication::quit);
    return app.exec();
}
