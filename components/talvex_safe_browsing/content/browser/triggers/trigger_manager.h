// Decides whether a threat report may be collected for a tab (the user's
// consent, and the trigger type's daily quota through the throttler), owns
// the tab's collector while it runs and starts its completion. Warning pages
// start a collection when they are shown and finish it when the user leaves
// them. A tab's record goes with the tab.
//
// One per browser, owned by the safe-browsing service; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_TRIGGER_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_TRIGGER_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/talvex_safe_browsing/content/browser/threat_details.h"
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_throttler.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_ui.h"

class PrefService;

namespace content {
class WebContents;
}

namespace talvex_safe_browsing {

class BaseUIManager;
class SafeBrowsingNavigationObserverManager;

enum class TriggerManagerReason : int32_t {
  NO_REASON = 0,
  USER_PREFERENCES = 1,
  DAILY_QUOTA_EXCEEDED = 4,
  TRIGGER_TYPE_NOT_SUPPORTED = 5,
};

struct FinishResult {
  // The report will be sent.
  bool should_send = false;
  // A collector existed and was completed or discarded.
  bool finished = false;
};

class TriggerManager {
 public:
  // `local_state` (the throttler's store) may be null.
  TriggerManager(scoped_refptr<BaseUIManager> ui_manager, PrefService* local_state);
  TriggerManager(const TriggerManager&) = delete;
  TriggerManager& operator=(const TriggerManager&) = delete;
  virtual ~TriggerManager();

  // The display options of background triggers, from the tab's profile.
  static BlockingPageDisplayOptions GetErrorDisplayOptions(const PrefService* prefs,
                                                           content::WebContents* web_contents);

  bool CanCollectThreatDetails(const BlockingPageDisplayOptions& options, TriggerType type,
                               TriggerManagerReason* reason) const;
  virtual bool BeginThreatDetailsCollectionWithReason(
      TriggerType type, content::WebContents* web_contents, const UnsafeResource& resource,
      SafeBrowsingNavigationObserverManager* referrer_chain_source,
      const BlockingPageDisplayOptions& options, TriggerManagerReason* reason);
  virtual bool BeginThreatDetailsCollection(
      TriggerType type, content::WebContents* web_contents, const UnsafeResource& resource,
      SafeBrowsingNavigationObserverManager* referrer_chain_source,
      const BlockingPageDisplayOptions& options);
  virtual FinishResult FinishCollectingThreatDetails(TriggerType type,
                                                     content::WebContents* web_contents,
                                                     base::TimeDelta delay, bool did_proceed,
                                                     int visit_count,
                                                     const BlockingPageDisplayOptions& options,
                                                     bool is_survey_candidate);

  // Where reports of a browser context read their history chains and
  // cached responses (none set: neither).
  using CollectorSourcesGetter =
      base::RepeatingCallback<ThreatDetails::CollectorSources(content::BrowserContext*)>;
  void SetCollectorSourcesGetter(CollectorSourcesGetter getter) {
    collector_sources_getter_ = std::move(getter);
  }

  // The warning page's interaction counts for the next finish.
  void SetInterstitialInteractions(std::unique_ptr<ThreatDetails::InteractionMap> interactions);

  bool HasCollectorForTesting(content::WebContents* web_contents) const;
  TriggerThrottler* throttler_for_testing() { return &throttler_; }

  base::WeakPtr<TriggerManager> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  class CollectorRecord;

  void OnThreatDetailsDone(content::WebContents* web_contents);
  void OnTabGone(content::WebContents* web_contents);

  const scoped_refptr<BaseUIManager> ui_manager_;
  std::map<content::WebContents*, std::unique_ptr<CollectorRecord>> collectors_;
  TriggerThrottler throttler_;
  std::unique_ptr<ThreatDetails::InteractionMap> pending_interactions_;
  CollectorSourcesGetter collector_sources_getter_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<TriggerManager> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_TRIGGER_MANAGER_H_
