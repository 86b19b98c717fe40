// A short-lived record of a profile's recent navigations (main frames and
// sub-frames, finished and pending), the tabs' last user gestures, the
// addresses the visited hosts resolved to and the last URL copied, and the
// referrer chains made from it: the navigation that led to a URL or frame,
// the one that led to its source, and so on back, up to the user-gesture
// limit. Records expire after the event lifetime (a periodic clean-up);
// chains longer than kMaxChainLength are capped by blanking entries from
// the middle of each class (never a user-gesture entry), not by removing
// them; URLs of the policy's allowlisted domains are cleared.
//
// Per profile; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_MANAGER_H_

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/feature_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/referrer_chain_provider.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "ui/base/clipboard/clipboard.h"
#include "url/gurl.h"

class PrefService;

namespace content {
class RenderFrameHost;
class WebContents;
}  // namespace content

namespace talvex_safe_browsing {

// The event list's size and the records' lifetime come from its
// parameters "TalvexMaximumEventCount" and "TalvexMaximumEventAgeSeconds"
// while it is on.
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingReferrerChainParameters);
// Copied URLs are remembered (their pastes into the address bar are
// navigations of their own kind).
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingReferrerChainWithCopyPasteNavigation);

// The outermost main frame of a navigation: its renderer process and
// routing id (kNone: not known).
struct OutermostFrameId {
  static constexpr int kNone = -2;
  int process_id = -1;
  int routing_id = kNone;
  bool operator==(const OutermostFrameId&) const = default;
};

struct NavigationEvent {
  GURL source_url;
  GURL source_main_frame_url;
  GURL original_request_url;
  std::vector<GURL> server_redirect_urls;
  int32_t source_tab_id = -1;
  int32_t target_tab_id = -1;
  OutermostFrameId initiator_outermost_frame_id;
  OutermostFrameId outermost_frame_id;
  // Matches any searched outermost frame (a browser-started navigation,
  // which no frame of the tab started).
  bool frame_match_exemption = false;
  base::Time last_updated;
  ReferrerChainEntry::NavigationInitiation navigation_initiation = ReferrerChainEntry::UNDEFINED;
  bool has_committed = false;
  bool maybe_launched_by_external_application = false;

  const GURL& GetDestinationUrl() const {
    return server_redirect_urls.empty() ? original_request_url : server_redirect_urls.back();
  }
  bool IsUserInitiated() const {
    return navigation_initiation == ReferrerChainEntry::BROWSER_INITIATED ||
           navigation_initiation == ReferrerChainEntry::RENDERER_INITIATED_WITH_USER_GESTURE;
  }
};

