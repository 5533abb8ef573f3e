// The status item on a private session bus, against a fake StatusNotifierWatcher: what it registers, what a
// host reads from it (the pictures at their true width, the label and its guide, the tooltip), which
// change signals it sends, how the host's clicks come back, and the fallback while no watcher runs.
#include "RumoApp/StatusItem/SniTypes.h"
#include "RumoApp/StatusItem/StatusFigures.h"
#include "RumoApp/StatusItem/StatusItem.h"
#include "RumoApp/StatusItem/StatusLooks.h"
#include "RumoApp/StatusItem/StatusPictures.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Theme/Appearance.h"
#include "Support/BusSignalSpy.h"
#include "Support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <gtest/gtest.h>

#include <cmath>

using namespace rumo;
using namespace rumo::app;
using namespace rumo::test;

namespace {

// Takes the watcher's name and keeps every item that registers, with who sent it.
class FakeWatcher {
public:
    explicit FakeWatcher(QDBusConnection bus)
        : bus_(std::move(bus)) {}
    ~FakeWatcher() { stop(); }

    bool start() {
        started_ = bus_.registerVirtualObject(sni::watcherPath, &object_) &&
                   bus_.registerService(sni::watcherService);
        return started_;
    }
    void stop() {
        if (started_) {
            bus_.unregisterService(sni::watcherService);
            bus_.unregisterObject(sni::watcherPath);
            started_ = false;
        }
    }

    QStringList registered;
    QStringList senders;

private:
    QDBusMessage answer(const QDBusMessage& call) {
        if (call.interface() == sni::watcherInterface && call.member() == "RegisterStatusNotifierItem" &&
            call.arguments().size() == 1) {
            registered << call.arguments().first().toString();
            senders << call.service();
            return call.createReply();
        }
        return call.createErrorReply(QDBusError::UnknownMethod, "no such method");
    }

