/*
 * Checks, decodes and encodes UTF-8, classifies characters, trims white space, lowercases text and
 * turns host names into their ASCII form. Raw bytes go through validate_utf8() first, because
 * decode_utf8() and the trimming and searching built on it rely on well-formed input and do not
 * check it again. The ASCII lowercasing entry points all end in one template, LowercaseTo(), which
 * also reports whether the text was ASCII. ICU supplies the character properties, full Unicode
 * lowercasing and IDNA. The functions share no state.
 */
#include "components/talvex_shields/engine/unicode_text.h"

#include <cstring>

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/uidna.h>

#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/strings/string_util.h"

namespace adblock {

// The index is where the bad sequence starts, not the byte in it that failed, so the bytes before
// it are valid UTF-8.
std::string Utf8Error::Describe() const {
  return "invalid byte sequence at index " + std::to_string(valid_up_to);
}

std::optional<Utf8Error> validate_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII are passed eight bytes at a time.
    while (n - i >= 8) {
      uint64_t word;
      __builtin_memcpy(&word, s + i, 8);
      // Leaves i at the start of this word, so ASCII bytes ahead of the non-ASCII one are stepped
      // over singly below. The outer loop then tries whole words again.
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    // The word loop can end exactly at n, where s[i] would be past the end.
    if (i == n) break;
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    char32_t min;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      min = 0x80;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      min = 0x800;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      min = 0x10000;
      cp = c & 0x07;
    } else {
      return Utf8Error{i};
    }
    // A sequence cut off by the end of the text is refused here, before its missing bytes would be
    // read.
    if (n - i < len) return Utf8Error{i};
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return Utf8Error{i};
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Well-shaped sequences can still be invalid. C0 AF decodes to 0x2F, below the two-byte
    // minimum 0x80 (overlong); ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000,
    // past the last code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return Utf8Error{i};
    }
    i += len;
  }
  return std::nullopt;
}

// Needs *pos < text.size() and *pos on the first byte of a character. E2 80 94 starts with 2,
// becomes 0x80, then 0x2014, and *pos moves on by 3. The position is capped at the text's size, so
// loops that run until the end stop there.
char32_t decode_utf8(std::string_view text, size_t* pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = *pos;
  unsigned char c = s[i];
  if (c < 0x80) {
    *pos = i + 1;
    return c;
  }
  size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
  char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len && i + k < text.size(); ++k) {
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  *pos = i + len < text.size() ? i + len : text.size();
  return cp;
}

