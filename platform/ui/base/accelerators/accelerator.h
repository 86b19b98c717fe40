// A keyboard shortcut: a key, whether it is pressed or released, and the
// modifier keys held. Two accelerators are equal when their key codes, key
// states, interrupted-by-mouse flags and modifier bits 0x7e (shift,
// control, alt, command, function, AltGr) agree; they are ordered by key code
// (unsigned), key state, then those modifier bits. The time stamp and the
// source device take no part in either.
#ifndef UI_BASE_ACCELERATORS_ACCELERATOR_H_
#define UI_BASE_ACCELERATORS_ACCELERATOR_H_

#include <compare>
#include <string>

#include "base/time/time.h"
#include "ui/events/event_constants.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace ui {

class Accelerator {
 public:
  enum class KeyState { PRESSED, RELEASED };

  // The modifier bits that equality and order look at.
  static constexpr int kInterestingFlagsMask = EF_SHIFT_DOWN | EF_CONTROL_DOWN | EF_ALT_DOWN |
                                               EF_COMMAND_DOWN | EF_FUNCTION_DOWN |
                                               EF_ALTGR_DOWN;

  Accelerator();
  Accelerator(KeyboardCode key_code, int modifiers, KeyState key_state = KeyState::PRESSED,
              base::TimeTicks time_stamp = base::TimeTicks(), int source_device_id = -1);
  Accelerator(const Accelerator&);
  Accelerator& operator=(const Accelerator&);
  ~Accelerator();

  KeyboardCode key_code() const { return key_code_; }
  KeyState key_state() const { return key_state_; }
  int modifiers() const { return modifiers_; }
  base::TimeTicks time_stamp() const { return time_stamp_; }
  int source_device_id() const { return source_device_id_; }
  bool interrupted_by_mouse_event() const { return interrupted_by_mouse_event_; }
  void set_interrupted_by_mouse_event(bool interrupted) {
    interrupted_by_mouse_event_ = interrupted;
  }

  bool IsShiftDown() const { return modifiers_ & EF_SHIFT_DOWN; }
  bool IsCtrlDown() const { return modifiers_ & EF_CONTROL_DOWN; }
  bool IsAltDown() const { return modifiers_ & EF_ALT_DOWN; }
  bool IsCmdDown() const { return modifiers_ & EF_COMMAND_DOWN; }

  // The text shown beside a menu item or command: modifiers then the key,
  // for example "Ctrl+Shift+T".
  std::u16string GetShortcutText() const;

  friend bool operator==(const Accelerator& a, const Accelerator& b);
  friend std::strong_ordering operator<=>(const Accelerator& a, const Accelerator& b);

 private:
  KeyboardCode key_code_ = VKEY_UNKNOWN;
  KeyState key_state_ = KeyState::PRESSED;
  int modifiers_ = EF_NONE;
  base::TimeTicks time_stamp_;
  int source_device_id_ = -1;
  bool interrupted_by_mouse_event_ = false;
};

}  // namespace ui

#endif  // UI_BASE_ACCELERATORS_ACCELERATOR_H_