    QDBusConnection bus_;
    rumo::test::FakeDBusObject object_{[this](const QDBusMessage& call) { return answer(call); }};
    bool started_ = false;
};

// Counts what the status item hands the fallback.
struct FakeFallback final : StatusFallback {
    explicit FakeFallback(std::vector<StatusLook>& shown)
        : shown_(shown) {}
    void show(const StatusLook& look, const QColor&) override { shown_.push_back(look); }
    std::vector<StatusLook>& shown_;
};

class StatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running());
        ui::Appearance::shared().setSource(std::make_unique<ui::FixedAppearance>(ui::ColorScheme::light));
        ui::Strings::language = Language::en;
        registerSniTypes();
    }
    void TearDown() override { ui::Strings::language = Language::automatic; }

    std::unique_ptr<StatusItem> makeItem(StatusItem::Layout layout = StatusItem::Layout::strip) {
        StatusItem::Parts parts;
        parts.bus = itemBus;
        parts.layout = layout;
        parts.connect = [this](const QString& name) { return bus.connect(name); };
        parts.fallback = [this] {
            ++fallbacksMade;
            auto fallback = std::make_unique<FakeFallback>(fallbackShown);
            lastFallback = fallback.get();
            return fallback;
        };
        parts.controlHeld = [this] { return control; };
        auto item = std::make_unique<StatusItem>(std::move(parts));
        item->onActivate = [this] { ++activations; };
        item->onContextMenu = [this](ui::Point at) { menus.push_back(at); };
        return item;
    }

    // A property of the item as a host reads it, over the bus.
    QVariant property(StatusItem& item, const char* name) { return property(item.notifierItem(), name); }
    QVariant property(const StatusNotifierItem& item, const char* name) {
        QDBusMessage get = QDBusMessage::createMethodCall(item.serviceName(), item.path(),
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString(sni::itemInterface) << QString(name);
        QDBusMessage reply = hostBus.call(get, QDBus::BlockWithGui, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            ADD_FAILURE() << name << ": " << reply.errorMessage().toStdString();
            return {};
        }
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    SniPixmaps pixmaps(StatusItem& item) { return pixmaps(item.notifierItem()); }
    SniPixmaps pixmaps(const StatusNotifierItem& item) {
        return qdbus_cast<SniPixmaps>(property(item, "IconPixmap").value<QDBusArgument>());
    }

    // Calls one of the item's methods as a host does on a click.
    void click(StatusItem& item, const char* method, int x, int y) {
        QDBusMessage call = QDBusMessage::createMethodCall(item.notifierItem().serviceName(), sni::itemPath,
                                                           sni::itemInterface, method);
        call << x << y;
        QDBusMessage reply = hostBus.call(call, QDBus::BlockWithGui, 5000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method << reply.errorMessage().toStdString();
    }

    rumo::test::PrivateBus bus;
    QDBusConnection itemBus = bus.connect("item");
    QDBusConnection hostBus = bus.connect("host");
    FakeWatcher watcher{hostBus};
    int fallbacksMade = 0;
    FakeFallback* lastFallback = nullptr;
    std::vector<StatusLook> fallbackShown;
    bool control = false;
    int activations = 0;
    std::vector<ui::Point> menus;
};

} // namespace

TEST_F(StatusNotifierItemTest, RegistersWithTheWatcherUnderItsOwnName) {
    ASSERT_TRUE(watcher.start());
    auto item = makeItem();
    EXPECT_TRUE(item->notifierItem().exported());
    const QString name = item->notifierItem().serviceName();
    EXPECT_TRUE(
        name.startsWith(QString("org.kde.StatusNotifierItem-%1-").arg(QCoreApplication::applicationPid())));
    ASSERT_TRUE(eventually([&] { return !watcher.registered.isEmpty(); }));
    EXPECT_EQ(watcher.registered, QStringList{name});
    EXPECT_EQ(watcher.senders.first(), itemBus.baseService());
    EXPECT_EQ(fallbacksMade, 0);
    EXPECT_EQ(property(*item, "Id").toString(), "rumo");
    EXPECT_EQ(property(*item, "Status").toString(), "Active");
    EXPECT_FALSE(property(*item, "ItemIsMenu").toBool());
}

// The host gets the picture at its true width, not squared, at 1x and 2x, in the bar's ink.
TEST_F(StatusNotifierItemTest, PicturesAtTheirTrueWidth) {
    ASSERT_TRUE(watcher.start());
    auto item = makeItem();
    for (const auto& figures : std::vector<std::vector<std::pair<M, std::optional<Format::Quantity>>>>{
             {{M::cpu, percent("23")}},
             {{M::cpu, percent("23")},
              {M::memory, percent("41")},
              {M::download, Format::Quantity{"1.2", "MB/s", "M"}}}}) {
        const StatusLook look = lookOf(figures);
        item->show(look);
        EXPECT_TRUE(item->hasPicture());
        const double width = ui::MenuBarPicture::width(look.entries);
        const SniPixmaps sent = pixmaps(*item);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].width, static_cast<int>(std::ceil(width)));
        EXPECT_EQ(sent[0].height, 22);
        EXPECT_EQ(sent[1].width, static_cast<int>(std::ceil(width * 2)));
        EXPECT_EQ(sent[1].height, 44);
        EXPECT_GT(sent[0].width, 2 * sent[0].height);

        // The bytes are A, R, G, B per pixel: the inked ones are black on a light bar.
        const QImage picture = sent[1].image();
        ASSERT_FALSE(picture.isNull());
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    ++inked;
                    EXPECT_EQ(qRed(pixel) + qGreen(pixel) + qBlue(pixel), 0);
                }
            }
        }
        EXPECT_GT(inked, 50);
    }
}

TEST_F(StatusNotifierItemTest, LabelGuideAndToolTip) {
    ASSERT_TRUE(watcher.start());
    auto item = makeItem();
    item->show(lookOf({{M::cpu, percent("7")}, {M::memory, std::nullopt}}));
    EXPECT_EQ(property(*item, "XAyatanaLabel").toString(), "CPU 7%  MEM \u2013");
    EXPECT_EQ(property(*item, "XAyatanaLabelGuide").toString(), "CPU 0%  MEM \u2013");
    const SniToolTip tip = qdbus_cast<SniToolTip>(property(*item, "ToolTip").value<QDBusArgument>());
    EXPECT_EQ(tip.title, "Rumo");
    EXPECT_EQ(tip.text, "CPU 7%, Memory \u2013");
}

