#include "RumoUI/Panel/ProcessCardWindow.h"

#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Surface/Compositor.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace rumo::ui {

const SpringParameters ProcessCardWindow::growSpring{1, 320, 22, 0};

ProcessCardWindow::Placement ProcessCardWindow::placed(Size size, Rect anchor, double scale,
                                                       const std::optional<Rect>& visible) {
    Rect frame{anchor.minX() + nameOffset * scale, anchor.maxY() + rowGap, size.width, size.height};
    if (!visible) {
        return {frame, true};
    }
    const bool below = frame.maxY() <= visible->maxY() - screenGap;
    if (!below) {
        frame.y = anchor.minY() - rowGap - size.height;
    }
    // Near the right edge the later clamp wins: the card's right edge stays in view.
    frame.x = std::max(frame.x, visible->minX() + screenGap);
    frame.x = std::min(frame.x, visible->maxX() - size.width - screenGap);
    return {frame, below};
}

ProcessCardWindow::ProcessCardWindow(Ticker& ticker)
    : FloatingWindow(QStringLiteral("Rumo process card"), CardFace::cornerRadius)
    , face_(new CardFace(this, ticker))
    , fade_(ticker) {}

ProcessCardWindow::~ProcessCardWindow() {
    fade_.stop();
}

void ProcessCardWindow::show(const ProcessCard& card, const PanelStyle& style, Rect anchor, QWidget* parent) {
    // Fading out counts even before the first frame of the fade lowered the opacity.
    const bool entering = !isVisible() || windowOpacity() < 1 || fade_.running();
    ++showing_;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (entering) {
        // A compositor may have come or gone since the last opening.
        setTranslucent(Compositor::active());
        face_->setTranslucent(translucent());
    }
    if (screen) {
        face_->setBackingScale(screen->devicePixelRatio());
    }
    face_->set(card, style);

    const Size size = face_->fittingCardSize();
    const Placement placement = placed(size, anchor, style.scale, visibleFrame(parent));
    setFrame(wholePoints(placement.frame));
    face_->setGeometry(rect());
    attach(parent);

    if (entering) {
        fade_.stop();
        setWindowOpacity(1);
        below_ = placement.below;
        // Without a compositor the window cannot show anything see-through: the card comes at once.
        if (style.motion && translucent()) {
            grow(size);
        }
    }
}

void ProcessCardWindow::grow(Size size) {
    Layer& surface = face_->surface();
    Transaction quiet;
    quiet.setDisableActions(true);
    // Out of the edge nearest the row, a tenth of the way along it.
    const double edge = below_ ? 0 : 1;
    surface.setAnchorPoint({0.1, edge});
    surface.setPosition({0.1 * size.width, edge * size.height});
    surface.addAnimation(Animation::spring(KeyPath::scale, growFrom, 1.0, growSpring), growKey);
    surface.addAnimation(Animation::basic(KeyPath::opacity, 0.0, std::nullopt, fadeIn), fadeKey);
}

void ProcessCardWindow::dismiss(bool animated) {
    if (!isVisible()) {
        return;
    }
    auto close = [this] {
        fade_.stop();
        orderOut();
        setWindowOpacity(1);
    };
    if (!animated) {
        close();
        return;
    }
    const int token = showing_;
    fade_.run(*this, 0, fadeOut, [this, token, close] {
        if (showing_ == token) {
            close();
        }
    });
}

} // namespace rumo::ui
