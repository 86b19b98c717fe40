// Finishes a threat report with what the HTTP cache holds of each collected
// resource: read one at a time, only from the cache (never the network),
// its response code, headers (but "Set-Cookie") and, up to 1024 bytes, its
// body; every body's length and MD5 digest. The result flag says whether
// the collection reached the end of the list (false without a factory).
//
// Owned by its ThreatDetails; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_CACHE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_CACHE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace talvex_safe_browsing {

class ThreatDetailsCacheCollector {
 public:
  // Bodies longer than this are measured and digested, not copied.
  static constexpr size_t kMaxBodySizeBytes = 1024;
  using ResourceMap = std::map<std::string, ClientSafeBrowsingReportRequest::Resource>;

  ThreatDetailsCacheCollector();
  ThreatDetailsCacheCollector(const ThreatDetailsCacheCollector&) = delete;
  ThreatDetailsCacheCollector& operator=(const ThreatDetailsCacheCollector&) = delete;
  ~ThreatDetailsCacheCollector();

  // `resources` and `result` must outlive this collector (its owner's).
  void StartCacheCollection(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                            ResourceMap* resources, bool* result, base::OnceClosure done);
  bool HasStarted() const { return started_; }

 private:
  void OpenEntry();
  void OnURLLoaderComplete(std::optional<std::string> body);
  void ReadResponse(ClientSafeBrowsingReportRequest::Resource* resource,
                    const std::string& body);
  void AdvanceEntry();
  void AllDone(bool success);

  ResourceMap::iterator position_;
  ResourceMap* resources_ = nullptr;
  bool* result_ = nullptr;
  base::OnceClosure done_;
  bool started_ = false;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::unique_ptr<network::SimpleURLLoader> current_load_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ThreatDetailsCacheCollector> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_CACHE_H_
