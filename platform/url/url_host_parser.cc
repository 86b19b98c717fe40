/*
 * Turns the host text of a URL into its canonical form or refuses it. ParseHost is the entry for
 * whole hosts: bracketed text goes through the IPv6 parser and serialiser, opaque hosts are
 * checked and escaped, and domains are percent-decoded, converted to ASCII and, if the last label
 * looks numeric, read as IPv4. Addresses are parsed to numbers and printed again, so different
 * spellings of one address end up as the same text. Failure is reported as an empty optional
 * throughout.
 */
#include "url/url_host_parser.h"

#include <unicode/uidna.h>

#include <vector>

#include "base/strings/string_util.h"
#include "url/percent_encoding.h"

namespace url::internal {
namespace {

bool IsForbiddenHostCodePoint(unsigned char c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#':
    case '/': case ':': case '<': case '>': case '?': case '@': case '[':
    case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

bool IsForbiddenDomainCodePoint(unsigned char c) {
  // This is applied after percent-decoding, so a '%' found here is a literal one, as left by
  // "%2541".
  return IsForbiddenHostCodePoint(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// The result has at least one part, so callers may use back() unchecked: "" gives one empty part,
// and "1.2." gives "1", "2" and "".
std::vector<std::string_view> SplitOnDots(std::string_view input) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = input.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(input.substr(start));
      return parts;
    }
    parts.push_back(input.substr(start, dot - start));
    start = dot + 1;
  }
}

// Parses one part of an IPv4 address. Values above 2^32 saturate so that
// the range checks of the caller reject them.
std::optional<uint64_t> ParseIPv4Number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // A bare prefix counts as zero, so "0x" is 0. A lone "0" keeps radix 10, because both prefix
  // tests need two characters.
  if (input.empty()) return 0;
  // The cap lies above 2^32, the largest limit in ParseIPv4, and cap * 16 + 15 still fits in 64
  // bits, so a long digit string cannot wrap round to a small value.
  constexpr uint64_t kSaturated = uint64_t{1} << 40;
  uint64_t value = 0;
  for (char c : input) {
    // Letters are digits in hexadecimal only.
    if (radix == 16 ? !base::IsHexDigit(c) : !base::IsAsciiDigit(c)) return std::nullopt;
    const int digit = base::HexDigitToInt(c);
    // This refuses 8 and 9 in an octal part: "010" is 8, but "08" is no number.
    if (digit >= radix) return std::nullopt;
    value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    if (value > kSaturated) value = kSaturated;
  }
  return value;
}

const UIDNA* GetUTS46() {
  // Non-transitional processing, bidi and joiner checks, no STD3 rules and
  // no DNS length limits. Immutable after creation, so usable from any
  // thread.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* created = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
            UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
    // A failure is kept as null for the life of the process, and DomainToASCII then refuses names
    // that need IDNA.
    return U_SUCCESS(status) ? created : nullptr;
  }();
  return idna;
}

bool NeedsIDNAProcessing(std::string_view domain) {
  for (char c : domain) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  // An ASCII label in punycode form must be validated by IDNA.
  for (std::string_view label : SplitOnDots(domain)) {
    // Setting bit 0x20 folds ASCII capitals to lower case, so "XN--" is recognised too.
    if (label.size() >= 4 && (label[0] | 0x20) == 'x' &&
        (label[1] | 0x20) == 'n' && label[2] == '-' && label[3] == '-') {
      return true;
    }
  }
  return false;
}

std::optional<std::string> OpaqueHostParse(std::string_view input) {
  for (char c : input) {
    if (IsForbiddenHostCodePoint(static_cast<unsigned char>(c))) return std::nullopt;
  }
  std::string out;
  // '%' is not in this set, so escapes already present in the host are not encoded a second time.
  // An empty input gives an empty host, not a failure.
  AppendPercentEncoded(input, EncodeSet::kC0Control, out);
  return out;
}

}  // namespace

