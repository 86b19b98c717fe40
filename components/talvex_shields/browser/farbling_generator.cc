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
  std::array<uint8_t, 32> digest;
  unsigned int digest_length = 0;
  const uint8_t* result =
      HMAC(EVP_sha256(), key_bytes.data(), static_cast<int>(key_bytes.size()),
           reinterpret_cast<const uint8_t*>(domain.data()), domain.size(),
           digest.data(), &digest_length);
  OPENSSL_cleanse(key_bytes.data(), key_bytes.size());
  OPENSSL_cleanse(&key, sizeof(key));
  // HMAC-SHA256 over memory cannot fail short of memory exhaustion.
  CHECK(result && digest_length == digest.size());

  // 4. The seed: the digest's first 8 bytes, little-endian.
  uint64_t seed = 0;
  for (int i = 7; i >= 0; --i) {
    seed = (seed << 8) | digest[i];
  }
  OPENSSL_cleanse(digest.data(), digest.size());

  // 5. Inner state zero, outer state the seed: the first draw mixes it.
  generator->seed(seed);
  return true;
}

}  // namespace zelko_shields
