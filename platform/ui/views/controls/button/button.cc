#include "ui/views/controls/button/button.h"

#include "ui/views/widget/widget.h"

namespace views {

Button::Button(PressedCallback callback) : callback_(std::move(callback)) {
  SetFocusBehavior(true);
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
  pressed_ = true;
  return true;
}

void Button::OnMouseReleased(const ui::MouseEvent& event) {
  const bool was_pressed = pressed_;
  pressed_ = false;
  // A release outside the button is a press given up.
  if (was_pressed && GetEnabled() && GetLocalBounds().Contains(event.location())) {
    NotifyClick();
  }
}

void Button::OnMouseEntered(const ui::MouseEvent& event) {
  hovered_ = true;
}

void Button::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
}

bool Button::OnKeyPressed(const ui::KeyEvent& event) {
  if (!GetEnabled() || (event.key_code() != ui::VKEY_SPACE && event.key_code() != ui::VKEY_RETURN)) {
    return false;
  }
  NotifyClick();
  return true;
}

void Button::OnGestureEvent(ui::GestureEvent* event) {
  if (event->type() == ui::EventType::kGestureTap && GetEnabled()) {
    NotifyClick();
    event->SetHandled();
  }
}

void Button::NotifyClick() {
  // Told before the callback, which may take the button away.
  if (const ui::ElementIdentifier id = *GetProperty(kElementIdentifierKey); id) {
    if (Widget* widget = GetWidget()) {
      widget->element_tracker()->NotifyElementActivated(id);
    }
  }
  if (callback_) {
    callback_.Run();
  }
}

void Button::RemovedFromWidget() {
  // The widget forgets this button as pressed or hovered; so does it.
  pressed_ = false;
  hovered_ = false;
}

BEGIN_METADATA(Button, "ui/views/controls/button/button")

}  // namespace views
