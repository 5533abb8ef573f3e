#pragma once
// The system's Reduce Motion option and Low Power Mode, which decide with the settings whether the panel
// animates. The application's come from the system (SystemMotion) unless a test installs a FixedMotion.

#include <QObject>

#include <functional>
#include <memory>

namespace rumo::ui {

// Where the two answers come from. A source calls changed() whenever an answer may have moved.
class MotionSource {
public:
    virtual ~MotionSource() = default;
    virtual bool reduceMotion() const = 0;
    virtual bool lowPowerMode() const = 0;

    std::function<void()> onChange; // set by MotionPreferences

protected:
    void changed() const {
        if (onChange) {
            onChange();
        }
    }
};

// A source that says what it is told.
class FixedMotion : public MotionSource {
public:
    explicit FixedMotion(bool reduceMotion = false, bool lowPowerMode = false)
        : reduceMotion_(reduceMotion)
        , lowPowerMode_(lowPowerMode) {}
    bool reduceMotion() const override { return reduceMotion_; }
    bool lowPowerMode() const override { return lowPowerMode_; }
    void set(bool reduceMotion, bool lowPowerMode) {
        reduceMotion_ = reduceMotion;
        lowPowerMode_ = lowPowerMode;
        changed();
    }

private:
    bool reduceMotion_;
    bool lowPowerMode_;
};

class MotionPreferences : public QObject {
    Q_OBJECT

public:
    // The application's preferences; kept for the life of the process. Main thread only.
    static MotionPreferences& shared();

    // The system's source is made on the first question, so a test that installs its own never touches it.
    bool reduceMotion();
    bool lowPowerMode();
    // Reduce Motion off and Low Power Mode off; Low Power Mode is not asked under Reduce Motion.
    bool motionAllowed();

    // Replaces the source and says changed; nothing puts the system's back at the next question.
    void setSource(std::unique_ptr<MotionSource> source);

signals:
    // Either answer may have moved; nothing is redrawn for it, the next rendering asks again.
    void changed();

private:
    MotionPreferences() = default;
    MotionSource& source();

    std::unique_ptr<MotionSource> source_;
};

} // namespace rumo::ui
