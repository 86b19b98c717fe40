/*
 * Converts between public key hashes, Base58Check t-addresses and output scripts, and digs the
 * transparent receiver out of a unified address. That extraction is a chain in which each step
 * trusts the one before: Bech32 decoding, the variant and network check, F4JumbleInverse, the
 * trailer check, then the receiver parser. Refused input comes back as an empty optional or an
 * empty script, not as an exception. F4Jumble and its inverse share the two XOR round helpers and
 * differ only in the order they run them. Nothing here keeps state between calls.
 */
#include "components/talvex_wallet/common/zcash_utils.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/engine/key_bridge/bech32_bridge.h"

namespace talvex_wallet {

namespace {

// With a 20-byte hash behind them, these prefixes make the Base58Check text begin with "t1" on
// mainnet and "tm" on testnet.
constexpr uint8_t kMainPrefix[2] = {0x1c, 0xb8};
constexpr uint8_t kTestPrefix[2] = {0x1d, 0x25};
constexpr size_t kTrailerLength = 16;
constexpr uint32_t kMaxKnownTypecode = 3;

// The hash length is not checked here, so callers must pass 20 bytes: Hash160 yields that many,
// and ExtractTransparentPart tests the size first.
std::string TransparentAddressOfHash(std::span<const uint8_t> hash,
                                     bool testnet) {
  std::vector<uint8_t> payload(testnet ? kTestPrefix : kMainPrefix,
                               (testnet ? kTestPrefix : kMainPrefix) + 2);
  payload.insert(payload.end(), hash.begin(), hash.end());
  return EncodeBase58Check(payload);
}

// Builds the 16-byte BLAKE2b personalization that keeps every round and block distinct. Exactly 13
// bytes of the tag are copied, without its terminator, so a shorter tag would be read past its
// end.
std::array<uint8_t, 16> Personal(const char* tag, uint8_t i, uint8_t b1,
                                 uint8_t b2) {
  std::array<uint8_t, 16> personal{};
  std::memcpy(personal.data(), tag, 13);
  personal[13] = i;
  personal[14] = b1;
  personal[15] = b2;
  return personal;
}

// H(i, u): BLAKE2b of `out.size()` bytes.
void XorH(uint8_t i, std::span<const uint8_t> u, std::span<uint8_t> out) {
  // The output size must not exceed 64, the longest BLAKE2b digest; LeftLength sees to that. The
  // size is itself an input to BLAKE2b, so a 24-byte hash is not the start of a 64-byte one.
  const auto personal = Personal("UA_F4Jumble_H", i, 0, 0);
  const std::vector<uint8_t> h = Blake2bHash(u, out.size(), personal);
  for (size_t k = 0; k < out.size(); ++k) out[k] ^= h[k];
}

// G(i, u): 64-byte blocks numbered j, cut to `out.size()`.
void XorG(uint8_t i, std::span<const uint8_t> u, std::span<uint8_t> out) {
  // For 100 bytes, block 0 covers 0 to 63 and block 1 gives its first 36 bytes. At the largest
  // message the right part is 4194368 - 64 = 4194304 bytes, or 65536 blocks, so j ends at 65535
  // and just fits the two counter bytes.
  for (size_t offset = 0, j = 0; offset < out.size(); offset += 64, ++j) {
    const auto personal = Personal("UA_F4Jumble_G", i, static_cast<uint8_t>(j),
                                   static_cast<uint8_t>(j >> 8));
    const std::vector<uint8_t> g = Blake2bHash(u, 64, personal);
    const size_t take = std::min<size_t>(64, out.size() - offset);
    for (size_t k = 0; k < take; ++k) out[offset + k] ^= g[k];
  }
}

bool ValidJumbleLength(size_t length) {
  return length >= kF4JumbleMinLength && length <= kF4JumbleMaxLength;
}

// The left part is the shorter one or equal: 48 splits 24 + 24, 49 splits 24 + 25, and from 128 up
// it stays at 64.
size_t LeftLength(size_t length) { return std::min<size_t>(64, length / 2); }

// Reads a CompactSize at `*pos`; none when it runs past the end.
std::optional<uint64_t> ReadCompactSize(std::span<const uint8_t> data,
                                        size_t* pos) {
  if (*pos >= data.size()) return std::nullopt;
  const uint8_t first = data[(*pos)++];
  int size = 0;
  if (first < 0xfd) return first;
  size = first == 0xfd ? 2 : first == 0xfe ? 4 : 8;
  // *pos is at most data.size() here, so the subtraction cannot wrap.
  if (data.size() - *pos < static_cast<size_t>(size)) return std::nullopt;
  uint64_t value = 0;
  // The bytes are little-endian, so the loop starts from the last: fd 14 00 reads as 0x0014 = 20.
  // Longer forms than needed are accepted.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | data[*pos + i];
  *pos += size;
  return value;
}

}  // namespace

std::string PubkeyToTransparentAddress(std::span<const uint8_t> public_key,
                                       bool testnet) {
  return TransparentAddressOfHash(Hash160(public_key), testnet);
}

std::optional<DecodedZCashTransparentAddress> DecodeZCashTransparentAddress(
    std::string_view address) {
  std::vector<uint8_t> payload;
  // 22 is the two prefix bytes plus the 20-byte hash. The exact size must hold before the prefix
  // comparisons below read the first two bytes.
  if (!DecodeBase58Check(address, &payload, 22) || payload.size() != 22) {
    return std::nullopt;
  }
  DecodedZCashTransparentAddress result;
  if (std::equal(payload.begin(), payload.begin() + 2, kMainPrefix)) {
    result.testnet = false;
  } else if (std::equal(payload.begin(), payload.begin() + 2, kTestPrefix)) {
    result.testnet = true;
  } else {
    return std::nullopt;
  }
  result.pubkey_hash.assign(payload.begin() + 2, payload.end());
  return result;
}

std::vector<uint8_t> ZCashAddressToScriptPubkey(std::string_view address,
                                                bool testnet) {
  auto decoded = DecodeZCashTransparentAddress(address);
  if (!decoded || decoded->testnet != testnet) return {};
  std::vector<uint8_t> script;
  BitcoinSerializerStream stream(&script);
  stream.Push8(0x76);  // OP_DUP
  stream.Push8(0xa9);  // OP_HASH160
  stream.Push8(0x14);  // 20 bytes follow.
  stream.PushBytes(decoded->pubkey_hash);
  stream.Push8(0x88);  // OP_EQUALVERIFY
  stream.Push8(0xac);  // OP_CHECKSIG
  return script;
}

bool IsUnifiedAddress(std::string_view address) {
  return address.starts_with("u1") || address.starts_with("utest1");
}

std::optional<std::string> ExtractTransparentPart(
    std::string_view unified_address, bool testnet) {
  // The longest text that can carry a payload F4Jumble accepts; a longer one
  // cannot be an address, so it is not decoded at all.
  constexpr size_t kMaxText = 16 + (kF4JumbleMaxLength * 8 + 4) / 5;
  // 1. Decode through the key bridge; its result releases itself on every
  // path below.
  if (unified_address.size() > kMaxText ||
      !base::IsStringUTF8(unified_address)) {
    // Such text is turned away without a log line; only a failure reported by the bridge is
    // logged.
    return std::nullopt;
  }
  const key_bridge::Bech32TextResultPtr decoded =
      key_bridge::DecodeBech32Text(unified_address);
  if (!decoded->ok()) {
    VLOG(0) << "ExtractTransparentPart: " << decoded->error_message();
    return std::nullopt;
  }
  // 2.-3. A bech32m text of the asked network.
  if (decoded->variant() != key_bridge::Bech32Variant::kBech32m) {
    return std::nullopt;
  }
  const std::string_view hrp = testnet ? "utest" : "u";
  if (decoded->hrp() != hrp) return std::nullopt;
  // 4. Unjumble.
  const std::vector<uint8_t> jumbled = decoded->data();
  auto data = F4JumbleInverse(jumbled);
  if (!data || data->size() < kTrailerLength) return std::nullopt;
  // The trailer is the network prefix padded with zeros to 16 bytes. All 16 are compared, so a
  // wrong padding byte is refused as well.
  std::array<uint8_t, kTrailerLength> trailer{};
  std::memcpy(trailer.data(), hrp.data(), hrp.size());
  if (!std::equal(trailer.begin(), trailer.end(),
                  data->end() - kTrailerLength)) {
    return std::nullopt;
  }
  auto receivers = ParseUnifiedAddressReceivers(
      std::span(*data).first(data->size() - kTrailerLength));
  if (!receivers) return std::nullopt;
  for (const auto& receiver : *receivers) {
    if (receiver.typecode == 0) {
      if (receiver.data.size() != 20) return std::nullopt;
      return TransparentAddressOfHash(receiver.data, testnet);
    }
  }
  return std::nullopt;
}

std::optional<std::vector<UnifiedAddressReceiver>>
ParseUnifiedAddressReceivers(std::span<const uint8_t> data) {
  std::vector<UnifiedAddressReceiver> receivers;
  size_t pos = 0;
  while (pos < data.size()) {
    auto typecode = ReadCompactSize(data, &pos);
    // A typecode must be followed by at least one more byte, for the length.
    if (!typecode || pos >= data.size() || *typecode > kMaxKnownTypecode) {
      return std::nullopt;
    }
    auto length = ReadCompactSize(data, &pos);
    // The length is compared with what remains instead of being added to pos, so a huge 64-bit
    // value cannot overflow the check.
    if (!length || *length == 0 || *length > data.size() - pos) {
      return std::nullopt;
    }
    UnifiedAddressReceiver receiver;
    receiver.typecode = static_cast<uint32_t>(*typecode);
    receiver.data.assign(data.begin() + pos, data.begin() + pos + *length);
    pos += *length;
    receivers.push_back(std::move(receiver));
  }
  return receivers;
}

std::optional<std::vector<uint8_t>> F4Jumble(std::span<const uint8_t> message) {
  if (!ValidJumbleLength(message.size())) return std::nullopt;
  std::vector<uint8_t> out(message.begin(), message.end());
  const size_t left = LeftLength(out.size());
  // Both spans are views into `out`: each round rewrites one half in place, and the next round
  // reads that new content.
  std::span<uint8_t> a = std::span(out).first(left);
  std::span<uint8_t> b = std::span(out).subspan(left);
  XorG(0, a, b);  // x = b ^ G(0, a)
  XorH(0, b, a);  // y = a ^ H(0, x)
  XorG(1, a, b);  // d = x ^ G(1, y)
  XorH(1, b, a);  // c = y ^ H(1, d)
  return out;
}

std::optional<std::vector<uint8_t>> F4JumbleInverse(
    std::span<const uint8_t> message) {
  if (!ValidJumbleLength(message.size())) return std::nullopt;
  std::vector<uint8_t> out(message.begin(), message.end());
  const size_t left = LeftLength(out.size());
  std::span<uint8_t> a = std::span(out).first(left);
  std::span<uint8_t> b = std::span(out).subspan(left);
  // The same rounds in reverse order. Each is its own inverse, because XOR cancels and the half
  // being hashed is left untouched by that round: c ^ H(1, d) gives back y while d is still
  // intact.
  XorH(1, b, a);
  XorG(1, a, b);
  XorH(0, b, a);
  XorG(0, a, b);
  return out;
}

}  // namespace talvex_wallet
