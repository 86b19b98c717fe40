/*
 * Wraps the Keccak, SHA-256 and RIPEMD-160 primitives in one-shot functions that keep no state
 * between calls. Namehash folds the labels of a name into one node, and Hash160 feeds the SHA-256
 * digest to RIPEMD-160.
 */
#include "components/talvex_wallet/common/hash_utils.h"

#include <openssl/sha.h>

#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/keccak.h"
#include "components/talvex_wallet/common/ripemd160_hasher.h"

namespace talvex_wallet {

std::string KeccakHash(std::string_view text, KeccakOutput output) {
  const auto digest = Keccak256Digest(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (output == KeccakOutput::kHex) {
    return ToHex(digest);
  }
  // Built from a range, so zero bytes inside the digest are kept.
  return std::string(digest.begin(), digest.end());
}

std::vector<uint8_t> KeccakHash(std::span<const uint8_t> bytes) {
  const auto digest = Keccak256Digest(bytes);
  return std::vector<uint8_t>(digest.begin(), digest.end());
}

std::array<uint8_t, 32> Namehash(std::string_view name) {
  // 1. The root node.
  std::array<uint8_t, 32> node{};
  // 2.-3. Labels from the last to the first; empty ones are dropped.
  size_t end = name.size();
  while (true) {
    // At end 0 the subtraction would wrap and rfind would search the whole name: ".eth" would find
    // its leading dot again and loop forever.
    const size_t dot = end == 0 ? std::string_view::npos
                                : name.rfind('.', end - 1);
    const size_t start = dot == std::string_view::npos ? 0 : dot + 1;
    // For "foo.eth" the first pass has end 7 and dot 3, giving "eth"; the second has end 3 and no
    // dot, giving "foo".
    std::string_view label = name.substr(start, end - start);
    if (!label.empty()) {
      const auto label_hash = Keccak256Digest(std::span<const uint8_t>(
          reinterpret_cast<const uint8_t*>(label.data()), label.size()));
      // The parent node goes in before the label hash; swapping them changes every name's result.
      node = Keccak256().Update(node).Update(label_hash).Finalize();
    }
    if (dot == std::string_view::npos) {
      break;
    }
    end = dot;
  }
  return node;
}

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 32> digest;
  SHA256(bytes.data(), bytes.size(), digest.data());
  return digest;
}

std::vector<uint8_t> Hash160(std::span<const uint8_t> bytes) {
  const auto sha = Sha256(bytes);
  // Sized beforehand because Finalize writes through a raw pointer.
  std::vector<uint8_t> out(Ripemd160Hasher::kOutputSize);
  Ripemd160Hasher().Write(sha.data(), sha.size()).Finalize(out.data());
  return out;
}

}  // namespace talvex_wallet
