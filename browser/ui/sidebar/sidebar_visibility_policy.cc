/*
 * Turns each event into one action and carries it out through the delegate or the hide timer.
 * Within the class, SetShowOption(), OnPointerExited() and the timer's callback all go through
 * HandleEvent(), which gathers the facts and asks Decide(). OnPointerEntered() decides nothing: it
 * records the pointer and drops a pending hide. Decide() reads no members, so the option and the
 * pointer flag have to be stored before the event is handled.
 */
#include "browser/ui/sidebar/sidebar_visibility_policy.h"

#include "base/logging.h"
#include "base/functional/bind.h"
#include "base/location.h"

namespace {

using Action = SidebarVisibilityPolicy::Action;
using Event = SidebarVisibilityPolicy::Event;
using Facts = SidebarVisibilityPolicy::Facts;
using ShowSidebarOption = SidebarVisibilityPolicy::ShowSidebarOption;

// Once nothing shows in the panel: what is left of the sidebar follows the
// option.
Action HideByShowOption(ShowSidebarOption option, const Facts& facts) {
  switch (option) {
    case ShowSidebarOption::kShowAlways:
      return Action::kHidePanel;
    case ShowSidebarOption::kShowNever:
      return Action::kHideSidebar;
    case ShowSidebarOption::kShowOnMouseOver:
      // The pointer still over the item strip keeps it.
      return facts.pointer_over ? Action::kHidePanel : Action::kHideSidebar;
    case ShowSidebarOption::kShowOnClick:
      return Action::kNone;
  }
  return Action::kNone;
}

}  // namespace

// static
Action SidebarVisibilityPolicy::Decide(ShowSidebarOption option, Event event, const Facts& facts) {
  switch (event) {
    case Event::kShowOptionSet:
      if (option == ShowSidebarOption::kShowNever) {
        // An open panel stays until it closes.
        return facts.panel_visible ? Action::kNone : Action::kHideSidebar;
      }
      // Without a panel, the mouse-over and click options keep the item strip only under the
      // pointer: pointer_over alone gives kShowSidebar, neither fact gives kHideSidebar.
      if (option == ShowSidebarOption::kShowAlways || facts.panel_visible || facts.pointer_over) {
        return facts.panel_visible ? Action::kShowSidebarWithPanel : Action::kShowSidebar;
      }
      return Action::kHideSidebar;
    case Event::kItemActivated:
      return Action::kShowSidebarWithPanel;
    case Event::kItemCleared:
    case Event::kPanelEntryClosed:
      // Tests the entry, not panel_visible: a panel view still visible after its entry has gone
      // does not hold the sidebar, so kShowNever then gives kHideSidebar.
      return facts.panel_entry_showing ? Action::kNone : HideByShowOption(option, facts);
    case Event::kPointerLeft:
      if (option != ShowSidebarOption::kShowOnMouseOver) {
        return Action::kNone;
      }
      return facts.panel_entry_showing || facts.kept_open ? Action::kWatchWindowPointer
                                                          : Action::kStartHideTimer;
    case Event::kPointerSeenOutside:
      return facts.panel_entry_showing || facts.kept_open ? Action::kNone : Action::kHideSidebar;
    case Event::kMenuClosed:
      // With the pointer still over the sidebar, hiding is left to the kPointerLeft that follows.
      return option == ShowSidebarOption::kShowOnMouseOver && !facts.pointer_over &&
                     !facts.panel_entry_showing && !facts.kept_open
                 ? Action::kHideSidebar
                 : Action::kNone;
    case Event::kHideTimerFired:
      return Action::kHideSidebar;
  }
  return Action::kNone;
}

SidebarVisibilityPolicy::SidebarVisibilityPolicy(Delegate* delegate) : delegate_(delegate) {
  CHECK(delegate_);
}

SidebarVisibilityPolicy::~SidebarVisibilityPolicy() = default;

void SidebarVisibilityPolicy::SetShowOption(ShowSidebarOption option) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stored first, because HandleEvent() passes show_option_ to Decide().
  show_option_ = option;
  HandleEvent(Event::kShowOptionSet);
}

void SidebarVisibilityPolicy::HandleEvent(Event event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Facts facts = delegate_->GetSidebarFacts();
  // Overwrites whatever the delegate put in this field, so it must come before Decide().
  facts.pointer_over = pointer_over_;
  const Action action = Decide(show_option_, event, facts);
  // kNone means something still holds the sidebar open, so the watch goes on to the next sighting.
  if (event == Event::kPointerSeenOutside && action != Action::kNone) {
    delegate_->StopWatchingWindowPointer();
  }
  switch (action) {
    case Action::kNone:
      return;
    // Starting a running timer begins the wait again, so the delay counts from the latest exit.
    case Action::kStartHideTimer:
      // The timer is this object's: it never fires after the policy goes.
      hide_timer_.Start(FROM_HERE, kHideDelay,
                        base::BindOnce(&SidebarVisibilityPolicy::OnHideTimerFired,
                                       base::Unretained(this)));
      return;
    case Action::kShowSidebar:
    case Action::kShowSidebarWithPanel:
    case Action::kHidePanel:
    case Action::kHideSidebar:
    case Action::kWatchWindowPointer:
      delegate_->ApplySidebarAction(action);
      return;
  }
}

void SidebarVisibilityPolicy::OnPointerEntered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pointer_over_ = true;
  // An exit at 0 ms and a return at 300 ms leave nothing to fire at 400 ms.
  hide_timer_.Stop();
}

void SidebarVisibilityPolicy::OnPointerExited() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before the event, and later events such as kMenuClosed read it too.
  pointer_over_ = false;
  HandleEvent(Event::kPointerLeft);
}

void SidebarVisibilityPolicy::OnHideTimerFired() {
  HandleEvent(Event::kHideTimerFired);
}
