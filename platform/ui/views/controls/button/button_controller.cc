/*
 * Carries out a press once the button's input handling has decided on one: the plain controller
 * goes back to the button's callback, the menu controller runs one it holds itself.
 */
#include "ui/views/controls/button/button_controller.h"

#include <utility>

namespace views {

ButtonController::ButtonController(Button* button,
                                   std::unique_ptr<ButtonControllerDelegate> delegate)
    : button_(button), delegate_(std::move(delegate)) {}

ButtonController::~ButtonController() = default;

void ButtonController::Activate() {
  button_->RunPressedCallback();
}

MenuButtonController::MenuButtonController(Button* button, Button::PressedCallback callback,
                                           std::unique_ptr<ButtonControllerDelegate> delegate)
    : ButtonController(button, std::move(delegate)), callback_(std::move(callback)) {
  set_notify_action(NotifyAction::kOnPress);
}

MenuButtonController::~MenuButtonController() = default;

// Doesn't call the base, so the button's own callback stays unrun; with an empty callback_ the
// press does nothing.
void MenuButtonController::Activate() {
  if (callback_) {
    callback_.Run();
  }
}

}  // namespace views
