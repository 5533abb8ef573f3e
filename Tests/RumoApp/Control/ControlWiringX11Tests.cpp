// The control pop-up as the app delegate wires it, on an Xvfb of this program's own with a private session
// bus, fake providers and a fake login item: a right click on the panel opens it at the pointer, the Memory
// disc rewrites exactly the "modules" line of the settings file and the panel drops the module, Escape and
// a click on the panel close it, a process row's key finds its process (a stale one none), the login row
// and the sort control. Screenshots go to pictures/control-wiring/.
#include "FakeLoginItem.h"
#include "RumoApp/App/DelegateFixture.h"
#include "RumoApp/Settings/ConfigStore.h"
#include "RumoUI/Strings/Strings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sstream>

// POSIX leaves this declaration to the program. It must stay at global scope, because inside the
// unnamed namespace it would name a different variable.
extern char** environ;

using namespace rumo;
using rumo::app::AppDelegate;
using rumo::app::test::FakeLoginItem;

namespace {

// A final newline adds no empty entry: "a\nb\n" and "a\nb" both give two lines. That lets two
// versions of the settings be compared index by index.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The delegate with the commented default settings file and a fake login item, in English.
class ControlWiring : public test::DelegateFixture {
protected:
    // English is forced because the tests match displayed text such as "Memory used" and "System
    // process". The clearing follows the base set-up, so nothing put there by it survives.
    void SetUp() override {
        DelegateFixture::SetUp();
        ui::Strings::language = Language::en;
        settingsAtLaunch.clear();
    }
    // The language is static and outlives the fixture, so it is handed back for the tests that
    // follow.
    void TearDown() override {
        DelegateFixture::TearDown();
        ui::Strings::language = Language::automatic;
    }

    // Returns once the panel is on screen and the model holds its first snapshot, so tests can use
    // both without waiting again. The process list has to be stored before the base launch is
    // called.
    void launch(Reading<ProcessList> processes = Snapshot::sample(4, 4, 6).processes) {
        processesAtLaunch = std::move(processes);
        AppDelegate::Parts parts;
        parts.loginItem = std::make_unique<FakeLoginItem>(login);
        DelegateFixture::launch(nullptr, std::move(parts));
        ASSERT_TRUE(delegate->panelWindow.panel && test::exposed(*delegate->panelWindow.panel));
        ASSERT_TRUE(test::eventually([&] { return delegate->model.snapshot().has_value(); }));
    }
    ui::ControlPanel& control() { return delegate->control(); }
    QRect popUpFrame() { return test::windowGeometry(control().window().winId()); }
    // Turns a point measured from the pop-up's top-left corner into a screen point, cutting off
    // fractions. With the pop-up at 160, 140, the point 37, 37 becomes 197, 177.
    QPoint onPopUp(ui::Point at) { return popUpFrame().topLeft() + QPoint(int(at.x), int(at.y)); }
    bool popUpShows() {
        return test::eventually([&] { return control().isShown() && test::exposed(control().window()); });
    }
    // Both the control's own flag and the window must agree, so a flag cleared over a window still
    // on screen does not pass.
    bool popUpCloses() {
        return test::eventually([&] { return !control().isShown() && !control().window().isVisible(); });
    }
    // Judges the drawn scene and not the config, by looking for a hover region whose English text
    // starts with the memory wording.
    bool panelShowsMemory() const {
        const auto& hovers = delegate->model.canvasView()->scene().hovers;
        return std::any_of(hovers.begin(), hovers.end(), [](const ui::HoverRegion& hover) {
            return hover.text.starts_with("Memory used");
        });
    }

