// Something a shortcut runs.
#ifndef UI_BASE_ACCELERATORS_ACCELERATOR_TARGET_H_
#define UI_BASE_ACCELERATORS_ACCELERATOR_TARGET_H_

#include "ui/base/accelerators/accelerator.h"

namespace ui {

class AcceleratorTarget {
 public:
  // True when the shortcut was used up.
  virtual bool AcceleratorPressed(const Accelerator& accelerator) = 0;
  virtual bool CanHandleAccelerators() const = 0;

 protected:
  virtual ~AcceleratorTarget() = default;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_ACCELERATOR_TARGET_H_
