// The answers of hash-prefix real-time lookups per requested 4-byte
// prefix: the full hashes the server returned for it (none is an answer
// too: nothing starts with it), until the answer's cache duration ends.
//
// Per profile; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HASH_REALTIME_CACHE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HASH_REALTIME_CACHE_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/talvex_safe_browsing/core/common/proto/safebrowsing_v5.pb.h"

namespace talvex_safe_browsing {

class HashRealTimeCache {
 public:
  // Prefixes kept at most: a server cannot grow the cache without bound.
  static constexpr size_t kMaxPrefixes = 10000;

  HashRealTimeCache();
  ~HashRealTimeCache();

  // The unexpired answers among `prefixes`.
  std::map<std::string, std::vector<V5::FullHash>> SearchCache(
      const std::set<std::string>& prefixes) const;
  void CacheSearchHashesResponse(const std::vector<std::string>& requested_prefixes,
                                 const std::vector<V5::FullHash>& full_hashes,
                                 base::TimeDelta cache_duration);
  void ClearExpiredResults();

 private:
  struct Entry {
    base::Time expiry;
    std::vector<V5::FullHash> full_hashes;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HASH_REALTIME_CACHE_H_
