#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"

#include <utility>

#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {
namespace {

GURL WithoutRef(const GURL& url) {
  GURL::Replacements replacements;
  replacements.ClearRef();
  return url.ReplaceComponents(replacements);
}

}  // namespace

SafeBrowsingNavigationObserverManager::SafeBrowsingNavigationObserverManager(PrefService* prefs)
    : prefs_(prefs) {}

SafeBrowsingNavigationObserverManager::~SafeBrowsingNavigationObserverManager() = default;

void SafeBrowsingNavigationObserverManager::RecordNavigationEvent(NavigationEvent event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RemoveStaleEvents();
  events_.push_back(std::move(event));
  while (events_.size() > kMaxEvents) {
    events_.pop_front();
  }
}

void SafeBrowsingNavigationObserverManager::RemoveStaleEvents() {
  const base::Time now = base::Time::Now();
  while (!events_.empty() && (now - events_.front().last_updated > kEventLifetime ||
                              events_.front().last_updated > now)) {
    events_.pop_front();
  }
}

std::optional<size_t> SafeBrowsingNavigationObserverManager::FindEvent(const GURL& url,
                                                                      int32_t tab_id,
                                                                      size_t index) const {
  const GURL searched = WithoutRef(url);
  for (size_t i = index + 1; i-- > 0;) {
    const NavigationEvent& event = events_[i];
    if (WithoutRef(event.GetDestinationUrl()) == searched &&
        (tab_id < 1 || event.target_tab_id == tab_id)) {
      return i;
    }
  }
  return std::nullopt;
}

void SafeBrowsingNavigationObserverManager::AppendEntry(const NavigationEvent& event,
                                                        ReferrerChainEntry::URLType type,
                                                        ReferrerChain* chain) const {
  const base::TimeDelta age = base::Time::Now() - event.last_updated;
  if (age < base::TimeDelta() || age > kEventLifetime) {
    return;  // Too old to say anything.
  }
  ReferrerChainEntry* entry = chain->Add();
  entry->set_navigation_initiation(event.navigation_initiation);
  entry->set_url(event.GetDestinationUrl().spec());
  entry->set_type(type);
  if (event.source_url.is_valid()) {
    entry->set_referrer_url(event.source_url.spec());
  }
  if (event.source_main_frame_url.is_valid() && event.source_main_frame_url != event.source_url) {
    entry->set_referrer_main_frame_url(event.source_main_frame_url.spec());
  }
  entry->set_is_retargeting(false);
  entry->set_navigation_time_msec(event.last_updated.InMillisecondsFSinceUnixEpoch());
  if (!event.server_redirect_urls.empty()) {
    entry->add_server_redirect_chain()->set_url(event.original_request_url.spec());
    for (const GURL& redirect : event.server_redirect_urls) {
      entry->add_server_redirect_chain()->set_url(redirect.spec());
    }
  }
  entry->set_maybe_launched_by_external_application(false);
}

ReferrerAttributionResult SafeBrowsingNavigationObserverManager::ReferrerChainForEventUrl(
    const GURL& event_url, int32_t tab_id, int user_gesture_limit, ReferrerChain* chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!event_url.is_valid()) {
    return ReferrerAttributionResult::kInvalidUrl;
  }
  if (events_.empty()) {
    return ReferrerAttributionResult::kNavigationEventNotFound;
  }
  std::optional<size_t> index = FindEvent(event_url, tab_id, events_.size() - 1);
  if (!index) {
    return ReferrerAttributionResult::kNavigationEventNotFound;
  }
  AppendEntry(events_[*index], ReferrerChainEntry::EVENT_URL, chain);
  const ReferrerAttributionResult result =
      TraceBack(events_[*index], *index, user_gesture_limit, chain);
  CapAndClearAllowlisted(chain);
  return result;
}

