#pragma once
// QSignalSpy for the bus: keeps every signal of one member that arrives on a connection, with its
// arguments, for the tests to look at.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

namespace rumo::test {

class BusSignalSpy : public QObject {
    Q_OBJECT

public:
    // Follows `member` of `interface` at `path` from `service` (empty: any sender), in force on return.
    BusSignalSpy(QDBusConnection connection, const QString& service, const QString& path,
                 const QString& interface, const QString& member);

    bool following() const { return following_; }
    const QList<QDBusMessage>& messages() const { return messages_; }
    qsizetype count() const { return messages_.size(); }
    void clear() { messages_.clear(); }

private slots:
    void received(const QDBusMessage& message);

private:
    QList<QDBusMessage> messages_;
    bool following_ = false;
};

} // namespace rumo::test
