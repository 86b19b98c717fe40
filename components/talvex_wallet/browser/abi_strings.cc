/*
 * Builds and reads ABI words as hex text, where one 32-byte word takes 64 digits. Offsets and
 * lengths inside the encoding count bytes, while positions in the text count digits, hence the
 * factors of two.
 */
#include "components/talvex_wallet/browser/abi_strings.h"

#include "base/strings/string_util.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {
namespace {

constexpr size_t kWordDigits = 64;

// A number as one word: 64 lower-case digits without prefix.
std::string Word(uint64_t value) {
  std::string digits = Uint256ValueToHex(Uint256(value)).substr(2);
  return std::string(kWordDigits - digits.size(), '0') + digits;
}

size_t RoundUpTo32(size_t n) {
  return (n + 31) / 32 * 32;
}

}  // namespace

std::optional<std::string> EncodeAbiStringArray(const std::vector<std::string>& texts) {
  // 1.-3. The count and the offsets of the tails.
  std::string out = "0x" + Word(texts.size());
  // The first tail begins right after the offset words: two texts give 64, written as 40 in hex.
  size_t offset = 32 * texts.size();
  // An empty list is its count word alone.
  if (!texts.empty()) out += Word(offset);
  for (size_t j = 1; j < texts.size(); ++j) {
    // A tail takes its length word plus padded bytes. For {"", "a"} the second offset is 64 + 32 +
    // 0 = 96, hex 60.
    offset += 32 + RoundUpTo32(texts[j - 1].size());
    out += Word(offset);
  }
  // 4. The tails.
  for (const std::string& text : texts) {
    if (!base::IsStringUTF8(text)) {
      return std::nullopt;
    }
    out += Word(text.size());
    if (!text.empty()) {
      out += HexEncodeLower(
          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      out.append((RoundUpTo32(text.size()) - text.size()) * 2, '0');
    }
  }
  return out;
}

std::optional<std::string> DecodeAbiString(size_t offset, std::string_view input) {
  // Comparing with the offset first keeps the unsigned subtraction from wrapping.
  if (input.size() < offset || input.size() - offset < kWordDigits) {
    return std::nullopt;
  }
  std::optional<Uint256> length =
      HexValueToUint256("0x" + std::string(input.substr(offset, kWordDigits)));
  if (!length) {
    return std::nullopt;
  }
  if (length->IsZero()) {
    return std::string();
  }
  const size_t rest = input.size() - offset - kWordDigits;
  // The bit length is tested first, so the lowest limb holds the whole length and doubling it
  // cannot overflow a 64-bit size_t.
  if (length->BitLength() > 32 || 2 * static_cast<size_t>(length->Limb(0)) > rest) {
    return std::nullopt;
  }
  auto bytes = HexStringToBytes(input.substr(offset + kWordDigits, 2 * length->Limb(0)));
  if (!bytes) {
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace talvex_wallet