void SafeBrowsingNavigationObserverManager::RecordPendingNavigationEvent(int64_t navigation_id,
                                                                         NavigationEvent event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Navigations that never finish (a closed tab) age out like the others.
  const base::Time now = base::Time::Now();
  std::erase_if(pending_events_, [now](const auto& item) {
    return now - item.second.last_updated > kEventLifetime || item.second.last_updated > now;
  });
  pending_events_[navigation_id] = std::move(event);
}

void SafeBrowsingNavigationObserverManager::RemovePendingNavigationEvent(int64_t navigation_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pending_events_.erase(navigation_id);
}

ReferrerAttributionResult SafeBrowsingNavigationObserverManager::ReferrerChainForPendingEventUrl(
    const GURL& event_url, int user_gesture_limit, ReferrerChain* chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!event_url.is_valid()) {
    return ReferrerAttributionResult::kInvalidUrl;
  }
  RemoveStaleEvents();
  // The pending navigation to the URL updated last (the first of equal
  // times).
  const GURL searched = WithoutRef(event_url);
  const NavigationEvent* newest = nullptr;
  for (const auto& [id, event] : pending_events_) {
    if (WithoutRef(event.GetDestinationUrl()) == searched &&
        (!newest || event.last_updated > newest->last_updated)) {
      newest = &event;
    }
  }
  if (!newest) {
    return ReferrerAttributionResult::kNavigationEventNotFound;
  }
  AppendEntry(*newest, ReferrerChainEntry::EVENT_URL, chain);
  const ReferrerAttributionResult result =
      TraceBack(*newest, events_.size(), user_gesture_limit, chain);
  CapAndClearAllowlisted(chain);
  return result;
}

ReferrerAttributionResult SafeBrowsingNavigationObserverManager::TraceBack(
    const NavigationEvent& first, size_t end, int user_gesture_limit, ReferrerChain* chain) const {
  ReferrerAttributionResult result = ReferrerAttributionResult::kSuccess;
  // Back through each navigation's source, counting user gestures.
  const NavigationEvent* last = &first;
  int gestures = 0;
  while (gestures < user_gesture_limit && end > 0) {
    if (!last->source_url.is_valid()) {
      break;
    }
    std::optional<size_t> previous = FindEvent(last->source_url, last->target_tab_id, end - 1);
    if (!previous) {
      break;
    }
    end = *previous;
    ReferrerChainEntry::URLType type = ReferrerChainEntry::CLIENT_REDIRECT;
    if (last->IsUserInitiated()) {
      ++gestures;
      if (gestures == 1) {
        type = ReferrerChainEntry::LANDING_PAGE;
        result = ReferrerAttributionResult::kSuccessLandingPage;
      } else {
        type = ReferrerChainEntry::LANDING_REFERRER;
        result = ReferrerAttributionResult::kSuccessLandingReferrer;
      }
    }
    AppendEntry(events_[end], type, chain);
    last = &events_[end];
  }
  return result;
}

void SafeBrowsingNavigationObserverManager::CapAndClearAllowlisted(ReferrerChain* chain) const {
  // Too long: entries without a user gesture are blanked from the end's
  // side of the middle, so the chain keeps its length and both its ends.
  int excess = chain->size() - kMaxChainLength;
  for (int i = chain->size() - 2; excess > 0 && i > 0; --i) {
    ReferrerChainEntry* entry = chain->Mutable(i);
    if (entry->navigation_initiation() ==
        ReferrerChainEntry::RENDERER_INITIATED_WITHOUT_USER_GESTURE) {
      *entry = ReferrerChainEntry();
      --excess;
    }
  }
  bool removed = false;
  for (ReferrerChainEntry& entry : *chain) {
    if (!entry.has_url()) {
      continue;
    }
    if (prefs_ && IsUrlAllowlistedByPolicy(GURL(entry.url()), *prefs_)) {
      removed = true;
      ClearReferrerChainEntryUrls(&entry);
    }
    entry.set_is_url_removed_by_policy(removed);
  }
}

}  // namespace talvex_safe_browsing
