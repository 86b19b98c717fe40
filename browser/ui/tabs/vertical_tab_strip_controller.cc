/*
 * Decides whether a window's vertical tab strip is expanded, collapsed or floating, and tells its
 * observers. Pointer, activation, full screen, drag and preference changes turn into events; Next
 * maps an event and the present state to a new one, and SetState stores it, ends what belonged to
 * the old state and notifies. Floating is reached through a delay timer, or directly when a tab
 * drag ends over the strip. The preferences are the profile's, so its windows share them, while
 * state, pointer and timer are each window's own. The methods that check the sequence must all run
 * on the same one.
 */
#include "browser/ui/tabs/vertical_tab_strip_controller.h"

#include <algorithm>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"

namespace {

using State = VerticalTabStripController::State;
using Event = VerticalTabStripController::Event;

// User data is looked up by the address of this array, not by its text, so storing and finding
// must both use this constant.
constexpr char kVerticalTabStripControllerKey[] = "VerticalTabStripController";
constexpr char kShowFullscreenToolbar[] = "browser.show_fullscreen_toolbar";

// The state `event` asks for, whatever the state is now.
std::optional<State> Target(State state, Event event) {
  switch (event) {
    case Event::kToggle:
      // A floating strip toggles to expanded, just as a collapsed one does.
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
      // These events only fold a floating strip; an expanded one stays open when the pointer
      // leaves or the window loses focus.
      return state == State::kFloating ? std::optional<State>(State::kCollapsed) : std::nullopt;
    case Event::kTabDragEndedOverStrip:
      return State::kFloating;
  }
  return std::nullopt;
}

bool HorizontalTabsUpdate() {
  return base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate);
}

}  // namespace

// static
std::optional<State> VerticalTabStripController::Next(State state, Event event) {
  const std::optional<State> target = Target(state, event);
  // Being in the wanted state already counts as no change: kCollapsedPrefSet on a collapsed strip
  // gives nothing, so callers see a value only for a real move.
  if (!target || *target == state) {
    return std::nullopt;
  }
  return target;
}

// static
VerticalTabStripController* VerticalTabStripController::FromBrowser(Browser* browser) {
  return browser ? static_cast<VerticalTabStripController*>(
                       browser->GetUserData(kVerticalTabStripControllerKey))
                 : nullptr;
}

// static
VerticalTabStripController* VerticalTabStripController::CreateForBrowser(Browser* browser) {
  // A second call hands back the first controller; replacing it would destroy the one that views
  // may already observe.
  if (VerticalTabStripController* existing = FromBrowser(browser)) {
    return existing;
  }
  // Whether the window kind can have vertical tabs is asked once, here, and holds for the
  // controller's life.
  auto controller = std::make_unique<VerticalTabStripController>(
      browser->profile()->GetPrefs(),
      tabs::utils::SupportsVerticalTabs(browser) ? Support::kVerticalTabs : Support::kNone);
  // Taken before the move, after which the window owns the controller and the local pointer is
  // empty.
  VerticalTabStripController* raw = controller.get();
  browser->SetUserData(kVerticalTabStripControllerKey, std::move(controller));
  return raw;
}

VerticalTabStripController::VerticalTabStripController(PrefService* prefs, Support support)
    : prefs_(prefs), support_(support) {
  // Unretained is enough because the preference members are part of this object and stop watching
  // when they are destroyed with it.
  auto bind = [this](void (VerticalTabStripController::*method)()) {
    return base::BindRepeating(method, base::Unretained(this));
  };
  show_vertical_tabs_.Init(tabs::kVerticalTabsEnabled, prefs,
                           bind(&VerticalTabStripController::OnShowVerticalTabsPrefChanged));
  collapsed_.Init(tabs::kVerticalTabsCollapsed, prefs,
                  bind(&VerticalTabStripController::OnCollapsedPrefChanged));
  floating_enabled_.Init(tabs::kVerticalTabsFloatingEnabled, prefs,
                         bind(&VerticalTabStripController::OnFloatingPrefChanged));
  expanded_width_.Init(tabs::kVerticalTabsExpandedWidth, prefs,
                       bind(&VerticalTabStripController::NotifyGeometryChanged));
  on_right_.Init(tabs::kVerticalTabsOnRight, prefs,
                 bind(&VerticalTabStripController::NotifyGeometryChanged));
  // Init needs a registered preference. Where this one is missing the member keeps an empty name,
  // which IsBrowserFullscreenWithoutToolbar checks before reading it.
  if (prefs->FindPreference(kShowFullscreenToolbar)) {
    show_fullscreen_toolbar_.Init(kShowFullscreenToolbar, prefs,
                                  bind(&VerticalTabStripController::OnFullscreenInputsChanged));
  }
  // Set directly, as nobody observes yet. A strip starts collapsed or expanded, never floating.
  state_ = last_state_ = collapsed_.GetValue() ? State::kCollapsed : State::kExpanded;
}