// A new figure sends NewIcon, XAyatanaNewLabel (with the label and its guide) and NewToolTip; the same look
// again sends nothing.
TEST_F(StatusNotifierItemTest, ChangeSignalsOnANewFigureOnly) {
    ASSERT_TRUE(watcher.start());
    auto item = makeItem();
    const QString name = item->notifierItem().serviceName();
    rumo::test::BusSignalSpy icon(hostBus, name, sni::itemPath, sni::itemInterface, "NewIcon");
    rumo::test::BusSignalSpy label(hostBus, name, sni::itemPath, sni::itemInterface, "XAyatanaNewLabel");
    rumo::test::BusSignalSpy tip(hostBus, name, sni::itemPath, sni::itemInterface, "NewToolTip");
    ASSERT_TRUE(icon.following() && label.following() && tip.following());

    item->show(lookOf({{M::cpu, percent("7")}}));
    ASSERT_TRUE(eventually([&] { return icon.count() == 1 && label.count() == 1 && tip.count() == 1; }));
    item->show(lookOf({{M::cpu, percent("7")}}));
    rumo::test::runFor(200);
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(label.count(), 1);

    item->show(lookOf({{M::cpu, percent("12")}}));
    ASSERT_TRUE(eventually([&] { return icon.count() == 2 && label.count() == 2 && tip.count() == 2; }));
    const QList<QVariant> arguments = label.messages().last().arguments();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0].toString(), "CPU 12%");
    EXPECT_EQ(arguments[1].toString(), "CPU 00%");
}

// Activate is the primary click; ContextMenu and SecondaryActivate, or Activate with Control held, open
// the pop-up 6 points below the host's point.
TEST_F(StatusNotifierItemTest, ClicksComeBackAsActivationOrPopUp) {
    ASSERT_TRUE(watcher.start());
    auto item = makeItem();
    click(*item, "Activate", 40, 10);
    ASSERT_TRUE(eventually([&] { return activations == 1; }));
    EXPECT_TRUE(menus.empty());

    click(*item, "ContextMenu", 300, 11);
    click(*item, "SecondaryActivate", 301, 12);
    control = true;
    click(*item, "Activate", 302, 13);
    ASSERT_TRUE(eventually([&] { return menus.size() == 3; }));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(menus[0], (ui::Point{300, 17}));
    EXPECT_EQ(menus[1], (ui::Point{301, 18}));
    EXPECT_EQ(menus[2], (ui::Point{302, 19}));
}

// Without a watcher the fallback shows the look; a watcher that comes (back) gets the item registered
// again and the fallback goes.
TEST_F(StatusNotifierItemTest, FallsBackWithoutAWatcherAndRegistersAgainWhenOneComes) {
    auto item = makeItem();
    EXPECT_EQ(fallbacksMade, 1);
    const StatusLook look = lookOf({{M::cpu, percent("7")}});
    item->show(look);
    ASSERT_EQ(fallbackShown.size(), 1u);
    EXPECT_EQ(fallbackShown.back(), look);
    lastFallback->onClick({false, QPoint(5, 22)});
    lastFallback->onClick({true, QPoint(5, 22)});
    EXPECT_EQ(activations, 1);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (ui::Point{5, 28}));

    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(eventually([&] { return watcher.registered.size() == 1 && !item->fallback(); }));
    watcher.stop();
    ASSERT_TRUE(eventually([&] { return item->fallback() != nullptr; }));
    EXPECT_EQ(fallbacksMade, 2);
    EXPECT_EQ(fallbackShown.back(), look); // the new fallback shows the figures at once
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(eventually([&] { return watcher.registered.size() == 2 && !item->fallback(); }));
    EXPECT_EQ(watcher.registered[0], watcher.registered[1]);
}

// A removed item gives its name and object back, so a new one can take the bar.
TEST_F(StatusNotifierItemTest, ARemovedItemLeavesTheBus) {
    ASSERT_TRUE(watcher.start());
    QString first;
    {
        auto item = makeItem();
        first = item->notifierItem().serviceName();
        ASSERT_TRUE(eventually([&] { return watcher.registered.size() == 1; }));
    }
    EXPECT_FALSE(hostBus.interface()->isServiceRegistered(first).value());
    auto again = makeItem();
    EXPECT_TRUE(again->notifierItem().exported());
    ASSERT_TRUE(eventually([&] { return watcher.registered.size() == 2; }));
    EXPECT_NE(watcher.registered[1], first);
}

