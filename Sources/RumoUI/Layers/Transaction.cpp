/*
 * Open transactions form a stack linked through outer_, with innermost on top. The static getters
 * walk outwards from there and take the first setting they find, or a default. Scopes must close
 * in the reverse order of opening, because each destructor puts its own outer_ back on top.
 */
#include "RumoUI/Layers/Transaction.h"

namespace rumo::ui {

namespace {
Transaction* innermost = nullptr;
}

std::shared_ptr<TransactionCompletion> Transaction::completionFrom(const Transaction* t) {
    for (; t != nullptr; t = t->outer_) {
        if (t->completion_) {
            return t->completion_;
        }
    }
    return nullptr;
}

TransactionCompletion::TransactionCompletion(std::function<void()> done,
                                             std::shared_ptr<TransactionCompletion> outer)
    : done_(std::move(done))
    , outer_(std::move(outer)) {}

TransactionCompletion::~TransactionCompletion() {
    if (done_) {
        done_();
    }
    // outer_ lets go after: the outer transaction's completion follows the inner one's.
}

Transaction::Transaction()
    : outer_(innermost) {
    innermost = this;
}

Transaction::~Transaction() {
    // Popped before the completion can run, so changes made by the callback fall under the outer
    // transaction, not this closing one.
    innermost = outer_;
    // Dropping our hold runs the completion now when no animation holds it.
    completion_.reset();
}

void Transaction::setCompletion(std::function<void()> done) {
    // A second call lets go of the earlier group, whose callback runs right then if nothing else
    // holds it.
    completion_ = std::make_shared<TransactionCompletion>(std::move(done), completionFrom(outer_));
}

bool Transaction::actionsEnabled() {
    if (innermost == nullptr) {
        return false;
    }
    for (Transaction* t = innermost; t != nullptr; t = t->outer_) {
        // The nearest explicit setting wins, so an inner false enables actions again under an
        // outer true. A duration of 0 still turns them off.
        if (t->disabled_) {
            return !*t->disabled_ && duration() > 0;
        }
    }
    return duration() > 0;
}

double Transaction::duration() {
    for (Transaction* t = innermost; t != nullptr; t = t->outer_) {
        if (t->duration_) {
            return *t->duration_;
        }
    }
    return 0.25;
}

Timing Transaction::timing() {
    for (Transaction* t = innermost; t != nullptr; t = t->outer_) {
        if (t->timing_) {
            return *t->timing_;
        }
    }
    return Timing::standard;
}

std::shared_ptr<TransactionCompletion> Transaction::completionGroup() {
    return completionFrom(innermost);
}

} // namespace rumo::ui
