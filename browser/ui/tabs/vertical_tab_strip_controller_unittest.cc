// The vertical strip's display state as a table of (state, event) -> state,
// the facts that lead to each event (the pointer, the window's activation,
// full screen, the preferences) on mock time, and a resize drag that the
// strip collapsing under it drops.
#include "browser/ui/tabs/vertical_tab_strip_controller.h"

#include <string>
#include <vector>

#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

using State = VerticalTabStripController::State;
using Event = VerticalTabStripController::Event;
using Fullscreen = VerticalTabStripController::Fullscreen;
using Support = VerticalTabStripController::Support;

constexpr State C = State::kCollapsed;
constexpr State F = State::kFloating;
constexpr State E = State::kExpanded;

constexpr char kShowFullscreenToolbar[] = "browser.show_fullscreen_toolbar";

class RecordingObserver : public VerticalTabStripController::Observer {
 public:
  void OnVerticalTabStripStateChanged(State previous, State current) override {
    changes.push_back({previous, current});
  }
  void OnVerticalTabsShownChanged() override { ++shown_changes; }
  void OnVerticalTabStripGeometryChanged() override { ++geometry_changes; }
  std::vector<std::pair<State, State>> changes;
  int shown_changes = 0;
  int geometry_changes = 0;
};

class VerticalTabStripControllerTest : public ZelkoBrowserTestBase {
 protected:
  VerticalTabStripControllerTest()
      : ZelkoBrowserTestBase(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}

  PrefService* prefs() { return profile()->GetPrefs(); }
  std::unique_ptr<VerticalTabStripController> Make(State state) {
    auto controller =
        std::make_unique<VerticalTabStripController>(prefs(), Support::kVerticalTabs);
    controller->SetState(state);
    return controller;
  }
};

TEST_F(VerticalTabStripControllerTest, EveryEventFromEveryState) {
  struct Row {
    Event event;
    const char* name;
    // What the event leads to from collapsed, floating and expanded; the
    // state itself where it changes nothing.
    State from_collapsed, from_floating, from_expanded;
  } rows[] = {
      {Event::kToggle, "toggle", E, E, C},
      {Event::kCollapsedPrefSet, "collapsed pref set", C, C, C},
      {Event::kCollapsedPrefCleared, "collapsed pref cleared", E, E, E},
      {Event::kFloatingTimerFired, "floating timer", F, F, E},
      {Event::kPointerLeft, "pointer left", C, C, E},
      {Event::kWindowDeactivated, "window deactivated", C, C, E},
      {Event::kFloatingDisabled, "floating disabled", C, C, E},
      {Event::kVerticalTabsHidden, "vertical tabs hidden", C, C, E},
      {Event::kFullscreenWithoutToolbar, "full screen without toolbar", C, C, C},
      {Event::kTabDragStarted, "tab drag started", E, E, E},
      {Event::kTabDragEndedOverStrip, "tab drag ended over the strip", F, F, F},
      {Event::kTabDragEnded, "tab drag ended", C, C, C},
  };
  for (const Row& row : rows) {
    const std::pair<State, State> cells[] = {
        {C, row.from_collapsed}, {F, row.from_floating}, {E, row.from_expanded}};
    for (const auto& [from, to] : cells) {
      SCOPED_TRACE(std::string(row.name) + " from " + std::to_string(static_cast<int>(from)));
      const std::optional<State> next = VerticalTabStripController::Next(from, row.event);
      EXPECT_EQ(from == to ? std::nullopt : std::optional<State>(to), next);
      // The controller follows the table and tells its observers once per
      // change, with the state it left.
      std::unique_ptr<VerticalTabStripController> controller = Make(from);
      RecordingObserver observer;
      controller->AddObserver(&observer);
      EXPECT_EQ(from != to, controller->HandleEvent(row.event));
      EXPECT_EQ(to, controller->state());
      if (from != to) {
        EXPECT_EQ(from, controller->last_state());
        EXPECT_EQ((std::vector<std::pair<State, State>>{{from, to}}), observer.changes);
      } else {
        EXPECT_TRUE(observer.changes.empty());
      }
      controller->RemoveObserver(&observer);
    }
  }
}

