// The vertical strip's display state as a table of (state, event) -> state,
// and a resize drag that the strip collapsing under it drops.
#include "browser/ui/tabs/vertical_tab_strip_controller.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

using State = VerticalTabStripController::State;
using Event = VerticalTabStripController::Event;

constexpr State C = State::kCollapsed;
constexpr State F = State::kFloating;
constexpr State E = State::kExpanded;

class RecordingObserver : public VerticalTabStripController::Observer {
 public:
  void OnVerticalTabStripStateChanged(State previous, State current) override {
    changes.push_back({previous, current});
  }
  std::vector<std::pair<State, State>> changes;
};

TEST(VerticalTabStripControllerTest, EveryEventFromEveryState) {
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
      VerticalTabStripController controller(from);
      RecordingObserver observer;
      controller.AddObserver(&observer);
      EXPECT_EQ(from != to, controller.HandleEvent(row.event));
      EXPECT_EQ(to, controller.state());
      if (from != to) {
        EXPECT_EQ(from, controller.last_state());
        EXPECT_EQ((std::vector<std::pair<State, State>>{{from, to}}), observer.changes);
      } else {
        EXPECT_TRUE(observer.changes.empty());
      }
      controller.RemoveObserver(&observer);
    }
  }
}

// The strip's handle held, the strip collapsed by a command (or a key
// bound to it), then the handle dragged and let go: the drag's remaining
// reports ask for nothing, and the next drag of the expanded strip starts
// from its width then.
TEST(VerticalTabStripControllerTest, AResizeDragIsDroppedWhenTheStripLeavesTheExpandedState) {
  VerticalTabStripController controller(E);
  EXPECT_EQ(250, controller.OnResizeStep(30, false, 220));
  // Later steps count from the width at the drag's start.
  EXPECT_EQ(260, controller.OnResizeStep(40, false, 250));
  EXPECT_TRUE(controller.IsResizing());
  ASSERT_TRUE(controller.HandleEvent(Event::kToggle));
  EXPECT_FALSE(controller.IsResizing());
  EXPECT_EQ(std::nullopt, controller.OnResizeStep(50, false, 38));
  EXPECT_EQ(std::nullopt, controller.OnResizeStep(60, true, 38));
  // Floating is not expanded either.
  ASSERT_TRUE(controller.HandleEvent(Event::kFloatingTimerFired));
  EXPECT_EQ(std::nullopt, controller.OnResizeStep(10, false, 260));
  ASSERT_TRUE(controller.HandleEvent(Event::kToggle));
  EXPECT_EQ(255, controller.OnResizeStep(-5, false, 260));
  EXPECT_EQ(265, controller.OnResizeStep(5, true, 255));
  EXPECT_FALSE(controller.IsResizing());
  // A new drag reads the width afresh.
  EXPECT_EQ(275, controller.OnResizeStep(10, true, 265));
}

}  // namespace
