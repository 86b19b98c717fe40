// Event flags: the modifier keys and mouse buttons held during an event.
#ifndef UI_EVENTS_EVENT_CONSTANTS_H_
#define UI_EVENTS_EVENT_CONSTANTS_H_

namespace ui {

// Each value but EF_NONE is one bit, so flags combine with | and are tested with &: shift plus the
// left button is 2 + 2048 = 2050.
enum EventFlags {
  EF_NONE = 0,
  EF_IS_SYNTHESIZED = 1 << 0,
  EF_SHIFT_DOWN = 1 << 1,
  EF_CONTROL_DOWN = 1 << 2,
  EF_ALT_DOWN = 1 << 3,
  EF_COMMAND_DOWN = 1 << 4,
  EF_FUNCTION_DOWN = 1 << 5,
  EF_ALTGR_DOWN = 1 << 6,
  EF_MOD3_DOWN = 1 << 7,
  EF_LEFT_MOUSE_BUTTON = 1 << 11,
  EF_MIDDLE_MOUSE_BUTTON = 1 << 12,
  EF_RIGHT_MOUSE_BUTTON = 1 << 13,
  EF_IS_REPEAT = 1 << 17,
};

// An event has exactly one type; Event::IsKeyEvent is true for kKeyPressed and kKeyReleased alone.
enum class EventType {
  kUnknown,
  kMousePressed,
  kMouseReleased,
  kMouseMoved,
  kMouseEntered,
  kMouseExited,
  kMouseDragged,
  kMouseWheel,
  kMouseCaptureChanged,
  kKeyPressed,
  kKeyReleased,
  kGestureTap,
  kGestureScrollUpdate,
  kGestureLongPress,
  kDropTargetEvent,
};

}  // namespace ui

#endif  // UI_EVENTS_EVENT_CONSTANTS_H_
