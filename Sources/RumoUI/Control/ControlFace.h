#pragma once
// The control pop-up's content: fifteen round toggles (discs) with labels, the process rows above them when
// the pop-up acts on a process, the seven list rows below them after More, and a ring around the current
// palette, all as layers. It keeps its own copy of the settings, changes it at once on every toggle or
// choice, and reports the change with the key and value text for the settings file; every other action
// leaves through onAction. Rebuilt wholesale on a change that matters; hover and press only repaint.
// Main thread only.

#include "RumoUI/Control/ChoiceItem.h"
#include "RumoUI/Control/ControlItem.h"
#include "RumoUI/Control/ControlState.h"
#include "RumoUI/Layers/GradientLayer.h"
#include "RumoUI/Layers/LayerWidget.h"
#include "RumoUI/Layers/ShapeLayer.h"
#include "RumoUI/Layers/TextLayer.h"
#include "RumoUI/Text/FontSpec.h"

#include <QImage>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::ui {

class ControlFace : public LayerWidget {
public:
    using Item = ControlItem;
    using Action = ControlAction;
    using State = ControlPanelState;
    using ProcessContext = ControlProcessContext;

    struct Disc {
        explicit Disc(Item shown)
            : item(shown) {}
        Item item;
        std::shared_ptr<Layer> layer;            // 30 x 30 container; the press squeezes it
        std::shared_ptr<Layer> base;             // background
        std::shared_ptr<Layer> fill;             // the palette's colour, shown while the toggle is lit
        std::shared_ptr<GradientLayer> gradient; // palette discs only
        std::shared_ptr<Layer> glyph;            // the icon: its background shows through the icon's mask
        std::shared_ptr<TextLayer> label;
        Rect cell; // hit area
    };
    struct Row {
        explicit Row(Item shown)
            : item(shown) {}
        Item item;
        std::shared_ptr<Layer> highlight;
        std::shared_ptr<TextLayer> title;
        std::shared_ptr<TextLayer> value;
        std::shared_ptr<Layer> glyphs; // the menu-bar figures' icons ("Menu bar shows" only)
        Rect frame;                    // hit area
    };

    // Shows a menu of these entries with its top-left corner at a global point and waits until it closes;
    // the index of the entry chosen, if any. The default is a QMenu; tests put their own in.
    using MenuPresenter = std::function<std::optional<std::size_t>(const std::vector<ChoiceItem>&, QPoint)>;

    static constexpr FontSpec labelFont{10.5, FontSpec::medium};
    static constexpr FontSpec titleFont{13, FontSpec::medium};
    static constexpr FontSpec valueFont{12, FontSpec::regular};
    // Two blanks and a single right-pointing angle quotation mark.
    static constexpr std::string_view suffix = "  \u203A";
    static constexpr double dimmed = 0.35;

    explicit ControlFace(State state, QWidget* parent = nullptr, Ticker& ticker = Ticker::shared());

    std::function<void(const Config& config, const std::string& key, const std::string& value)> onChange;
    std::function<void(Action)> onAction;
    std::function<void()> onResize; // the height changed (More)
    MenuPresenter presentMenu;

    const State& state() const { return state_; }
    const std::optional<ProcessContext>& process() const { return process_; }
    bool expanded() const { return expanded_; }
    // Without a rebuild; ControlPanel collapses the face at every opening and then builds.
    void setExpanded(bool expanded) { expanded_ = expanded; }
    // A menu is open.
    bool choosing() const { return choosing_; }
    const std::vector<Disc>& discs() const { return discs_; }
    const std::vector<Row>& rows() const { return rows_; }
    const ShapeLayer& ring() const { return *ring_; }
    const std::optional<Item>& hovered() const { return hovered_; }
    const std::optional<Item>& pressed() const { return pressed_; }
    // The backing scale of the last build.
    double buildScale() const { return buildScale_; }
    // 290 by the face's height.
    QSize sizeHint() const override;
    double faceHeight() const;

    // Layout and drawing (ControlFaceBuild.cpp, ControlFacePaint.cpp).
    void build();
    void paint(bool animated);
    // The backing scale: the window's, else the main screen's, else 2.
    double backingScale() const;

    // Texts (ControlTexts.cpp).
    std::string label(const Item& item) const;
    std::string value(const Item& item) const;
    bool isOn(const Item& item) const;
    std::string updatesValue() const;
    std::string loginValue() const;
    static std::string name(Language language);
    static std::string name(UpdateMode mode);
    // The seconds and " s" / " 秒".
    static std::string seconds(double value);
    // A whole number without a fraction ("1", "10"), anything else in the shortest decimal form ("0.5").
    static std::string trim(double value);

    // Icons (ControlIcons.cpp).
    std::optional<std::string_view> symbol(const Item& item) const;
    // The disc icon as a mask (only its alpha counts), side x scale pixels rounded up.
    std::optional<QImage> glyphImage(const Item& item, double side, double scale) const;

    // Interaction (ControlFaceInput.cpp).
    void apply(const State& state);
    void apply(const State& state, const std::optional<ProcessContext>& process);
    std::optional<Item> item(Point at) const;
    void activate(const Item& item);
    void flipped(const Item& item, const std::string& key, const std::string& value);
    void squeeze(const Disc& disc, bool down);

    // Menus (ControlChoices.cpp).
    // The entries of that row's menu; none for an item without one.
    std::vector<ChoiceItem> choices(const Item& item);
    void choose(const Item& item);
    void picked(const ChoiceItem& choice);
    void updateNow();
    // Where a row's menu opens, in face coordinates: 62 left of the row's right edge, 4 above its bottom.
    static Point menuAnchor(const Rect& row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Row addRow(const Item& item, double y, const QColor& titleColor, Layer& host, double scale);
    void placeGlyphs(const std::vector<MenuBarMetric>& metrics, Row& row, Layer& host, double scale);
    bool isDimmed(const Item& item) const;
    const Disc* disc(const Item& item) const;
    const Row* row(const Item& item) const;

    State state_;
    std::optional<ProcessContext> process_;
    bool expanded_ = false;
    bool choosing_ = false;
    std::vector<Disc> discs_;
    std::vector<Row> rows_;
    std::shared_ptr<ShapeLayer> ring_;
    std::optional<Item> hovered_;
    std::optional<Item> pressed_;
    double buildScale_ = 2;
};

} // namespace rumo::ui
