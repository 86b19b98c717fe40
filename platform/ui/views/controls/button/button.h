// Something the user presses: by a click (press and release inside it), a
// tap, or Space or Enter while it has the focus. A disabled button ignores
// all of them. It runs its callback once per press.
//
// Every button has an ink drop (off until its owner turns it on): a press
// starts the ripple, a release inside triggers it, a release outside or a
// lost capture hides it; hovering and focus show the highlight.
#ifndef UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_

#include <memory>

#include "base/functional/callback.h"
#include "ui/views/view.h"

namespace views {

class ButtonController;

class Button : public View {
  METADATA_HEADER(Button, View)

 public:
  enum class ButtonState { kNormal, kHovered, kPressed, kDisabled };
  using PressedCallback = base::RepeatingClosure;

  explicit Button(PressedCallback callback = PressedCallback());
  ~Button() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  void SetCallback(PressedCallback callback) { callback_ = std::move(callback); }
  ButtonState GetState() const;

  // Who decides when pointer input is a press (see ButtonController); the
  // plain one, pressing on release, until another is set.
  void SetButtonController(std::unique_ptr<ButtonController> controller);
  ButtonController* button_controller() const { return button_controller_.get(); }
  // Runs the callback given at construction or by SetCallback.
  void RunPressedCallback();

  // Whether a press fills the ink drop's ripple (on by default).
  void SetHasInkDropActionOnClick(bool value) { has_ink_drop_action_on_click_ = value; }
  bool GetHasInkDropActionOnClick() const { return has_ink_drop_action_on_click_; }

  // View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  bool OnKeyPressed(const ui::KeyEvent& event) override;
  void OnGestureEvent(ui::GestureEvent* event) override;
  void OnMouseCaptureLost() override;
  void OnFocus() override;
  void OnBlur() override;

 protected:
  void NotifyClick();
  void RemovedFromWidget() override;
  bool is_pressed() const { return pressed_; }
  bool is_hovered() const { return hovered_; }

 private:
  void AnimateInkDropTriggered(const ui::LocatedEvent* event);

  PressedCallback callback_;
  std::unique_ptr<ButtonController> button_controller_;
  bool has_ink_drop_action_on_click_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_
