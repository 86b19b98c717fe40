// The network service's HTTP cache: the latest successful GET response of
// each URL a factory loaded (head and body), kept in memory and bounded
// (bodies up to 1 MiB, 16 MiB and 256 entries in all, the oldest going
// first). Loads that ask for the cache alone ("only from cache") read any
// entry. A page's own GET (one the browser made for a frame, so with a top
// frame) is answered from an entry its top frame's site stored while the
// entry is fresh by its "Cache-Control: max-age" (less its "Age"), unless
// the entry says "no-cache" or varies, or the request asks for the
// network ("bypass"/"validate" load flags, "Cache-Control: no-cache" or
// "max-age=0", "Pragma: no-cache") or carries credentials of its own; every
// other load goes to the network. An answer from the cache says so
// (`was_fetched_via_cache` without `network_accessed`) and carries no
// cookies. Responses marked "Cache-Control: no-store" and loads with
// "disable cache" are not kept.
//
// Shared by a factory's loaders on any sequence; guarded by a lock.
#ifndef SERVICES_NETWORK_MEMORY_HTTP_CACHE_H_
#define SERVICES_NETWORK_MEMORY_HTTP_CACHE_H_

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "services/network/public/cpp/url_loader_factory.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/gurl.h"

namespace network {

struct ResourceRequest;

class MemoryHttpCache {
 public:
  static constexpr size_t kMaxBodyBytes = 1 << 20;
  static constexpr size_t kMaxTotalBytes = 16 << 20;
  static constexpr size_t kMaxEntries = 256;

  struct Entry {
    mojom::URLResponseHead head;
    std::string body;
    // The site of the top frame whose load stored it; empty for the
    // browser's own loads, which no page's load reads fresh.
    std::string partition;
    base::Time stored_at;
  };

  MemoryHttpCache();
  MemoryHttpCache(const MemoryHttpCache&) = delete;
  MemoryHttpCache& operator=(const MemoryHttpCache&) = delete;
  ~MemoryHttpCache();

  // Whether a load of `request` may be kept.
  static bool IsCacheable(const ResourceRequest& request);

  // The partition a page's load of `request` reads and writes; empty for a
  // load that is not a frame's.
  static std::string PartitionOf(const ResourceRequest& request);

  void Put(const GURL& url, const mojom::URLResponseHead& head, std::string body,
           std::string partition = std::string());
  std::optional<Entry> Get(const GURL& url) const;

  // A loader answering `request` from a fresh entry of its partition, or
  // null when there is none (then the network is asked).
  std::unique_ptr<URLLoader> MaybeCreateFreshLoader(const ResourceRequest& request,
                                                    URLLoaderClient* client);

  // A loader answering `client` from the entry of `url`, or with
  // ERR_CACHE_MISS; every event is posted to the current sequence.
  std::unique_ptr<URLLoader> CreateCacheOnlyLoader(const GURL& url, URLLoaderClient* client);
  // Wraps a network load of `request` so that its successful answer is
  // kept: `start` is given the client the network loader must report to.
  std::unique_ptr<URLLoader> CreateCacheWritingLoader(
      const ResourceRequest& request, URLLoaderClient* client,
      base::OnceCallback<std::unique_ptr<URLLoader>(URLLoaderClient*)> start);

 private:
  mutable std::mutex lock_;
  std::map<std::string, Entry> entries_;
  // Oldest first.
  std::deque<std::string> order_;
  size_t total_bytes_ = 0;
};

}  // namespace network

#endif  // SERVICES_NETWORK_MEMORY_HTTP_CACHE_H_
