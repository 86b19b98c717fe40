// When a window's sidebar shows, apart from its views: the show option
// (always, on mouse over, on click, never), what happens to the sidebar
// when an item is activated or cleared, when the panel's entry closes, when
// the pointer leaves it or is seen outside it, when a menu closes and when
// the pointer reaches the window's edge; and the 400 ms wait before a
// sidebar shown on mouse over hides again.
//
// Decide() is the whole rule as one table of (option, event, facts) ->
// action. The policy holds the option, the pointer's place and the wait,
// reads the facts it needs from its delegate at each event and hands the
// delegate the action; the sidebar's container view carries actions out
// (it animates and draws) and reports events.
//
// Lives on the UI sequence, owned by the container it serves. Not
// copyable: it holds a timer bound to itself.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_VISIBILITY_POLICY_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_VISIBILITY_POLICY_H_

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/sidebar/browser/sidebar_service.h"

class SidebarVisibilityPolicy {
 public:
  using ShowSidebarOption = sidebar::SidebarService::ShowSidebarOption;

  static constexpr base::TimeDelta kHideDelay = base::Milliseconds(400);

  enum class Event {
    // The show option was set (at start-up and when the user changes it).
    kShowOptionSet,
    // The model's active item: one became active, or none is now.
    kItemActivated,
    kItemCleared,
    // The panel's entry closed and no other entry shows.
    kPanelEntryClosed,
    // The pointer left the sidebar.
    kPointerLeft,
    // While the window's pointer is watched: it was seen outside the
    // sidebar's item strip.
    kPointerSeenOutside,
    // The item strip's context menu closed.
    kMenuClosed,
    // The wait after the pointer left ran out.
    kHideTimerFired,
  };

  enum class Action {
    kNone,
    // The item strip without the panel, or with it.
    kShowSidebar,
    kShowSidebarWithPanel,
    // Only the panel goes; the item strip stays.
    kHidePanel,
    // The item strip and the panel go.
    kHideSidebar,
    // The pointer left while nothing keeps the sidebar open: hide it after
    // kHideDelay unless the pointer comes back.
    kStartHideTimer,
    // The pointer left while something keeps the sidebar open (a menu, a
    // bubble, a drag): watch the window's pointer until it is seen outside
    // with nothing keeping the sidebar open.
    kWatchWindowPointer,
  };

  // What the sidebar's views know at the time of an event.
  struct Facts {
    // The panel view is visible.
    bool panel_visible = false;
    // The side-panel coordinator shows an entry.
    bool panel_entry_showing = false;
    // The pointer is over the sidebar.
    bool pointer_over = false;
    // An item drag, a context menu or a bubble keeps the sidebar open.
    bool kept_open = false;
  };

  class Delegate {
   public:
    virtual ~Delegate() = default;
    // Every fact but the pointer's place, which the policy keeps.
    virtual Facts GetSidebarFacts() const = 0;
    // kShowSidebar ... kHideSidebar, and kWatchWindowPointer; the wait is
    // the policy's own.
    virtual void ApplySidebarAction(Action action) = 0;
    // The window's pointer need not be watched any longer.
    virtual void StopWatchingWindowPointer() = 0;
  };

  // The rule. kNone where the event changes nothing.
  static Action Decide(ShowSidebarOption option, Event event, const Facts& facts);

  // `delegate` must outlive the policy.
  explicit SidebarVisibilityPolicy(Delegate* delegate);
  SidebarVisibilityPolicy(const SidebarVisibilityPolicy&) = delete;
  SidebarVisibilityPolicy& operator=(const SidebarVisibilityPolicy&) = delete;
  ~SidebarVisibilityPolicy();

  ShowSidebarOption show_option() const { return show_option_; }
  // Only the mouse-over option shows the window-edge strip while the
  // sidebar is hidden.
  bool ShowsEdgeStripWhenHidden() const {
    return show_option_ == ShowSidebarOption::kShowOnMouseOver;
  }
  bool pointer_over() const { return pointer_over_; }
  bool hide_timer_running() const { return hide_timer_.IsRunning(); }

  void SetShowOption(ShowSidebarOption option);
  // Runs the rule for `event` with the delegate's facts and applies what it
  // decides.
  void HandleEvent(Event event);
  // The pointer came over the sidebar: a pending hide is dropped.
  void OnPointerEntered();
  // The pointer left the sidebar (kPointerLeft).
  void OnPointerExited();

 private:
  void OnHideTimerFired();

  SEQUENCE_CHECKER(sequence_checker_);
  Delegate* const delegate_;
  ShowSidebarOption show_option_ = ShowSidebarOption::kShowAlways;
  bool pointer_over_ = false;
  base::OneShotTimer hide_timer_;
};

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_VISIBILITY_POLICY_H_
