#include "components/talvex_shields/browser/farbling_generator.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstring>
#include <string>

#include "base/logging.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace zelko_shields {

std::array<uint8_t, 32> FarblingHmacSha256(const void* key, size_t key_size,
                                           std::string_view message) {
  std::array<uint8_t, 32> digest;
  unsigned int digest_length = 0;
  const uint8_t* result =
      HMAC(EVP_sha256(), key, static_cast<int>(key_size),
           reinterpret_cast<const uint8_t*>(message.data()), message.size(), digest.data(),
           &digest_length);
  // HMAC-SHA256 over memory cannot fail short of memory exhaustion.
  CHECK(result && digest_length == digest.size());
  return digest;
}

uint64_t FirstWordOf(const std::array<uint8_t, 32>& digest) {
  uint64_t word = 0;
  for (int i = 7; i >= 0; --i) {
    word = (word << 8) | digest[i];
  }
  return word;
}

bool SeedFarblingGeneratorForUrl(uint64_t first_session_key,
                                 uint64_t second_session_key,
                                 const GURL& url,
                                 bool use_second_key,
                                 FarblingPRNG* generator) {
  // 1. The site.
  const std::string domain =
      net::registry_controlled_domains::GetDomainAndRegistry(
          url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty()) {
    return false;
  }

  // 2. The session key's bytes, in memory order.
  uint64_t key = use_second_key ? second_session_key : first_session_key;
  std::array<uint8_t, sizeof(key)> key_bytes;
  std::memcpy(key_bytes.data(), &key, sizeof(key));

  // 3. HMAC-SHA256 of the domain under the key.
  std::array<uint8_t, 32> digest =
      FarblingHmacSha256(key_bytes.data(), key_bytes.size(), domain);
  OPENSSL_cleanse(key_bytes.data(), key_bytes.size());
  OPENSSL_cleanse(&key, sizeof(key));

  // 4. The seed: the digest's first 8 bytes, little-endian.
  const uint64_t seed = FirstWordOf(digest);
  OPENSSL_cleanse(digest.data(), digest.size());

  // 5. Inner state zero, outer state the seed: the first draw mixes it.
  generator->seed(seed);
  return true;
}

}  // namespace zelko_shields
