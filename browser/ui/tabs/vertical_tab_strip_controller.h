// The vertical tab strip's behaviour, apart from its views: its display
// state (collapsed, the narrow column; floating, drawn at the expanded
// width over the page while the window keeps the collapsed width;
// expanded, the stored width), the six preferences it follows, the wait
// before a hovered strip floats, full screen, the temporary expansion for a
// tab drag and the resize drag of its edge.
//
// Every change of state goes through one table of (state, event) -> state.
// The conditions behind an event (floating mode on, the pointer over the
// strip, the window active, full screen) are facts the window and the
// strip's views report here; the controller weighs them and reports the
// event itself. A resize drag is a part of the state: its steps are taken
// only while the strip is expanded, and a drag under way is dropped the
// moment the strip leaves that state (a collapse by command while the
// handle is held).
//
// One per window, kept as user data of its Browser, so it outlives the
// window's views (the strip's widget goes with the frame, after the browser
// view's own members); the views observe it and draw.
//
// Lives on the UI sequence. Not copyable: observers hold a pointer to it.
#ifndef BROWSER_UI_TABS_VERTICAL_TAB_STRIP_CONTROLLER_H_
#define BROWSER_UI_TABS_VERTICAL_TAB_STRIP_CONTROLLER_H_

#include <memory>
#include <optional>

#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "base/supports_user_data.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/prefs/pref_member.h"

class Browser;
class PrefService;

class VerticalTabStripController : public base::SupportsUserData::Data {
 public:
  // Stored as an int by callers that record it.
  enum class State { kCollapsed = 0, kFloating = 1, kExpanded = 2 };

  enum class Event {
    // The strip's toggle button.
    kToggle,
    // "zelko.tabs.vertical_tabs_collapsed" changed (by another window, or
    // the command that flips it).
    kCollapsedPrefSet,
    kCollapsedPrefCleared,
    // The wait after the pointer came over a collapsed strip ran out.
    kFloatingTimerFired,
    // Each ends floating: the pointer left the strip's widget, the window
    // lost the activation, floating mode or vertical tabs were switched off.
    kPointerLeft,
    kWindowDeactivated,
    kFloatingDisabled,
    kVerticalTabsHidden,
    // Browser full screen with the toolbar hidden.
    kFullscreenWithoutToolbar,
    // A tab drag expands the strip while it lasts; at its end the strip
    // floats when floating is on and the pointer is over it, else collapses.
    kTabDragStarted,
    kTabDragEndedOverStrip,
    kTabDragEnded,
  };

  // Who holds the window in full screen, if anyone.
  enum class Fullscreen { kNone, kBrowser, kTab };

