#include "RumoUI/Layers/ArcRaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rumo::ui {

namespace {

constexpr double tau = 2 * std::numbers::pi;

float clamp01(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

} // namespace

void ArcRaster::build(const Stroke& s) {
    double r = s.arc.radius * s.scale;
    double half = s.lineWidth * s.scale / 2;
    double reach = r + half + 1.5;
    // The image covers the annulus whole; its origin is on the pixel grid, so the centre keeps its phase.
    QPointF corner(std::floor(s.centre.x() - reach), std::floor(s.centre.y() - reach));
    int w = static_cast<int>(std::ceil(s.centre.x() + reach) - corner.x());
    int h = static_cast<int>(std::ceil(s.centre.y() + reach) - corner.y());
    image_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    corner_ = corner;
    pixels_.clear();
    int stride = static_cast<int>(image_.bytesPerLine() / 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double dx = corner.x() + x + 0.5 - s.centre.x();
            double dy = corner.y() + y + 0.5 - s.centre.y();
            double distance = std::hypot(dx, dy);
            // Box-filtered coverage across the stroke: 1 inside, falling to 0 over the pixel at each edge.
            double radial = half - std::fabs(distance - r) + 0.5;
            if (radial <= 0 && !(s.roundCaps && std::fabs(distance - r) < half + 1)) {
                continue;
            }
            double angle = std::atan2(dy, dx) - s.arc.startAngle;
            angle -= tau * std::floor(angle / tau);
            pixels_.push_back({y * stride + x, clamp01(radial), static_cast<float>(angle * r),
                               static_cast<float>(dx), static_cast<float>(dy)});
        }
    }
    std::sort(pixels_.begin(), pixels_.end(),
              [](const Pixel& a, const Pixel& b) { return a.along < b.along; });
    built_ = s;
    valid_ = true;
    drawnEnd_ = -1;
}

const QImage& ArcRaster::draw(const Stroke& s, double end, const QColor& color, bool moving) {
    bool sameShape = valid_ && built_.arc == s.arc && built_.lineWidth == s.lineWidth &&
                     built_.roundCaps == s.roundCaps && built_.scale == s.scale;
    shift_ = s.centre - built_.centre;
    auto whole = [](double d) { return std::fabs(d - std::round(d)) < 1e-6; };
    if (!sameShape || (!moving && !(whole(shift_.x()) && whole(shift_.y())))) {
        build(s);
        shift_ = {};
    }
    end = std::isnan(end) ? 0 : std::clamp(end, 0.0, 1.0);
    QRgb rgba = color.rgba();
    if (end == drawnEnd_ && rgba == drawnColor_) {
        return image_;
    }

    double r = s.arc.radius * s.scale;
    double half = s.lineWidth * s.scale / 2;
    double circumference = tau * r;
    double sweep = end * circumference;
    bool full = end >= 1;
    // How far along the circle a cap reaches: half the line width, more on the inner edge.
    double capReach = (r > half ? half * r / (r - half) : half) + 2;
    double endAngle = s.arc.startAngle + end * tau;
    double sx = r * std::cos(s.arc.startAngle), sy = r * std::sin(s.arc.startAngle);
    double ex = r * std::cos(endAngle), ey = r * std::sin(endAngle);
    double reach2 = (half + 0.5) * (half + 0.5);
    // A round cap: a disc of half the line width around an end, box-filtered at its edge.
    auto cap = [half, reach2](const Pixel& p, double x, double y) {
        double d2 = (p.dx - x) * (p.dx - x) + (p.dy - y) * (p.dy - y);
        return d2 >= reach2 ? 0.0 : std::min(half - std::sqrt(d2) + 0.5, 1.0);
    };
    auto span = [](double d) { return std::clamp(d + 0.5, 0.0, 1.0); };
    QColor straight = color.toRgb();
    double red = straight.redF(), green = straight.greenF(), blue = straight.blueF(),
           alpha = straight.alphaF();
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    auto shade = [&](const Pixel& p) {
        double coverage = 0;
        if (end > 0) {
            double a = p.along;
            double inside = 1;
            if (!full) {
                inside = span(std::min(a, sweep - a));
                if (a > circumference - 1) { // just before the start: its edge, seen from the other side
                    inside = std::max(inside, span(std::min(a - circumference, sweep - a + circumference)));
                }
            }
            coverage = p.radial * inside;
            if (s.roundCaps && !full) {
                if (a < capReach || a > circumference - capReach) {
                    coverage = std::max(coverage, cap(p, sx, sy));
                }
                if (std::fabs(a - sweep) < capReach) {
                    coverage = std::max(coverage, cap(p, ex, ey));
                }
            }
        }
        double k = alpha * coverage * 255;
        bits[p.offset] = qRgba(static_cast<int>(red * k + 0.5), static_cast<int>(green * k + 0.5),
                               static_cast<int>(blue * k + 0.5), static_cast<int>(k + 0.5));
    };

    // Only the pixels between the old and the new end change, when both lie clear of the start and the
    // colour is the same; the table is sorted along the circle.
    double low = std::min(drawnEnd_, end) * circumference - capReach;
    double high = std::max(drawnEnd_, end) * circumference + capReach;
    bool partial = rgba == drawnColor_ && drawnEnd_ > 0 && drawnEnd_ < 1 && end > 0 && end < 1 &&
                   low > capReach && high < circumference - capReach;
    auto first = pixels_.begin();
    auto last = pixels_.end();
    if (partial) {
        auto byAlong = [](const Pixel& p, double a) { return p.along < a; };
        first = std::lower_bound(pixels_.begin(), pixels_.end(), low, byAlong);
        last = std::lower_bound(first, pixels_.end(), high, byAlong);
    }
    std::for_each(first, last, shade);
    drawnEnd_ = end;
    drawnColor_ = rgba;
    return image_;
}

} // namespace rumo::ui
