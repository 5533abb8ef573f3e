#pragma once
// One value that another program keeps on D-Bus: read without blocking, read again whenever its owner
// starts, nothing while the owner is gone. Subclasses say how to read it and pass on the signals that
// change it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace rumo::ui {

class BusValue : public QObject {
public:
    // Nothing until the owner answered, and whenever it cannot.
    const std::optional<QVariant>& value() const { return value_; }

    // Called after every change of value().
    std::function<void()> onChange;

    // The value inside however many variants it came wrapped in (the portal's Read adds one of its own).
    static QVariant unwrapped(QVariant value);

protected:
    // readCall asks for the value and is answered with one variant.
    BusValue(QDBusConnection bus, QString service, QDBusMessage readCall, QObject* parent);

    // Watches the owner and reads; a subclass calls it once its own signal is connected.
    void start();
    // A signal brought the value: a read still on its way would bring an older one.
    void pushed(const QVariant& value);
    void read();

    QDBusConnection bus_;

private:
    void set(std::optional<QVariant> value);

    QString service_;
    QDBusMessage readCall_;
    std::optional<QVariant> value_;
    unsigned readNumber_ = 0; // only the newest read may answer
};

} // namespace rumo::ui
