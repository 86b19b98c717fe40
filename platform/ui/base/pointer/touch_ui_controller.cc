#include "ui/base/pointer/touch_ui_controller.h"

namespace ui {

TouchUiController* TouchUiController::Get() {
  // Never destroyed: it outlives every window.
  static TouchUiController* const controller = new TouchUiController();
  return controller;
}

}  // namespace ui
