#pragma once
// The two alerts of ending a process, as plain records, and who shows them: a modal QMessageBox in the app,
// a script of answers in tests.

#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

namespace rumo::app {

struct EndingAlert {
    enum class Style { warning, critical };

    Style style = Style::warning;
    std::string message;
    std::string informative;
    std::vector<std::string> buttons; // in order; the first is the default and answers Escape
    int destructive = -1;             // the button that ends something, or -1

    bool operator==(const EndingAlert&) const = default;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Runs the alert modally; the index of the button chosen.
    virtual int run(const EndingAlert& alert) = 0;
};

// The app's: brings the app forward and runs a QMessageBox.
class MessageBoxPresenter final : public AlertPresenter {
public:
    int run(const EndingAlert& alert) override;
    // The box `run` shows, for a look without running it.
    static std::unique_ptr<QMessageBox> build(const EndingAlert& alert);
};

} // namespace rumo::app
