/*
 * Converts between bytes and base58 text by long multiplication in a big-endian digit buffer, and
 * adds or verifies a four-byte double SHA-256 checksum. Both decoders share one routine that
 * enforces the length limit while it reads; the checksum variant widens that limit by four and
 * strips the checksum after it matches. Leading zero bytes vanish from a number's value, so both
 * directions carry them separately as '1' characters.
 */
#include "components/talvex_wallet/common/base58.h"

#include <array>
#include <limits>

#include "components/talvex_wallet/common/sha256_hasher.h"

namespace talvex_wallet {
namespace {

// A character's position is its digit value, so '1' is zero and 'z' is 57.
constexpr char kAlphabet[] =
    "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

constexpr std::array<int8_t, 256> MakeInverseTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 58; ++i) {
    // The cast to an unsigned byte matters here and at lookup: a plain char may be signed, and
    // bytes from 0x80 up would give a negative index.
    table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
  return table;
}
constexpr std::array<int8_t, 256> kInverse = MakeInverseTable();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Writes `out` only on success, so callers decide what a failure leaves there. The 64-bit limit
// lets zeros and length be added without overflow.
bool DecodeSteps(std::string_view text, std::vector<uint8_t>* out,
                 int64_t max_length) {
  if (max_length < 0) return false;
  size_t pos = 0;
  // 1. Leading whitespace.
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  // 2. Each leading '1' is one zero byte.
  int64_t zeros = 0;
  while (pos < text.size() && text[pos] == '1') {
    if (++zeros > max_length) return false;
    ++pos;
  }
  // 3. Room for the rest: log(58) / log(256), rounded up.
  const size_t remaining = text.size() - pos;
  // log(58) / log(256) is about 0.7322, so 0.733 plus one byte always suffices: 10 digits get 8
  // bytes. Trailing whitespace is counted too and merely enlarges the buffer.
  std::vector<uint8_t> b256(remaining * 733 / 1000 + 1);
  int64_t length = 0;
  // 4. Multiply in each digit up to the first whitespace.
  while (pos < text.size() && !IsSpace(text[pos])) {
    int carry = kInverse[static_cast<uint8_t>(text[pos])];
    if (carry < 0) return false;
    int64_t visited = 0;
    // Computes value = value * 58 + digit from the last byte backwards. For "5R" (digits 4 and 24)
    // the second round gives 4 * 58 + 24 = 256: it stores 0, carries 1, and leaves 01 00. The
    // `visited < length` test keeps going when the carry is zero, because higher bytes still need
    // multiplying.
    for (auto it = b256.rbegin();
         (carry != 0 || visited < length) && it != b256.rend();
         ++it, ++visited) {
      carry += 58 * (*it);
      *it = static_cast<uint8_t>(carry % 256);
      carry /= 256;
    }
    length = visited;
    // Testing after each digit ends an overlong text early, before the quadratic work grows.
    if (length + zeros > max_length) return false;
    ++pos;
  }
  // 5. Only whitespace may follow.
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  // Whitespace between digits is caught here: "2 3" stops the digit loop at the space and leaves
  // '3' unread.
  if (pos != text.size()) return false;
  // 6. Zero bytes, then the significant bytes.
  auto it = b256.begin() + static_cast<ptrdiff_t>(b256.size() - length);
  out->assign(static_cast<size_t>(zeros), 0x00);
  out->insert(out->end(), it, b256.end());
  return true;
}

std::array<uint8_t, 32> DoubleSha256(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 32> first;
  std::array<uint8_t, 32> second;
  Sha256Hasher hasher;
  hasher.Write(bytes.data(), bytes.size()).Finalize(first.data());
  // Reset is needed before the hasher can take the second message, the 32-byte first digest.
  hasher.Reset().Write(first.data(), first.size()).Finalize(second.data());
  return second;
}

}  // namespace

std::string EncodeBase58(std::span<const uint8_t> bytes) {
  // 1. Leading zero bytes.
  size_t zeros = 0;
  while (zeros < bytes.size() && bytes[zeros] == 0) ++zeros;
  // 2. log(256) / log(58), rounded up.
  const size_t remaining = bytes.size() - zeros;
  // log(256) / log(58) is about 1.366, so 1.38 plus one digit suffices: 3 bytes get 5 digits.
  std::vector<uint8_t> b58(remaining * 138 / 100 + 1);
  size_t length = 0;
  // 3. Multiply in each byte.
  for (size_t i = zeros; i < bytes.size(); ++i) {
    int carry = bytes[i];
    size_t visited = 0;
    // The decoder's loop with the bases swapped: the single byte 58 leaves digits 1 and 0, the
    // text "21".
    for (auto it = b58.rbegin();
         (carry != 0 || visited < length) && it != b58.rend();
         ++it, ++visited) {
      carry += 256 * (*it);
      *it = static_cast<uint8_t>(carry % 58);
      carry /= 58;
    }
    length = visited;
  }
  // 4.-5.
  auto it = b58.begin() + static_cast<ptrdiff_t>(b58.size() - length);
  while (it != b58.end() && *it == 0) ++it;
  std::string text(zeros, '1');
  text.reserve(zeros + static_cast<size_t>(b58.end() - it));
  for (; it != b58.end(); ++it) text.push_back(kAlphabet[*it]);
  return text;
}

std::optional<std::vector<uint8_t>> DecodeBase58(std::string_view text,
                                                 int32_t max_length) {
  if (text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<uint8_t> decoded;
  if (!DecodeSteps(text, &decoded, max_length)) {
    return std::nullopt;
  }
  return decoded;
}

// The limit saturates at the largest int32_t, since adding four to a value near it would be signed
// overflow.
bool DecodeBase58Check(std::string_view text, std::vector<uint8_t>* out,
                       int32_t max_payload_length) {
  // 1.
  if (text.find('\0') != std::string_view::npos) {
    return false;
  }
  // 2. Room for the checksum, without overflowing the limit.
  const int32_t limit =
      max_payload_length > std::numeric_limits<int32_t>::max() - 4
          ? std::numeric_limits<int32_t>::max()
          : max_payload_length + 4;
  std::vector<uint8_t> decoded;
  // 3.
  if (!DecodeSteps(text, &decoded, limit) || decoded.size() < 4) {
    // Fewer than four bytes cannot hold a checksum, and would make the subtraction below wrap
    // around.
    out->clear();
    return false;
  }
  // 4.-5.
  const size_t payload_size = decoded.size() - 4;
  const auto digest =
      DoubleSha256(std::span<const uint8_t>(decoded.data(), payload_size));
  if (!std::equal(digest.begin(), digest.begin() + 4,
                  decoded.begin() + static_cast<ptrdiff_t>(payload_size))) {
    out->clear();
    return false;
  }
  decoded.resize(payload_size);
  *out = std::move(decoded);
  return true;
}

// An empty payload is allowed and encodes just its four checksum bytes.
std::string EncodeBase58Check(std::span<const uint8_t> payload) {
  std::vector<uint8_t> bytes(payload.begin(), payload.end());
  const auto digest = DoubleSha256(payload);
  bytes.insert(bytes.end(), digest.begin(), digest.begin() + 4);
  return EncodeBase58(bytes);
}

}  // namespace talvex_wallet
