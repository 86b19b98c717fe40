// What the URL checker and its full-URL mechanism ask of a real-time URL
// lookup service. The service lives on the UI thread; the mechanisms reach
// it there through posted tasks and a weak reference, and get their answers
// posted back to their own sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_URL_LOOKUP_SERVICE_INTERFACE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_URL_LOOKUP_SERVICE_INTERFACE_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

// (is the lookup successful, is the response from the cache, the response).
using RTLookupResponseCallback =
    base::OnceCallback<void(bool, bool, std::unique_ptr<RTLookupResponse>)>;
// The request as sent, and the access token it carried (empty: none).
using RTLookupRequestCallback =
    base::OnceCallback<void(std::unique_ptr<RTLookupRequest>, std::string)>;

class RealTimeUrlLookupServiceInterface {
 public:
  virtual ~RealTimeUrlLookupServiceInterface() = default;

  // Which lookups and local checks the profile allows.
  virtual bool CanPerformFullURLLookup() const = 0;
  virtual bool CanCheckSubresourceURL() const = 0;
  virtual bool CanCheckSafeBrowsingDb() const = 0;
  virtual bool CanCheckSafeBrowsingHighConfidenceAllowlist() const = 0;
  // ".Consumer" or ".Enterprise".
  virtual std::string GetMetricSuffix() const = 0;

  virtual bool IsInBackoffMode() const = 0;
  // Whether a URL the high-confidence allowlist cleared goes out as a
  // sampled ping.
  virtual bool CanSendRTSampleRequest() const = 0;
  // Looks `url` up (from the verdict cache when it holds an answer); both
  // callbacks run on `callback_task_runner`.
  virtual void StartLookup(const GURL& url, const GURL& last_committed_url, bool is_mainframe,
                           RTLookupRequestCallback request_callback,
                           RTLookupResponseCallback response_callback,
                           scoped_refptr<base::SequencedTaskRunner> callback_task_runner) = 0;

  // A lookup whose answer nobody waits for (URLs the allowlist cleared);
  // `request_callback` runs on `callback_task_runner`.
  virtual void SendSampledRequest(const GURL& url, const GURL& last_committed_url,
                                  bool is_mainframe, RTLookupRequestCallback request_callback,
                                  scoped_refptr<base::SequencedTaskRunner> callback_task_runner) = 0;

  virtual base::WeakPtr<RealTimeUrlLookupServiceInterface> GetWeakPtr() = 0;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REALTIME_URL_LOOKUP_SERVICE_INTERFACE_H_
