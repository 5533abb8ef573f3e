#include "RumoUI/Theme/Appearance.h"

#include "RumoUI/Theme/SystemAppearance.h"

namespace rumo::ui {

Appearance& Appearance::shared() {
    // Never destroyed: the system source's bus connections must not outlive the application object.
    static auto* appearance = new Appearance();
    return *appearance;
}

ColorScheme Appearance::scheme() {
    if (!source_) {
        adopt(std::make_unique<SystemAppearance>());
    }
    return source_->scheme();
}

void Appearance::setSource(std::unique_ptr<AppearanceSource> source) {
    if (!source) {
        source_.reset(); // the system's again, from the next question
        return;
    }
    ColorScheme before = last_;
    bool hadSource = source_ != nullptr;
    adopt(std::move(source));
    if (hadSource && last_ != before) {
        emit changed(last_);
    }
}

void Appearance::adopt(std::unique_ptr<AppearanceSource> source) {
    source_ = std::move(source);
    source_->onChange = [this] { sourceChanged(); };
    last_ = source_->scheme();
}

void Appearance::sourceChanged() {
    ColorScheme now = source_->scheme();
    if (now != last_) {
        last_ = now;
        emit changed(now);
    }
}

} // namespace rumo::ui
