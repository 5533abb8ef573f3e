#pragma once
// Light or dark: the one appearance every dynamic colour is resolved against when it is drawn.
// The application's comes from the system (SystemAppearance) unless a test installs a FixedAppearance.

#include <QObject>

#include <functional>
#include <memory>

namespace rumo::ui {

enum class ColorScheme { light, dark };

// Where the appearance comes from. A source calls changed() whenever its answer may have moved.
class AppearanceSource {
public:
    virtual ~AppearanceSource() = default;
    virtual ColorScheme scheme() const = 0;

    std::function<void()> onChange; // set by Appearance

protected:
    void changed() const {
        if (onChange) {
            onChange();
        }
    }
};

// A source that says what it is told.
class FixedAppearance : public AppearanceSource {
public:
    explicit FixedAppearance(ColorScheme scheme = ColorScheme::light)
        : scheme_(scheme) {}
    ColorScheme scheme() const override { return scheme_; }
    void set(ColorScheme scheme) {
        scheme_ = scheme;
        changed();
    }

private:
    ColorScheme scheme_;
};

class Appearance : public QObject {
    Q_OBJECT

public:
    // The application's appearance; kept for the life of the process. Main thread only.
    static Appearance& shared();
    static ColorScheme current() { return shared().scheme(); }

    // The system's source is made on the first question, so a test that installs its own never touches it.
    ColorScheme scheme();
    // Replaces the source (and the system's, if it was made); says changed when the scheme moves. Nothing
    // puts the system's back at the next question.
    void setSource(std::unique_ptr<AppearanceSource> source);

signals:
    // After every switch between light and dark: everything drawn must be painted again.
    void changed(rumo::ui::ColorScheme scheme);

private:
    Appearance() = default;
    void adopt(std::unique_ptr<AppearanceSource> source);
    void sourceChanged();

    std::unique_ptr<AppearanceSource> source_;
    ColorScheme last_ = ColorScheme::light;
};

} // namespace rumo::ui
