// A short-lived record of a profile's recent main-frame navigations (at
// most kMaxEvents, each kept kEventLifetime), and the referrer chains made
// from it: the navigation that led to a URL, the one that led to its
// source, and so on back, up to the user-gesture limit. Chains longer than
// kMaxChainLength are capped by blanking entries, not by removing them;
// URLs of the policy's allowlisted domains are cleared.
//
// Per profile; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_MANAGER_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/referrer_chain_provider.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "google/protobuf/repeated_ptr_field.h"
#include "url/gurl.h"

class PrefService;

namespace talvex_safe_browsing {


struct NavigationEvent {
  GURL source_url;
  GURL source_main_frame_url;
  GURL original_request_url;
  std::vector<GURL> server_redirect_urls;
  int32_t target_tab_id = -1;
  base::Time last_updated;
  ReferrerChainEntry::NavigationInitiation navigation_initiation = ReferrerChainEntry::UNDEFINED;
  bool has_committed = false;

  const GURL& GetDestinationUrl() const {
    return server_redirect_urls.empty() ? original_request_url : server_redirect_urls.back();
  }
  bool IsUserInitiated() const {
    return navigation_initiation == ReferrerChainEntry::BROWSER_INITIATED ||
           navigation_initiation == ReferrerChainEntry::RENDERER_INITIATED_WITH_USER_GESTURE;
  }
};

class SafeBrowsingNavigationObserverManager : public KeyedService, public ReferrerChainProvider {
 public:
  static constexpr size_t kMaxEvents = 100;
  static constexpr base::TimeDelta kEventLifetime = base::Seconds(120);
  static constexpr int kMaxChainLength = 10;

  // `prefs` (the policy allowlist) may be null.
  explicit SafeBrowsingNavigationObserverManager(PrefService* prefs);
  SafeBrowsingNavigationObserverManager(const SafeBrowsingNavigationObserverManager&) = delete;
  SafeBrowsingNavigationObserverManager& operator=(const SafeBrowsingNavigationObserverManager&) =
      delete;
  ~SafeBrowsingNavigationObserverManager() override;

  void RecordNavigationEvent(NavigationEvent event);
  // A navigation that started (or was redirected) and has not finished,
  // under its navigation id; replaced by later calls for the same id.
  void RecordPendingNavigationEvent(int64_t navigation_id, NavigationEvent event);
  void RemovePendingNavigationEvent(int64_t navigation_id);

  // ReferrerChainProvider:
  ReferrerAttributionResult ReferrerChainForPendingEventUrl(const GURL& event_url,
                                                            int user_gesture_limit,
                                                            ReferrerChain* chain) override;

  // The chain that led to `event_url` in tab `tab_id` (below 1: any tab).
  ReferrerAttributionResult ReferrerChainForEventUrl(const GURL& event_url, int32_t tab_id,
                                                     int user_gesture_limit,
                                                     ReferrerChain* chain);

  size_t event_count() const { return events_.size(); }

 private:
  // The newest event at or before `index` whose destination is `url`.
  std::optional<size_t> FindEvent(const GURL& url, int32_t tab_id, size_t index) const;
  void AppendEntry(const NavigationEvent& event, ReferrerChainEntry::URLType type,
                   ReferrerChain* chain) const;
  void RemoveStaleEvents();
  // Appends the navigations that led to `first`, searching the events
  // before index `end`; returns how far back the chain reached.
  ReferrerAttributionResult TraceBack(const NavigationEvent& first, size_t end,
                                      int user_gesture_limit, ReferrerChain* chain) const;
  void CapAndClearAllowlisted(ReferrerChain* chain) const;

  std::deque<NavigationEvent> events_;
  std::map<int64_t, NavigationEvent> pending_events_;
  PrefService* const prefs_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_MANAGER_H_
