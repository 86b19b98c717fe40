// How a button turns pointer input into its press. The plain controller
// presses on a release inside the button (a click); a menu button's presses
// as soon as the pointer goes down, so the menu or bubble it opens is there
// before the release.
//
//   button->SetButtonController(std::make_unique<views::MenuButtonController>(
//       button, callback, std::make_unique<views::ButtonControllerDelegate>(button)));
//
// Owned by its button; UI thread.
#ifndef UI_VIEWS_CONTROLS_BUTTON_BUTTON_CONTROLLER_H_
#define UI_VIEWS_CONTROLS_BUTTON_BUTTON_CONTROLLER_H_

#include <memory>

#include "ui/views/controls/button/button.h"

namespace views {

// What a controller may ask of its button.
class ButtonControllerDelegate {
 public:
  explicit ButtonControllerDelegate(Button* button) : button_(button) {}
  ButtonControllerDelegate(const ButtonControllerDelegate&) = delete;
  ButtonControllerDelegate& operator=(const ButtonControllerDelegate&) = delete;
  virtual ~ButtonControllerDelegate() = default;

  Button* button() const { return button_; }

 private:
  Button* button_;
};

class ButtonController {
 public:
  enum class NotifyAction { kOnRelease, kOnPress };

  ButtonController(Button* button, std::unique_ptr<ButtonControllerDelegate> delegate);
  ButtonController(const ButtonController&) = delete;
  ButtonController& operator=(const ButtonController&) = delete;
  virtual ~ButtonController();

  Button* button() const { return button_; }
  ButtonControllerDelegate* delegate() const { return delegate_.get(); }
  NotifyAction notify_action() const { return notify_action_; }
  void set_notify_action(NotifyAction action) { notify_action_ = action; }

  // The button was pressed (by pointer, key or tap); runs the button's own
  // callback. May take the button away.
  virtual void Activate();

 private:
  Button* button_;
  std::unique_ptr<ButtonControllerDelegate> delegate_;
  NotifyAction notify_action_ = NotifyAction::kOnRelease;
};

// Presses on pointer down and runs its own callback.
class MenuButtonController : public ButtonController {
 public:
  MenuButtonController(Button* button, Button::PressedCallback callback,
                       std::unique_ptr<ButtonControllerDelegate> delegate);
  ~MenuButtonController() override;

  void Activate() override;

 private:
  Button::PressedCallback callback_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_BUTTON_CONTROLLER_H_