// Expects a scalar value: surrogates and values above 0x10FFFF are not refused. U+00E9 becomes C3
// (0xC0 | 3) and A9 (0x80 | 0x29).
void append_utf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool is_unicode_white_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // The range stops at U+200A, so the zero width space U+200B does not count as white space.
      return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {

// Decodes the scalar value that ends at `end` (exclusive) of valid UTF-8 and
// returns its start.
size_t PreviousCharStart(std::string_view text, size_t end) {
  // `end` must be above 0, or this wraps around.
  size_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

// Returns a view into `text`, which must outlive it. For a text of nothing but white space the
// first loop brings `begin` to the end, the second does not run, and the result is empty.
std::string_view trim_white_space(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[begin]);
    if (c < 0x80) {
      if (!is_unicode_white_space(c)) break;
      ++begin;
      continue;
    }
    size_t next = begin;
    if (!is_unicode_white_space(decode_utf8(text, &next))) break;
    begin = next;
  }
  size_t end = text.size();
  while (end > begin) {
    unsigned char c = static_cast<unsigned char>(text[end - 1]);
    if (c < 0x80) {
      if (!is_unicode_white_space(c)) break;
      --end;
      continue;
    }
    // Going backwards, the character's first byte has to be found before it can be decoded.
    // decode_utf8() moves `probe`, so `start` stays usable as the new end.
    size_t start = PreviousCharStart(text, end);
    size_t probe = start;
    if (!is_unicode_white_space(decode_utf8(text, &probe))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool contains_white_space(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (is_unicode_white_space(decode_utf8(text, &i))) return true;
  }
  return false;
}

bool is_unicode_word_char(char32_t c) {
  if (c < 0x80) {
    return base::IsAsciiAlphaNumeric(c) || c == '_';
  }
  // The zero width non-joiner and joiner occur inside words of some scripts but are not
  // alphabetic, so they are named here.
  if (c == 0x200C || c == 0x200D) return true;
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
         type == U_COMBINING_SPACING_MARK || type == U_DECIMAL_DIGIT_NUMBER ||
         type == U_CONNECTOR_PUNCTUATION;
}

// Narrower than is_unicode_word_char() in that "_", the joiners and non-alphabetic marks such as
// U+0301 fail, but wider for numbers: U+00BD (one half) passes here and not there.
bool is_unicode_alphanumeric(char32_t c) {
  if (c < 0x80) {
    return base::IsAsciiAlphaNumeric(c);
  }
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER ||
         type == U_OTHER_NUMBER;
}

std::string ascii_lowercase(std::string_view text) {
  std::string out;
  ascii_lowercase_into(text, &out);
  return out;
}

bool ascii_lowercase_into(std::string_view text, std::string* out) {
  // `text` must not view into *out, since resizing may move or change the bytes before they are
  // read.
  out->resize(text.size());
  return ascii_lowercase_to(text, out->data());
}

bool ascii_lowercase_into(std::string_view text, PaddedText* out) {
  return ascii_lowercase_to(text, out->Resize(text.size()));
}

namespace {

// ascii_lowercase_to(), with the text also copied as it is to `copy` and
// its "*" bytes looked for when kCopy (in the same pass).
template <bool kCopy>
LowercasedUrlFacts LowercaseTo(std::string_view text, char* dst, char* copy) {
  // `dst`, and `copy` when kCopy, need room for n bytes; nothing is written past that. Without
  // kCopy, `copy` is not touched and may be null.
  const char* src = text.data();
  const size_t n = text.size();
  size_t i = 0;
  // Eight bytes at a time: a byte gets 0x20 when it is below 0x80 and
  // within 'A'..'Z'. The sums stay inside each byte (0x7f + 0x3f < 0x100).
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  uint64_t seen = 0;
  bool star = false;
#if defined(__SSE2__)
  // Sixteen bytes at a time where there are: 'A'..'Z' get 0x20, and any
  // high bit is noted. A byte is within 'A'..'Z' when, moved so that 'A'
  // lands on -128, it is below -128 + 26 as a signed byte (bytes from 0x80
  // on land above it).
  {
    // Adding 0x3F modulo 256 sends 'A' to -128 and 'Z' to -103, both below the limit -102, while
    // '[' lands on -102 and '@' on 127.
    const __m128i to_letters = _mm_set1_epi8(static_cast<char>(0x80 - 'A'));
    const __m128i past_letters = _mm_set1_epi8(static_cast<char>(-128 + 26));
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i star_byte = _mm_set1_epi8('*');
    __m128i high = _mm_setzero_si128();
    __m128i stars = _mm_setzero_si128();
    auto lower_block = [&](size_t at) __attribute__((always_inline)) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
      if constexpr (kCopy) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + at), v);
        stars = _mm_or_si128(stars, _mm_cmpeq_epi8(v, star_byte));
      }
      const __m128i upper = _mm_cmpgt_epi8(past_letters, _mm_add_epi8(v, to_letters));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                       _mm_or_si128(v, _mm_and_si128(upper, case_bit)));
      high = _mm_or_si128(high, v);
    };
    for (; i + 16 <= n; i += 16) lower_block(i);
    // The last bytes as a block that ends at the text's end (it may go over
    // bytes done already: they come out the same).
    if (i != 0 && i < n) {
      // With n = 20, one block covers bytes 0 to 19 less the last four, and this one starts at 4
      // and finishes them. The i != 0 test keeps n - 16 from wrapping for texts under 16 bytes,
      // which go to the loops below.
      lower_block(n - 16);
      i = n;
    }
    seen |= _mm_movemask_epi8(high) ? kHigh : 0;
    if constexpr (kCopy) star = _mm_movemask_epi8(stars) != 0;
  }
