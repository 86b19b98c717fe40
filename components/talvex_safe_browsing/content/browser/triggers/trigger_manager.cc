/*
 * Gates, starts and finishes threat collections per tab, keyed by the tab's WebContents pointer in
 * collectors_. A begin call checks consent and quota, makes a record for the tab if there is none
 * and puts a ThreatDetails in it. A finish call weighs consent again, then either discards the
 * collector or posts its delayed completion and charges the quota. The collector reports back
 * through OnThreatDetailsDone, which frees it but keeps the record; the record goes when the tab
 * is destroyed. Interaction counts must be set before the finish that should carry them.
 */
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_manager.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"

namespace talvex_safe_browsing {
namespace {

constexpr char kExtendedReportingOptInAllowedPref[] =
    "safebrowsing.extended_reporting_opt_in_allowed";

// A null store, an unregistered preference or a value that is not a boolean counts as not allowed.
bool OptInAllowed(const PrefService* prefs) {
  const PrefService::Preference* pref =
      prefs ? prefs->FindPreference(kExtendedReportingOptInAllowedPref) : nullptr;
  return pref && pref->GetValue() && pref->GetValue()->is_bool() && pref->GetValue()->GetBool();
}

// Stricter than CanCollectThreatDetails, which lets a warning page collect without
// extended_reporting_enabled: here that flag is required whatever the type, so data gathered ahead
// of the opt-in is not sent without it.
bool ShouldSend(const BlockingPageDisplayOptions& options) {
  return !options.off_the_record && options.extended_reporting_opt_in_allowed &&
         options.extended_reporting_enabled;
}

}  // namespace

// A tab's collector, if any; tells the manager when the tab goes.
class TriggerManager::CollectorRecord : public content::WebContentsObserver {
 public:
  CollectorRecord(content::WebContents* web_contents, TriggerManager* manager)
      : WebContentsObserver(web_contents), manager_(manager) {}

  // Null once the collection has completed or been discarded; the empty record stays and a later
  // begin on the same tab reuses it.
  std::unique_ptr<ThreatDetails> threat_details;

 private:
  // content::WebContentsObserver:
  void WebContentsDestroyed() override { manager_->OnTabGone(web_contents()); }

  // Outlives this record, which sits in the manager's own map.
  const raw_ptr<TriggerManager> manager_;
};

TriggerManager::TriggerManager(scoped_refptr<BaseUIManager> ui_manager, PrefService* local_state)
    : ui_manager_(std::move(ui_manager)), throttler_(local_state, nullptr) {}

TriggerManager::~TriggerManager() = default;

// static
BlockingPageDisplayOptions TriggerManager::GetErrorDisplayOptions(
    const PrefService* prefs, content::WebContents* web_contents) {
  // With null prefs the opt-in counts as not allowed, so CanCollectThreatDetails then refuses even
  // a warning page.
  BlockingPageDisplayOptions options;
  options.main_frame_load_blocked = false;
  options.extended_reporting_opt_in_allowed = OptInAllowed(prefs);
  options.off_the_record = web_contents && web_contents->GetBrowserContext()->IsOffTheRecord();
  if (prefs) {
    options.extended_reporting_enabled = IsExtendedReportingEnabled(*prefs);
    options.extended_reporting_policy_managed =
        prefs->IsManagedPreference(prefs::kSafeBrowsingScoutReportingEnabled);
    options.enhanced_protection_enabled =
        GetSafeBrowsingState(*prefs) == SafeBrowsingState::kEnhancedProtection;
    options.safe_browsing_managed = IsSafeBrowsingPolicyManaged(*prefs);
  }
  options.proceed_anyway_disabled = false;
  options.open_links_in_new_tab = false;
  options.always_show_back_to_safety = true;
  options.enhanced_protection_message_enabled = true;
  options.help_center_article_link.clear();
  return options;
}

// Checks run in the order type, consent, quota, and the first failure sets the reason: a private
// tab whose quota is also used up gets USER_PREFERENCES. `reason` must not be null. Asking takes
// nothing from the quota.
bool TriggerManager::CanCollectThreatDetails(const BlockingPageDisplayOptions& options,
                                             TriggerType type,
                                             TriggerManagerReason* reason) const {
  if (type == TriggerType::DEPRECATED_AD_POPUP || type == TriggerType::DEPRECATED_AD_REDIRECT) {
    *reason = TriggerManagerReason::TRIGGER_TYPE_NOT_SUPPORTED;
    return false;
  }
  *reason = TriggerManagerReason::NO_REASON;
  // A warning page may collect before the user opted in: the page itself
  // offers the opt-in.
  if (options.off_the_record || !options.extended_reporting_opt_in_allowed ||
      (type != TriggerType::SECURITY_INTERSTITIAL && !options.extended_reporting_enabled)) {
    *reason = TriggerManagerReason::USER_PREFERENCES;
    return false;
  }
  // The throttler also refuses types it does not know, so a value such as 9 ends here as
  // DAILY_QUOTA_EXCEEDED.
  if (!throttler_.MayFire(type)) {
    *reason = TriggerManagerReason::DAILY_QUOTA_EXCEEDED;
    return false;
  }
  return true;
}

// False has three meanings: a null tab (`reason` is left untouched), a refusal (`reason` says
// why), or a collection already running on this tab (`reason` is NO_REASON).
bool TriggerManager::BeginThreatDetailsCollectionWithReason(
    TriggerType type, content::WebContents* web_contents, const UnsafeResource& resource,
    SafeBrowsingNavigationObserverManager* referrer_chain_source,
    const BlockingPageDisplayOptions& options, TriggerManagerReason* reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!web_contents || !CanCollectThreatDetails(options, type, reason)) {
    return false;
  }
  // For a new tab operator[] inserts a null pointer, which must be filled before the record is
  // used below.
  std::unique_ptr<CollectorRecord>& record = collectors_[web_contents];
  if (!record) {
    record = std::make_unique<CollectorRecord>(web_contents, this);
  }
  base::UmaHistogramBoolean(
      std::string("SafeBrowsing.ClientSafeBrowsingReport.HasThreatDetailsAtStart") +
          (resource.is_subresource ? ".Subresource" : ".Mainframe"),
      record->threat_details != nullptr);
  if (record->threat_details) {
    return false;  // The running collection goes on.
  }
  // Binding a weak pointer makes the done callback a no-op once the manager is gone. Without a
  // sources getter the collector gets default-constructed sources.
  record->threat_details = ThreatDetails::Create(
      ui_manager_, web_contents, resource, referrer_chain_source,
      type == TriggerType::AD_SAMPLE,
      base::BindOnce(&TriggerManager::OnThreatDetailsDone, weak_factory_.GetWeakPtr()),
      collector_sources_getter_
          ? collector_sources_getter_.Run(web_contents->GetBrowserContext())
          : ThreatDetails::CollectorSources());
  return true;
}

