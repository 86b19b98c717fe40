/*
 * Builds the shortcut text shown to users and defines when two accelerators are equal and how they
 * sort. Both comparisons mask the modifiers in the same way, so event flags outside the mask, such
 * as key repeat, do not keep a shortcut from matching.
 */
#include "ui/base/accelerators/accelerator.h"

#include <tuple>

#include "base/strings/utf_string_conversions.h"
#include "ui/events/keycodes/keycode_converter.h"

namespace ui {
namespace {

// Keys listed here get fixed labels; the rest take the key string of their DOM code, so VKEY_SPACE
// must be listed or it would show as a blank.
std::u16string KeyText(KeyboardCode key_code) {
  switch (key_code) {
    case VKEY_RETURN: return u"Enter";
    case VKEY_ESCAPE: return u"Esc";
    case VKEY_SPACE: return u"Space";
    case VKEY_TAB: return u"Tab";
    case VKEY_BACK: return u"Backspace";
    case VKEY_DELETE: return u"Del";
    case VKEY_LEFT: return u"Left";
    case VKEY_RIGHT: return u"Right";
    case VKEY_UP: return u"Up";
    case VKEY_DOWN: return u"Down";
    case VKEY_PRIOR: return u"Page Up";
    case VKEY_NEXT: return u"Page Down";
    case VKEY_HOME: return u"Home";
    case VKEY_END: return u"End";
    default: break;
  }
  const std::optional<std::string> key =
      KeycodeConverter::DomCodeToKeyString(KeycodeConverter::KeyboardCodeToDomCode(key_code));
  // With no key string the label is empty, and GetShortcutText() returns just the modifier part.
  if (!key) {
    return u"";
  }
  std::u16string text = base::UTF8ToUTF16(*key);
  // Letters are shown in capitals, as on the keys themselves.
  if (text.size() == 1 && text[0] >= u'a' && text[0] <= u'z') {
    // For "t" the offset from "a" is 19, which added to "A" (65) gives 84, "T".
    text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
  }
  return text;
}

}  // namespace

Accelerator::Accelerator() = default;

Accelerator::Accelerator(KeyboardCode key_code, int modifiers, KeyState key_state,
                         base::TimeTicks time_stamp, int source_device_id)
    : key_code_(key_code),
      key_state_(key_state),
      modifiers_(modifiers),
      time_stamp_(time_stamp),
      source_device_id_(source_device_id) {}

Accelerator::Accelerator(const Accelerator&) = default;
Accelerator& Accelerator::operator=(const Accelerator&) = default;
Accelerator::~Accelerator() = default;

std::u16string Accelerator::GetShortcutText() const {
  std::u16string text;
  // The order of the modifiers is fixed by these tests, whatever order the caller combined the
  // flags in. Function and AltGr add no text, though they do count in comparisons.
  if (IsCmdDown()) {
    text += u"Cmd+";
  }
  if (IsCtrlDown()) {
    text += u"Ctrl+";
  }
  if (IsAltDown()) {
    text += u"Alt+";
  }
  if (IsShiftDown()) {
    text += u"Shift+";
  }
  return text + KeyText(key_code_);
}

bool operator==(const Accelerator& a, const Accelerator& b) {
  return a.key_code_ == b.key_code_ && a.key_state_ == b.key_state_ &&
         a.interrupted_by_mouse_event_ == b.interrupted_by_mouse_event_ &&
         (a.modifiers_ & Accelerator::kInterestingFlagsMask) ==
             (b.modifiers_ & Accelerator::kInterestingFlagsMask);
}

std::strong_ordering operator<=>(const Accelerator& a, const Accelerator& b) {
  const auto key = [](const Accelerator& x) {
    // The cast makes key codes compare as unsigned 16-bit numbers. The tuple then compares left to
    // right, so modifiers matter only when key and state are equal.
    return std::make_tuple(static_cast<uint16_t>(x.key_code_), static_cast<int>(x.key_state_),
                           x.modifiers_ & Accelerator::kInterestingFlagsMask);
  };
  return key(a) <=> key(b);
}

}  // namespace ui
