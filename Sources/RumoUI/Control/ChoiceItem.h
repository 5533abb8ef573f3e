#pragma once
// One entry of the control face's pop-up menus: a plain list of these is what a menu shows.

#include "RumoCore/Config/Config.h"

#include <functional>
#include <string>

namespace rumo::ui {

struct ChoiceItem {
    std::string title;
    bool checked = false;
    bool enabled = true;
    bool separator = false; // a line between groups; nothing else of it counts
    // A choice: changes the face's settings record and gives the key and value for the settings file.
    std::function<Config::Edit(Config&)> pick;
    // A plain item with an action of its own (the update action).
    std::function<void()> action;
};

} // namespace rumo::ui