VerticalTabStripController::~VerticalTabStripController() {
  // Observers must be gone: the views go with the window, before the
  // window's user data.
  floating_timer_.Stop();
}

// Returns true only if the state changed; an event that means nothing in the present state is
// dropped without notice to observers.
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
  // The wait to float belongs to the state it started in.
  floating_timer_.Stop();
  // A drag of the edge belongs to the expanded strip: what is left of it
  // after the strip leaves that state is dropped.
  resize_start_width_.reset();
  // Both fields are stored before the loop, so an observer that asks the controller back gets the
  // new state.
  last_state_ = state_;
  state_ = state;
  for (Observer& observer : observers_) {
    observer.OnVerticalTabStripStateChanged(last_state_, state_);
  }
  return true;
}

// A window kind without support answers no whatever the preference says.
bool VerticalTabStripController::ShouldShowVerticalTabs() const {
  return support_ == Support::kVerticalTabs && show_vertical_tabs_.GetValue();
}

bool VerticalTabStripController::IsFloatingEnabled() const {
  return ShouldShowVerticalTabs() && floating_enabled_.GetValue();
}

// static
int VerticalTabStripController::GetMinExpandedWidth() {
  // Three pinned tabs of the tab style.
  return 3 * (HorizontalTabsUpdate() ? 38 : 56);
}

// static
int VerticalTabStripController::GetMaxExpandedWidth() {
  // Together with the minimum this gives 114 to 482 with the feature on and 168 to 512 with it
  // off. The minimum must not pass the maximum, or std::clamp in OnResize is undefined.
  return HorizontalTabsUpdate() ? 482 : 512;
}

bool VerticalTabStripController::IsBrowserFullscreenWithoutToolbar() const {
  // The name is tested first, since an unbound member must not be read; without the preference the
  // toolbar counts as shown.
  return fullscreen_ == Fullscreen::kBrowser && !show_fullscreen_toolbar_.pref_name().empty() &&
         !show_fullscreen_toolbar_.GetValue();
}

// Only the collapsed strip hides. Once it floats or expands in full screen it is visible again.
bool VerticalTabStripController::ShouldHideStrip() const {
  return ShouldShowVerticalTabs() && IsBrowserFullscreenWithoutToolbar() &&
         state_ == State::kCollapsed;
}

void VerticalTabStripController::ScheduleFloatingModeTimer() {
  // A running timer is left alone, so repeated calls do not push the moment of floating back.
  if (floating_timer_.IsRunning() || !window_active_ || state_ != State::kCollapsed) {
    return;
  }
  // The weak pointer turns the callback into nothing if the controller is gone by then.
  floating_timer_.Start(FROM_HERE, kFloatingModeDelay,
                        base::BindOnce(&VerticalTabStripController::OnFloatingTimerFired,
                                       weak_factory_.GetWeakPtr()));
}

void VerticalTabStripController::OnFloatingTimerFired() {
  HandleEvent(Event::kFloatingTimerFired);
}

void VerticalTabStripController::OnPointerEntered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Recorded before the early returns, because activation, the floating preference and the end of
  // a drag consult it later, even when this entry starts no timer.
  pointer_over_strip_ = true;
  // In browser full screen without the toolbar the strip floats on hover
  // even with floating mode off: it is the only way to reach the tabs.
  if (!IsBrowserFullscreenWithoutToolbar() && !IsFloatingEnabled()) {
    return;
  }
  if (state_ == State::kExpanded) {
    return;
  }
  ScheduleFloatingModeTimer();
}

void VerticalTabStripController::OnPointerExited() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pointer_over_strip_ = false;
  // Stopped here as well as in SetState: on a collapsed strip the event below changes nothing, so
  // SetState would not run and the strip would float with the pointer gone.
  floating_timer_.Stop();
  HandleEvent(Event::kPointerLeft);
}

void VerticalTabStripController::OnPointerPressed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (IsBrowserFullscreenWithoutToolbar() || IsFloatingEnabled()) {
    return;
  }
  // A press restarts the wait before the strip floats.
  if (floating_timer_.IsRunning()) {
    floating_timer_.Stop();
    ScheduleFloatingModeTimer();
  }
}

void VerticalTabStripController::OnWindowActivationChanged(bool active) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Must come before the timer is scheduled, which is refused while the window counts as inactive.
  window_active_ = active;
  if (active) {
    if (floating_enabled_.GetValue() && pointer_over_strip_) {
      ScheduleFloatingModeTimer();
    }
    return;
  }
  // A collapsed strip ignores the event below, so a pending wait has to be ended by hand.
  floating_timer_.Stop();
  HandleEvent(Event::kWindowDeactivated);
}

void VerticalTabStripController::OnFullscreenChanged(Fullscreen fullscreen) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A repeated report of the same mode ends here and causes no new layout.
  if (fullscreen == fullscreen_) {
    return;
  }
  fullscreen_ = fullscreen;
  OnFullscreenInputsChanged();
}

