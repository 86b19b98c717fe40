/*
 * Encodes bytes as Base64 text and decodes it under a strict or a forgiving policy. Encoding packs
 * three bytes into a 24-bit group and writes it as four 6-bit characters, with '=' filling a short
 * last group. Decoding checks the length and strips the padding as the policy says, then maps the
 * remaining characters to bytes through a table built at compile time.
 */
#include "base/base64.h"

#include <array>

#include "base/strings/string_util.h"

namespace base {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet: 'A' gives 0, '/' gives 63, and a byte outside the alphabet, '=' included,
// stays -1.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
  return table;
}
constexpr std::array<int8_t, 256> kDecodeTable = MakeDecodeTable();

// Decodes unpadded alphabet characters; |length % 4| must not be 1.
bool DecodeGroups(std::string_view input, std::string* output) {
  uint32_t accumulator = 0;
  int bits = 0;
  for (char c : input) {
    // The cast keeps a char above 0x7F from becoming a negative index where char is signed.
    int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
    if (value < 0) return false;
    accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
    bits += 6;
    // `bits` counts the bits not yet written. For "Zg", 25 and 32 make 12 bits: the top 8 give
    // 0x66, 'f', and 4 stay behind.
    if (bits >= 8) {
      bits -= 8;
      output->push_back(static_cast<char>((accumulator >> bits) & 0xFF));
    }
  }
  return true;
}

}  // namespace

void Base64EncodeAppend(std::span<const uint8_t> input, std::string* output) {
  output->reserve(output->size() + (input.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= input.size(); i += 3) {
    uint32_t group = (uint32_t{input[i]} << 16) | (uint32_t{input[i + 1]} << 8) |
                     input[i + 2];
    output->push_back(kAlphabet[(group >> 18) & 63]);
    output->push_back(kAlphabet[(group >> 12) & 63]);
    output->push_back(kAlphabet[(group >> 6) & 63]);
    output->push_back(kAlphabet[group & 63]);
  }
  size_t rest = input.size() - i;
  // A single 'f' (0x66) splits into 25 and 32, giving "Zg==".
  if (rest == 1) {
    uint32_t group = uint32_t{input[i]} << 16;
    output->push_back(kAlphabet[(group >> 18) & 63]);
    output->push_back(kAlphabet[(group >> 12) & 63]);
    output->append("==");
  } else if (rest == 2) {
    uint32_t group = (uint32_t{input[i]} << 16) | (uint32_t{input[i + 1]} << 8);
    output->push_back(kAlphabet[(group >> 18) & 63]);
    output->push_back(kAlphabet[(group >> 12) & 63]);
    output->push_back(kAlphabet[(group >> 6) & 63]);
    output->push_back('=');
  }
}

std::string Base64Encode(std::span<const uint8_t> input) {
  std::string output;
  Base64EncodeAppend(input, &output);
  return output;
}

std::string Base64Encode(std::string_view input) {
  return Base64Encode(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(input.data()), input.size()));
}

bool Base64Decode(std::string_view input, std::string* output,
                  Base64DecodePolicy policy) {
  output->clear();
  std::string compact;
  if (policy == Base64DecodePolicy::kForgiving) {
    for (char c : input) {
      if (!IsAsciiWhitespace(c)) compact.push_back(c);
    }
    // |input| now views |compact|, which must therefore live until decoding ends.
    input = compact;
    // Padding, when present, must complete the last group.
    if (input.size() % 4 == 0 && !input.empty() && input.back() == '=') {
      input.remove_suffix(1);
      if (!input.empty() && input.back() == '=') input.remove_suffix(1);
    }
    // A lone last character holds 6 bits, too few for a byte.
    if (input.size() % 4 == 1) return false;
  } else {
    if (input.size() % 4 != 0) return false;
    size_t padding = 0;
    // At most two '=' are taken off; in "Z===" the one left over fails in DecodeGroups().
    if (!input.empty() && input.back() == '=') {
      padding = 1;
      if (input.size() >= 2 && input[input.size() - 2] == '=') padding = 2;
    }
    input.remove_suffix(padding);
  }
  // Decoding into a local keeps |output| empty on failure: "Zm9v!A==" has already produced "foo"
  // when '!' is met.
  std::string decoded;
  decoded.reserve(input.size() * 3 / 4);
  if (!DecodeGroups(input, &decoded)) return false;
  *output = std::move(decoded);
  return true;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view input) {
  std::string decoded;
  if (!Base64Decode(input, &decoded)) return std::nullopt;
  return std::vector<uint8_t>(decoded.begin(), decoded.end());
}

}  // namespace base
