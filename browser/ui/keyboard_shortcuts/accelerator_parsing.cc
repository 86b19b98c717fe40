/*
 * Converts shortcuts between ui::Accelerator and their two text forms. Both printers share
 * WithModifiers and differ only in how they name the key, while the parser splits the text, looks
 * up the last part as the key and matches the others against the same modifier table the printers
 * use. Code names that the keycode converter does not handle here are special-cased in both
 * directions, so CodeName and KeyCodeFromCodeString must be changed together.
 */
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"

#include <vector>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "ui/events/keycodes/keycode_converter.h"

namespace commands {
namespace {

struct ModifierName {
  int flag;
  const char* name;
};

// The table order is the order in which modifiers are printed, and the names are also what the
// parser accepts, so renaming one would make stored shortcuts lose that modifier.
constexpr ModifierName kAcceleratorModifierNames[] = {
    {ui::EF_COMMAND_DOWN, "Command"}, {ui::EF_CONTROL_DOWN, "Control"},
    {ui::EF_ALT_DOWN, "Alt"},         {ui::EF_ALTGR_DOWN, "AltGr"},
    {ui::EF_SHIFT_DOWN, "Shift"},     {ui::EF_FUNCTION_DOWN, "Fn"},
};

// The flags an accelerator made from text keeps.
constexpr int kParsedModifierMask = 0x2007F;

// An empty key name leaves the last "+" in place: Control with no key gives "Control+", which
// parses back to the same shortcut.
std::string WithModifiers(const ui::Accelerator& accelerator, const std::string& key) {
  std::string text;
  for (const ModifierName& modifier : kAcceleratorModifierNames) {
    if (accelerator.modifiers() & modifier.flag) {
      text += modifier.name;
      text += "+";
    }
  }
  return text + key;
}

// The names both text forms give the Alt keys.
std::optional<std::string> AltKeyName(ui::KeyboardCode key_code) {
  switch (key_code) {
    case ui::VKEY_MENU:
    // The left Alt key shares its name with VKEY_MENU, so it reads back from text as VKEY_MENU.
    case ui::VKEY_LMENU:
      return "Alt";
    case ui::VKEY_ALTGR:
      return "AltGr";
    default:
      return std::nullopt;
  }
}

std::string CodeName(ui::KeyboardCode key_code) {
  if (std::optional<std::string> alt = AltKeyName(key_code)) {
    return *alt;
  }
  switch (key_code) {
    case ui::VKEY_NEW:
      return "AppNew";
    case ui::VKEY_CLOSE:
      return "AppClose";
    default:
      return ui::KeycodeConverter::DomCodeToCodeString(
          ui::KeycodeConverter::KeyboardCodeToDomCode(key_code));
  }
}

// The result is a view into the argument, empty if there is nothing but whitespace.
std::string_view Trim(std::string_view part) {
  const char* kWhitespace = " \t\n\r\f\v";
  const size_t first = part.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) {
    return {};
  }
  const size_t last = part.find_last_not_of(kWhitespace);
  return part.substr(first, last - first + 1);
}

}  // namespace

std::string AcceleratorToCodeString(const ui::Accelerator& accelerator) {
  return WithModifiers(accelerator, CodeName(accelerator.key_code()));
}

std::string AcceleratorToKeyString(const ui::Accelerator& accelerator) {
  return WithModifiers(accelerator, KeyNameForKeyCode(accelerator.key_code()));
}

std::string KeyNameForKeyCode(ui::KeyboardCode key_code) {
  if (std::optional<std::string> alt = AltKeyName(key_code)) {
    return *alt;
  }
  switch (key_code) {
    case ui::VKEY_MULTIPLY:
      return "NumMultiply";
    case ui::VKEY_ADD:
      return "NumAdd";
    case ui::VKEY_SUBTRACT:
      return "NumSubtract";
    case ui::VKEY_DECIMAL:
      return "NumDecimal";
    case ui::VKEY_DIVIDE:
      return "NumDivide";
    default:
      break;
  }
  // The numpad digit codes are consecutive, so the offset from VKEY_NUMPAD0 is the digit:
  // VKEY_NUMPAD5 gives "Num5".
  if (key_code >= ui::VKEY_NUMPAD0 && key_code <= ui::VKEY_NUMPAD9) {
    return "Num" + std::to_string(key_code - ui::VKEY_NUMPAD0);
  }
  const std::optional<std::string> key = ui::KeycodeConverter::DomCodeToKeyString(
      ui::KeycodeConverter::KeyboardCodeToDomCode(key_code));
  if (!key) {
    return "Unknown Key: " + std::to_string(static_cast<int>(key_code));
  }
  return *key;
}

ui::KeyboardCode KeyCodeFromCodeString(std::string_view code) {
  if (code == "AppClose") {
    return ui::VKEY_CLOSE;
  }
  if (code == "AppNew") {
    return ui::VKEY_NEW;
  }
  if (code == "Alt") {
    return ui::VKEY_MENU;
  }
  if (code == "AltGr") {
    return ui::VKEY_ALTGR;
  }
  const ui::DomCode dom_code = ui::KeycodeConverter::CodeStringToDomCode(code);
  if (dom_code == ui::DomCode::NONE) {
    VLOG(1) << "Unknown key code name: " << code;
    return ui::VKEY_UNKNOWN;
  }
  // The US layout is used whatever layout the user has, so a stored code name gives the same key
  // code everywhere.
  return ui::KeycodeConverter::DomCodeToUsLayoutKeyboardCode(dom_code);
}

std::optional<ui::Accelerator> AcceleratorFromCodeString(std::string_view text) {
  // Outside text must be UTF-8; anything else is not a shortcut.
  if (!base::IsStringUTF8(text)) {
    return std::nullopt;
  }
  if (text.empty()) {
    return ui::Accelerator(ui::VKEY_UNKNOWN, 0);
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    // For "Control+Shift+KeyA" the plus signs are at 7 and 13, so parts start at 0, 8 and 14. At
    // least one part is always pushed, which makes parts.back() valid below; a trailing "+" adds
    // an empty last part.
    const size_t plus = text.find('+', start);
    parts.push_back(Trim(text.substr(start, plus == std::string_view::npos ? std::string_view::npos
                                                                            : plus - start)));
    if (plus == std::string_view::npos) {
      break;
    }
    start = plus + 1;
  }
  const ui::KeyboardCode key_code = KeyCodeFromCodeString(parts.back());
  int modifiers = 0;
  for (const ModifierName& modifier : kAcceleratorModifierNames) {
    // The bound leaves out the last part, so "Alt" alone is a key and not a modifier. Names must
    // match exactly, case included, and a repeated one sets the same flag again.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      if (parts[i] == modifier.name) {
        modifiers |= modifier.flag;
      }
    }
  }
  return ui::Accelerator(key_code, modifiers & kParsedModifierMask);
}

}  // namespace commands
