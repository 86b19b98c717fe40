// When the sidebar shows and hides: the rule as one table over the show
// option, the event and the facts, and the wait after the pointer leaves
// on mock time.
#include "browser/ui/sidebar/sidebar_visibility_policy.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace {

using Action = SidebarVisibilityPolicy::Action;
using Event = SidebarVisibilityPolicy::Event;
using Facts = SidebarVisibilityPolicy::Facts;
using Option = SidebarVisibilityPolicy::ShowSidebarOption;

constexpr Option kAlways = Option::kShowAlways;
constexpr Option kMouseOver = Option::kShowOnMouseOver;
constexpr Option kClick = Option::kShowOnClick;
constexpr Option kNever = Option::kShowNever;

// Facts by name: p panel visible, e an entry shows in the panel, o the
// pointer over the sidebar, k something keeps it open.
Facts F(const std::string& flags) {
  Facts facts;
  facts.panel_visible = flags.find('p') != std::string::npos;
  facts.panel_entry_showing = flags.find('e') != std::string::npos;
  facts.pointer_over = flags.find('o') != std::string::npos;
  facts.kept_open = flags.find('k') != std::string::npos;
  return facts;
}

TEST(SidebarVisibilityPolicyTest, TheRuleByOptionEventAndFacts) {
  struct Row {
    Option option;
    Event event;
    const char* facts;
    Action action;
  } rows[] = {
      // The option set: "never" waits for an open panel to close.
      {kNever, Event::kShowOptionSet, "", Action::kHideSidebar},
      {kNever, Event::kShowOptionSet, "p", Action::kNone},
      {kAlways, Event::kShowOptionSet, "", Action::kShowSidebar},
      {kAlways, Event::kShowOptionSet, "p", Action::kShowSidebarWithPanel},
      {kMouseOver, Event::kShowOptionSet, "", Action::kHideSidebar},
      {kMouseOver, Event::kShowOptionSet, "o", Action::kShowSidebar},
      {kMouseOver, Event::kShowOptionSet, "p", Action::kShowSidebarWithPanel},
      {kClick, Event::kShowOptionSet, "", Action::kHideSidebar},
      {kClick, Event::kShowOptionSet, "p", Action::kShowSidebarWithPanel},
      // An item becomes active: the panel shows whatever the option.
      {kNever, Event::kItemActivated, "", Action::kShowSidebarWithPanel},
      {kMouseOver, Event::kItemActivated, "", Action::kShowSidebarWithPanel},
      // No item active, or the panel's entry closed: what is left follows
      // the option, unless another entry still shows.
      {kAlways, Event::kItemCleared, "", Action::kHidePanel},
      {kAlways, Event::kItemCleared, "e", Action::kNone},
      {kNever, Event::kItemCleared, "", Action::kHideSidebar},
      {kMouseOver, Event::kItemCleared, "", Action::kHideSidebar},
      {kMouseOver, Event::kItemCleared, "o", Action::kHidePanel},
      {kClick, Event::kItemCleared, "", Action::kNone},
      {kAlways, Event::kPanelEntryClosed, "", Action::kHidePanel},
      {kNever, Event::kPanelEntryClosed, "p", Action::kHideSidebar},
      {kNever, Event::kPanelEntryClosed, "e", Action::kNone},
      {kMouseOver, Event::kPanelEntryClosed, "o", Action::kHidePanel},
      {kMouseOver, Event::kPanelEntryClosed, "", Action::kHideSidebar},
      // The pointer leaves: only the mouse-over option cares; a panel or a
      // menu keeps the sidebar and the window's pointer is watched.
      {kAlways, Event::kPointerLeft, "", Action::kNone},
      {kNever, Event::kPointerLeft, "", Action::kNone},
      {kMouseOver, Event::kPointerLeft, "", Action::kStartHideTimer},
      {kMouseOver, Event::kPointerLeft, "e", Action::kWatchWindowPointer},
      {kMouseOver, Event::kPointerLeft, "k", Action::kWatchWindowPointer},
      {kMouseOver, Event::kPointerSeenOutside, "", Action::kHideSidebar},
      {kMouseOver, Event::kPointerSeenOutside, "k", Action::kNone},
      {kMouseOver, Event::kPointerSeenOutside, "e", Action::kNone},
      // A menu closing hides a mouse-over sidebar the pointer has left.
      {kMouseOver, Event::kMenuClosed, "", Action::kHideSidebar},
      {kMouseOver, Event::kMenuClosed, "o", Action::kNone},
      {kMouseOver, Event::kMenuClosed, "k", Action::kNone},
      {kMouseOver, Event::kMenuClosed, "e", Action::kNone},
      {kAlways, Event::kMenuClosed, "", Action::kNone},
      {kMouseOver, Event::kHideTimerFired, "", Action::kHideSidebar},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(row.option)) + " event " +
                 std::to_string(static_cast<int>(row.event)) + " facts '" + row.facts + "'");
    EXPECT_EQ(row.action, SidebarVisibilityPolicy::Decide(row.option, row.event, F(row.facts)));
  }
}

