#include "browser/ui/tabs/vertical_tab_strip_controller.h"

namespace {

using State = VerticalTabStripController::State;
using Event = VerticalTabStripController::Event;

// The state `event` asks for, whatever the state is now.
std::optional<State> Target(State state, Event event) {
  switch (event) {
    case Event::kToggle:
      return state == State::kExpanded ? State::kCollapsed : State::kExpanded;
    case Event::kCollapsedPrefSet:
    case Event::kFullscreenWithoutToolbar:
    case Event::kTabDragEnded:
      return State::kCollapsed;
    case Event::kCollapsedPrefCleared:
    case Event::kTabDragStarted:
      return State::kExpanded;
    case Event::kFloatingTimerFired:
      // Only a collapsed strip floats; the timer of one that changed since
      // it started is stale.
      return state == State::kCollapsed ? std::optional<State>(State::kFloating) : std::nullopt;
    case Event::kPointerLeft:
    case Event::kWindowDeactivated:
    case Event::kFloatingDisabled:
    case Event::kVerticalTabsHidden:
      return state == State::kFloating ? std::optional<State>(State::kCollapsed) : std::nullopt;
    case Event::kTabDragEndedOverStrip:
      return State::kFloating;
  }
  return std::nullopt;
}

}  // namespace

// static
std::optional<State> VerticalTabStripController::Next(State state, Event event) {
  const std::optional<State> target = Target(state, event);
  if (!target || *target == state) {
    return std::nullopt;
  }
  return target;
}

VerticalTabStripController::VerticalTabStripController(State initial)
    : state_(initial), last_state_(initial) {}

VerticalTabStripController::~VerticalTabStripController() = default;

bool VerticalTabStripController::HandleEvent(Event event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<State> next = Next(state_, event);
  return next && SetState(*next);
}

bool VerticalTabStripController::SetState(State state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state == state_) {
    return false;
  }
  // A drag of the edge belongs to the expanded strip: what is left of it
  // after the strip leaves that state is dropped.
  resize_start_width_.reset();
  last_state_ = state_;
  state_ = state;
  for (Observer& observer : observers_) {
    observer.OnVerticalTabStripStateChanged(last_state_, state_);
  }
  return true;
}

std::optional<int> VerticalTabStripController::OnResizeStep(int amount, bool done, int current_width) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != State::kExpanded) {
    return std::nullopt;
  }
  if (!resize_start_width_) {
    resize_start_width_ = current_width;
  }
  const int width = *resize_start_width_ + amount;
  if (done) {
    resize_start_width_.reset();
  }
  return width;
}

void VerticalTabStripController::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void VerticalTabStripController::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}
