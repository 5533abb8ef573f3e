// The list rows' pop-up menus: their entries, showing them, and what a choice changes.
#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Strings/Strings.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <array>

namespace rumo::ui {

namespace {

// Seconds. All five have an exact binary form, so comparing with == in choices is reliable; a
// configured value outside the list leaves every entry unchecked.
constexpr std::array intervals{0.5, 1.0, 2.0, 5.0, 10.0};
constexpr std::array<std::int64_t, 7> rowCounts{3, 5, 7, 9, 12, 16, 24};
constexpr std::array languages{Language::automatic, Language::en, Language::zh};

// Adds the quotes that a text value carries in the settings file, where numbers go bare. It
// escapes nothing, so the text must hold no quote or backslash of its own.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

ChoiceItem choice(std::string title, bool checked, std::function<Config::Edit(Config&)> pick) {
    ChoiceItem item;
    item.title = std::move(title);
    item.checked = checked;
    item.pick = std::move(pick);
    return item;
}

// An entry with neither pick nor action, so choosing it does nothing until the caller gives it an
// action, as the updates menu does.
ChoiceItem plain(std::string title, bool enabled) {
    ChoiceItem item;
    item.title = std::move(title);
    item.enabled = enabled;
    return item;
}

// A QMenu of the entries, blocking until it closes.
std::optional<std::size_t> showMenu(const std::vector<ChoiceItem>& entries, QPoint at) {
    QMenu menu;
    std::vector<QAction*> actions;
    for (const ChoiceItem& entry : entries) {
        if (entry.separator) {
            // A separator takes a place in the list too, so a position in actions is also the
            // index in entries: with A, a separator and B, choosing B gives 2.
            actions.push_back(menu.addSeparator());
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.title));
        action->setEnabled(entry.enabled);
        // Only the chosen entry is checkable: the widget styles draw an empty box beside every other
        // checkable one, where a menu of choices shows a mark by the chosen entry alone.
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        actions.push_back(action);
    }
    // Runs its own event loop until the menu closes, and gives null when it is dismissed without a
    // choice.
    QAction* chosen = menu.exec(at);
    const auto found = std::find(actions.begin(), actions.end(), chosen);
    if (!chosen || found == actions.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - actions.begin());
}

} // namespace

Point ControlFace::menuAnchor(const Rect& row) {
    return {row.maxX() - 62, row.maxY() - 4};
}

// Made afresh from state_ at each call, so the marks match the current settings. The pick
// functions capture their values by copy and change only the Config passed to them; nothing
// changes until one is called.
std::vector<ChoiceItem> ControlFace::choices(const Item& item) {
    using Kind = Item::Kind;
    const Config& config = state_.config;
    std::vector<ChoiceItem> entries;
    switch (item.kind) {
    case Kind::interval:
        for (double x : intervals) {
            entries.push_back(choice(seconds(x), x == config.interval, [x](Config& c) {
                c.interval = x;
                return Config::Edit{"interval", trim(x)};
            }));
        }
        break;
    case Kind::rows:
        for (std::int64_t n : rowCounts) {
            entries.push_back(choice(std::to_string(n), n == config.maxProcesses, [n](Config& c) {
                c.maxProcesses = n;
                return Config::Edit{"maxProcesses", std::to_string(n)};
            }));
        }
        break;
    case Kind::language:
        for (Language language : languages) {
            entries.push_back(choice(name(language), language == config.language, [language](Config& c) {
                c.language = language;
                return Config::Edit{"language", quoted(rawValue(language))};
            }));
        }
        break;
    case Kind::updates: {
        for (UpdateMode mode : allCases<UpdateMode>()) {
            entries.push_back(choice(name(mode), mode == config.updates, [mode](Config& c) {
                c.updates = mode;
                return Config::Edit{"updates", quoted(rawValue(mode))};
            }));
        }
        ChoiceItem line;
        line.separator = true;
        entries.push_back(std::move(line));
        if (!state_.updateStatus.empty()) {
            entries.push_back(plain(state_.updateStatus, false));
        }
        ChoiceItem now = plain(state_.updateAction, true);
        // Borrows the face, so this entry must not outlive it.
        now.action = [this] { updateNow(); };
        entries.push_back(std::move(now));
        break;
    }
    case Kind::shows: {
        const std::string most = std::to_string(Config::menuBarMost);
        entries.push_back(plain(Strings::pick("Up to " + most, "最多 " + most + " 项"), false));
        const std::size_t count = config.menuBarShows.size();
        for (MenuBarMetric metric : allCases<MenuBarMetric>()) {
            // Captured as it stands when the menu is built; the pick asks for the opposite, so one
            // entry serves for adding and removing.
            const bool checked = std::find(config.menuBarShows.begin(), config.menuBarShows.end(), metric) !=
                                 config.menuBarShows.end();
            ChoiceItem entry = choice(ControlPanel::name(metric), checked, [metric, checked](Config& c) {
                return c.setMenuBarShows(metric, !checked);
            });
            // The last figure cannot be removed, nor a fourth added.
            entry.enabled = checked ? count > 1 : count < Config::menuBarMost;
            entries.push_back(std::move(entry));
        }
        break;
    }
    default:
        // A kind without a menu leaves the list empty, which choose takes as nothing to show.
        break;
    }
    return entries;
}

// Looks up the built row, shows its menu and carries out the chosen entry. An item whose row is
// not built now does nothing.
void ControlFace::choose(const Item& item) {
    const Row* shown = row(item);
    if (!shown) {
        return;
    }
    std::vector<ChoiceItem> entries = choices(item);
    if (entries.empty()) {
        return;
    }
    // Worked out before the menu opens, and the row pointer is not used afterwards: events still
    // run while the menu is up, and a rebuild then clears rows_.
    const Point anchor = menuAnchor(shown->frame);
    const QPoint at = mapToGlobal(QPointF(anchor.x, anchor.y)).toPoint();
    choosing_ = true;
    const auto chosen = presentMenu ? presentMenu(entries, at) : showMenu(entries, at);
    choosing_ = false;
    // A presenter put in by a caller may return any index, so the range and the entry's state are
    // checked here as well.
    if (!chosen || *chosen >= entries.size() || !entries[*chosen].enabled || entries[*chosen].separator) {
        return;
    }
    const ChoiceItem& entry = entries[*chosen];
    if (entry.pick) {
        picked(entry);
    } else if (entry.action) {
        entry.action();
    }
}

// The order matters: the pick changes state_.config in place, the face is rebuilt from it, and
// onChange comes last, so its receiver finds the face already showing the new value.
void ControlFace::picked(const ChoiceItem& choice) {
    // Calling an empty std::function would throw.
    if (!choice.pick) {
        return;
    }
    const Config::Edit edit = choice.pick(state_.config);
    if (edit.key == "language") {
        // The rebuilt face, and every other text, speak the chosen language at once.
        Strings::language = state_.config.language;
    }
    build();
    if (onChange) {
        onChange(state_.config, edit.key, edit.value);
    }
}

// Changes no setting and rebuilds nothing; the request only goes out through onAction.
void ControlFace::updateNow() {
    if (onAction) {
        onAction(Action{Action::Kind::update});
    }
}

} // namespace rumo::ui