class RecordingDelegate : public SidebarVisibilityPolicy::Delegate {
 public:
  Facts GetSidebarFacts() const override { return facts; }
  void ApplySidebarAction(Action action) override { actions.push_back(action); }
  void StopWatchingWindowPointer() override { ++stopped_watching; }

  Facts facts;
  std::vector<Action> actions;
  int stopped_watching = 0;
};

class SidebarVisibilityPolicyWaitTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RecordingDelegate delegate_;
  SidebarVisibilityPolicy policy_{&delegate_};
};

// With the mouse-over option the sidebar hides 400 ms after the pointer
// left, and coming back within them keeps it.
TEST_F(SidebarVisibilityPolicyWaitTest, LeavingHidesAfterTheWaitAndComingBackKeepsIt) {
  policy_.SetShowOption(kMouseOver);
  EXPECT_EQ(std::vector<Action>{Action::kHideSidebar}, delegate_.actions);
  EXPECT_TRUE(policy_.ShowsEdgeStripWhenHidden());
  delegate_.actions.clear();
  policy_.OnPointerEntered();
  policy_.OnPointerExited();
  EXPECT_TRUE(policy_.hide_timer_running());
  task_environment_.FastForwardBy(base::Milliseconds(399));
  EXPECT_TRUE(delegate_.actions.empty());
  task_environment_.FastForwardBy(base::Milliseconds(2));
  EXPECT_EQ(std::vector<Action>{Action::kHideSidebar}, delegate_.actions);

  delegate_.actions.clear();
  policy_.OnPointerEntered();
  policy_.OnPointerExited();
  task_environment_.FastForwardBy(base::Milliseconds(300));
  policy_.OnPointerEntered();
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(delegate_.actions.empty());
  EXPECT_FALSE(policy_.hide_timer_running());
}

// A context menu open as the pointer leaves: the window's pointer is
// watched; seen outside while the menu is open nothing happens; once the
// menu closed, the next sighting hides the sidebar and ends the watch.
TEST_F(SidebarVisibilityPolicyWaitTest, AMenuKeepsTheSidebarUntilThePointerIsSeenOutsideAfterIt) {
  policy_.SetShowOption(kMouseOver);
  delegate_.actions.clear();
  policy_.OnPointerEntered();
  delegate_.facts.kept_open = true;
  policy_.OnPointerExited();
  EXPECT_FALSE(policy_.hide_timer_running());
  EXPECT_EQ(std::vector<Action>{Action::kWatchWindowPointer}, delegate_.actions);
  delegate_.actions.clear();
  policy_.HandleEvent(Event::kPointerSeenOutside);
  EXPECT_TRUE(delegate_.actions.empty());
  EXPECT_EQ(0, delegate_.stopped_watching);
  delegate_.facts.kept_open = false;
  policy_.HandleEvent(Event::kPointerSeenOutside);
  EXPECT_EQ(std::vector<Action>{Action::kHideSidebar}, delegate_.actions);
  EXPECT_EQ(1, delegate_.stopped_watching);
}

// The pointer's place is the policy's own: the delegate's say is ignored.
TEST_F(SidebarVisibilityPolicyWaitTest, ThePointersPlaceComesFromThePointersEvents) {
  delegate_.facts.pointer_over = true;
  policy_.SetShowOption(kMouseOver);
  EXPECT_EQ(std::vector<Action>{Action::kHideSidebar}, delegate_.actions);
  delegate_.actions.clear();
  policy_.OnPointerEntered();
  policy_.SetShowOption(kMouseOver);
  EXPECT_EQ(std::vector<Action>{Action::kShowSidebar}, delegate_.actions);
}

}  // namespace
