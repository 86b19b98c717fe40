/*
 * Converts between bech32 or bech32m text and 5-bit values, and regroups bits between value
 * widths. Encoding and decoding share the same part expansion and checksum function, and the two
 * variants differ only in the constant that the checksum must leave. Decoding checks characters
 * and layout before the checksum, so the first problem in that order is the cause reported.
 * Nothing is kept between calls.
 */
#include "components/talvex_wallet/engine/key_bridge/bech32_codec.h"

namespace talvex_wallet::key_bridge {
namespace {

// A character's index is its 5-bit value: 'q' is 0, 'p' is 1, 'l' is 31. '1', 'b', 'i' and 'o' are
// absent.
constexpr char kCharset[] = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr uint32_t kBech32Constant = 1;
constexpr uint32_t kBech32mConstant = 0x2bc830a3;
constexpr size_t kChecksumLength = 6;

int CharsetValue(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (int i = 0; i < 32; ++i) {
    if (kCharset[i] == c) return i;
  }
  return -1;
}

// Keeps a 30-bit remainder. Each step shifts in one 5-bit value, and the five bits pushed out at
// the top select the generators to xor in. The inputs must be below 32.
uint32_t PolyMod(const std::vector<uint8_t>& values) {
  static constexpr uint32_t kGenerator[5] = {0x3b6a57b2, 0x26508e6d,
                                             0x1ea119fa, 0x3d4233dd,
                                             0x2a1462b3};
  uint32_t chk = 1;
  for (uint8_t v : values) {
    const uint32_t top = chk >> 25;
    chk = ((chk & 0x1ffffff) << 5) ^ v;
    for (int i = 0; i < 5; ++i) {
      if ((top >> i) & 1) chk ^= kGenerator[i];
    }
  }
  return chk;
}

// High bits of each character, a zero, then the low five bits: "a" (97) gives 3, 0, 1. Letter case
// changes the high bits, so decoding lowers the part first.
std::vector<uint8_t> ExpandHrp(std::string_view hrp) {
  std::vector<uint8_t> out;
  out.reserve(hrp.size() * 2 + 1);
  for (char c : hrp) out.push_back(static_cast<uint8_t>(c) >> 5);
  out.push_back(0);
  for (char c : hrp) out.push_back(static_cast<uint8_t>(c) & 31);
  return out;
}

Bech32ValuesOrCause Failure(std::string cause) {
  return {std::nullopt, std::move(cause)};
}

}  // namespace

// `hrp` is used as given: it must be non-empty and free of upper-case letters for
// DecodeBech32Values to take the text back. Values must be below 32.
std::string EncodeBech32Values(Bech32Variant variant, std::string_view hrp,
                               std::span<const uint8_t> values) {
  // 1. Checksum over the expanded part, the values and six zeros.
  std::vector<uint8_t> input = ExpandHrp(hrp);
  input.insert(input.end(), values.begin(), values.end());
  input.insert(input.end(), kChecksumLength, 0);
  const uint32_t mod =
      PolyMod(input) ^ (variant == Bech32Variant::kBech32m ? kBech32mConstant
                                                           : kBech32Constant);
  // 2. The part, the separator, the values and the checksum characters.
  std::string text(hrp);
  text.push_back('1');
  for (uint8_t v : values) text.push_back(kCharset[v & 31]);
  for (size_t i = 0; i < kChecksumLength; ++i) {
    // The most significant five bits come first: shift 25 for i = 0, shift 0 for i = 5.
    text.push_back(kCharset[(mod >> (5 * (5 - i))) & 31]);
  }
  return text;
}

Bech32ValuesOrCause DecodeBech32Values(std::string_view text,
                                       size_t max_length) {
  // 1. Printable ASCII only, and one letter case.
  bool lower = false;
  bool upper = false;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 33 || code > 126) {
      return Failure("invalid character (code=" + std::to_string(code) + ")");
    }
    if (c >= 'a' && c <= 'z') lower = true;
    if (c >= 'A' && c <= 'Z') upper = true;
    if (lower && upper) return Failure("mixed-case strings not allowed");
  }
  // 2. The separator is the last '1'; a part and six checksum characters
  // around it.
  const size_t separator = text.rfind('1');
  if (separator == std::string_view::npos) {
    return Failure("missing human-readable separator, \"1\"");
  }
  // The shortest text has 8 characters: a one-character part, the separator and six for the
  // checksum. This also guarantees the six values that step 6 removes.
  if (text.size() > max_length || separator == 0 ||
      separator + kChecksumLength + 1 > text.size()) {
    return Failure("invalid length");
  }
  // 3. Data characters.
  std::vector<uint8_t> values;
  values.reserve(text.size() - separator - 1);
  for (size_t i = separator + 1; i < text.size(); ++i) {
    const int v = CharsetValue(text[i]);
    if (v < 0) {
      return Failure("invalid character (code=" +
                     std::to_string(static_cast<unsigned char>(text[i])) +
                     ")");
    }
    values.push_back(static_cast<uint8_t>(v));
  }
  // 4. The part, lowered.
  std::string hrp(text.substr(0, separator));
  for (char& c : hrp) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  // 5. Which checksum matches.
  std::vector<uint8_t> input = ExpandHrp(hrp);
  input.insert(input.end(), values.begin(), values.end());
  // The checksum values are part of the input, so a valid text leaves exactly its variant's
  // constant.
  const uint32_t mod = PolyMod(input);
  Bech32Variant variant;
  if (mod == kBech32Constant) {
    variant = Bech32Variant::kBech32;
  } else if (mod == kBech32mConstant) {
    variant = Bech32Variant::kBech32m;
  } else {
    return Failure("invalid checksum");
  }
  // 6. The checksum is not data.
  values.resize(values.size() - kChecksumLength);
  return {Bech32Values{variant, std::move(hrp), std::move(values)}, {}};
}

// `acc` collects bits and `bits` counts those not yet written. With 5 to 8, {0, 1} gives 10 bits:
// one zero byte, and the leftover bits 01, which kNoPad refuses.
std::optional<std::vector<uint8_t>> RegroupBits(std::span<const uint8_t> in,
                                                int from_bits, int to_bits,
                                                BitPadding padding) {
  uint32_t acc = 0;
  int bits = 0;
  const uint32_t max_value = (1u << to_bits) - 1;
  std::vector<uint8_t> out;
  out.reserve(in.size() * static_cast<size_t>(from_bits) /
                  static_cast<size_t>(to_bits) + 1);
  for (uint8_t value : in) {
    // A value wider than from_bits would spill into its neighbours' bits.
    if (value >> from_bits) return std::nullopt;
    // Fewer than to_bits bits are pending here, so the mask drops only bits already written and
    // keeps `acc` from growing.
    acc = ((acc << from_bits) | value) & ((1u << (from_bits + to_bits)) - 1);
    bits += from_bits;
    while (bits >= to_bits) {
      bits -= to_bits;
      out.push_back(static_cast<uint8_t>((acc >> bits) & max_value));
    }
  }
  if (padding == BitPadding::kPad) {
    if (bits) {
      // Fills the last group with zero bits on the right: 0xff from 8 to 5 bits gives 31, then 7
      // << 2 = 28.
      out.push_back(
          static_cast<uint8_t>((acc << (to_bits - bits)) & max_value));
    }
  } else if (bits >= from_bits || ((acc << (to_bits - bits)) & max_value)) {
    // Leftover bits must be zero and fewer than one input value. Three 5-bit values leave 7 bits
    // after one byte, so a whole value is surplus.
    return std::nullopt;
  }
  return out;
}

}  // namespace talvex_wallet::key_bridge
