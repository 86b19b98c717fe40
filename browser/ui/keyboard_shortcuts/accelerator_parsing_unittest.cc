/*
 * Checks the shortcut parser and both printers together. A table of texts is parsed and each
 * result compared with the expected key code, modifiers, code form and key form; further tests
 * cover refused input and the key name lookups on their own.
 */
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"

#include <string>

#include "gtest/gtest.h"

namespace commands {
namespace {

TEST(AcceleratorParsingTest, CodeFormParsesAndPrintsCanonically) {
  // Rows whose text differs from code_form show what parsing normalizes: modifier order,
  // surrounding spaces and unknown modifier names. AppNew has a code name but no key name, so its
  // key form falls back to the number.
  struct Case {
    const char* text;
    ui::KeyboardCode key_code;
    int modifiers;
    const char* code_form;
    const char* key_form;
  } cases[] = {
      {"Control+Shift+KeyA", ui::VKEY_A, ui::EF_CONTROL_DOWN | ui::EF_SHIFT_DOWN,
       "Control+Shift+KeyA", "Control+Shift+a"},
      // Modifier order is canonical whatever the input order.
      {"Shift+Control+KeyA", ui::VKEY_A, ui::EF_CONTROL_DOWN | ui::EF_SHIFT_DOWN,
       "Control+Shift+KeyA", "Control+Shift+a"},
      {" Control + KeyA ", ui::VKEY_A, ui::EF_CONTROL_DOWN, "Control+KeyA", "Control+a"},
      // Unknown modifiers are dropped; a trailing "+" leaves no key.
      {"Hyper+KeyA", ui::VKEY_A, 0, "KeyA", "a"},
      {"Control+", ui::VKEY_UNKNOWN, ui::EF_CONTROL_DOWN, "Control+", "Control+Unknown Key: 0"},
      {"Command+Alt+AltGr+Shift+Fn+KeyT", ui::VKEY_T,
       ui::EF_COMMAND_DOWN | ui::EF_ALT_DOWN | ui::EF_ALTGR_DOWN | ui::EF_SHIFT_DOWN |
           ui::EF_FUNCTION_DOWN,
       "Command+Alt+AltGr+Shift+Fn+KeyT", "Command+Alt+AltGr+Shift+Fn+t"},
      {"Numpad0", ui::VKEY_NUMPAD0, 0, "Numpad0", "Num0"},
      {"NumpadAdd", ui::VKEY_ADD, 0, "NumpadAdd", "NumAdd"},
      {"Alt", ui::VKEY_MENU, 0, "Alt", "Alt"},
      {"AltGr", ui::VKEY_ALTGR, 0, "AltGr", "AltGr"},
      {"Command+AppNew", ui::VKEY_NEW, ui::EF_COMMAND_DOWN, "Command+AppNew",
       "Command+Unknown Key: 235"},
      {"", ui::VKEY_UNKNOWN, 0, "", "Unknown Key: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<ui::Accelerator> accelerator = AcceleratorFromCodeString(c.text);
    // Ends the whole test on a refused text, since the lines below dereference the optional; the
    // trace names the row.
    ASSERT_TRUE(accelerator);
    EXPECT_EQ(c.key_code, accelerator->key_code());
    EXPECT_EQ(c.modifiers, accelerator->modifiers());
    EXPECT_EQ(c.code_form, AcceleratorToCodeString(*accelerator));
    EXPECT_EQ(c.key_form, AcceleratorToKeyString(*accelerator));
  }
}

TEST(AcceleratorParsingTest, TextThatIsNotUtf8IsRefused) {
  // Three ways to break UTF-8: a byte that never occurs in it, a lead byte followed by a plain
  // character, and a three-byte sequence cut off after two.
  for (const char* text : {"Control+\xFF", "\xC3(", "Command+Key\xE2\x82"}) {
    EXPECT_FALSE(AcceleratorFromCodeString(text)) << text;
  }
  // Valid UTF-8 that names no key is still a (keyless) shortcut.
  EXPECT_EQ(ui::VKEY_UNKNOWN, AcceleratorFromCodeString("Control+Ä")->key_code());
}

TEST(AcceleratorParsingTest, KeyNames) {
  EXPECT_EQ("a", KeyNameForKeyCode(KeyCodeFromCodeString("KeyA")));
  EXPECT_EQ("Num0", KeyNameForKeyCode(KeyCodeFromCodeString("Numpad0")));
  // An empty name maps to VKEY_UNKNOWN, whose value 0 then appears in the fallback text.
  EXPECT_EQ("Unknown Key: 0", KeyNameForKeyCode(KeyCodeFromCodeString("")));
  EXPECT_EQ(ui::VKEY_CLOSE, KeyCodeFromCodeString("AppClose"));
  EXPECT_EQ(ui::VKEY_UNKNOWN, KeyCodeFromCodeString("NotAKey"));
}

}  // namespace
}  // namespace commands
