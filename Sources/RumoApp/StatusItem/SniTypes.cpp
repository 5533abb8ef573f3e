/*
 * Converts pictures to and from the protocol's pixel bytes and carries the pixmap and tooltip
 * structures over QtDBus. Each pair of stream operators handles the fields in the same order, and
 * that order is the D-Bus signature, so both sides of a pair must change together.
 */
#include "RumoApp/StatusItem/SniTypes.h"

#include <QDBusMetaType>
#include <QtEndian>

#include <mutex>

namespace rumo::app {

SniPixmap SniPixmap::of(const QImage& image) {
    // This format has 32 unpremultiplied bits per pixel, so each row can be read below as quint32
    // values.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    SniPixmap pixmap{plain.width(), plain.height(), {}};
    // Widened before multiplying, so the product is not computed in int. A 22 x 22 image takes
    // 1936 bytes.
    pixmap.argb.resize(static_cast<qsizetype>(plain.width()) * plain.height() * 4);
    char* out = pixmap.argb.data();
    for (int y = 0; y < plain.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(plain.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            // Big-endian order gives A, R, G, B on every machine: 0x80FF0000 becomes the bytes 80
            // FF 00 00.
            qToBigEndian(row[x], out);
            out += 4;
        }
    }
    return pixmap;
}

QImage SniPixmap::image() const {
    // The fields may come from another program. The length must match the size exactly (2 x 2
    // needs 16 bytes), or the loop could read past the end; a mismatch gives a null image.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<qsizetype>(width) * height * 4) {
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32);
    const char* in = argb.constData();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = qFromBigEndian<quint32>(in);
            in += 4;
        }
    }
    return image;
}

void registerSniTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmaps>();
        qDBusRegisterMetaType<SniToolTip>();
    });
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

// On the bus this is (sa(iiay)ss); the pixmap list goes through the pixmap operator above.
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

} // namespace rumo::app