    // Shared with the fake handed over in launch, so a test can change the state or read the calls
    // while the delegate owns the item.
    std::shared_ptr<FakeLoginItem::Record> login = std::make_shared<FakeLoginItem::Record>();
};

TEST_F(ControlWiring, ARightClickOnThePanelOpensThePopUpWhoseMemoryDiscRewritesOnlyTheModulesKey) {
    launch();
    // Gives the panel a known position and keeps its size; the click points below are computed
    // from the frame after it has settled.
    delegate->panelWindow.panel->setFrame({100, 100, frame().width, frame().height});
    settle();
    ASSERT_TRUE(panelShowsMemory());
    const std::string before = settingsText();
    ASSERT_NE(before.find("//"), std::string::npos) << "the commented default file";

    const QPoint at(static_cast<int>(frame().x) + 60, static_cast<int>(frame().y) + 40);
    // Button 3 is the right button in X.
    ASSERT_TRUE(test::clickAt(at, 3));
    ASSERT_TRUE(popUpShows());
    EXPECT_EQ(popUpFrame(), QRect(at, QSize(290, 222))) << "opens with its top-left corner at the pointer";
    EXPECT_FALSE(control().face().process()) << "the panel's canvas names no process row";
    test::runFor(300); // the fade-in
    test::screenshot("control-wiring", "popup-over-panel");

    ASSERT_TRUE(test::clickAt(onPopUp({37, 37})));
    ASSERT_TRUE(test::eventually([&] { return settingsText() != before; }));
    const std::vector<std::string> old = linesOf(before);
    const std::vector<std::string> now = linesOf(settingsText());
    // Must hold before the loop, which indexes both lists by the length of the old one.
    ASSERT_EQ(now.size(), old.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (now[i] != old[i]) {
            changed.push_back(now[i]);
        }
    }
    ASSERT_EQ(changed.size(), 1u) << "every comment and every other key stay as they were";
    // The indent and the trailing comma are part of the match, so the line's layout must survive
    // the rewrite as well.
    EXPECT_EQ(changed[0], R"(  modules: ["cpu", "network", "processes"],)");
    EXPECT_EQ(delegate->model.config().modules,
              (std::vector<ModuleID>{ModuleID::cpu, ModuleID::network, ModuleID::processes}));
    EXPECT_TRUE(test::eventually([&] { return !panelShowsMemory(); })) << "the panel drops the module";
    EXPECT_TRUE(control().isShown()) << "a toggle keeps the pop-up open";
    EXPECT_EQ(control().face().state().config, delegate->model.config());
    test::runFor(300);
    test::screenshot("control-wiring", "popup-memory-off");

    ASSERT_TRUE(test::xdotool({"key", "Escape"}));
    EXPECT_TRUE(popUpCloses());

    // Open again, then a click on the panel closes it.
    ASSERT_TRUE(test::clickAt(at, 3));
    ASSERT_TRUE(popUpShows());
    settle();
    // This point lies 30 below the panel's top, while the pop-up starts 40 below it, so the click
    // lands on the panel whatever its width.
    ASSERT_TRUE(
        test::clickAt(QPoint(static_cast<int>(frame().maxX()) - 30, static_cast<int>(frame().y) + 30)));
    EXPECT_TRUE(popUpCloses());
}

TEST_F(ControlWiring, AnEditOfTheFileShowsInTheOpenPopUp) {
    launch();
    delegate->showControl({200, 200}, std::nullopt);
    ASSERT_TRUE(popUpShows());
    // The value is given as it stands in the file, so the string's quotes are part of it.
    app::ConfigStore::update("palette", "\"warm\"");
    EXPECT_TRUE(test::eventually([&] { return control().face().state().config.palette == PaletteID::warm; }));
}

// A `sleep` child of the test, so the process found can be a real target.
class Child {
public:
    // The argument array takes pointers to mutable characters, hence the local arrays, and must
    // end in a null pointer.
    Child() {
        char name[] = "sleep";
        char seconds[] = "60";
        char* argv[] = {name, seconds, nullptr};
        if (posix_spawnp(&pid_, "sleep", nullptr, nullptr, argv, environ) != 0) {
            // The pid is unspecified after a failed spawn; zero marks that there is no child.
            pid_ = 0;
        }
    }
    ~Child() {
        // Without this guard a failed spawn would call kill with pid 0, which signals the test's
        // whole process group. The wait after the kill reaps the child so that no zombie remains.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::int32_t pid() const { return pid_; }
    // The figures are invented, but the start time is read from the running system, so the row
    // describes the real process and not just its number.
    ProcessSample row() const {
        ProcessSample sample{pid_, "sleep", 0, 4096};
        sample.startTime = sys::ProcFacts(sys::Root::system()).startTime(pid_);
        return sample;
    }

private:
    pid_t pid_ = 0;
};

// Three keys go in turn to the same pop-up: one that can be ended, one that matches nothing and
// one that is refused. Each must replace both the face's process and the delegate's target, with
// nothing left over from the key before.
TEST_F(ControlWiring, AProcessKeyFromTheMemoryListOpensWithItsContextAndAStaleKeyWithNone) {
    Child child;
    ASSERT_GT(child.pid(), 0);
    ProcessSample heavy{1, "init", 5, 1024};
    heavy.startTime = sys::ProcFacts(sys::Root::system()).startTime(1);
    // The child is in the memory list alone and pid 1 in the CPU list alone, so finding the child
    // takes the second lookup.
    launch(Reading<ProcessList>::of({{heavy}, {child.row()}}));
    const std::string key = "pid " + std::to_string(child.pid());
    app::PanelCanvasView& canvas = *delegate->model.canvasView();

    canvas.onContextMenu({300, 200}, key);
    ASSERT_TRUE(popUpShows());
    // The process rows add 112 to the height of 222 that the pop-up has without them.
    EXPECT_EQ(popUpFrame().size(), QSize(290, 334));
    EXPECT_EQ(control().face().process(), (ui::ControlProcessContext{"sleep", child.pid()}));
    ASSERT_TRUE(delegate->ending.target());
    EXPECT_EQ(delegate->ending.target()->identity.pid, child.pid());
    test::runFor(300);
    test::screenshot("control-wiring", "popup-with-process");

    canvas.onContextMenu({300, 200}, "pid 999999");
    EXPECT_FALSE(control().face().process());
    EXPECT_FALSE(delegate->ending.target()) << "a stale key leaves nothing to end";
    // Polled, since the window's new size can arrive later than the change of the face.
    EXPECT_TRUE(test::eventually([&] { return popUpFrame().size() == QSize(290, 222); }));

    // A refused row opens with the reason in place of the End rows.
    canvas.onContextMenu({300, 200}, "pid 1");
    EXPECT_EQ(control().face().process(), (ui::ControlProcessContext{"init", 1, "System process"}));
    EXPECT_FALSE(delegate->ending.target());
}

TEST_F(ControlWiring, TheLoginRowSwitchesOrAsksForApprovalByClosingThePopUp) {
    launch();
    delegate->showControl({200, 200}, std::nullopt);
    ASSERT_TRUE(popUpShows());
    EXPECT_EQ(control().face().state().loginItem, LoginItemState::off);

    // The callback is called directly and its effects are checked at once, so the switch and the
    // refresh must be finished when it returns.
    control().onLoginItem();
    EXPECT_EQ(login->sets, std::vector<bool>{true});
    EXPECT_EQ(control().face().state().loginItem, LoginItemState::on) << "refreshed with the new state";
    EXPECT_TRUE(log.contains("lifecycle", "login item: off -> on"));
    EXPECT_TRUE(control().isShown());

    // Changes the state behind the delegate's back. The press must act on the current state, not
    // on the one the pop-up last showed.
    login->state = LoginItemState::needsApproval;
    control().onLoginItem();
    // The single entry is the one from the first press.
    EXPECT_EQ(login->sets.size(), 1u) << "nothing is registered";
    EXPECT_EQ(login->settingsOpened, 1);
    EXPECT_TRUE(popUpCloses());
    EXPECT_TRUE(log.contains("lifecycle", "login item: needsApproval -> needsApproval"));
}

TEST_F(ControlWiring, TheSortInForceWritesNothingAndTheOtherWritesItsKey) {
    launch();
    const std::string before = settingsText();
    struct stat was {};
    ASSERT_EQ(::stat(settingsFile().c_str(), &was), 0);
    app::PanelCanvasView& canvas = *delegate->model.canvasView();

    canvas.onSort(delegate->model.config().processSort);
    struct stat is {};
    ASSERT_EQ(::stat(settingsFile().c_str(), &is), 0);
    // Contents alone would not reveal a rewrite with identical text. A file put in place by
    // renaming has another inode, so an unchanged number rules that out.
    EXPECT_EQ(is.st_ino, was.st_ino) << "the file was not replaced";
    EXPECT_EQ(settingsText(), before);

    canvas.onSort(ProcessSort::memory);
    EXPECT_EQ(delegate->model.config().processSort, ProcessSort::memory);
    const std::string after = settingsText();
    EXPECT_NE(after.find(R"(processSort: "memory")"), std::string::npos) << after;
    // An equal line count shows that the key's existing line was changed and none was added.
    EXPECT_EQ(linesOf(after).size(), linesOf(before).size());
}

TEST_F(ControlWiring, ThePopUpsPanelToggleHidesAndShowsThePanel) {
    launch();
    ASSERT_TRUE(delegate->panelWindow.panel->isVisible());
    delegate->showControl({200, 200}, std::nullopt);
    ASSERT_TRUE(popUpShows());
    EXPECT_TRUE(control().face().state().panelVisible);
    control().onTogglePanel();
    EXPECT_FALSE(delegate->panelWindow.panel->isVisible());
    // Asks the delegate for a new state, whereas the check before the toggle read the one the open
    // pop-up was given.
    EXPECT_FALSE(delegate->controlState().panelVisible);
    control().onTogglePanel();
    EXPECT_TRUE(delegate->panelWindow.panel->isVisible());
}

} // namespace
