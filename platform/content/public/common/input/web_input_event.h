// The user's input as a page's widget receives it: key presses and mouse
// events, with their modifier bits. Plain values; any sequence.
#ifndef CONTENT_PUBLIC_COMMON_INPUT_WEB_INPUT_EVENT_H_
#define CONTENT_PUBLIC_COMMON_INPUT_WEB_INPUT_EVENT_H_

namespace content {

// Modifier bits of an input event.
enum WebInputEventModifiers : int {
  kShiftKey = 1 << 0,
  kControlKey = 1 << 1,
  kAltKey = 1 << 2,
  kMetaKey = 1 << 3,
  kIsKeyPad = 1 << 4,
  kIsAutoRepeat = 1 << 5,
  kLeftButtonDown = 1 << 6,
  kMiddleButtonDown = 1 << 7,
  kRightButtonDown = 1 << 8,
  kCapsLockOn = 1 << 9,
  kNumLockOn = 1 << 10,
  kAltGraphKey = 1 << 15,
  kFnKey = 1 << 16,
  kSymbolKey = 1 << 17,
};

struct NativeWebKeyboardEvent {
  enum class Type { kRawKeyDown, kKeyDown, kKeyUp, kChar };

  Type type = Type::kRawKeyDown;
  // The key's Windows virtual-key code (8 backspace, 16 shift, 27 escape,
  // 65..90 the letters).
  int windows_key_code = 0;
  int modifiers = 0;
  // The browser handles it (a menu or window shortcut), not the page.
  bool is_browser_shortcut = false;
};

struct WebMouseEvent {
  enum class Type { kMouseDown, kMouseUp, kMouseMove, kMouseWheel };
  enum class Button { kNoButton, kLeft, kMiddle, kRight };

  Type type = Type::kMouseMove;
  Button button = Button::kNoButton;
  int modifiers = 0;
  // In the widget's coordinates.
  float x = 0;
  float y = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_INPUT_WEB_INPUT_EVENT_H_
