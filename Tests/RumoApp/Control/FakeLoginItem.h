#pragma once
// A login item in a given state that records what is asked of it; a set succeeds unless a failure is given.

#include "RumoApp/Control/LoginItemRow.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rumo::app::test {

class FakeLoginItem final : public LoginItemSwitch {
public:
    // What a test looks at after handing the item over.
    struct Record {
        LoginItemState state = LoginItemState::off;
        std::optional<std::string> failure;
        std::vector<bool> sets;
        int settingsOpened = 0;
    };

    explicit FakeLoginItem(std::shared_ptr<Record> record)
        : record_(std::move(record)) {}

    LoginItemState state() const override { return record_->state; }
    LoginItem::Change set(bool on) override {
        record_->sets.push_back(on);
        if (!record_->failure) {
            record_->state = on ? LoginItemState::on : LoginItemState::off;
        }
        return {record_->state, record_->failure};
    }
    void openSettings() override { ++record_->settingsOpened; }

private:
    std::shared_ptr<Record> record_;
};

} // namespace rumo::app::test