  // Whether the window can show vertical tabs at all (a normal tabbed
  // window without the switch that turns them off).
  enum class Support { kVerticalTabs, kNone };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnVerticalTabStripStateChanged(State previous, State current) {}
    // "zelko.tabs.vertical_tabs_enabled" changed: the strip hosts the tabs
    // or hands them back.
    virtual void OnVerticalTabsShownChanged() {}
    // The strip's width, side or visibility may have changed without a
    // change of state (the stored width, the side, full screen).
    virtual void OnVerticalTabStripGeometryChanged() {}
  };

  static constexpr int kCollapsedWidth = 38;
  // Collapsed in browser full screen with the toolbar hidden: a sliver the
  // pointer can still reach.
  static constexpr int kFullscreenCollapsedWidth = 2;
  static constexpr base::TimeDelta kFloatingModeDelay = base::Milliseconds(400);

  // The table: the state `event` leads to from `state`, none when the event
  // changes nothing there.
  static std::optional<State> Next(State state, Event event);

  // The window's controller; null for a window without one.
  static VerticalTabStripController* FromBrowser(Browser* browser);
  // Makes the window's controller on its profile's preferences (the
  // window's view does, once); returns the existing one on a second call.
  static VerticalTabStripController* CreateForBrowser(Browser* browser);

  // Follows `prefs`, which must outlive it; starts collapsed or expanded
  // as "zelko.tabs.vertical_tabs_collapsed" says.
  VerticalTabStripController(PrefService* prefs, Support support);
  VerticalTabStripController(const VerticalTabStripController&) = delete;
  VerticalTabStripController& operator=(const VerticalTabStripController&) = delete;
  ~VerticalTabStripController() override;

  State state() const { return state_; }
  State last_state() const { return last_state_; }

  // Runs the table; true when the state changed (observers have heard).
  bool HandleEvent(Event event);
  // Moves to `state` directly (tests); true when it changed.
  bool SetState(State state);

  // Facts the window and the strip's views report.
  // The pointer came over the strip's widget.
  void OnPointerEntered();
  // The pointer left the strip's widget (not only the region for one of
  // its children).
  void OnPointerExited();
  // A press anywhere in the strip's widget.
  void OnPointerPressed();
  void OnWindowActivationChanged(bool active);
  void OnFullscreenChanged(Fullscreen fullscreen);

  // The toggle button: this window changes at once and the choice is
  // stored, so the profile's other windows follow.
  void Toggle();
  // Expanded for a tab drag while the returned runner lives; none when the
  // strip already is. The runner may outlive the controller.
  std::unique_ptr<base::ScopedClosureRunner> ExpandForDrag();

  // One report of a drag on the strip's edge: `amount` is the pointer's
  // horizontal movement since the press (a strip on the right widens as
  // the pointer goes left); `current_width` the strip's width now
  // (read at the first report of a drag, so the edge does not jump);
  // `done` on the drag's last report. Stores the new width, limited to
  // GetMinExpandedWidth() ... GetMaxExpandedWidth(), and returns true when
  // it changed. Reports while the strip is not expanded change nothing.
  bool OnResize(int amount, bool done, int current_width);
  bool IsResizing() const { return resize_start_width_.has_value(); }
  // A double click on the edge: back to the registered default width.
  void ResetExpandedWidth();

  // Readings.
  bool ShouldShowVerticalTabs() const;
  bool IsFloatingEnabled() const;
  bool IsOnRight() const { return on_right_.GetValue(); }
  int GetExpandedWidth() const { return expanded_width_.GetValue(); }
  static int GetMinExpandedWidth();
  static int GetMaxExpandedWidth();
  Fullscreen fullscreen() const { return fullscreen_; }
  // Browser full screen (not a tab's) with "browser.show_fullscreen_toolbar"
  // off: the strip hides while collapsed and floats on hover.
  bool IsBrowserFullscreenWithoutToolbar() const;
  // Whether the strip's view hides: vertical tabs shown, browser full
  // screen without the toolbar, and collapsed.
  bool ShouldHideStrip() const;
  bool pointer_over_strip() const { return pointer_over_strip_; }
  bool window_active() const { return window_active_; }
  bool floating_timer_running() const { return floating_timer_.IsRunning(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void ScheduleFloatingModeTimer();
  void OnFloatingTimerFired();
  void RestoreStateAfterDrag();
  void OnShowVerticalTabsPrefChanged();
  void OnCollapsedPrefChanged();
  void OnFloatingPrefChanged();
  void OnFullscreenInputsChanged();
  void NotifyGeometryChanged();

  SEQUENCE_CHECKER(sequence_checker_);
  PrefService* const prefs_;
  const Support support_;
  State state_ = State::kExpanded;
  State last_state_ = State::kExpanded;
  Fullscreen fullscreen_ = Fullscreen::kNone;
  bool pointer_over_strip_ = false;
  bool window_active_ = false;
  // The strip's width when the drag under way started.
  std::optional<int> resize_start_width_;
  base::OneShotTimer floating_timer_;
  BooleanPrefMember show_vertical_tabs_;
  BooleanPrefMember collapsed_;
  BooleanPrefMember floating_enabled_;
  IntegerPrefMember expanded_width_;
  BooleanPrefMember on_right_;
  // The platform's; absent in profiles that do not register it.
  BooleanPrefMember show_fullscreen_toolbar_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<VerticalTabStripController> weak_factory_{this};
};

#endif  // BROWSER_UI_TABS_VERTICAL_TAB_STRIP_CONTROLLER_H_
