/*
 * Constructors pass type, flags and location down to the base, which stamps the moment of
 * construction, and each subclass keeps only its own extra data.
 */
#include "ui/events/event.h"

namespace ui {

Event::Event(EventType type, int flags)
    : type_(type), flags_(flags), time_stamp_(base::TimeTicks::Now()) {}
// A copy keeps the original's time stamp and handled mark; it is not stamped anew.
Event::Event(const Event&) = default;
Event& Event::operator=(const Event&) = default;
Event::~Event() = default;

LocatedEvent::LocatedEvent(EventType type, const gfx::Point& location, int flags)
    : Event(type, flags), location_(location) {}

MouseEvent::MouseEvent(EventType type, const gfx::Point& location, int flags)
    : LocatedEvent(type, location, flags) {}

MouseWheelEvent::MouseWheelEvent(const gfx::Vector2d& offset, const gfx::Point& location,
                                 int flags)
    : MouseEvent(EventType::kMouseWheel, location, flags), offset_(offset) {}

GestureEvent::GestureEvent(EventType type, const gfx::Point& location, int flags, int scroll_y)
    : LocatedEvent(type, location, flags), scroll_y_(scroll_y) {}

KeyEvent::KeyEvent(EventType type, KeyboardCode key_code, int flags, char16_t character)
    : Event(type, flags), key_code_(key_code), character_(character) {}

// Flags outside the mask are dropped before the shortcut is built. Any type other than
// kKeyReleased counts as a press, and the event's own time stamp is carried over.
Accelerator KeyEvent::ToAccelerator() const {
  return Accelerator(key_code_, flags() & Accelerator::kInterestingFlagsMask,
                     type() == EventType::kKeyReleased ? Accelerator::KeyState::RELEASED
                                                       : Accelerator::KeyState::PRESSED,
                     time_stamp());
}

}  // namespace ui
