#include "components/talvex_shields/engine/serialization/stored_token_keys.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/token_hash.h"
#include "components/talvex_shields/engine/tokenizer.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

using KeyOf = uint64_t (*)(std::string_view);

uint64_t SeaHashKey(std::string_view text) { return seahash(text); }
uint64_t TokenKey(std::string_view text) { return token_hash(text); }

// Finds the text of a bucket's token: a token of one of its filters whose
// key under `key_of` is the bucket's. Every text a list takes tokens from is
// searched (pattern texts, host name, a removal rule's parameter name, the
// scheme), with no token skipped. Keeps its buffers from bucket to bucket.
class TokenTextFinder {
 public:
  explicit TokenTextFinder(KeyOf key_of) : key_of_(key_of) {}

  // The key under `other` of the token whose key is `key`, or nothing when
  // no filter of the bucket has such a token.
  std::optional<uint64_t> OtherKeyOf(std::span<const NetworkFilter> filters, uint64_t key,
                                     KeyOf other) {
    for (const NetworkFilter& filter : filters) {
      if (std::optional<std::string_view> token = TokenOf(filter, key)) return other(*token);
    }
    return std::nullopt;
  }

 private:
  std::optional<std::string_view> Search(std::string_view text, uint64_t key) {
    token_texts(text, &tokens_);
    for (std::string_view token : tokens_) {
      if (key_of_(token) == key) return token;
    }
    return std::nullopt;
  }

  std::optional<std::string_view> TokenOf(const NetworkFilter& filter, uint64_t key) {
    for (std::string_view text : filter.filter.texts) {
      if (auto found = Search(text, key)) return found;
    }
    if (filter.hostname) {
      if (auto found = Search(*filter.hostname, key)) return found;
    }
    if (filter.modifier_value()) {
      lowered_ = ascii_lowercase(*filter.modifier_value());
      if (auto found = Search(lowered_, key)) return found;
    }
    for (std::string_view scheme : {"http", "https"}) {
      if (key_of_(scheme) == key) return scheme;
    }
    return std::nullopt;
  }

  const KeyOf key_of_;
  std::vector<std::string_view> tokens_;
  std::string lowered_;
};

bool IsIncludedDomain(std::span<const NetworkFilter> filters, uint64_t key) {
  return std::any_of(filters.begin(), filters.end(), [key](const NetworkFilter& filter) {
    const auto& domains = filter.opt_domains();
    return domains && std::find(domains->begin(), domains->end(), key) != domains->end();
  });
}

}  // namespace

void token_keys_from_stored_form(StoredBuckets& buckets) {
  TokenTextFinder finder(&SeaHashKey);
  const size_t stored = buckets.size();
  for (size_t b = 0; b < stored; ++b) {
    const uint64_t key = buckets.key(b);
    if (key == 0) continue;
    const std::span<const NetworkFilter> filters = buckets.filters(b);
    const std::optional<uint64_t> token_key = finder.OtherKeyOf(filters, key, &TokenKey);
    if (!token_key) continue;
    if (IsIncludedDomain(filters, key)) {
      buckets.AddKey(b, *token_key);
    } else {
      buckets.set_key(b, *token_key);
    }
  }
}

void token_keys_to_stored_form(StoredBuckets& buckets) {
  // The buckets of each key once converted: a token bucket can meet a
  // domain bucket of the same text, or itself filed under that key too.
  std::unordered_map<uint64_t, std::vector<size_t>> by_key;
  TokenTextFinder finder(&TokenKey);
  const size_t count = buckets.size();
  for (size_t b = 0; b < count; ++b) {
    const uint64_t key = buckets.key(b);
    if (key != 0) {
      if (const std::optional<uint64_t> stored_key =
              finder.OtherKeyOf(buckets.filters(b), key, &SeaHashKey)) {
        buckets.set_key(b, *stored_key);
      }
    }
    by_key[buckets.key(b)].push_back(b);
  }
  // Buckets that meet under one key become one, at the end; their filters
  // are written once per bucket they were distinct in.
  for (const auto& [key, met] : by_key) {
    if (met.size() < 2) continue;
    std::vector<NetworkFilter> merged;
    std::vector<const NetworkFilter*> taken;
    for (size_t b : met) {
      const std::span<const NetworkFilter> filters = buckets.filters(b);
      if (filters.empty() || std::find(taken.begin(), taken.end(), filters.data()) != taken.end()) {
        continue;
      }
      taken.push_back(filters.data());
      for (const NetworkFilter& filter : filters) merged.push_back(network_filter_copy(filter));
    }
    buckets.Add(key, merged);
  }
  buckets.DropRepeatedKeys();
}

}  // namespace adblock
