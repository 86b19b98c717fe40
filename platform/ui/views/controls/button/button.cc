#include "ui/views/controls/button/button.h"

#include "ui/accessibility/ax_node_data.h"

#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/button/button_controller.h"
#include "ui/views/widget/widget.h"

namespace views {

Button::Button(PressedCallback callback)
    : callback_(std::move(callback)),
      button_controller_(std::make_unique<ButtonController>(
          this, std::make_unique<ButtonControllerDelegate>(this))) {
  SetFocusBehavior(true);
  InkDrop::Install(this);
}

void Button::SetButtonController(std::unique_ptr<ButtonController> controller) {
  button_controller_ = std::move(controller);
}

void Button::RunPressedCallback() {
  if (callback_) {
    callback_.Run();
  }
}

void Button::AnimateInkDropTriggered(const ui::LocatedEvent* event) {
  InkDrop::Get(this)->AnimateToState(
      has_ink_drop_action_on_click_ ? InkDropState::kActionTriggered : InkDropState::kHidden, event);
}

Button::~Button() = default;

Button::ButtonState Button::GetState() const {
  if (!GetEnabled()) {
    return ButtonState::kDisabled;
  }
  if (pressed_) {
    return ButtonState::kPressed;
  }
  return hovered_ ? ButtonState::kHovered : ButtonState::kNormal;
}

bool Button::OnMousePressed(const ui::MouseEvent& event) {
  if (!GetEnabled()) {
    return false;
  }
  if (button_controller_->notify_action() == ButtonController::NotifyAction::kOnPress) {
    // A menu button's press is its activation; the release that follows is
    // nothing of its own.
    pressed_ = false;
    AnimateInkDropTriggered(&event);
    // The callback may take this button away: nothing of it after.
    NotifyClick();
    return true;
  }
  pressed_ = true;
  InkDrop::Get(this)->AnimateToState(InkDropState::kActionPending, &event);
  return true;
}

void Button::OnMouseReleased(const ui::MouseEvent& event) {
  const bool was_pressed = pressed_;
  pressed_ = false;
  // A release outside the button is a press given up.
  if (was_pressed && GetEnabled() && GetLocalBounds().Contains(event.location())) {
    AnimateInkDropTriggered(&event);
    // The callback may take this button away: nothing of it after.
    NotifyClick();
    return;
  }
  if (was_pressed) {
    InkDrop::Get(this)->AnimateToState(InkDropState::kHidden, &event);
  }
}

void Button::OnMouseEntered(const ui::MouseEvent& event) {
  hovered_ = true;
  InkDrop::Get(this)->SetHovered(true);
}

void Button::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
  InkDrop::Get(this)->SetHovered(false);
}

void Button::OnMouseCaptureLost() {
  if (pressed_) {
    pressed_ = false;
    InkDrop::Get(this)->AnimateToState(InkDropState::kHidden, nullptr);
  }
}

void Button::OnFocus() {
  InkDrop::Get(this)->SetFocused(true);
  SchedulePaint();
}

void Button::OnBlur() {
  InkDrop::Get(this)->SetFocused(false);
  SchedulePaint();
}

bool Button::OnKeyPressed(const ui::KeyEvent& event) {
  if (!GetEnabled() || (event.key_code() != ui::VKEY_SPACE && event.key_code() != ui::VKEY_RETURN)) {
    return false;
  }
  AnimateInkDropTriggered(nullptr);
  NotifyClick();
  return true;
}

void Button::OnGestureEvent(ui::GestureEvent* event) {
  if (event->type() == ui::EventType::kGestureTap && GetEnabled()) {
    AnimateInkDropTriggered(event);
    event->SetHandled();
    // The callback may take this button away: nothing of it after.
    NotifyClick();
  }
}

void Button::NotifyClick() {
  // Told before the callback, which may take the button away.
  if (const ui::ElementIdentifier id = *GetProperty(kElementIdentifierKey); id) {
    if (Widget* widget = GetWidget()) {
      widget->element_tracker()->NotifyElementActivated(id);
    }
  }
  button_controller_->Activate();
}

void Button::RemovedFromWidget() {
  // The widget forgets this button as pressed or hovered; so does it.
  pressed_ = false;
  hovered_ = false;
}

BEGIN_METADATA(Button, "ui/views/controls/button/button")

void Button::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kButton;
  if (!GetTooltipText().empty()) {
    node_data->SetName(GetTooltipText(), ax::mojom::NameFrom::kTitle);
  }
}

}  // namespace views
