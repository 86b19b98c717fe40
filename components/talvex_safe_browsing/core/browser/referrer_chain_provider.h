// What the real-time lookups ask of the navigation history: the referrer
// chain of a URL whose navigation has started but not finished (the URL
// being looked up). The navigation observer manager answers; the lookup
// services hold it as this interface, since they do not see the browser's
// content layer.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REFERRER_CHAIN_PROVIDER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REFERRER_CHAIN_PROVIDER_H_

#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "google/protobuf/repeated_ptr_field.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

using ReferrerChain = google::protobuf::RepeatedPtrField<ReferrerChainEntry>;

enum class ReferrerAttributionResult : int32_t {
  kSuccess = 1,
  kSuccessLandingPage = 2,
  kSuccessLandingReferrer = 3,
  kInvalidUrl = 4,
  kNavigationEventNotFound = 5,
  kSuccessReferrer = 6,
};

// Blanks every URL of `entry` (its own, its main frame's, its referrer's and
// its server redirects'), keeping the rest of what it says.
inline void ClearReferrerChainEntryUrls(ReferrerChainEntry* entry) {
  entry->clear_url();
  entry->clear_main_frame_url();
  entry->clear_referrer_url();
  entry->clear_referrer_main_frame_url();
  for (auto& redirect : *entry->mutable_server_redirect_chain()) {
    redirect.clear_url();
  }
}

class ReferrerChainProvider {
 public:
  virtual ~ReferrerChainProvider() = default;

  // Appends to `chain` the pending navigation to `event_url` (the newest
  // one) and the navigations that led to it, back through at most
  // `user_gesture_limit` user gestures.
  virtual ReferrerAttributionResult ReferrerChainForPendingEventUrl(const GURL& event_url,
                                                                    int user_gesture_limit,
                                                                    ReferrerChain* chain) = 0;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_REFERRER_CHAIN_PROVIDER_H_