// For hosts that square every icon: one item per figure, each on a connection of its own (so a watcher sees
// it go) and carrying a square picture, its own label and guide, and the whole accessibility label.
TEST_F(StatusNotifierItemTest, OneSquareItemPerFigure) {
    ASSERT_TRUE(watcher.start());
    auto item = makeItem(StatusItem::Layout::squarePerFigure);
    EXPECT_TRUE(item->items().empty()); // until the first look
    item->show(lookOf({{M::cpu, percent("23")}, {M::memory, percent("41")}, {M::download, std::nullopt}}));
    ASSERT_EQ(item->items().size(), 3u);
    // Registered from the last figure to the first, one after the other, so hosts that put the newest item
    // first keep the order; each registers by a path of its own, which the watcher takes on the sender's
    // connection.
    ASSERT_TRUE(eventually([&] { return watcher.registered.size() == 3; }));
    QStringList paths;
    QStringList senders;
    for (int i = 2; i >= 0; --i) {
        paths << item->items()[i]->path();
        senders << item->items()[i]->bus().baseService();
    }
    EXPECT_EQ(watcher.registered, paths);
    EXPECT_EQ(watcher.senders, senders);
    EXPECT_EQ(senders.removeDuplicates(), 0);
    const char* labels[] = {"CPU 23%", "MEM 41%", "\u2193\u2013"};
    const char* guides[] = {"CPU 00%", "MEM 00%", "\u2193\u2013"};
    for (std::size_t i = 0; i < 3; ++i) {
        const StatusNotifierItem& one = *item->items()[i];
        EXPECT_TRUE(one.path().startsWith("/StatusNotifierItem/"));
        const SniPixmaps sent = pixmaps(one);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].width, 22);
        EXPECT_EQ(sent[0].height, 22);
        EXPECT_EQ(sent[1].width, 44);
        EXPECT_EQ(sent[1].height, 44);
        EXPECT_EQ(property(one, "XAyatanaLabel").toString(), labels[i]);
        EXPECT_EQ(property(one, "XAyatanaLabelGuide").toString(), guides[i]);
        EXPECT_EQ(property(one, "XAyatanaOrderingIndex").toUInt(), i);
        EXPECT_EQ(property(one, "Id").toString(), QString("rumo-%1-of-3").arg(i + 1));
        const SniToolTip tip = qdbus_cast<SniToolTip>(property(one, "ToolTip").value<QDBusArgument>());
        EXPECT_EQ(tip.text, "CPU 23%, Memory 41%, Download \u2013");
    }

    // Another number of figures makes a new row, whose Ids name its size: the old items leave the bus, and
    // the new ones come at new paths, again from the last; a click on any item acts as one on the strip.
    item->show(lookOf({{M::cpu, percent("23")}, {M::memory, percent("41")}}));
    ASSERT_EQ(item->items().size(), 2u);
    for (const QString& gone : senders) {
        EXPECT_TRUE(eventually([&] { return !hostBus.interface()->isServiceRegistered(gone).value(); }));
    }
    ASSERT_TRUE(eventually([&] { return watcher.registered.size() == 5; }));
    EXPECT_EQ(watcher.registered.mid(3), (QStringList{item->items()[1]->path(), item->items()[0]->path()}));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(paths.contains(item->items()[i]->path()));
        EXPECT_EQ(property(*item->items()[i], "Id").toString(), QString("rumo-%1-of-2").arg(i + 1));
    }
    EXPECT_EQ(property(*item->items()[1], "XAyatanaLabel").toString(), "MEM 41%");
    QDBusMessage activate = QDBusMessage::createMethodCall(
        item->items()[1]->serviceName(), item->items()[1]->path(), sni::itemInterface, "Activate");
    activate << 5 << 6;
    EXPECT_EQ(hostBus.call(activate, QDBus::BlockWithGui, 5000).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(eventually([&] { return activations == 1; }));
}

// The square's number font shrinks until the figure fits the bar's thickness.
TEST_F(StatusNotifierItemTest, SquareFigureFitsItsSide) {
    EXPECT_EQ(StatusPictures::squareNumberSize(percent("7")), StatusPictures::squareNumber);
    const double wide = StatusPictures::squareNumberSize(Format::Quantity{"999", "KB/s", "K"});
    EXPECT_LE(wide, StatusPictures::squareNumber);
    EXPECT_GE(wide, StatusPictures::squareSmallest);
    const auto picture =
        StatusPictures::square({M::upload, Format::Quantity{"999", "KB/s", "K"}, 30}, 2, Qt::black);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(44, 44));
    EXPECT_FALSE(StatusPictures::square({M::cpu, std::nullopt, 0}, 0, Qt::black));
}
