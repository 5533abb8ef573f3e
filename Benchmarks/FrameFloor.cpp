// The least a frame can cost here: a bare Qt window of the panel's size (opaque, as the panel is without a
// compositor, and on plain images, as the app asks) that changes one ring-sized square, 31 pixels a side,
// FPS times a second for SECONDS, and nothing else. AppCostBenchmark.sh runs it at the rate rumo painted
// and measures it as it measures rumo, the X server included.
//
//   FrameFloor wake FPS SECONDS     the timer wakes the program; nothing is painted
//   FrameFloor widget FPS SECONDS   Qt's repaint: update() of the square, a paint event fills it
//   FrameFloor push FPS SECONDS     the program paints the square into an image of its own and sends it
//                                   with one PutImage, bypassing Qt's backing store

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr QRect square(16, 305, 31, 31);

class Window : public QWidget {
public:
    int frame = 0;
    QColor colour() const { return QColor::fromHsv(frame % 360, 160, 220); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(square, colour());
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: FrameFloor wake|widget|push FPS SECONDS\n");
        return 2;
    }
    const std::string mode = argv[1];
    const double fps = std::stod(argv[2]);
    const int seconds = std::stoi(argv[3]);
    if ((mode != "wake" && mode != "widget" && mode != "push") || !(fps > 0 && fps <= 1000)) {
        std::fprintf(stderr, "usage: FrameFloor wake|widget|push FPS SECONDS\n");
        return 2;
    }
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle("FrameFloor");
    window.resize(355, 415);
    window.show();

    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (mode == "push" && connection == nullptr) {
        std::fprintf(stderr, "push needs an X display\n");
        return 1;
    }
    xcb_gcontext_t gc = 0;
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(square.width() * square.height()));

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++window.frame;
        if (mode == "widget") {
            window.update(square);
        } else if (mode == "push") {
            if (gc == 0) {
                gc = xcb_generate_id(connection);
                xcb_create_gc(connection, gc, static_cast<xcb_drawable_t>(window.winId()), 0, nullptr);
            }
            {
                QPainter painter(&image);
                painter.fillRect(square, window.colour());
            }
            for (int y = 0; y < square.height(); ++y) {
                std::memcpy(&pixels[static_cast<std::size_t>(y * square.width())],
                            image.constScanLine(square.y() + y) + square.x() * 4,
                            static_cast<std::size_t>(square.width()) * 4);
            }
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(window.winId()),
                          gc, static_cast<std::uint16_t>(square.width()),
                          static_cast<std::uint16_t>(square.height()), static_cast<std::int16_t>(square.x()),
                          static_cast<std::int16_t>(square.y()), 0, 24,
                          static_cast<std::uint32_t>(pixels.size() * 4),
                          reinterpret_cast<const std::uint8_t*>(pixels.data()));
            xcb_flush(connection);
        }
    });
    timer.start(static_cast<int>(1000 / fps + 0.5));
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