std::optional<std::string> DomainToASCII(std::string_view domain) {
  std::string ascii;
  // Plain ASCII names without a punycode label only need lower-casing. Both branches leave their
  // result in ascii for the shared checks at the end.
  if (!NeedsIDNAProcessing(domain)) {
    ascii.reserve(domain.size());
    for (char c : domain) {
      ascii.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
  } else {
    const UIDNA* idna = GetUTS46();
    if (!idna) return std::nullopt;
    // The bound keeps the int32_t casts below in range: the first buffer is at most 4194368 bytes.
    if (domain.size() > 1 << 20) return std::nullopt;
    ascii.resize(domain.size() * 4 + 64);
    while (true) {
      UErrorCode status = U_ZERO_ERROR;
      UIDNAInfo info = UIDNA_INFO_INITIALIZER;
      const int32_t length = uidna_nameToASCII_UTF8(
          idna, domain.data(), static_cast<int32_t>(domain.size()),
          ascii.data(), static_cast<int32_t>(ascii.size()), &info, &status);
      if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU reports the full length it needs, so the next round has enough room.
        ascii.resize(static_cast<size_t>(length) + 1);
        continue;
      }
      if (U_FAILURE(status)) return std::nullopt;
      // Hyphen placement and DNS lengths are not checked for URLs.
      constexpr uint32_t kIgnoredErrors =
          UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
          UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
          UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
      if (info.errors & ~kIgnoredErrors) return std::nullopt;
      ascii.resize(static_cast<size_t>(length));
      break;
    }
  }
  if (ascii.empty()) return std::nullopt;
  // The check must follow the mapping, because IDNA can produce forbidden characters: a fullwidth
  // percent sign becomes '%'.
  for (char c : ascii) {
    if (IsForbiddenDomainCodePoint(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return ascii;
}

bool EndsInANumber(std::string_view input) {
  std::vector<std::string_view> parts = SplitOnDots(input);
  // One trailing dot is ignored, so "1.2.3.4." is judged by its "4". Empty input is not a number.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  // An all-digit part counts even if ParseIPv4Number would refuse it. "1.09" is thus treated as an
  // address and rejected by ParseHost, not kept as a domain.
  if (!last.empty() &&
      last.find_first_not_of("0123456789") == std::string_view::npos) {
    return true;
  }
  return ParseIPv4Number(last).has_value();
}

std::optional<uint32_t> ParseIPv4(std::string_view input) {
  std::vector<std::string_view> parts = SplitOnDots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    std::optional<uint64_t> n = ParseIPv4Number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last part fills all the bytes that the others leave. For "1.2.3" the limit is 2^16, and 3
  // takes the two low bytes, giving 1.2.0.3.
  const uint64_t limit = uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<uint32_t>(address);
}

std::string SerializeIPv4(uint32_t address) {
  std::string out;
  for (int i = 3; i >= 0; --i) {
    out += std::to_string((address >> (8 * i)) & 0xFF);
    if (i) out.push_back('.');
  }
  return out;
}

// Expects the text between the brackets. Pieces are stored from left to right, compress remembers
// where "::" stood, and the zeros it stands for are put in place at the end.
std::optional<IPv6Address> ParseIPv6(std::string_view input) {
  IPv6Address address{};
  size_t piece_index = 0;
  std::optional<size_t> compress;
  size_t p = 0;
  // Reading past the end yields -1, which matches no character, so the lookahead below needs no
  // bounds checks of its own.
  const auto at = [&](size_t i) -> int {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : -1;
  };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    // A leading "::" uses up piece 0, which stays zero.
    ++piece_index;
    compress = piece_index;
  }
  while (at(p) != -1) {
    if (piece_index == 8) return std::nullopt;
    if (at(p) == ':') {
      // A second "::" would leave the split of the zeros between the two undetermined.
      if (compress) return std::nullopt;
      ++p;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    uint32_t value = 0;
    size_t length = 0;
    // A fifth hex digit is left unread and then fails the check for ':' below.
    while (length < 4 && at(p) != -1 && base::IsHexDigit(static_cast<char>(at(p)))) {
      value = value * 16 + static_cast<uint32_t>(base::HexDigitToInt(static_cast<char>(at(p))));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An embedded IPv4 address fills the last two pieces.
      if (length == 0) return std::nullopt;
      // The digits were read as hexadecimal, so the parser steps back to read them again as
      // decimal.
      p -= length;
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != -1) {
        std::optional<uint32_t> ipv4_piece;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (at(p) < '0' || at(p) > '9') return std::nullopt;
        while (at(p) >= '0' && at(p) <= '9') {
          const uint32_t number = static_cast<uint32_t>(at(p) - '0');
          if (!ipv4_piece) {
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            return std::nullopt;
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two decimal numbers share one piece: 192.168 becomes 192 * 256 + 168 = 0xC0A8.
        address[piece_index] =
            static_cast<uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon at the end is an error, while "1::" passes because another colon follows
      // the first.
      if (at(p) == -1) return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<uint16_t>(value);
    ++piece_index;
  }
  if (compress) {
    // The pieces stored after "::" move to the end, last one first, and zeros take their places.
    // For "1::2:3" compress is 2 and swaps is 2, so 3 goes to index 7 and 2 to index 6.
    size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

std::string SerializeIPv6(const IPv6Address& address) {
  // The first longest run of two or more zero pieces is compressed.
  std::optional<size_t> compress;
  // Starting at 1 keeps a lone zero piece from being compressed, and the strict comparison below
  // lets the first of two equal runs win.
  size_t best_length = 1;
  for (size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_length = j - i;
      compress = i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  bool ignore_zero = false;
  for (size_t i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    if (compress == i) {
      // After an earlier piece one colon is already written, so a single one completes the "::".
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    const uint16_t piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int nibble = (piece >> shift) & 0xF;
      // Leading zeros are dropped but the last digit is always written: 0x00A0 prints as "a0" and
      // 0 as "0".
      if (nibble || started || shift == 0) {
        out.push_back(kHex[nibble]);
        started = true;
      }
    }
    if (i != 7) out.push_back(':');
  }
  return out;
}

std::optional<std::string> ParseHost(std::string_view input, HostKind kind) {
  // Brackets are tested before the kind, so IPv6 literals are handled alike for both kinds of
  // host.
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return std::nullopt;
    std::optional<IPv6Address> address =
        ParseIPv6(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    return "[" + SerializeIPv6(*address) + "]";
  }
  if (kind == HostKind::kOpaque) return OpaqueHostParse(input);
  if (input.empty()) return std::nullopt;
  std::optional<std::string> ascii = DomainToASCII(PercentDecode(input));
  if (!ascii) return std::nullopt;
  if (EndsInANumber(*ascii)) {
    std::optional<uint32_t> ipv4 = ParseIPv4(*ascii);
    if (!ipv4) return std::nullopt;
    return SerializeIPv4(*ipv4);
  }
  return ascii;
}

}  // namespace url::internal