// What the window and its views report, in order, and where the strip
// ends up: its state, whether the wait to float still runs, whether the
// strip hides, and the width it stores.
TEST_F(VerticalTabStripControllerTest, SequencesOfFactsLeadToTheirStates) {
  enum class Op {
    kActivate,
    kDeactivate,
    kEnter,
    kExit,
    kPress,
    kWait,  // `arg` milliseconds
    kFloatingOff,
    kVerticalTabsOff,
    kToolbarHiddenInFullscreen,
    kFullscreenBrowser,
    kFullscreenTab,
    kFullscreenNone,
    kToggle,
    kCollapseCommand,  // what the collapse command does: flip the stored value
    kDragStart,
    kDragEnd,
    kResize,  // a drag report of the edge: `arg` pixels from the press
    kResizeDone,
  };
  struct Step {
    Op op;
    int arg = 0;
  };
  struct Row {
    const char* name;
    State start;
    std::vector<Step> steps;
    State state;
    bool timer_running;
    bool hidden;
    int stored_width;
  } rows[] = {
      {"hovering a collapsed strip floats it after 400 ms",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 399}}, C, true, false, 220},
      {"... and at 400 ms it floats",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}}, F, false, false, 220},
      {"leaving the widget collapses a floating strip",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}, {Op::kExit}}, C, false, false, 220},
      {"leaving before the wait ends drops it",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 200}, {Op::kExit}, {Op::kWait, 400}},
       C, false, false, 220},
      {"an inactive window never floats",
       C, {{Op::kEnter}, {Op::kWait, 1000}}, C, false, false, 220},
      {"activated while hovered, it starts the wait",
       C, {{Op::kEnter}, {Op::kActivate}, {Op::kWait, 401}}, F, false, false, 220},
      {"deactivating drops the wait",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kDeactivate}, {Op::kWait, 1000}},
       C, false, false, 220},
      {"deactivating ends floating",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}, {Op::kDeactivate}}, C, false, false,
       220},
      {"with floating off hovering does nothing",
       C, {{Op::kFloatingOff}, {Op::kActivate}, {Op::kEnter}, {Op::kWait, 1000}},
       C, false, false, 220},
      {"switching floating off ends floating",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}, {Op::kFloatingOff}}, C, false, false,
       220},
      {"a press with floating on keeps the wait going",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 300}, {Op::kPress}, {Op::kWait, 101}},
       F, false, false, 220},
      {"an expanded strip does not float on hover",
       E, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 1000}}, E, false, false, 220},
      {"switching vertical tabs off ends floating",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}, {Op::kVerticalTabsOff}},
       C, false, false, 220},
      {"the toggle expands a floating strip",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}, {Op::kToggle}}, E, false, false, 220},
      {"browser full screen with the toolbar changes nothing",
       E, {{Op::kFullscreenBrowser}}, E, false, false, 220},
      {"browser full screen without the toolbar collapses and hides the strip",
       E, {{Op::kToolbarHiddenInFullscreen}, {Op::kFullscreenBrowser}}, C, false, true, 220},
      {"hiding the toolbar in full screen does the same",
       E, {{Op::kFullscreenBrowser}, {Op::kToolbarHiddenInFullscreen}}, C, false, true, 220},
      {"there hovering floats the strip even with floating off",
       E, {{Op::kFloatingOff}, {Op::kToolbarHiddenInFullscreen}, {Op::kFullscreenBrowser},
           {Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}}, F, false, false, 220},
      {"and leaving hides it again",
       E, {{Op::kFloatingOff}, {Op::kToolbarHiddenInFullscreen}, {Op::kFullscreenBrowser},
           {Op::kActivate}, {Op::kEnter}, {Op::kWait, 401}, {Op::kExit}}, C, false, true, 220},
      {"out of full screen it shows again",
       E, {{Op::kToolbarHiddenInFullscreen}, {Op::kFullscreenBrowser}, {Op::kFullscreenNone}},
       C, false, false, 220},
      {"a tab's full screen is not the browser's",
       E, {{Op::kToolbarHiddenInFullscreen}, {Op::kFullscreenTab}}, E, false, false, 220},
      {"a tab drag expands a collapsed strip while it lasts",
       C, {{Op::kDragStart}}, E, false, false, 220},
      {"ending away from the strip collapses it",
       C, {{Op::kDragStart}, {Op::kDragEnd}}, C, false, false, 220},
      {"ending over the strip floats it",
       C, {{Op::kActivate}, {Op::kEnter}, {Op::kDragStart}, {Op::kDragEnd}}, F, false, false, 220},
      {"a drag of the edge stores the width it asks for",
       E, {{Op::kResize, 30}, {Op::kResize, 40}, {Op::kResizeDone, 45}}, E, false, false, 265},
      {"limited to three pinned tabs and 482",
       E, {{Op::kResize, 1000}, {Op::kResizeDone, 1000}}, E, false, false, 482},
      {"... at the narrow end too",
       E, {{Op::kResize, -1000}, {Op::kResizeDone, -1000}}, E, false, false, 114},
      // The handle held, the strip collapsed by a command (or a key bound to
      // it), the handle released: the rest of the drag is dropped.
      {"press the handle, collapse by command, release",
       E, {{Op::kResize, 20}, {Op::kCollapseCommand}, {Op::kResize, 40}, {Op::kResizeDone, 40}},
       C, false, false, 240},
      {"the same by the toggle",
       E, {{Op::kResize, 20}, {Op::kToggle}, {Op::kResizeDone, 60}}, C, false, false, 240},
      {"a collapsed strip takes no drag",
       C, {{Op::kResize, 50}, {Op::kResizeDone, 50}}, C, false, false, 220},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prefs()->ClearPref(tabs::kVerticalTabsExpandedWidth);
    prefs()->ClearPref(tabs::kVerticalTabsFloatingEnabled);
    prefs()->ClearPref(tabs::kVerticalTabsEnabled);
    prefs()->SetBoolean(tabs::kVerticalTabsCollapsed, row.start == C);
    prefs()->SetBoolean(kShowFullscreenToolbar, true);
    VerticalTabStripController controller(prefs(), Support::kVerticalTabs);
    ASSERT_EQ(row.start, controller.state());
    std::unique_ptr<base::ScopedClosureRunner> drag;
    // The strip's width now, as the view would measure it.
    auto width_now = [&] {
      return controller.state() == C ? VerticalTabStripController::kCollapsedWidth
                                     : controller.GetExpandedWidth();
    };
    for (const Step& step : row.steps) {
      switch (step.op) {
        case Op::kActivate:
          controller.OnWindowActivationChanged(true);
          break;
        case Op::kDeactivate:
          controller.OnWindowActivationChanged(false);
          break;
        case Op::kEnter:
          controller.OnPointerEntered();
          break;
        case Op::kExit:
          controller.OnPointerExited();
          break;
        case Op::kPress:
          controller.OnPointerPressed();
          break;
        case Op::kWait:
          task_environment_.FastForwardBy(base::Milliseconds(step.arg));
          break;
        case Op::kFloatingOff:
          prefs()->SetBoolean(tabs::kVerticalTabsFloatingEnabled, false);
          break;
        case Op::kVerticalTabsOff:
          prefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
          break;
        case Op::kToolbarHiddenInFullscreen:
          prefs()->SetBoolean(kShowFullscreenToolbar, false);
          break;
        case Op::kFullscreenBrowser:
          controller.OnFullscreenChanged(Fullscreen::kBrowser);
          break;
        case Op::kFullscreenTab:
          controller.OnFullscreenChanged(Fullscreen::kTab);
          break;
        case Op::kFullscreenNone:
          controller.OnFullscreenChanged(Fullscreen::kNone);
          break;
        case Op::kToggle:
          controller.Toggle();
          break;
        case Op::kCollapseCommand:
          prefs()->SetBoolean(tabs::kVerticalTabsCollapsed,
                              !prefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
          break;
        case Op::kDragStart:
          drag = controller.ExpandForDrag();
          EXPECT_TRUE(drag);
          break;
        case Op::kDragEnd:
          drag.reset();
          break;
        case Op::kResize:
        case Op::kResizeDone:
          controller.OnResize(step.arg, step.op == Op::kResizeDone, width_now());
          break;
      }
    }
    EXPECT_EQ(row.state, controller.state());
    EXPECT_EQ(row.timer_running, controller.floating_timer_running());
    EXPECT_EQ(row.hidden, controller.ShouldHideStrip());
    EXPECT_EQ(row.stored_width, prefs()->GetInteger(tabs::kVerticalTabsExpandedWidth));
    // Every row lets go of the handle.
    EXPECT_FALSE(controller.IsResizing());
    drag.reset();
  }
}

