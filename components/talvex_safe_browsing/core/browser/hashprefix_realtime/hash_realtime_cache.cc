/*
 * Keeps server answers by requested prefix with an expiry time, skipping stale ones on lookup and
 * removing them only when room is needed or ClearExpiredResults is called.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_cache.h"

namespace talvex_safe_browsing {

HashRealTimeCache::HashRealTimeCache() = default;
HashRealTimeCache::~HashRealTimeCache() = default;

std::map<std::string, std::vector<V5::FullHash>> HashRealTimeCache::SearchCache(
    const std::set<std::string>& prefixes) const {
  std::map<std::string, std::vector<V5::FullHash>> found;
  const base::Time now = base::Time::Now();
  for (const std::string& prefix : prefixes) {
    // A prefix found with no full hashes still gets an entry in the result, so the caller can tell
    // a known empty answer from a missing one.
    auto it = entries_.find(prefix);
    if (it != entries_.end() && it->second.expiry > now) {
      found[prefix] = it->second.full_hashes;
    }
  }
  return found;
}

void HashRealTimeCache::CacheSearchHashesResponse(
    const std::vector<std::string>& requested_prefixes,
    const std::vector<V5::FullHash>& full_hashes, base::TimeDelta cache_duration) {
  const base::Time expiry = base::Time::Now() + cache_duration;
  for (const std::string& prefix : requested_prefixes) {
    // Refreshing a prefix already held does not grow the map, so only a new one needs room.
    if (entries_.size() >= kMaxPrefixes && !entries_.count(prefix)) {
      ClearExpiredResults();
      if (entries_.size() >= kMaxPrefixes) return;
    }
    Entry& entry = entries_[prefix];
    entry.expiry = expiry;
    // The new answer replaces the old one completely; a hash that the server no longer returns
    // must not linger.
    entry.full_hashes.clear();
    for (const V5::FullHash& full_hash : full_hashes) {
      if (full_hash.full_hash().compare(0, prefix.size(), prefix) == 0) {
        entry.full_hashes.push_back(full_hash);
      }
    }
  }
}

void HashRealTimeCache::ClearExpiredResults() {
  const base::Time now = base::Time::Now();
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = it->second.expiry <= now ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace talvex_safe_browsing
