/*
 * Pins down which parts of an accelerator count in comparisons and in what order they weigh, then
 * checks that the keycode conversions agree with one another for sample keys of the US layout.
 */
#include "ui/base/accelerators/accelerator.h"

#include "gtest/gtest.h"
#include "ui/events/keycodes/keycode_converter.h"

namespace ui {
namespace {

// Each case is compared with a pressed Ctrl+A. The flag, time and device cases must still match
// it; a changed modifier, key state or key must not.
TEST(AcceleratorTest, EqualityAndOrderLookAtKeyStateAndTheSixModifierBitsOnly) {
  const Accelerator base(VKEY_A, EF_CONTROL_DOWN);
  struct Case {
    const char* name;
    Accelerator other;
    bool equal;
  } cases[] = {
      // Bit 0 (synthesized) and bit 7 and above are not modifiers here.
      {"synthesized flag", Accelerator(VKEY_A, EF_CONTROL_DOWN | EF_IS_SYNTHESIZED), true},
      {"repeat flag", Accelerator(VKEY_A, EF_CONTROL_DOWN | EF_IS_REPEAT), true},
      {"time and device", Accelerator(VKEY_A, EF_CONTROL_DOWN, Accelerator::KeyState::PRESSED,
                                      base::TimeTicks::Now(), 7),
       true},
      {"shift added", Accelerator(VKEY_A, EF_CONTROL_DOWN | EF_SHIFT_DOWN), false},
      {"altgr added", Accelerator(VKEY_A, EF_CONTROL_DOWN | EF_ALTGR_DOWN), false},
      {"function added", Accelerator(VKEY_A, EF_CONTROL_DOWN | EF_FUNCTION_DOWN), false},
      {"released", Accelerator(VKEY_A, EF_CONTROL_DOWN, Accelerator::KeyState::RELEASED), false},
      {"other key", Accelerator(VKEY_B, EF_CONTROL_DOWN), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.equal, base == c.other);
    // Order has to report a tie exactly where equality holds for these cases; otherwise sorted
    // containers and == would disagree about them.
    EXPECT_EQ(c.equal, (base <=> c.other) == 0);
  }
  // Tested outside the table and with == alone, because the order does not look at this flag and
  // the loop's second check would not hold.
  Accelerator interrupted = base;
  interrupted.set_interrupted_by_mouse_event(true);
  EXPECT_FALSE(base == interrupted);
}

TEST(AcceleratorTest, OrderIsKeyCodeThenKeyStateThenModifiers) {
  // Each pair gives the smaller side the larger modifiers, so the test fails if modifiers were
  // weighed before the key code or, in the next check, before the key state.
  EXPECT_LT(Accelerator(VKEY_A, EF_SHIFT_DOWN | EF_COMMAND_DOWN), Accelerator(VKEY_B, 0));
  EXPECT_LT(Accelerator(VKEY_A, EF_COMMAND_DOWN, Accelerator::KeyState::PRESSED),
            Accelerator(VKEY_A, 0, Accelerator::KeyState::RELEASED));
  // With key and state equal the masked modifier bits decide, and shift's bit is lower than
  // control's.
  EXPECT_LT(Accelerator(VKEY_A, EF_SHIFT_DOWN), Accelerator(VKEY_A, EF_CONTROL_DOWN));
  // Key codes compare unsigned: the high codes come last.
  EXPECT_LT(Accelerator(VKEY_A, 0), Accelerator(VKEY_CLOSE, 0));
}

TEST(KeycodeConverterTest, UsLayoutRowsRoundTrip) {
  struct Case {
    KeyboardCode key_code;
    const char* code;
    const char* key;
  } cases[] = {
      {VKEY_A, "KeyA", "a"},          {VKEY_9, "Digit9", "9"},
      {static_cast<KeyboardCode>(0x74), "F5", "F5"},          {VKEY_NUMPAD0, "Numpad0", "0"},
      {VKEY_OEM_4, "BracketLeft", "["}, {VKEY_RETURN, "Enter", "Enter"},
      {VKEY_SPACE, "Space", " "},     {VKEY_OEM_2, "Slash", "/"},
  };
  // Each row goes from key code to DOM code, to the code string and back, to the key string, and
  // finally back to the key code it started from.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const DomCode code = KeycodeConverter::KeyboardCodeToDomCode(c.key_code);
    EXPECT_EQ(c.code, KeycodeConverter::DomCodeToCodeString(code));
    EXPECT_EQ(code, KeycodeConverter::CodeStringToDomCode(c.code));
    // The fallback text makes a missing key string fail as a readable mismatch.
    EXPECT_EQ(c.key, KeycodeConverter::DomCodeToKeyString(code).value_or("(none)"));
    EXPECT_EQ(c.key_code, KeycodeConverter::DomCodeToUsLayoutKeyboardCode(code));
  }
  // Unknown input maps to DomCode::NONE in both directions, and NONE itself has an empty code
  // string.
  EXPECT_EQ(DomCode::NONE, KeycodeConverter::CodeStringToDomCode("NoSuchKey"));
  EXPECT_EQ(DomCode::NONE, KeycodeConverter::KeyboardCodeToDomCode(static_cast<KeyboardCode>(0xFF)));
  EXPECT_EQ("", KeycodeConverter::DomCodeToCodeString(DomCode::NONE));
}

}  // namespace
}  // namespace ui