// The toggle changes this window at once and stores the choice; another
// window of the profile follows the stored value.
TEST_F(VerticalTabStripControllerTest, TheToggleStoresTheStateAndOtherWindowsFollow) {
  VerticalTabStripController mine(prefs(), Support::kVerticalTabs);
  VerticalTabStripController other(prefs(), Support::kVerticalTabs);
  ASSERT_EQ(E, mine.state());
  mine.Toggle();
  EXPECT_EQ(C, mine.state());
  EXPECT_TRUE(prefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
  EXPECT_EQ(C, other.state());
  // Floating in one window leaves the stored value and the other alone.
  mine.OnWindowActivationChanged(true);
  mine.OnPointerEntered();
  task_environment_.FastForwardBy(base::Milliseconds(401));
  EXPECT_EQ(F, mine.state());
  EXPECT_EQ(C, other.state());
  EXPECT_TRUE(prefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
  other.Toggle();
  EXPECT_EQ(E, other.state());
  EXPECT_EQ(E, mine.state());
  EXPECT_FALSE(prefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
}

// A window that cannot show vertical tabs (a popup, or the switch that
// turns them off) reads them off whatever the preference says, and never
// floats or hides.
TEST_F(VerticalTabStripControllerTest, AWindowWithoutVerticalTabsNeverFloatsOrHides) {
  prefs()->SetBoolean(tabs::kVerticalTabsCollapsed, true);
  prefs()->SetBoolean(kShowFullscreenToolbar, false);
  VerticalTabStripController controller(prefs(), Support::kNone);
  EXPECT_FALSE(controller.ShouldShowVerticalTabs());
  EXPECT_FALSE(controller.IsFloatingEnabled());
  controller.OnWindowActivationChanged(true);
  controller.OnPointerEntered();
  controller.OnFullscreenChanged(Fullscreen::kBrowser);
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(C, controller.state());
  EXPECT_FALSE(controller.ShouldHideStrip());
}

// Observers hear the side, the stored width and full screen as geometry,
// and the vertical-tabs setting before the state it ends.
TEST_F(VerticalTabStripControllerTest, ObserversHearWhatChangesTheStripsGeometry) {
  VerticalTabStripController controller(prefs(), Support::kVerticalTabs);
  RecordingObserver observer;
  controller.AddObserver(&observer);
  prefs()->SetBoolean(tabs::kVerticalTabsOnRight, true);
  EXPECT_TRUE(controller.IsOnRight());
  EXPECT_EQ(1, observer.geometry_changes);
  prefs()->SetInteger(tabs::kVerticalTabsExpandedWidth, 300);
  EXPECT_EQ(300, controller.GetExpandedWidth());
  EXPECT_EQ(2, observer.geometry_changes);
  controller.OnFullscreenChanged(Fullscreen::kBrowser);
  EXPECT_EQ(3, observer.geometry_changes);
  // The same report again is no change.
  controller.OnFullscreenChanged(Fullscreen::kBrowser);
  EXPECT_EQ(3, observer.geometry_changes);
  controller.ResetExpandedWidth();
  EXPECT_FALSE(prefs()->HasPrefPath(tabs::kVerticalTabsExpandedWidth));
  EXPECT_EQ(220, controller.GetExpandedWidth());
  EXPECT_GE(observer.geometry_changes, 4);
  prefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
  EXPECT_EQ(1, observer.shown_changes);
  controller.RemoveObserver(&observer);
}

// The strip's handle held, the strip collapsed by a command (or a key
// bound to it), then the handle dragged and let go: the drag's remaining
// reports ask for nothing, and the next drag of the expanded strip starts
// from its width then.
TEST_F(VerticalTabStripControllerTest, AResizeDragIsDroppedWhenTheStripLeavesTheExpandedState) {
  std::unique_ptr<VerticalTabStripController> controller = Make(E);
  auto width = [&] { return prefs()->GetInteger(tabs::kVerticalTabsExpandedWidth); };
  EXPECT_TRUE(controller->OnResize(30, false, 220));
  EXPECT_EQ(250, width());
  // Later steps count from the width at the drag's start.
  EXPECT_TRUE(controller->OnResize(40, false, 250));
  EXPECT_EQ(260, width());
  EXPECT_TRUE(controller->IsResizing());
  ASSERT_TRUE(controller->HandleEvent(Event::kToggle));
  EXPECT_FALSE(controller->IsResizing());
  EXPECT_FALSE(controller->OnResize(50, false, 38));
  EXPECT_FALSE(controller->OnResize(60, true, 38));
  EXPECT_EQ(260, width());
  // Floating is not expanded either.
  ASSERT_TRUE(controller->HandleEvent(Event::kFloatingTimerFired));
  EXPECT_FALSE(controller->OnResize(10, false, 260));
  EXPECT_EQ(260, width());
  ASSERT_TRUE(controller->HandleEvent(Event::kToggle));
  EXPECT_TRUE(controller->OnResize(-5, false, 260));
  EXPECT_EQ(255, width());
  EXPECT_TRUE(controller->OnResize(5, true, 255));
  EXPECT_EQ(265, width());
  EXPECT_FALSE(controller->IsResizing());
  // A new drag reads the width afresh.
  EXPECT_TRUE(controller->OnResize(10, true, 265));
  EXPECT_EQ(275, width());
  // On the right the strip widens as the pointer goes left.
  prefs()->SetBoolean(tabs::kVerticalTabsOnRight, true);
  EXPECT_TRUE(controller->OnResize(-10, true, 275));
  EXPECT_EQ(285, width());
}

}  // namespace
