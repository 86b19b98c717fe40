/*
 * Decides whether a text holds a well-formed CID by decoding it to bytes and parsing their header.
 * IsValidCID() picks the text after "/ipfs/" and decodes it either as a bare base58 identifier or
 * by its multibase prefix, through DecodeBits() or DecodeNumber(). IsBinaryCid() then reads the
 * fields with ReadVarint(). A failed decoding travels up as nullopt and becomes false. Nothing is
 * compared with actual content: a digest is judged by its length.
 */
#include "components/ipfs/ipfs_cid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/strings/string_util.h"

namespace ipfs {
namespace {

using Bytes = std::vector<uint8_t>;

// A character's position is its digit value, so the order matters. The two alphabets hold the same
// characters but swap the letter cases: 'A' is 9 here and 34 in the one below.
constexpr std::string_view kBase58Btc =
    "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr std::string_view kBase58Flickr =
    "123456789abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";

// The bases whose digits are whole bit groups (2, 8, 16, 32, 64).
std::optional<Bytes> DecodeBits(std::string_view text, std::string_view alphabet, int bits,
                                bool padded) {
  if (padded) {
    // Padding is required to a whole number of groups of the base.
    const size_t group = bits == 5 ? 8 : bits == 6 ? 4 : 1;
    if (text.size() % group != 0) {
      return std::nullopt;
    }
    while (!text.empty() && text.back() == '=') {
      text.remove_suffix(1);
    }
  }
  Bytes out;
  uint32_t buffer = 0;
  int held = 0;
  for (char c : text) {
    const size_t digit = alphabet.find(c);
    if (digit == std::string_view::npos) {
      return std::nullopt;
    }
    buffer = (buffer << bits) | static_cast<uint32_t>(digit);
    held += bits;
    if (held >= 8) {
      // In base32 "me" is 12 then 4, so the buffer is 388 with 10 bits held: 388 >> 2 gives the
      // byte 97, and the 2 bits left are zero. A further "a" would leave 7 bits held, at least one
      // whole digit, and the text is refused below.
      held -= 8;
      out.push_back(static_cast<uint8_t>(buffer >> held));
      buffer &= (1u << held) - 1;
    }
  }
  // Bits left over after the last full byte must be zero, and fewer than
  // one digit holds: a digit that adds no byte means a length no encoding
  // has.
  if (buffer != 0 || held >= bits) {
    return std::nullopt;
  }
  return out;
}

// The bases whose text is one big number (10, 36, 58); each leading zero
// digit stands for one zero byte.
std::optional<Bytes> DecodeNumber(std::string_view text, std::string_view alphabet) {
  // Every digit walks all the bytes gathered so far, so the cost grows with the square of the
  // length; the cap keeps long input cheap.
  if (text.size() > 512) {
    return std::nullopt;
  }
  const uint32_t base = static_cast<uint32_t>(alphabet.size());
  size_t zeros = 0;
  while (zeros < text.size() && text[zeros] == alphabet[0]) {
    ++zeros;
  }
  Bytes number;  // Little-endian.
  for (char c : text.substr(zeros)) {
    const size_t digit = alphabet.find(c);
    if (digit == std::string_view::npos) {
      return std::nullopt;
    }
    // Multiplies the number by the base and adds the digit, byte by byte. For "256" in base 10 the
    // bytes go from 2 to 25, then 6 + 25 * 10 = 256 leaves 0 and carries 1, which is written out
    // as 01 00.
    uint32_t carry = static_cast<uint32_t>(digit);
    for (uint8_t& byte : number) {
      carry += static_cast<uint32_t>(byte) * base;
      byte = static_cast<uint8_t>(carry & 0xff);
      carry >>= 8;
    }
    while (carry) {
      number.push_back(static_cast<uint8_t>(carry & 0xff));
      carry >>= 8;
    }
  }
  Bytes out(zeros, 0);
  out.insert(out.end(), number.rbegin(), number.rend());
  return out;
}

std::optional<Bytes> DecodeMultibase(std::string_view text) {
  // Needs at least one character; the length check in IsValidCID() guarantees it.
  const char prefix = text[0];
  std::string rest(text.substr(1));
  // Used for bases where case carries no meaning, so one lowercase alphabet serves both prefixes.
  // Base58 and base64 must not pass through it, since there 'a' and 'A' are different digits.
  auto lower = [&rest] { return base::ToLowerASCII(rest); };
  switch (prefix) {
    case '\0':
      return Bytes(rest.begin(), rest.end());
    case '0':
      return DecodeBits(rest, "01", 1, false);
    case '7':
      return DecodeBits(rest, "01234567", 3, false);
    case '9':
      return DecodeNumber(rest, "0123456789");
    case 'f':
    case 'F':
      return DecodeBits(lower(), "0123456789abcdef", 4, false);
    case 'b':
    case 'B':
      return DecodeBits(lower(), "abcdefghijklmnopqrstuvwxyz234567", 5, false);
    case 'c':
    case 'C':
      return DecodeBits(lower(), "abcdefghijklmnopqrstuvwxyz234567", 5, true);
    case 'v':
    case 'V':
      return DecodeBits(lower(), "0123456789abcdefghijklmnopqrstuv", 5, false);
    case 't':
    case 'T':
      return DecodeBits(lower(), "0123456789abcdefghijklmnopqrstuv", 5, true);
    case 'h':
      return DecodeBits(rest, "ybndrfg8ejkmcpqxot1uwisza345h769", 5, false);
    case 'k':
    case 'K':
      return DecodeNumber(lower(), "0123456789abcdefghijklmnopqrstuvwxyz");
    case 'z':
      return DecodeNumber(rest, kBase58Btc);
    case 'Z':
      return DecodeNumber(rest, kBase58Flickr);
    case 'm':
    case 'M':
      return DecodeBits(rest, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", 6,
                        prefix == 'M');
    case 'u':
    case 'U':
      return DecodeBits(rest, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 6,
                        prefix == 'U');
    default:
      return std::nullopt;
  }
}

// Reads seven bits per byte, lowest group first, until a byte without its high bit: 0x80 0x01 is
// 128. It moves `offset` past what it read, so successive calls take successive fields. Running
// out of bytes fails.
bool ReadVarint(const Bytes& bytes, size_t& offset, uint64_t& value) {
  value = 0;
  for (int i = 0; i < 10; ++i) {
    if (offset >= bytes.size()) {
      return false;
    }
    const uint8_t byte = bytes[offset++];
    value |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
    if ((byte & 0x80) == 0) {
      // The shortest form only: a trailing zero group is refused.
      return i == 0 || byte != 0;
    }
  }
  return false;
}

bool IsBinaryCid(const Bytes& bytes) {
  size_t offset = 0;
  uint64_t version = 0;
  uint64_t codec = 0;
  if (!ReadVarint(bytes, offset, version) || !ReadVarint(bytes, offset, codec)) {
    return false;
  }
  // A version 0 identifier has no version field; it is a bare SHA-256 multihash, so the two values
  // read are the hash code and the digest length of 32.
  if (version == 0x12 && codec == 0x20) {
    return bytes.size() - offset >= 32;
  }
  if (version != 1) {
    return false;
  }
  uint64_t hash_code = 0;
  uint64_t length = 0;
  if (!ReadVarint(bytes, offset, hash_code) || !ReadVarint(bytes, offset, length) ||
      length > 64) {
    return false;
  }
  return bytes.size() - offset >= length;
}

}  // namespace

bool IsValidCID(std::string_view text) {
  const size_t ipfs = text.find("/ipfs/");
  if (ipfs != std::string_view::npos) {
    text = text.substr(ipfs + 6);
  }
  if (text.size() < 2) {
    return false;
  }
  std::optional<Bytes> bytes;
  // This form carries no multibase prefix, and 'Q' is not one that DecodeMultibase() knows, so it
  // must be recognised first. Its 34 bytes take 46 base58 digits.
  if (text.size() == 46 && text.substr(0, 2) == "Qm") {
    bytes = DecodeNumber(text, kBase58Btc);
  } else {
    bytes = DecodeMultibase(text);
  }
  return bytes && IsBinaryCid(*bytes);
}

}  // namespace ipfs