class SafeBrowsingNavigationObserverManager : public KeyedService,
                                              public ReferrerChainProvider,
                                              public ui::ClipboardWriteObserver {
 public:
  static constexpr size_t kDefaultMaxEvents = 100;
  static constexpr base::TimeDelta kDefaultEventLifetime = base::Seconds(120);
  // An event older than this gives no entry, whatever the lifetime.
  static constexpr base::TimeDelta kMaxEntryAge = base::Seconds(120);
  static constexpr int kMaxChainLength = 10;

  struct CopiedUrl {
    GURL url;
    GURL source_frame_url;
    GURL source_main_frame_url;
    base::Time time;
  };

  // `prefs` (the policy allowlist) may be null.
  explicit SafeBrowsingNavigationObserverManager(PrefService* prefs);
  SafeBrowsingNavigationObserverManager(const SafeBrowsingNavigationObserverManager&) = delete;
  SafeBrowsingNavigationObserverManager& operator=(const SafeBrowsingNavigationObserverManager&) =
      delete;
  ~SafeBrowsingNavigationObserverManager() override;

  // The recording side.
  void RecordNavigationEvent(NavigationEvent event);
  // A navigation that started (or was redirected) and has not finished,
  // under its navigation id; replaced by later calls for the same id.
  void RecordPendingNavigationEvent(int64_t navigation_id, NavigationEvent event);
  void RemovePendingNavigationEvent(int64_t navigation_id);
  void RecordUserGesture(const content::WebContents* tab);
  bool HasUserGesture(const content::WebContents* tab) const;
  // The tab's gesture was used up by the navigation it started.
  void OnUserGestureConsumed(const content::WebContents* tab);
  void RecordHostToIpMapping(const std::string& host, const std::string& ip);
  // The clipboard's write of a URL from a page.
  void OnUrlCopied(const GURL& url, const GURL& source_frame_url,
                   const GURL& source_main_frame_url);
  // ui::ClipboardWriteObserver:
  void OnCopyURL(const GURL& url, const GURL& source_frame_url,
                 const GURL& source_main_frame_url) override {
    OnUrlCopied(url, source_frame_url, source_main_frame_url);
  }

  // The queries.
  ReferrerAttributionResult ReferrerChainForFrame(content::RenderFrameHost* frame,
                                                  int user_gesture_limit, ReferrerChain* chain);
  // The chain that led to `event_url` in tab `tab_id` (below 1: any tab)
  // and outermost frame `outermost` (routing id kNone: any).
  ReferrerAttributionResult ReferrerChainForEventUrl(const GURL& event_url, int32_t tab_id,
                                                     const OutermostFrameId& outermost,
                                                     int user_gesture_limit,
                                                     ReferrerChain* chain);
  ReferrerAttributionResult ReferrerChainForHostingPage(const GURL& frame_url,
                                                        const GURL& main_frame_url,
                                                        const OutermostFrameId& outermost,
                                                        int32_t tab_id, bool has_user_gesture,
                                                        int user_gesture_limit,
                                                        ReferrerChain* chain);
  // ReferrerChainProvider:
  ReferrerAttributionResult ReferrerChainForPendingEventUrl(const GURL& event_url,
                                                            int user_gesture_limit,
                                                            ReferrerChain* chain) override;

  // Drops every record older than the lifetime (or from the future), then
  // schedules the next run.
  void CleanUp();

  size_t event_count() const { return events_.size(); }
  size_t pending_event_count() const { return pending_events_.size(); }
  size_t user_gesture_count() const { return user_gestures_.size(); }
  size_t host_count() const { return host_addresses_.size(); }
  const std::optional<CopiedUrl>& last_copied_url() const { return last_copied_url_; }
  base::TimeDelta event_lifetime() const { return event_lifetime_; }
  size_t max_events() const { return max_events_; }

 private:
  bool IsStale(base::Time time, base::Time now) const;
  // The index of the newest event at or before `start` (see the
  // implementation for the matching rules); none when nothing matches.
  // `retargeted`, when set, receives the opener's navigation the match was
  // retargeted to.
  std::optional<size_t> FindEvent(base::Time not_after, const GURL& target_url,
                                  const GURL& target_main_frame_url, int32_t target_tab_id,
                                  const OutermostFrameId& outermost, size_t start,
                                  NavigationEvent* retargeted) const;
  std::optional<size_t> FindEventOnce(base::Time not_after, const GURL& search_url,
                                      int32_t target_tab_id, const OutermostFrameId& outermost,
                                      size_t start, bool* exact_frame) const;
  void AppendChainEntry(ReferrerChain* chain, const NavigationEvent& event,
                        const GURL& destination_main_frame_url,
                        ReferrerChainEntry::URLType type) const;
  ReferrerAttributionResult TraceBack(const NavigationEvent& last, size_t index, int gesture_count,
                                      int user_gesture_limit, ReferrerChain* chain,
                                      ReferrerAttributionResult result) const;
  void CapChain(ReferrerChain* chain) const;
  void RemoveAllowlistedUrls(ReferrerChain* chain) const;
  void ScheduleNextCleanUpAfterInterval(base::TimeDelta interval);

  const size_t max_events_;
  const base::TimeDelta event_lifetime_;
  std::deque<NavigationEvent> events_;
  std::vector<std::pair<int64_t, NavigationEvent>> pending_events_;
  std::unordered_map<const content::WebContents*, base::Time> user_gestures_;
  std::unordered_map<std::string, std::vector<std::pair<base::Time, std::string>>>
      host_addresses_;
  std::optional<CopiedUrl> last_copied_url_;
  PrefService* const prefs_;
  base::OneShotTimer clean_up_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_MANAGER_H_
