/*
 * Decides which bytes of a URL component must be escaped, writes and reads the escapes, and
 * repairs ill-formed UTF-8. Both AppendPercentEncoded overloads go through ShouldPercentEncode one
 * byte at a time, so a multi-byte character becomes one escape per byte. ReplaceInvalidUTF8 has to
 * run before the encoding if the escapes are to decode to valid UTF-8, since the encoder does not
 * check sequences.
 */
#include "url/percent_encoding.h"

#include "base/strings/string_util.h"

namespace url::internal {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

// Length of the well-formed UTF-8 sequence at `text[i]`, or 0.
size_t WellFormedSequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) -> unsigned char {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  auto cont = [&](size_t k, unsigned char lo, unsigned char hi) {
    const unsigned char b = byte(k);
    return i + k < text.size() && b >= lo && b <= hi;
  };
  // The leads C0 and C1 could only start overlong forms, so they fall through to the final 0.
  if (lead >= 0xC2 && lead <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The second byte has a narrower range after two leads: E0 excludes overlong forms, and ED
    // excludes the surrogates, so ED A0 80 gives 0.
    const unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After F0 the limit excludes overlong forms, after F4 it excludes code points above U+10FFFF.
    const unsigned char lo = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = lead == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4
                                                                       : 0;
  }
  return 0;
}

}  // namespace

bool ShouldPercentEncode(unsigned char c, EncodeSet set) {
  // Control bytes, DEL and bytes from 0x80 up are escaped in every set, so the cases below judge
  // printable ASCII alone.
  if (c < 0x20 || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::kC0Control:
      return false;
    case EncodeSet::kFragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::kQuery:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::kSpecialQuery:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' ||
             c == '\'';
    case EncodeSet::kPath:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' ||
             c == '?' || c == '`' || c == '{' || c == '}';
    case EncodeSet::kUserinfo:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' ||
             c == '?' || c == '`' || c == '{' || c == '}' || c == '/' ||
             c == ':' || c == ';' || c == '=' || c == '@' ||
             (c >= '[' && c <= '^') || c == '|';
  }
  return true;
}

void AppendPercentEncoded(unsigned char c, EncodeSet set, std::string& out) {
  if (!ShouldPercentEncode(c, set)) {
    out.push_back(static_cast<char>(c));
    return;
  }
  out.push_back('%');
  // The high nibble comes first: '/' is 0x2F and becomes %2F.
  out.push_back(kHexUpper[c >> 4]);
  out.push_back(kHexUpper[c & 0xF]);
}

void AppendPercentEncoded(std::string_view text, EncodeSet set,
                          std::string& out) {
  for (char c : text) AppendPercentEncoded(static_cast<unsigned char>(c), set, out);
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a cut-off "%4" at the end is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      if (base::IsHexDigit(text[i + 1]) && base::IsHexDigit(text[i + 2])) {
        out.push_back(static_cast<char>(base::HexDigitToInt(text[i + 1]) * 16 +
                                        base::HexDigitToInt(text[i + 2])));
        // Decoding is a single pass: the byte just produced is not examined again, so "%2541"
        // gives "%41" and not "A".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string ReplaceInvalidUTF8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = WellFormedSequenceLength(text, i);
    if (len > 0) {
      out.append(text.substr(i, len));
      i += len;
      continue;
    }
    // One replacement character per byte that starts no well-formed
    // sequence.
    out.append("\xEF\xBF\xBD");
    // Advancing by one byte means that a truncated E2 82 gives two replacement characters.
    ++i;
  }
  return out;
}

}  // namespace url::internal
