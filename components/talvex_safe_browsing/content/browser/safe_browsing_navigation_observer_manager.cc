/*
 * Keeps a bounded, short-lived store of navigations, gestures, host addresses and the last copied
 * URL, and builds referrer chains from it on request. Finished navigations are appended to
 * events_, so a higher index means recorded later, and the searches walk that list from the back.
 * Each query finds or picks a starting event, turns it into the first entry, lets TraceBack add
 * the navigations that led there, then runs CapChain and RemoveAllowlistedUrls in that order. A
 * one-shot timer runs CleanUp, which drops stale records and sets the timer again.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/field_trial_params.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/clipboard/clipboard.h"

namespace talvex_safe_browsing {

BASE_FEATURE(kTalvexSafeBrowsingReferrerChainParameters,
             "TalvexSafeBrowsingReferrerChainParameters", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kTalvexSafeBrowsingReferrerChainWithCopyPasteNavigation,
             "TalvexSafeBrowsingReferrerChainWithCopyPasteNavigation",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// Two URLs that differ only in their fragment count as the same page, so page#a matches page#b.
// Both sides of a comparison must go through this, or a fragment on one of them hides the match.
GURL WithoutRef(const GURL& url) {
  GURL::Replacements replacements;
  replacements.ClearRef();
  return url.ReplaceComponents(replacements);
}

// Read once, in the manager's constructor, so a later change of the parameter does not reach an
// existing manager. The clamp comes before the cast: a value of -5 becomes 1, where a direct cast
// to size_t would give a huge bound.
size_t MaxEventsParameter() {
  if (!base::FeatureList::IsEnabled(kTalvexSafeBrowsingReferrerChainParameters)) {
    return SafeBrowsingNavigationObserverManager::kDefaultMaxEvents;
  }
  const int count = base::GetFieldTrialParamByFeatureAsInt(
      kTalvexSafeBrowsingReferrerChainParameters, "TalvexMaximumEventCount",
      static_cast<int>(SafeBrowsingNavigationObserverManager::kDefaultMaxEvents));
  // At least one event, and not without a bound.
  return static_cast<size_t>(std::clamp(count, 1, 10000));
}

// Also the interval between clean-ups. The lower bound of one second keeps the timer from firing
// again without pause when the parameter is 0 or negative; the upper bound is one day.
base::TimeDelta EventLifetimeParameter() {
  if (!base::FeatureList::IsEnabled(kTalvexSafeBrowsingReferrerChainParameters)) {
    return SafeBrowsingNavigationObserverManager::kDefaultEventLifetime;
  }
  const int seconds = base::GetFieldTrialParamByFeatureAsInt(
      kTalvexSafeBrowsingReferrerChainParameters, "TalvexMaximumEventAgeSeconds",
      static_cast<int>(SafeBrowsingNavigationObserverManager::kDefaultEventLifetime.InSeconds()));
  return base::Seconds(std::clamp(seconds, 1, 24 * 3600));
}

// Whether the event can belong to the searched frame. An unknown frame on either side, or an
// exempt event, is enough for a match; `exact` tells the caller whether the ids were really equal,
// so that a loose match can be given up for a better one.
bool FrameMatches(const OutermostFrameId& searched, const NavigationEvent& event,
                  bool* exact) {
  *exact = event.outermost_frame_id == searched;
  return searched.routing_id == OutermostFrameId::kNone ||
         event.outermost_frame_id.routing_id == OutermostFrameId::kNone ||
         event.frame_match_exemption || *exact;
}

}  // namespace

// The clipboard holds a plain pointer to this observer, so the registration here is paired with
// the removal in the destructor. The first clean-up comes one lifetime from now, since nothing can
// be stale before that.
SafeBrowsingNavigationObserverManager::SafeBrowsingNavigationObserverManager(PrefService* prefs)
    : max_events_(MaxEventsParameter()), event_lifetime_(EventLifetimeParameter()), prefs_(prefs) {
  ui::Clipboard::GetForCurrentThread()->AddObserver(this);
  ScheduleNextCleanUpAfterInterval(event_lifetime_);
}

SafeBrowsingNavigationObserverManager::~SafeBrowsingNavigationObserverManager() {
  ui::Clipboard::GetForCurrentThread()->RemoveObserver(this);
}

// The limit itself still counts as fresh: with a lifetime of 120 seconds, a record exactly 120
// seconds old stays. Times are wall-clock times, so a clock set back can leave records in the
// future; these are stale too, or they would stay until the clock caught up.
bool SafeBrowsingNavigationObserverManager::IsStale(base::Time time, base::Time now) const {
  return now - time > event_lifetime_ || time > now;
}

void SafeBrowsingNavigationObserverManager::RecordNavigationEvent(NavigationEvent event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  events_.push_back(std::move(event));
  // The oldest records go first. max_events_ is at least 1, so the event just added survives.
  while (events_.size() > max_events_) {
    events_.pop_front();
  }
}

// A known id is overwritten in place and keeps its position, so the order of the list is that of
// the first record for each id, not of the last update.
void SafeBrowsingNavigationObserverManager::RecordPendingNavigationEvent(int64_t navigation_id,
                                                                         NavigationEvent event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto& [id, pending] : pending_events_) {
    if (id == navigation_id) {
      pending = std::move(event);
      return;
    }
  }
  // Bounded like the finished ones (a tab that never finishes its
  // navigations cannot grow it).
  if (pending_events_.size() >= max_events_) {
    // The list cannot be empty here, because max_events_ is at least 1. The navigation first
    // recorded longest ago gives way, even if it was updated recently.
    pending_events_.erase(pending_events_.begin());
  }
  pending_events_.emplace_back(navigation_id, std::move(event));
}

// An unknown id is ignored, so this may be called for a navigation that was never recorded or has
// already been pushed out.
void SafeBrowsingNavigationObserverManager::RemovePendingNavigationEvent(int64_t navigation_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::erase_if(pending_events_, [navigation_id](const auto& item) {
    return item.first == navigation_id;
  });
}

// One time is kept per tab: a new gesture replaces the old one and restarts its lifetime.
void SafeBrowsingNavigationObserverManager::RecordUserGesture(const content::WebContents* tab) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_gestures_[tab] = base::Time::Now();
}

// Looks only for a record, not at its age: a gesture counts until it is consumed or CleanUp drops
// it.
bool SafeBrowsingNavigationObserverManager::HasUserGesture(
    const content::WebContents* tab) const {
  return user_gestures_.count(tab) > 0;
}

void SafeBrowsingNavigationObserverManager::OnUserGestureConsumed(
    const content::WebContents* tab) {
  user_gestures_.erase(tab);
}

// An address seen again gets a new time instead of a second record, so it lives on while the host
// keeps answering from it. Empty input is turned away before the map lookup, which would otherwise
// create a record for the host.
void SafeBrowsingNavigationObserverManager::RecordHostToIpMapping(const std::string& host,
                                                                 const std::string& ip) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (host.empty() || ip.empty()) return;
  auto& addresses = host_addresses_[host];
  const base::Time now = base::Time::Now();
  for (auto& [time, address] : addresses) {
    if (address == ip) {
      time = now;
      return;
    }
  }
  // A host's addresses stay few (a round-robin name has a handful).
  if (addresses.size() >= 16) addresses.erase(addresses.begin());
  addresses.emplace_back(now, ip);
}

// Only the latest copy is kept. While the feature is off, nothing is stored and an earlier copy is
// left to expire.
void SafeBrowsingNavigationObserverManager::OnUrlCopied(const GURL& url,
                                                        const GURL& source_frame_url,
                                                        const GURL& source_main_frame_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!base::FeatureList::IsEnabled(kTalvexSafeBrowsingReferrerChainWithCopyPasteNavigation)) {
    return;
  }
  last_copied_url_ = CopiedUrl{url, source_frame_url, source_main_frame_url, base::Time::Now()};
}

// One backward pass from `start`, which is included, down to index 0. `search_url` must already be
// without its fragment, since only the event's side is stripped here. `exact_frame` has meaning
// only when an index is returned.
std::optional<size_t> SafeBrowsingNavigationObserverManager::FindEventOnce(
    base::Time not_after, const GURL& search_url, int32_t target_tab_id,
    const OutermostFrameId& outermost, size_t start, bool* exact_frame) const {
  // Needed before the loop: size() - 1 on an empty list would wrap around to the largest size_t.
  if (events_.empty()) return std::nullopt;
  // The index is lowered in the condition, before the body runs, so the unsigned counter reaches 0
  // without wrapping. With 3 events and a start of 7, it begins at 3 and visits 2, 1 and 0.
  for (size_t i = std::min(start, events_.size() - 1) + 1; i-- > 0;) {
    const NavigationEvent& event = events_[i];
    // Keeps a trace from going forward in time; an event with the same time is still accepted.
    if (event.last_updated > not_after) continue;
    if (WithoutRef(event.GetDestinationUrl()) != search_url) continue;
    if (target_tab_id >= 1 && event.target_tab_id != target_tab_id) continue;
    if (!FrameMatches(outermost, event, exact_frame)) continue;
    return i;
  }
  return std::nullopt;
}

// Searches by the frame's URL, or by the main frame's when the former is empty; with both empty
// there is nothing to look for, which is how a trace ends at a navigation without a source. On a
// match, `retargeted` receives a copy of the event and must not be null; without one it is left as
// it was.
std::optional<size_t> SafeBrowsingNavigationObserverManager::FindEvent(
    base::Time not_after, const GURL& target_url, const GURL& target_main_frame_url,
    int32_t target_tab_id, const OutermostFrameId& outermost, size_t start,
    NavigationEvent* retargeted) const {
  if (target_url.is_empty() && target_main_frame_url.is_empty()) return std::nullopt;
  const GURL search_url = WithoutRef(target_url.is_empty() ? target_main_frame_url : target_url);
  bool exact = false;
  std::optional<size_t> found =
      FindEventOnce(not_after, search_url, target_tab_id, outermost, start, &exact);
  if (!found) return std::nullopt;
  if (!exact && *found > 0) {
    // A navigation of the very frame searched, when one is further back,
    // says more than one that matched loosely.
    bool exact_again = false;
    std::optional<size_t> again =
        FindEventOnce(not_after, search_url, target_tab_id, outermost, *found - 1, &exact_again);
    if (again && exact_again) found = again;
  }
  *retargeted = events_[*found];
  // A new tab's first navigation names no source: the navigation in the
  // opener that opened the tab stands in for it, keeping what the new tab
  // requested.
  if (retargeted->source_url.is_empty() && retargeted->source_main_frame_url.is_empty()) {
    for (size_t i = std::min(start, events_.size() - 1) + 1; i-- > 0;) {
      const NavigationEvent& opener = events_[i];
      // The opener's event targets the same tab but comes from another one, and is not later than
      // the match. Say tab 1 opens tab 2: the result then has tab 1 as its source, with the URL
      // and redirects that tab 2 requested.
      if (opener.last_updated <= retargeted->last_updated &&
          opener.target_tab_id == retargeted->target_tab_id &&
          opener.source_tab_id != opener.target_tab_id) {
        NavigationEvent taken = opener;
        taken.server_redirect_urls = retargeted->server_redirect_urls;
        taken.original_request_url = retargeted->original_request_url;
        *retargeted = std::move(taken);
        // The opener's index, not the match's, is returned, so that TraceBack goes on from before
        // the navigation that opened the tab.
        return i;
      }
    }
  }
  return found;
}

// Adds one entry for `event`, or none if its age is out of range. The caller is not told which,
// and a trace simply goes on to the event before.
void SafeBrowsingNavigationObserverManager::AppendChainEntry(
    ReferrerChain* chain, const NavigationEvent& event, const GURL& destination_main_frame_url,
    ReferrerChainEntry::URLType type) const {
  // Checked here as well as in CleanUp, because a record can outlive its lifetime between two
  // runs, and the lifetime may be set longer than kMaxEntryAge.
  const base::TimeDelta age = base::Time::Now() - event.last_updated;
  if (age < base::TimeDelta() || age > kMaxEntryAge) {
    return;  // Too old to say anything.
  }
  ReferrerChainEntry* entry = chain->Add();
  entry->set_navigation_initiation(event.navigation_initiation);
  const GURL& destination = event.GetDestinationUrl();
  entry->set_url(ShortUrlForReporting(destination));
  if (destination_main_frame_url.is_valid() && destination_main_frame_url != destination) {
    entry->set_main_frame_url(ShortUrlForReporting(destination_main_frame_url));
  }
  entry->set_type(type);
  // These are the addresses now on record for the host, whichever tab's load reported them, and
  // not just the one used by this navigation.
  if (auto addresses = host_addresses_.find(destination.host());
      addresses != host_addresses_.end()) {
    for (const auto& [time, ip] : addresses->second) {
      entry->add_ip_addresses(ip);
    }
  }
  // A landing referrer's entry does not name its own source, neither the frame nor the main frame.
  if (type != ReferrerChainEntry::LANDING_REFERRER) {
    if (!event.source_url.is_empty()) {
      entry->set_referrer_url(ShortUrlForReporting(event.source_url));
    }
    if (event.source_main_frame_url.is_valid() &&
        event.source_main_frame_url != event.source_url) {
      entry->set_referrer_main_frame_url(ShortUrlForReporting(event.source_main_frame_url));
    }
  }
  entry->set_is_retargeting(event.source_tab_id != event.target_tab_id);
  entry->set_navigation_time_msec(event.last_updated.InMillisecondsFSinceUnixEpoch());
  // The list starts with the requested URL and ends with the destination. A request for A
  // redirected to B and then C gives A, B, C here and C as the entry's URL; without redirects the
  // list stays empty.
  if (!event.server_redirect_urls.empty()) {
    entry->add_server_redirect_chain()->set_url(ShortUrlForReporting(event.original_request_url));
    for (const GURL& redirect : event.server_redirect_urls) {
      entry->add_server_redirect_chain()->set_url(ShortUrlForReporting(redirect));
    }
  }
  entry->set_maybe_launched_by_external_application(event.maybe_launched_by_external_application);
}

// Walks back from `last_event`, looking each time for the navigation that led to the source of the
// one before. `index` is an exclusive bound: the search starts at index - 1 and the event found
// becomes the new bound, so it falls with each step and the loop must end. `result` is returned
// unchanged if no user-initiated step is met.
ReferrerAttributionResult SafeBrowsingNavigationObserverManager::TraceBack(
    const NavigationEvent& last_event, size_t index, int gesture_count, int user_gesture_limit,
    ReferrerChain* chain, ReferrerAttributionResult result) const {
  GURL traced_main_frame_url = last_event.source_main_frame_url;
  NavigationEvent last = last_event;
  while (gesture_count < user_gesture_limit && index > 0) {
    NavigationEvent found;
    std::optional<size_t> at =
        FindEvent(last.last_updated, last.source_url, last.source_main_frame_url,
                  last.source_tab_id, last.initiator_outermost_frame_id, index - 1, &found);
    if (!at) break;
    ReferrerChainEntry::URLType type = ReferrerChainEntry::CLIENT_REDIRECT;
    // The entry's type comes from the later navigation, as the gesture took place on the page that
    // `found` led to. Say A was typed in, went on to B by script, and a click on B led to C.
    // Starting at C with a limit of 2, B becomes the landing page (count 1), A a client redirect,
    // and the navigation before A the landing referrer (count 2), which ends the loop.
    if (last.IsUserInitiated()) {
      ++gesture_count;
      if (gesture_count == 1) {
        result = ReferrerAttributionResult::kSuccessLandingPage;
        type = ReferrerChainEntry::LANDING_PAGE;
      } else if (gesture_count == 2) {
        result = ReferrerAttributionResult::kSuccessLandingReferrer;
        type = ReferrerChainEntry::LANDING_REFERRER;
      } else {
        result = ReferrerAttributionResult::kSuccessReferrer;
        type = ReferrerChainEntry::REFERRER;
      }
    }
    AppendChainEntry(chain, found, traced_main_frame_url, type);
    // Must be taken before `found` is moved from. The main frame of this event's source is the
    // main frame for the destination of the next event found.
    traced_main_frame_url = found.source_main_frame_url;
    last = std::move(found);
    index = *at;
  }
  return result;
}

// Entries are appended to `chain`, which is not emptied first, and the two closing steps work on
// all it holds. When the URL is invalid or no event matches, the chain is left untouched.
ReferrerAttributionResult SafeBrowsingNavigationObserverManager::ReferrerChainForEventUrl(
    const GURL& event_url, int32_t tab_id, const OutermostFrameId& outermost,
    int user_gesture_limit, ReferrerChain* chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!event_url.is_valid()) return ReferrerAttributionResult::kInvalidUrl;
  NavigationEvent found;
  std::optional<size_t> at = FindEvent(base::Time::Now(), event_url, GURL(), tab_id, outermost,
                                       events_.empty() ? 0 : events_.size() - 1, &found);
  if (!at) return ReferrerAttributionResult::kNavigationEventNotFound;
  AppendChainEntry(chain, found, GURL(), ReferrerChainEntry::EVENT_URL);
  const ReferrerAttributionResult result = TraceBack(
      found, *at, 0, user_gesture_limit, chain, ReferrerAttributionResult::kSuccess);
  // Capping comes first: it blanks whole entries, and RemoveAllowlistedUrls then passes over those
  // because they have no URL.
  CapChain(chain);
  RemoveAllowlistedUrls(chain);
  return result;
}

// The start is a navigation still under way, in whichever tab; the steps back from it come from
// the finished events only.
ReferrerAttributionResult SafeBrowsingNavigationObserverManager::ReferrerChainForPendingEventUrl(
    const GURL& event_url, int user_gesture_limit, ReferrerChain* chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!event_url.is_valid()) return ReferrerAttributionResult::kInvalidUrl;
  // The pending navigation to the URL updated last (the first of equal
  // times).
  const GURL searched = WithoutRef(event_url);
  // Points into pending_events_, which nothing below changes, so it stays valid until the return.
  const NavigationEvent* newest = nullptr;
  for (const auto& [id, event] : pending_events_) {
    if (WithoutRef(event.GetDestinationUrl()) == searched &&
        (!newest || event.last_updated > newest->last_updated)) {
      newest = &event;
    }
  }
  if (!newest) return ReferrerAttributionResult::kNavigationEventNotFound;
  AppendChainEntry(chain, *newest, GURL(), ReferrerChainEntry::EVENT_URL);
  // A pending navigation has no index of its own. Passing size() places it just after the newest
  // finished event, so the trace can begin with that one; with no finished events the bound is 0
  // and nothing is traced.
  const ReferrerAttributionResult result = TraceBack(
      *newest, events_.size(), 0, user_gesture_limit, chain, ReferrerAttributionResult::kSuccess);
  CapChain(chain);
  RemoveAllowlistedUrls(chain);
  return result;
}

ReferrerAttributionResult SafeBrowsingNavigationObserverManager::ReferrerChainForFrame(
    content::RenderFrameHost* frame, int user_gesture_limit, ReferrerChain* chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!frame || !frame->GetLastCommittedURL().is_valid()) {
    return ReferrerAttributionResult::kInvalidUrl;
  }
  content::WebContents* tab = content::WebContents::FromRenderFrameHost(frame);
  content::RenderFrameHost* outermost = frame;
  while (outermost->GetParent()) outermost = outermost->GetParent();
  // Without a tab the id is -1, which matches events of any tab, and no gesture is assumed.
  return ReferrerChainForHostingPage(
      frame->GetLastCommittedURL(), GURL(),
      OutermostFrameId{outermost->GetProcessId(), outermost->GetRoutingID()},
      tab ? SafeBrowsingNavigationObserver::TabIdOf(tab) : -1, tab && HasUserGesture(tab),
      user_gesture_limit, chain);
}

// `frame_url` must be valid, so it alone decides the search; `main_frame_url` only goes into the
// first entry.
ReferrerAttributionResult SafeBrowsingNavigationObserverManager::ReferrerChainForHostingPage(
    const GURL& frame_url, const GURL& main_frame_url, const OutermostFrameId& outermost,
    int32_t tab_id, bool has_user_gesture, int user_gesture_limit, ReferrerChain* chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!frame_url.is_valid()) return ReferrerAttributionResult::kInvalidUrl;
  NavigationEvent found;
  std::optional<size_t> at =
      FindEvent(base::Time::Now(), frame_url, main_frame_url, tab_id, outermost,
                events_.empty() ? 0 : events_.size() - 1, &found);
  if (!at) return ReferrerAttributionResult::kNavigationEventNotFound;
  const ReferrerAttributionResult first = has_user_gesture
                                              ? ReferrerAttributionResult::kSuccessLandingPage
                                              : ReferrerAttributionResult::kSuccess;
  AppendChainEntry(chain, found, main_frame_url,
                   has_user_gesture ? ReferrerChainEntry::LANDING_PAGE
                                    : ReferrerChainEntry::CLIENT_REDIRECT);
  // A gesture on the page itself counts as the first one, so the next user-initiated step back
  // gives the landing referrer. With a limit of 1 the chain is then just the page's own entry.
  const ReferrerAttributionResult result =
      TraceBack(found, *at, has_user_gesture ? 1 : 0, user_gesture_limit, chain, first);
  CapChain(chain);
  RemoveAllowlistedUrls(chain);
  return result;
}

// Blanks entries in place, so the chain keeps its length and the others their positions. Only
// renderer navigations without a gesture can be blanked; all other kinds, undefined ones included,
// are kept. A chain of 14 with 12 such kept entries loses 2 and still has 12 filled.
void SafeBrowsingNavigationObserverManager::CapChain(ReferrerChain* chain) const {
  const int size = chain->size();
  if (size <= kMaxChainLength) return;
  std::vector<int> gestures;
  std::vector<int> others;
  for (int i = 0; i < size; ++i) {
    (chain->Get(i).navigation_initiation() ==
             ReferrerChainEntry::RENDERER_INITIATED_WITHOUT_USER_GESTURE
         ? others
         : gestures)
        .push_back(i);
  }
  // Entries right beside a user gesture say how it was reached: they go
  // last.
  std::vector<int> adjacent;
  std::vector<int> non_adjacent;
  size_t next_gesture = 0;
  for (int i : others) {
    const bool has_gesture = next_gesture < gestures.size();
    const int current = has_gesture ? gestures[next_gesture] : -10;
    if (has_gesture && (i == current + 1 || i == current - 1)) {
      adjacent.push_back(i);
      if (i == current + 1) ++next_gesture;
    } else {
      non_adjacent.push_back(i);
    }
  }
  int excess = size - kMaxChainLength;
  // Blanks a run in the middle of the given list and lowers `excess`, so the second call takes
  // only what the first left over. For 9 indices and an excess of 4, the run starts at 9/2 - 4/2 =
  // 2 and covers list positions 2 to 5. An empty list changes nothing.
  auto blank_middle = [&](const std::vector<int>& indices) {
    const int count = std::min<int>(excess, static_cast<int>(indices.size()));
    const int from = static_cast<int>(indices.size()) / 2 - count / 2;
    for (int k = 0; k < count; ++k) {
      *chain->Mutable(indices[from + k]) = ReferrerChainEntry();
    }
    excess -= count;
  };
  blank_middle(non_adjacent);
  blank_middle(adjacent);
}

// Each URL of an entry is judged on its own, so an entry can lose its referrer and keep its
// destination. Without prefs there is no allowlist and no URL is cleared.
void SafeBrowsingNavigationObserverManager::RemoveAllowlistedUrls(ReferrerChain* chain) const {
  bool removed = false;
  for (ReferrerChainEntry& entry : *chain) {
    if (!entry.has_url()) continue;
    if (prefs_) {
      auto allowlisted = [&](bool has, const std::string& url) {
        return has && IsUrlAllowlistedByPolicy(GURL(url), *prefs_);
      };
      bool cleared = false;
      if (allowlisted(entry.has_url(), entry.url())) {
        entry.clear_url();
        cleared = true;
      }
      if (allowlisted(entry.has_main_frame_url(), entry.main_frame_url())) {
        entry.clear_main_frame_url();
        cleared = true;
      }
      if (allowlisted(entry.has_referrer_url(), entry.referrer_url())) {
        entry.clear_referrer_url();
        cleared = true;
      }
      if (allowlisted(entry.has_referrer_main_frame_url(), entry.referrer_main_frame_url())) {
        entry.clear_referrer_main_frame_url();
        cleared = true;
      }
      // Only the URL is cleared; the redirect's element stays, so the number and order of hops
      // remain visible.
      for (auto& redirect : *entry.mutable_server_redirect_chain()) {
        if (allowlisted(redirect.has_url(), redirect.url())) {
          redirect.clear_url();
          cleared = true;
        }
      }
      removed = removed || cleared;
    }
    entry.set_is_url_removed_by_policy(removed);
  }
}

// Runs once per lifetime, so a record can reach almost twice that age. With 120 seconds, one made
// a second after a run is 119 seconds old at the next and stays, then goes at 239.
void SafeBrowsingNavigationObserverManager::CleanUp() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = base::Time::Now();
  // Stops at the first event that is not stale, relying on the list being in recording order.
  while (!events_.empty() && IsStale(events_.front().last_updated, now)) {
    events_.pop_front();
  }
  std::erase_if(pending_events_,
                [&](const auto& item) { return IsStale(item.second.last_updated, now); });
  std::erase_if(user_gestures_, [&](const auto& item) { return IsStale(item.second, now); });
  for (auto host = host_addresses_.begin(); host != host_addresses_.end();) {
    std::erase_if(host->second, [&](const auto& address) { return IsStale(address.first, now); });
    // A host whose last address expired goes too. erase() returns the next element, as the erased
    // iterator can no longer be advanced.
    host = host->second.empty() ? host_addresses_.erase(host) : std::next(host);
  }
  if (last_copied_url_ && IsStale(last_copied_url_->time, now)) {
    last_copied_url_.reset();
  }
  // The timer fires only once per start, so without this call clean-ups would end after the first.
  ScheduleNextCleanUpAfterInterval(event_lifetime_);
}

// Starting a timer that is already running replaces its pending task, so a direct call of CleanUp
// puts off the next run rather than adding a second one.
void SafeBrowsingNavigationObserverManager::ScheduleNextCleanUpAfterInterval(
    base::TimeDelta interval) {
  // The timer is a member: its task cannot outlive the manager.
  clean_up_timer_.Start(FROM_HERE, interval,
                        base::BindOnce(&SafeBrowsingNavigationObserverManager::CleanUp,
                                       base::Unretained(this)));
}

}  // namespace talvex_safe_browsing
