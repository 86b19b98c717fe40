#include "browser/ui/views/toolbar/toolbar_button.h"

#include "browser/ui/color/zelko_color_id.h"
#include "ui/base/pointer/touch_ui_controller.h"
#include "ui/views/widget/widget.h"

ToolbarButton::~ToolbarButton() {
  if (views::InkDropHost* ink_drop = views::InkDrop::Get(this)) {
    ink_drop->RemoveObserver(this);
  }
}

void ToolbarButton::OnThemeChanged() {
  ToolbarButton_DurezeviImpl::OnThemeChanged();
  ConfigureInkDropForToolbar(this);
  views::InkDropHost* ink_drop = views::InkDrop::Get(this);
  // Added once however many theme changes come.
  ink_drop->AddObserver(this);
  const views::InkDropState target =
      last_ripple_activated_ ? views::InkDropState::kActivated : views::InkDropState::kDeactivated;
  if (ink_drop->GetTargetInkDropState() != target) {
    ink_drop->AnimateToState(target, nullptr);
  } else if (last_ripple_activated_) {
    // The platform's step put back the plain icon, and no ripple will end
    // to paint the accent again: an activated button would lose its look.
    PaintIconInAccent();
  }
}

void ToolbarButton::InkDropAnimationStarted() {}

void ToolbarButton::InkDropRippleAnimationEnded(views::InkDropState state) {
  last_ripple_activated_ = state == views::InkDropState::kActivated;
  if (!last_ripple_activated_) {
    // The button's own colours again, through the subclass's icon step.
    UpdateIcon();
    return;
  }
  PaintIconInAccent();
}

void ToolbarButton::PaintIconInAccent() {
  const std::optional<VectorIcons>& icons = vector_icons();
  if (!icons || !GetWidget()) {
    return;
  }
  const SkColor accent = GetColor(kColorBrandAccent, kBrandAccentFallback);
  const bool touch = ui::TouchUiController::Get()->touch_ui();
  const IconImage image{touch ? icons->touch_icon : icons->icon, touch, accent};
  for (ButtonState button_state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed,
                                   ButtonState::kDisabled}) {
    SetImage(button_state, image);
  }
}

BEGIN_METADATA(ToolbarButton, "browser/ui/views/toolbar/toolbar_button")
