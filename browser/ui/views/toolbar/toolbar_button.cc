/*
 * Keeps a button's icon in step with its ink drop. A theme change configures the ink drop, begins
 * observing it and steers it to the state held in the button's flag; when a ripple ends, the
 * observer call updates that flag and repaints. The steps are free functions taking the button,
 * its observation and its flag, so classes with different bases can share them.
 */
#include "browser/ui/views/toolbar/toolbar_button.h"

#include "browser/ui/color/zelko_color_id.h"
#include "ui/base/pointer/touch_ui_controller.h"
#include "ui/views/widget/widget.h"

namespace toolbar_button_accent {

void OnThemeChanged(
    ToolbarButton_DurezeviImpl* button,
    base::ScopedObservation<views::InkDropHost, views::InkDropObserver>& observation,
    bool last_ripple_activated) {
  ConfigureInkDropForToolbar(button);
  views::InkDropHost* ink_drop = views::InkDrop::Get(button);
  // Begun once however many theme changes come.
  if (!observation.IsObserving()) {
    observation.Observe(ink_drop);
  }
  // The flag decides the target, not the ink drop's present state: after a ripple that ended in
  // kActionTriggered the flag is false, so the next theme change moves the ink drop to
  // kDeactivated.
  const views::InkDropState target =
      last_ripple_activated ? views::InkDropState::kActivated : views::InkDropState::kDeactivated;
  // Animates only on a difference, so a theme change does not replay the ripple of a button
  // already in its target state.
  if (ink_drop->GetTargetInkDropState() != target) {
    ink_drop->AnimateToState(target, nullptr);
  } else if (last_ripple_activated) {
    // The platform's step put back the plain icon, and no ripple will end
    // to paint the accent again: an activated button would lose its look.
    PaintIconInAccent(button);
  }
}

void OnRippleEnded(ToolbarButton_DurezeviImpl* button, views::InkDropState state,
                   bool& last_ripple_activated) {
  // This is a reference to the button's own member, so the new value is in place before
  // UpdateIcon() runs.
  last_ripple_activated = state == views::InkDropState::kActivated;
  if (!last_ripple_activated) {
    // The button's own colours again, through the subclass's icon step.
    button->UpdateIcon();
    return;
  }
  PaintIconInAccent(button);
}

void PaintIconInAccent(ToolbarButton_DurezeviImpl* button) {
  const std::optional<ToolbarButton_DurezeviImpl::VectorIcons>& icons = button->vector_icons();
  if (!icons || !button->GetWidget()) {
    return;
  }
  const SkColor accent = button->GetColor(kColorBrandAccent, kBrandAccentFallback);
  const bool touch = ui::TouchUiController::Get()->touch_ui();
  const ToolbarButton_DurezeviImpl::IconImage image{touch ? icons->touch_icon : icons->icon, touch,
                                                    accent};
  using ButtonState = ToolbarButton_DurezeviImpl::ButtonState;
  // Disabled is covered too, so the accent shows in all four states until UpdateIcon() replaces
  // it.
  for (ButtonState button_state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed,
                                   ButtonState::kDisabled}) {
    button->SetImage(button_state, image);
  }
}

}  // namespace toolbar_button_accent

ToolbarButton::~ToolbarButton() = default;

void ToolbarButton::OnThemeChanged() {
  // The base class goes first because it puts back the plain icon, over which the helper repaints
  // the accent.
  ToolbarButton_DurezeviImpl::OnThemeChanged();
  toolbar_button_accent::OnThemeChanged(this, ink_drop_observation_, last_ripple_activated_);
}

void ToolbarButton::InkDropAnimationStarted() {}

void ToolbarButton::InkDropRippleAnimationEnded(views::InkDropState state) {
  toolbar_button_accent::OnRippleEnded(this, state, last_ripple_activated_);
}

BEGIN_METADATA(ToolbarButton, "browser/ui/views/toolbar/toolbar_button")
