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

// The text of a token of `filter` whose key under `key_of` is `key`: every
// text a list takes tokens from (pattern texts, host name, a removal rule's
// parameter name, the scheme), with no token skipped.
std::optional<std::string> TokenTextOf(const NetworkFilter& filter, uint64_t key,
                                       KeyOf key_of) {
  auto search = [&](std::string_view text) -> std::optional<std::string> {
    for (std::string_view token : token_texts(text)) {
      if (key_of(token) == key) return std::string(token);
    }
    return std::nullopt;
  };
  for (std::string_view text : filter.filter.texts) {
    if (auto found = search(text)) return found;
  }
  if (filter.hostname) {
    if (auto found = search(*filter.hostname)) return found;
  }
  if (filter.modifier_value()) {
    if (auto found = search(ascii_lowercase(*filter.modifier_value()))) return found;
  }
  for (std::string_view scheme : {"http", "https"}) {
    if (key_of(scheme) == key) return std::string(scheme);
  }
  return std::nullopt;
}

std::optional<std::string> BucketTokenText(std::span<const NetworkFilter> filters, uint64_t key,
                                           KeyOf key_of) {
  for (const NetworkFilter& filter : filters) {
    if (auto found = TokenTextOf(filter, key, key_of)) return found;
  }
  return std::nullopt;
}

bool IsIncludedDomain(std::span<const NetworkFilter> filters, uint64_t key) {
  return std::any_of(filters.begin(), filters.end(), [key](const NetworkFilter& filter) {
    const auto& domains = filter.opt_domains();
    return domains && std::find(domains->begin(), domains->end(), key) != domains->end();
  });
}

}  // namespace

void token_keys_from_stored_form(StoredBuckets& buckets) {
  const size_t stored = buckets.size();
  for (size_t b = 0; b < stored; ++b) {
    const uint64_t key = buckets.key(b);
    if (key == 0) continue;
    const std::span<const NetworkFilter> filters = buckets.filters(b);
    const std::optional<std::string> token = BucketTokenText(filters, key, &SeaHashKey);
    if (!token) continue;
    if (IsIncludedDomain(filters, key)) {
      buckets.AddKey(b, token_hash(*token));
    } else {
      buckets.set_key(b, token_hash(*token));
    }
  }
}

void token_keys_to_stored_form(StoredBuckets& buckets) {
  // The buckets of each key once converted: a token bucket can meet a
  // domain bucket of the same text, or itself filed under that key too.
  std::unordered_map<uint64_t, std::vector<size_t>> by_key;
  const size_t count = buckets.size();
  for (size_t b = 0; b < count; ++b) {
    const uint64_t key = buckets.key(b);
    if (key != 0) {
      if (const std::optional<std::string> token =
              BucketTokenText(buckets.filters(b), key, &TokenKey)) {
        buckets.set_key(b, seahash(*token));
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