#endif
  if constexpr (kCopy) {
    // The loops below write only to `dst`, so the rest of the copy is made here.
    if (i < n) std::memcpy(copy + i, src + i, n - i);
  }
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    __builtin_memcpy(&word, src + i, 8);
    seen |= word;
    const uint64_t low7 = word & ~kHigh;
    const uint64_t at_least_a = low7 + (0x80 - 'A') * kOnes;
    const uint64_t above_z = low7 + (0x80 - 'Z' - 1) * kOnes;
    // For 'Q' (0x51) the sums are 0x90 and 0x76: the high bit is set in the first only, so the
    // byte is marked 0x80, and shifting by 2 gives the 0x20 that makes it 'q'. ~word is needed
    // because 0xD1 has the same low seven bits as 'Q' and would be changed too.
    const uint64_t upper = at_least_a & ~above_z & ~word & kHigh;
    word |= upper >> 2;
    __builtin_memcpy(dst + i, &word, 8);
    if constexpr (kCopy) {
      // A zero byte of the word XOR "********" is a "*".
      const uint64_t x = word ^ ('*' * kOnes);
      // A borrow can also flag a byte just above a real match, but never without one, so the yes
      // or no answer is exact. Testing the lowercased word is fine, as lowercasing neither makes
      // nor removes a "*".
      star |= ((x - kOnes) & ~x & kHigh) != 0;
    }
  }
  for (; i < n; ++i) {
    // The byte lands in the lowest byte of `seen`, whose top bit kHigh covers as well.
    seen |= static_cast<unsigned char>(src[i]);
    dst[i] = ascii_lower(src[i]);
    if constexpr (kCopy) star |= src[i] == '*';
  }
  return {.is_ascii = (seen & kHigh) == 0, .has_star = star};
}

}  // namespace

bool ascii_lowercase_to(std::string_view text, char* dst) {
  // has_star stays false without kCopy, so just is_ascii is passed on.
  return LowercaseTo<false>(text, dst, nullptr).is_ascii;
}

LowercasedUrlFacts ascii_lowercase_and_copy(std::string_view text, char* dst, char* copy) {
  return LowercaseTo<true>(text, dst, copy);
}

namespace {

// These deleters let the functions below return early on an error without leaking the ICU object.
struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};
struct IdnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

}  // namespace

std::string unicode_lowercase(std::string_view text) {
  if (is_ascii(text)) return ascii_lowercase(text);
  UErrorCode status = U_ZERO_ERROR;
  // The empty locale is ICU's root locale, so the result does not depend on the user's language,
  // as with the Turkish dotless i.
  std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open("", 0, &status));
  if (U_FAILURE(status)) return std::string(text);
  std::string out(text.size() * 3 + 4, '\0');
  int32_t len = ucasemap_utf8ToLower(map.get(), out.data(),
                                     static_cast<int32_t>(out.size()),
                                     text.data(),
                                     static_cast<int32_t>(text.size()), &status);
  // On overflow ICU returns the length it needs. The status must be reset first, because ICU calls
  // do nothing when handed a failure. A buffer of exactly that length leaves no room for a
  // terminator, which is a warning and not a failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.assign(static_cast<size_t>(len), '\0');
    len = ucasemap_utf8ToLower(map.get(), out.data(), len, text.data(),
                               static_cast<int32_t>(text.size()), &status);
  }
  if (U_FAILURE(status)) return std::string(text);
  out.resize(static_cast<size_t>(len));
  return out;
}

std::optional<std::string> idna_to_ascii(std::string_view name) {
  // The limit keeps the int32_t casts and the buffer size below in range: at most 4 * 1048576 + 64
  // bytes.
  if (name.size() > (1u << 20)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // Nontransitional processing keeps characters such as U+00DF and encodes them in Punycode
  // instead of mapping that one to "ss".
  std::unique_ptr<UIDNA, IdnaCloser> idna(uidna_openUTS46(
      UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII,
      &status));
  if (U_FAILURE(status)) return std::nullopt;
  std::string out(name.size() * 4 + 64, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  int32_t len = uidna_nameToASCII_UTF8(
      idna.get(), name.data(), static_cast<int32_t>(name.size()), out.data(),
      static_cast<int32_t>(out.size()), &info, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    info = UIDNA_INFO_INITIALIZER;
    out.assign(static_cast<size_t>(len), '\0');
    len = uidna_nameToASCII_UTF8(idna.get(), name.data(),
                                 static_cast<int32_t>(name.size()), out.data(),
                                 len, &info, &status);
  }
  if (U_FAILURE(status)) return std::nullopt;
  // Hyphen placement and DNS lengths are not checked for URL hosts.
  const uint32_t ignored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                           UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
                           UIDNA_ERROR_LEADING_HYPHEN |
                           UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
  // Problems with the name itself are reported in info.errors while `status` still shows success,
  // so both need testing. A name like "a..b" passes, since its empty label is among the ignored
  // errors.
  if ((info.errors & ~ignored) != 0) return std::nullopt;
  out.resize(static_cast<size_t>(len));
  return out;
}

}  // namespace adblock
