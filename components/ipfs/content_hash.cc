#include "components/ipfs/content_hash.h"

#include <string>
#include <vector>

namespace ipfs {
namespace {

// Multicodec numbers of the content-hash namespaces.
constexpr uint64_t kIpfsNamespaceCodec = 0xe3;
constexpr uint64_t kIpnsNamespaceCodec = 0xe5;
constexpr uint8_t kSha256Code = 0x12;
constexpr uint8_t kSha256Length = 0x20;
constexpr uint8_t kCidVersion1 = 0x01;
constexpr uint8_t kDagPbCodec = 0x70;

// Reads one unsigned LEB128 number of at most nine bytes (63 bits); false
// when the bytes end inside it or it is longer.
bool ReadVarint(std::span<const uint8_t>& bytes, uint64_t* value) {
  uint64_t result = 0;
  for (size_t i = 0; i < bytes.size() && i < 9; ++i) {
    result |= static_cast<uint64_t>(bytes[i] & 0x7f) << (7 * i);
    if ((bytes[i] & 0x80) == 0) {
      *value = result;
      bytes = bytes.subspan(i + 1);
      return true;
    }
  }
  return false;
}

// A version-1 CID: version, content codec, then one multihash (code,
// digest length, digest) and nothing after it.
bool IsCidV1(std::span<const uint8_t> bytes) {
  uint64_t version = 0;
  uint64_t codec = 0;
  uint64_t hash_code = 0;
  uint64_t length = 0;
  return ReadVarint(bytes, &version) && version == kCidVersion1 && ReadVarint(bytes, &codec) &&
         ReadVarint(bytes, &hash_code) && ReadVarint(bytes, &length) && bytes.size() == length;
}

// Multibase base32: lower case, no padding (RFC 4648 alphabet).
std::string Base32Lower(std::span<const uint8_t> bytes) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      out.push_back(kAlphabet[(buffer >> (bits - 5)) & 0x1f]);
      bits -= 5;
    }
  }
  if (bits > 0) {
    out.push_back(kAlphabet[(buffer << (5 - bits)) & 0x1f]);
  }
  return out;
}

}  // namespace

GURL ContentHashToIpfsUrl(std::span<const uint8_t> content_hash) {
  std::span<const uint8_t> rest = content_hash;
  uint64_t codec = 0;
  if (!ReadVarint(rest, &codec) ||
      (codec != kIpfsNamespaceCodec && codec != kIpnsNamespaceCodec)) {
    return GURL();
  }
  std::vector<uint8_t> cid(rest.begin(), rest.end());
  if (cid.size() == 2u + kSha256Length && cid[0] == kSha256Code && cid[1] == kSha256Length) {
    cid.insert(cid.begin(), {kCidVersion1, kDagPbCodec});
  } else if (!IsCidV1(cid)) {
    return GURL();
  }
  const char* scheme = codec == kIpfsNamespaceCodec ? "ipfs://b" : "ipns://b";
  return GURL(scheme + Base32Lower(cid));
}

}  // namespace ipfs
