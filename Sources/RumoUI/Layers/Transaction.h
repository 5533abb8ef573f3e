#pragma once
// The only place implicit animations happen. While a Transaction is open (main thread; scopes nest),
// setting an animatable layer property adds a basic animation under the property's key path, from the
// value presented now to the new one, with the transaction's duration and timing, unless its actions are
// disabled. Outside every transaction nothing animates by itself.

#include "RumoUI/Layers/Timing.h"

#include <functional>
#include <memory>
#include <optional>

namespace rumo::ui {

// Runs its callback when the last holder lets go: the transaction at its commit and every animation added
// inside it when that animation ends; a nested transaction's group holds the outer one's.
class TransactionCompletion {
public:
    explicit TransactionCompletion(std::function<void()> done, std::shared_ptr<TransactionCompletion> outer);
    ~TransactionCompletion();
    TransactionCompletion(const TransactionCompletion&) = delete;
    TransactionCompletion& operator=(const TransactionCompletion&) = delete;

private:
    std::function<void()> done_;
    std::shared_ptr<TransactionCompletion> outer_;
};

class Transaction {
public:
    Transaction();
    ~Transaction(); // commits
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Settings an inner transaction does not set are the outer one's; at the outermost level: 0.25 s, the
    // standard timing curve, actions enabled.
    void setDuration(double seconds) { duration_ = seconds; }
    void setTiming(const Timing& timing) { timing_ = timing; }
    void setDisableActions(bool disabled) { disabled_ = disabled; }
    // Runs once every animation added while this transaction was open has ended (finished or removed),
    // and not before the transaction commits: at the commit itself when nothing was added.
    void setCompletion(std::function<void()> done);

    // Whether setting a property now adds an implicit animation, and with what.
    static bool actionsEnabled();
    static double duration();
    static Timing timing();
    // The completion group that animations added now belong to, if an open transaction has one.
    static std::shared_ptr<TransactionCompletion> completionGroup();

private:
    static std::shared_ptr<TransactionCompletion> completionFrom(const Transaction* t);

    Transaction* outer_;
    std::optional<double> duration_;
    std::optional<Timing> timing_;
    std::optional<bool> disabled_;
    std::shared_ptr<TransactionCompletion> completion_;
};

} // namespace rumo::ui