bool TriggerManager::BeginThreatDetailsCollection(
    TriggerType type, content::WebContents* web_contents, const UnsafeResource& resource,
    SafeBrowsingNavigationObserverManager* referrer_chain_source,
    const BlockingPageDisplayOptions& options) {
  // Required by the call but not read, so it needs no initial value.
  TriggerManagerReason reason;
  return BeginThreatDetailsCollectionWithReason(type, web_contents, resource,
                                                referrer_chain_source, options, &reason);
}

// Sending depends on the options passed now, not those of the begin. A warning page may begin with
// extended_reporting_enabled false; if the finish passes true, the report is sent, and if it is
// still false, the data is dropped unless the user is a survey candidate.
FinishResult TriggerManager::FinishCollectingThreatDetails(
    TriggerType type, content::WebContents* web_contents, base::TimeDelta delay,
    bool did_proceed, int visit_count, const BlockingPageDisplayOptions& options,
    bool is_survey_candidate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  FinishResult result;
  result.should_send = ShouldSend(options);
  auto it = collectors_.find(web_contents);
  const bool is_interstitial = type == TriggerType::SECURITY_INTERSTITIAL;
  if (result.should_send) {
    base::UmaHistogramBoolean("SafeBrowsing.ClientSafeBrowsingReport.HasThreatDetailsForTab",
                              it != collectors_.end());
    if (is_interstitial) {
      base::UmaHistogramBoolean(
          "SafeBrowsing.ClientSafeBrowsingReport.HasThreatDetailsForTab.SecurityInterstitial",
          it != collectors_.end());
    }
  }
  // No collection was begun on this tab, or the tab is gone. should_send may still be true here
  // while finished is false, so callers need both fields.
  if (it == collectors_.end()) {
    return result;
  }
  ThreatDetails* details = it->second->threat_details.get();
  if (is_interstitial && result.should_send) {
    // Looks at the collector, while the tab histogram above looks at the record. A finish after
    // the collection has completed therefore counts true there and false here.
    base::UmaHistogramBoolean(
        "SafeBrowsing.ClientSafeBrowsingReport.HasThreatDetailsInContainer.SecurityInterstitial",
        details != nullptr);
  }
  if (!details) {
    return result;
  }
  // A survey candidate's data is kept even without consent to send; it is completed with
  // should_send_report false.
  if (!result.should_send && !is_survey_candidate) {
    it->second->threat_details.reset();
    result.finished = true;
    return result;
  }
  // Both flags are set before the completion is posted, so they are in place when it runs.
  details->set_is_survey_candidate(is_survey_candidate);
  details->set_should_send_report(result.should_send);
  // The weak pointer cancels the completion if the tab, and with it the collector, goes before the
  // delay ends. Moving the interactions leaves the member null, so they are not attached to a
  // later finish.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ThreatDetails::CompleteCollection, details->GetWeakPtr(), did_proceed,
                     visit_count, std::move(pending_interactions_)),
      delay);
  // Charged at the finish, not the begin: a collection that was discarded above, or whose tab
  // closed first, uses no quota.
  throttler_.RecordFire(type);
  result.finished = true;
  return result;
}

void TriggerManager::SetInterstitialInteractions(
    std::unique_ptr<ThreatDetails::InteractionMap> interactions) {
  // Replaces counts that no finish has taken yet. They are not tied to a tab: the next finish that
  // posts a completion takes them.
  pending_interactions_ = std::move(interactions);
}

bool TriggerManager::HasCollectorForTesting(content::WebContents* web_contents) const {
  auto it = collectors_.find(web_contents);
  return it != collectors_.end() && it->second->threat_details;
}

void TriggerManager::OnThreatDetailsDone(content::WebContents* web_contents) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = collectors_.find(web_contents);
  if (it != collectors_.end()) {
    // Frees the collector but leaves the record, which still has to watch for the tab's end.
    it->second->threat_details.reset();
  }
}

// Called by the record itself, which this erase deletes, so the record must do nothing after the
// call. It also keeps a later tab at the same address from finding a stale entry.
void TriggerManager::OnTabGone(content::WebContents* web_contents) {
  // Its collection, finished or not, goes with it.
  collectors_.erase(web_contents);
}

}  // namespace talvex_safe_browsing
