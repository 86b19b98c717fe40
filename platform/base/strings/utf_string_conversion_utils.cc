/*
 * Decodes and encodes one code point at a time and cuts UTF-8 text at sequence starts. The readers
 * move the caller's index to the last unit they used and yield U+FFFD on failure, so a loop can
 * pass each result straight to a writer and carry on.
 */
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

// The caller must ensure *char_index < src_len, because the lead byte is read unchecked.
bool ReadUnicodeCharacter(const char* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point) {
  const auto byte = [src](size_t i) {
    return static_cast<uint8_t>(src[i]);
  };
  size_t i = *char_index;
  const uint8_t lead = byte(i);
  if (lead < 0x80) {
    *code_point = lead;
    return true;
  }
  size_t length;
  uint32_t value;
  // Bounds of the second byte exclude overlong forms and surrogates.
  uint8_t second_min = 0x80, second_max = 0xBF;
  // C0 and C1 could only begin overlong forms of values below 0x80, so two-byte leads start at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    // After E0, a second byte below A0 would encode a value under 0x800, which fits in two bytes.
    if (lead == 0xE0) second_min = 0xA0;
    // ED A0 would begin the surrogates at 0xD800.
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) second_min = 0x90;
    // F4 90 would begin at 0x110000, past the last code point.
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    *code_point = kUnicodeReplacementCharacter;
    return false;
  }
  for (size_t k = 1; k < length; ++k) {
    const uint8_t min = k == 1 ? second_min : 0x80;
    const uint8_t max = k == 1 ? second_max : 0xBF;
    // The length test comes first, so a truncated sequence is never read past its end.
    if (i + k >= src_len || byte(i + k) < min || byte(i + k) > max) {
      // The ill-formed prefix ends before the offending byte.
      *char_index = i + k - 1;
      *code_point = kUnicodeReplacementCharacter;
      return false;
    }
    // Each step adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  *char_index = i + length - 1;
  *code_point = value;
  return true;
}

bool ReadUnicodeCharacter(const char16_t* src, size_t src_len,
                          size_t* char_index, uint32_t* code_point) {
  const char16_t unit = src[*char_index];
  if (unit < 0xD800 || unit > 0xDFFF) {
    *code_point = unit;
    return true;
  }
  // A low surrogate in first place, or a high one without a partner, falls through to the error.
  // The index then stays put, so the next unit is decoded on its own.
  if (unit <= 0xDBFF && *char_index + 1 < src_len) {
    const char16_t trail = src[*char_index + 1];
    if (trail >= 0xDC00 && trail <= 0xDFFF) {
      *code_point = 0x10000u + ((static_cast<uint32_t>(unit) - 0xD800u) << 10) +
                    (static_cast<uint32_t>(trail) - 0xDC00u);
      ++*char_index;
      return true;
    }
  }
  *code_point = kUnicodeReplacementCharacter;
  return false;
}

size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output) {
  if (!IsValidCodepoint(code_point)) code_point = kUnicodeReplacementCharacter;
  if (code_point < 0x80) {
    output->push_back(static_cast<char>(code_point));
    return 1;
  }
  if (code_point < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    return 2;
  }
  if (code_point < 0x10000) {
    output->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    return 3;
  }
  output->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
  output->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  return 4;
}

size_t WriteUnicodeCharacter(uint32_t code_point, std::u16string* output) {
  if (!IsValidCodepoint(code_point)) code_point = kUnicodeReplacementCharacter;
  if (code_point < 0x10000) {
    output->push_back(static_cast<char16_t>(code_point));
    return 1;
  }
  // The remaining 20 bits are split in halves: U+1F600 leaves 0xF600, giving D83D and DE00.
  code_point -= 0x10000;
  output->push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
  output->push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
  return 2;
}

bool TruncateUTF8ToByteSize(std::string& text, size_t max_bytes) {
  if (text.size() <= max_bytes) {
    return false;
  }
  size_t cut = max_bytes;
  // Steps back while the first byte to be dropped is a continuation byte. For 61 C3 BC and a limit
  // of 2, BC moves the cut to 1, where C3 starts a sequence, leaving "a".
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  text.resize(cut);
  return true;
}

}  // namespace base
