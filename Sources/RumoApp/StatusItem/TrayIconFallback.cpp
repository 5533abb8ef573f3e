/*
 * Shows the status item through Qt's own tray icon. Each look is drawn into a fresh icon with its
 * tooltip, and a click on the icon travels back through `onClick` with its kind and a position for
 * whatever opens there.
 */
#include "RumoApp/StatusItem/StatusFallback.h"
#include "RumoApp/StatusItem/StatusPictures.h"

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <memory>

namespace rumo::app {

class TrayIconFallback final : public StatusFallback {
public:
    TrayIconFallback() {
        QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                         [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
    }

    void show(const StatusLook& look, const QColor& ink) override {
        QIcon picture;
        // One picture at plain scale and one at the screen's, for Qt to choose from; a scale that
        // yields no image is left out.
        for (double scale : {1.0, StatusPictures::screenScale()}) {
            if (auto image = StatusPictures::draw(look, scale, ink)) {
                picture.addPixmap(QPixmap::fromImage(*image));
            }
        }
        icon_.setIcon(picture);
        icon_.setToolTip(QString::fromStdString(look.accessibility));
        icon_.show();
    }

private:
    void activated(QSystemTrayIcon::ActivationReason reason) {
        // Double and middle clicks are ignored.
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context) {
            return;
        }
        const QRect where = icon_.geometry();
        if (onClick) {
            // Top plus height is the first row below the icon (0 + 24 gives 24), where
            // QRect::bottom() would give 23.
            onClick({reason == QSystemTrayIcon::Context, QPoint(where.left(), where.top() + where.height())});
        }
    }

    QSystemTrayIcon icon_;
};

std::unique_ptr<StatusFallback> makeTrayIconFallback() {
    return std::make_unique<TrayIconFallback>();
}

} // namespace rumo::app
