// The vertical tab strip's display state, apart from its views: collapsed
// (the narrow column), floating (drawn at the expanded width over the page
// while the window keeps the collapsed width) and expanded (the stored
// width). Every change goes through one table of (state, event) -> state,
// and a resize drag of the strip's edge is a part of the state: its steps
// are taken only while the strip is expanded, and a drag under way is
// dropped the moment the strip leaves that state (a collapse by command
// while the handle is held).
//
// The window's strip view owns one and observes it; the conditions behind
// an event (floating mode on, the pointer over the strip) are the view's to
// weigh before it reports the event.
//
// Lives on the UI sequence. Not copyable: observers hold a pointer to it.
#ifndef BROWSER_UI_TABS_VERTICAL_TAB_STRIP_CONTROLLER_H_
#define BROWSER_UI_TABS_VERTICAL_TAB_STRIP_CONTROLLER_H_

#include <optional>

#include "base/observer_list.h"
#include "base/sequence_checker.h"

class VerticalTabStripController {
 public:
  // Stored as an int by callers that record it.
  enum class State { kCollapsed = 0, kFloating = 1, kExpanded = 2 };

  enum class Event {
    // The strip's toggle button.
    kToggle,
    // "zelko.tabs.vertical_tabs_collapsed" changed (by another window).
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

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnVerticalTabStripStateChanged(State previous, State current) = 0;
  };

  // The table: the state `event` leads to from `state`, none when the event
  // changes nothing there.
  static std::optional<State> Next(State state, Event event);

  explicit VerticalTabStripController(State initial = State::kExpanded);
  VerticalTabStripController(const VerticalTabStripController&) = delete;
  VerticalTabStripController& operator=(const VerticalTabStripController&) = delete;
  ~VerticalTabStripController();

  State state() const { return state_; }
  State last_state() const { return last_state_; }

  // Runs the table; true when the state changed (observers have heard).
  bool HandleEvent(Event event);
  // Moves to `state` directly (the stored preference at start-up, tests);
  // true when it changed.
  bool SetState(State state);

  // One step of a drag on the strip's edge: `amount` is the pointer's
  // movement since the press, `current_width` the strip's width now (read
  // at the first step of a drag, so the edge does not jump), `done` on the
  // drag's last report. Returns the width the drag asks for, unclamped; none
  // while the strip is not expanded. Leaving the expanded state forgets the
  // drag's start, so a report after the strip is expanded again starts
  // from the width it has then.
  std::optional<int> OnResizeStep(int amount, bool done, int current_width);
  bool IsResizing() const { return resize_start_width_.has_value(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  State state_;
  State last_state_;
  // The strip's width when the drag under way started.
  std::optional<int> resize_start_width_;
  base::ObserverList<Observer> observers_;
};

#endif  // BROWSER_UI_TABS_VERTICAL_TAB_STRIP_CONTROLLER_H_
