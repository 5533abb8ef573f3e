#pragma once
// The control pop-up's login-item row: the switch it works (the app's own login item, or a test's), and
// what one press does to it and writes to the log.

#include "Platform/Log/Log.h"
#include "RumoCore/LoginItem/LoginItemState.h"
#include "RumoSensors/LoginItem/LoginItem.h"

#include <optional>

namespace rumo::app {

class LoginItemSwitch {
public:
    virtual ~LoginItemSwitch() = default;
    virtual LoginItemState state() const = 0;
    virtual LoginItem::Change set(bool on) = 0;
    virtual void openSettings() = 0;
};

// This running copy's login item.
class SystemLoginItem final : public LoginItemSwitch {
public:
    LoginItemState state() const override { return item_.state(); }
    LoginItem::Change set(bool on) override { return item_.set(on); }
    void openSettings() override { item_.openSettings(); }

private:
    LoginItem item_ = LoginItem::system();
};

// Off turns it on and on turns it off, a failure logged at error level with its text; waiting for approval
// changes nothing. Either way the change is logged ("login item: off -> on") and the state afterwards
// returned. Not installed or unknown: nothing at all, and none.
std::optional<LoginItemState> pressLoginItem(LoginItemSwitch& item, const sys::Log& log);

} // namespace rumo::app
