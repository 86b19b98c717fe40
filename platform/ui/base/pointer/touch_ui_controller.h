// Whether the window uses its touch layout (larger icons and targets): on,
// off, or automatic, where it follows the device's tablet mode. One per
// process.
//
// Lives on the UI thread.
#ifndef UI_BASE_POINTER_TOUCH_UI_CONTROLLER_H_
#define UI_BASE_POINTER_TOUCH_UI_CONTROLLER_H_

namespace ui {

class TouchUiController {
 public:
  enum class TouchUiState { kDisabled, kAuto, kEnabled };

  static TouchUiController* Get();

  TouchUiController(const TouchUiController&) = delete;
  TouchUiController& operator=(const TouchUiController&) = delete;

  bool touch_ui() const {
    return state_ == TouchUiState::kEnabled || (state_ == TouchUiState::kAuto && tablet_mode_);
  }
  TouchUiState state() const { return state_; }
  void SetTouchUiState(TouchUiState state) { state_ = state; }
  void SetTabletMode(bool tablet_mode) { tablet_mode_ = tablet_mode; }

 private:
  TouchUiController() = default;
  ~TouchUiController() = default;

  TouchUiState state_ = TouchUiState::kAuto;
  bool tablet_mode_ = false;
};

}  // namespace ui

#endif  // UI_BASE_POINTER_TOUCH_UI_CONTROLLER_H_
