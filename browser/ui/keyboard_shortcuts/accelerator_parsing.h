// The two text forms of a keyboard shortcut. The code form names the
// physical key by its code name ("Command+Shift+KeyT"); it is what the
// preferences store and the settings page sends. The key form names the
// key by what it types on a US layout ("Command+Shift+t"); it is only
// shown. Modifiers are always written in the order Command, Control, Alt,
// AltGr, Shift, Fn.
#ifndef BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_PARSING_H_
#define BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_PARSING_H_

#include <optional>
#include <string>
#include <string_view>

#include "ui/base/accelerators/accelerator.h"

namespace commands {

std::string AcceleratorToCodeString(const ui::Accelerator& accelerator);
std::string AcceleratorToKeyString(const ui::Accelerator& accelerator);

// Parses the code form: parts split at "+" and trimmed, the last part the
// key (`KeyCodeFromCodeString`), every other part a modifier name (unknown
// names are ignored). An empty text gives the empty accelerator (key code
// 0, no modifiers). Text that is not valid UTF-8 is refused: none.
[[nodiscard]] std::optional<ui::Accelerator> AcceleratorFromCodeString(std::string_view text);

// The keyboard code of a code name; 0 when unknown.
ui::KeyboardCode KeyCodeFromCodeString(std::string_view code);
// The key's name on a US layout; "Unknown Key: <code>" for a key without
// one.
std::string KeyNameForKeyCode(ui::KeyboardCode key_code);

}  // namespace commands

#endif  // BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_PARSING_H_
