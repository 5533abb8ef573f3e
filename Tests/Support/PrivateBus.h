#pragma once
// A dbus-daemon of the test's own, with no service activation, so D-Bus code meets only the fakes a test
// puts on it, never the machine's services. Fakes answer through FakeDBusObject. Qt suites only.

#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace rumo::test {

class PrivateBus {
public:
    PrivateBus() {
        if (!dir_.isValid()) {
            return;
        }
        QFile config(dir_.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) {
            return;
        }
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     dir_.path().toUtf8() +
                     "</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                     "<allow receive_sender=\"*\"/></policy></busconfig>\n");
        config.close();
        daemon_.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        if (!daemon_.waitForStarted(5000)) {
            return;
        }
        QDeadlineTimer deadline(5000);
        while (!daemon_.canReadLine() && !deadline.hasExpired() && daemon_.waitForReadyRead(100)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }

    ~PrivateBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(5000);
        }
    }

    bool running() const { return !address_.isEmpty(); }
    // For child processes, through DBUS_SESSION_BUS_ADDRESS.
    const QString& address() const { return address_; }

    // A new connection of its own to the bus (each fake service and the code under test use their own, so
    // calls between them really cross the bus).
    QDBusConnection connect(const QString& name) {
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    std::vector<QString> names_;
};

// An object at one path that answers every call with what the handler returns (an invalid message means
// no answer); handlers usually build message.createReply(...) or createErrorReply(...).
class FakeDBusObject : public QDBusVirtualObject {
public:
    using Handler = std::function<QDBusMessage(const QDBusMessage&)>;
    explicit FakeDBusObject(Handler handler)
        : handler_(std::move(handler)) {}

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusMessage reply = handler_(message);
        if (reply.type() != QDBusMessage::InvalidMessage) {
            connection.send(reply);
        }
        return true;
    }

private:
    Handler handler_;
};

} // namespace rumo::test
