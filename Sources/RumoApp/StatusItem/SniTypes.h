#pragma once
// The StatusNotifierItem protocol's D-Bus shapes: a pixmap (iiay: width and height in pixels, then ARGB32
// pixels in network byte order, not premultiplied), a list of them (hosts pick the size that suits their
// bar), and the tooltip (icon name, pixmaps, title, text).

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace rumo::app {

struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb; // width x height x 4 bytes: A, R, G, B

    // The image's pixels, unpremultiplied, as the protocol sends them.
    static SniPixmap of(const QImage& image);
    // Back to an image (the hosts' side; tests read pictures this way).
    QImage image() const;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

// Teaches QtDBus the shapes; once, before the first use.
void registerSniTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

} // namespace rumo::app

Q_DECLARE_METATYPE(rumo::app::SniPixmap)
Q_DECLARE_METATYPE(rumo::app::SniToolTip)
