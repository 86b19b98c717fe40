/*
 * Classifies a code point with plain range checks for ASCII and with ICU property and category
 * lookups for the rest.
 */
#include "components/talvex_shields/engine/cosmetic/word_character.h"

#include <unicode/uchar.h>

namespace adblock {

bool is_word_character(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_';
  }
  // Values above the last code point are refused before the cast, which could otherwise turn large
  // ones negative.
  if (c > 0x10FFFF) return false;
  const UChar32 cp = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC) ||
      u_hasBinaryProperty(cp, UCHAR_JOIN_CONTROL)) {
    return true;
  }
  switch (u_charType(cp)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
      return true;
    default:
      return false;
  }
}

}  // namespace adblock
