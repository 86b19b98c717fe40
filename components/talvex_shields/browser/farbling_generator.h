// The per-site generator that fingerprinting protection draws its
// perturbations ("farbling") from: the same stream for every page of one
// registrable domain within one browsing session, different across sites
// and sessions.
//
// The generator is Randen with 64-bit results, as Abseil implements it (the
// build requires the pinned Abseil version, and golden-value tests hold the
// stream fixed).
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_FARBLING_GENERATOR_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_FARBLING_GENERATOR_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "absl/random/internal/randen_engine.h"

class GURL;

namespace zelko_shields {

using FarblingPRNG = absl::random_internal::randen_engine<uint64_t>;

// HMAC-SHA256 of `message` under the `key_size` bytes at `key`.
std::array<uint8_t, 32> FarblingHmacSha256(const void* key, size_t key_size,
                                           std::string_view message);
// The first 8 bytes of `digest`, little-endian.
uint64_t FirstWordOf(const std::array<uint8_t, 32>& digest);

// Seeds `generator` for `url`'s registrable domain (private registries
// included) from the session key chosen by `use_second_key`: the seed is
// the first 8 bytes (little-endian) of HMAC-SHA256(key bytes, domain).
// Returns false, leaving `generator` untouched, when the URL has no
// registrable domain (an IP address, a single label, an empty URL).
[[nodiscard]] bool SeedFarblingGeneratorForUrl(uint64_t first_session_key,
                                               uint64_t second_session_key,
                                               const GURL& url,
                                               bool use_second_key,
                                               FarblingPRNG* generator);

}  // namespace zelko_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_FARBLING_GENERATOR_H_
