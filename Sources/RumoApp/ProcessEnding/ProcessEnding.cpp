/*
 * Carries one process from its row to the request: context() stores the target that process
 * control grants, and end() uses it up. That stored target is all the two share, so end() acts on
 * the latest context() answer and does nothing after a refusal or a clear.
 */
#include "RumoApp/ProcessEnding/ProcessEnding.h"

#include "RumoApp/ProcessEnding/EndingTexts.h"

#include <variant>

namespace rumo::app {

ProcessEnding::ProcessEnding(const ProcessControl& control, AlertPresenter& alerts, std::int32_t selfPID)
    : control_(control)
    , alerts_(alerts)
    , selfPID_(selfPID) {}

ProcessContext ProcessEnding::context(const ProcessSample& sample) {
    auto answer = control_.target(sample);
    if (auto* target = std::get_if<ProcessTarget>(&answer)) {
        target_ = *target;
        return {target->name, target->identity.pid};
    }
    target_.reset();
    return {sample.name, sample.pid,
            EndingTexts::shortRefusal(std::get<ProcessRefusal>(answer), sample.pid, selfPID_)};
}

void ProcessEnding::end(bool force) {
    if (!target_) {
        return;
    }
    // Taken out before the modal alert, whose event loop can run other calls meanwhile. The reset
    // is needed because a moved-from optional still holds a value.
    ProcessTarget target = std::move(*target_);
    target_.reset();

    bool app = target.kind.isApp();
    EndingAlert confirmation{force ? EndingAlert::Style::critical : EndingAlert::Style::warning,
                             EndingTexts::confirmation(force, target.name),
                             EndingTexts::details(target.identity.pid, app, force),
                             {EndingTexts::cancel(), EndingTexts::action(force)},
                             1};
    // Index 1 is the action button; Cancel is 0.
    if (alerts_.run(confirmation) != 1) {
        return;
    }
    if (auto refusal = control_.end(target, force)) {
        alerts_.run(EndingAlert{EndingAlert::Style::warning,
                                EndingTexts::notEnded(target.name),
                                EndingTexts::longRefusal(*refusal, force),
                                {EndingTexts::ok()},
                                -1});
    }
}

} // namespace rumo::app