void VerticalTabStripController::OnFullscreenInputsChanged() {
  if (!ShouldShowVerticalTabs()) {
    return;
  }
  // Collapsing comes before the geometry notice, so that observers asking ShouldHideStrip during
  // that notice see the collapsed state.
  if (IsBrowserFullscreenWithoutToolbar()) {
    HandleEvent(Event::kFullscreenWithoutToolbar);
  }
  NotifyGeometryChanged();
}

void VerticalTabStripController::Toggle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The target is taken before the store, which this window hears too.
  const State target = Next(state_, Event::kToggle).value_or(state_);
  // The choice is stored for the profile, and its other windows follow through
  // OnCollapsedPrefChanged. SetState is still needed when the store changes nothing: a strip
  // collapsed by full screen while the preference is already false expands only through it.
  collapsed_.SetValue(target == State::kCollapsed);
  SetState(target);
}

std::unique_ptr<base::ScopedClosureRunner> VerticalTabStripController::ExpandForDrag() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Null means there was nothing to expand and so nothing to undo. Otherwise the caller must keep
  // the runner for the whole drag, as destroying it ends the expansion.
  if (state_ == State::kExpanded) {
    return nullptr;
  }
  // Bound weakly, because the runner is the caller's and may outlive the window's controller.
  auto runner = std::make_unique<base::ScopedClosureRunner>(base::BindOnce(
      &VerticalTabStripController::RestoreStateAfterDrag, weak_factory_.GetWeakPtr()));
  HandleEvent(Event::kTabDragStarted);
  return runner;
}

// The strip does not go back to a remembered state: it floats if the pointer is over it and
// floating is on, and collapses otherwise. The collapsed preference is not written, as a drag is
// no lasting choice.
void VerticalTabStripController::RestoreStateAfterDrag() {
  HandleEvent(IsFloatingEnabled() && pointer_over_strip_ ? Event::kTabDragEndedOverStrip
                                                         : Event::kTabDragEnded);
}

bool VerticalTabStripController::OnResize(int amount, bool done, int current_width) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != State::kExpanded) {
    return false;
  }
  // The amount is counted from the start of the drag, so the first width is kept; adding each
  // amount to the current width would count earlier movement again.
  if (!resize_start_width_) {
    resize_start_width_ = current_width;
  }
  // On the right side the edge moves the other way: from 220, an amount of 30 asks for 250 on the
  // left and 190 on the right.
  const int asked = *resize_start_width_ + (on_right_.GetValue() ? -amount : amount);
  if (done) {
    resize_start_width_.reset();
  }
  // Only the result is limited, not the start width, so a pointer dragged past the limit has to
  // come back to it before the width moves again.
  const int width = std::clamp(asked, GetMinExpandedWidth(), GetMaxExpandedWidth());
  if (width == expanded_width_.GetValue()) {
    return false;
  }
  expanded_width_.SetValue(width);
  return true;
}

void VerticalTabStripController::ResetExpandedWidth() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Clearing leaves no user value: the registered default reads again.
  prefs_->ClearPref(tabs::kVerticalTabsExpandedWidth);
  // Sent without comparing widths, so observers must cope with a notice that changes nothing.
  NotifyGeometryChanged();
}

void VerticalTabStripController::OnShowVerticalTabsPrefChanged() {
  // Observers hear of the switch first; a floating strip is folded only afterwards, so they may
  // get a state change while the strip is already hidden.
  for (Observer& observer : observers_) {
    observer.OnVerticalTabsShownChanged();
  }
  // Ending the float here means the strip does not come back floating when vertical tabs are shown
  // again.
  if (!ShouldShowVerticalTabs()) {
    floating_timer_.Stop();
    HandleEvent(Event::kVerticalTabsHidden);
  }
}

void VerticalTabStripController::OnCollapsedPrefChanged() {
  // Goes from preference to state only. Nothing is written back, so windows of one profile cannot
  // set each other off in a loop.
  HandleEvent(collapsed_.GetValue() ? Event::kCollapsedPrefSet : Event::kCollapsedPrefCleared);
}

void VerticalTabStripController::OnFloatingPrefChanged() {
  // The pointer may already rest on the strip when floating is turned on, and then no new entry
  // would come to start the wait.
  if (IsFloatingEnabled() && pointer_over_strip_) {
    ScheduleFloatingModeTimer();
  }
  if (!IsFloatingEnabled()) {
    HandleEvent(Event::kFloatingDisabled);
  }
}

void VerticalTabStripController::NotifyGeometryChanged() {
  for (Observer& observer : observers_) {
    observer.OnVerticalTabStripGeometryChanged();
  }
}

// The present state is not sent on adding; an observer has to read it for itself.
void VerticalTabStripController::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void VerticalTabStripController::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}
