#include "RumoUI/Theme/MotionPreferences.h"

#include "RumoUI/Theme/SystemMotion.h"

namespace rumo::ui {

MotionPreferences& MotionPreferences::shared() {
    // Never destroyed: the system source's bus connections must not outlive the application object.
    static auto* preferences = new MotionPreferences();
    return *preferences;
}

bool MotionPreferences::reduceMotion() {
    return source().reduceMotion();
}

bool MotionPreferences::lowPowerMode() {
    return source().lowPowerMode();
}

bool MotionPreferences::motionAllowed() {
    return !reduceMotion() && !lowPowerMode();
}

void MotionPreferences::setSource(std::unique_ptr<MotionSource> source) {
    bool hadSource = source_ != nullptr;
    source_ = std::move(source);
    if (!source_) {
        return; // the system's again, from the next question
    }
    source_->onChange = [this] { emit changed(); };
    if (hadSource) {
        emit changed();
    }
}

MotionSource& MotionPreferences::source() {
    if (!source_) {
        setSource(std::make_unique<SystemMotion>());
    }
    return *source_;
}

} // namespace rumo::ui
