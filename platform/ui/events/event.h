// Input events as the views toolkit dispatches them: mouse (pressed,
// released, moved, wheel-less), key (pressed, released) and gesture (tap,
// scroll). Located events carry a point in the coordinates of the view they
// are given to; the dispatcher converts it on the way down. Value types.
#ifndef UI_EVENTS_EVENT_H_
#define UI_EVENTS_EVENT_H_

#include "base/time/time.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/events/event_constants.h"
#include "ui/events/keycodes/keyboard_codes.h"
#include "ui/gfx/geometry/rect.h"

namespace ui {

class Event {
 public:
  virtual ~Event();

  EventType type() const { return type_; }
  int flags() const { return flags_; }
  base::TimeTicks time_stamp() const { return time_stamp_; }
  bool handled() const { return handled_; }
  void SetHandled() { handled_ = true; }
  bool IsShiftDown() const { return flags_ & EF_SHIFT_DOWN; }
  bool IsControlDown() const { return flags_ & EF_CONTROL_DOWN; }
  bool IsKeyEvent() const { return type_ == EventType::kKeyPressed || type_ == EventType::kKeyReleased; }

 protected:
  Event(EventType type, int flags);
  Event(const Event&);
  Event& operator=(const Event&);

 private:
  EventType type_;
  int flags_;
  base::TimeTicks time_stamp_;
  bool handled_ = false;
};

class LocatedEvent : public Event {
 public:
  const gfx::Point& location() const { return location_; }
  void set_location(const gfx::Point& location) { location_ = location; }

 protected:
  LocatedEvent(EventType type, const gfx::Point& location, int flags);

 private:
  gfx::Point location_;
};

class MouseEvent : public LocatedEvent {
 public:
  MouseEvent(EventType type, const gfx::Point& location, int flags);
  bool IsLeftMouseButton() const { return flags() & EF_LEFT_MOUSE_BUTTON; }
  // 2 for a double click, 3 for a triple one.
  int GetClickCount() const { return click_count_; }
  void SetClickCount(int count) { click_count_ = count; }

 private:
  int click_count_ = 1;
};

// A turn of the wheel (or a two-finger scroll): the offset in pixels,
// positive y scrolling the content up (towards its start).
class MouseWheelEvent : public MouseEvent {
 public:
  MouseWheelEvent(const gfx::Vector2d& offset, const gfx::Point& location, int flags);
  const gfx::Vector2d& offset() const { return offset_; }
  int x_offset() const { return offset_.x; }
  int y_offset() const { return offset_.y; }

 private:
  gfx::Vector2d offset_;
};

class GestureEvent : public LocatedEvent {
 public:
  GestureEvent(EventType type, const gfx::Point& location, int flags, int scroll_y = 0);
  // For scroll updates: how far the content moves (positive: down).
  int scroll_y() const { return scroll_y_; }

 private:
  int scroll_y_;
};

class KeyEvent : public Event {
 public:
  // `character` is what the key types (0 for none).
  KeyEvent(EventType type, KeyboardCode key_code, int flags, char16_t character = 0);

  KeyboardCode key_code() const { return key_code_; }
  char16_t GetCharacter() const { return character_; }
  // The shortcut this key event is.
  Accelerator ToAccelerator() const;

 private:
  KeyboardCode key_code_;
  char16_t character_;
};

}  // namespace ui

#endif  // UI_EVENTS_EVENT_H_
