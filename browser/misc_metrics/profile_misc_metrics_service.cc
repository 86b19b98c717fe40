/*
 * Gathers one profile's metrics and ties each to the service it watches. The constructor makes a
 * metric only where its source exists, so any of them may be missing. Extension events change a
 * set of ad-blocker ids and restart a timer that reports whether the set is empty; autofill
 * changes are reported at once. Page loads come from outside, through GetForContext and
 * GetPageMetrics. Shutdown cuts the links to other services before those can go away.
 */
#include "browser/misc_metrics/profile_misc_metrics_service.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "browser/keyed_services/product_service_factory.h"
#include "components/history/core/browser/history_service.h"
#include "components/misc_metrics/language_metrics.h"
#include "components/misc_metrics/page_metrics.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/autofill/personal_data_manager_factory.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace misc_metrics {
namespace {

constexpr char kServiceName[] = "ProfileMiscMetricsService";

// Ids are compared exactly, so an ad blocker that is not in this list never affects the metric.
constexpr std::array<std::string_view, 4> kAdBlockExtensionIds = {
    "bgnkhhnnamicmpeenaelnjfhikgbkllg", "cjpalhdlnbpafiamejdnhcphjbkeiagm",
    "mlomiejdfkolichcflejclcbmpeaniij", "ohahllgiabjaoigichmmfljhkcfikeof"};

bool IsAdBlockExtension(std::string_view id) {
  return std::find(kAdBlockExtensionIds.begin(), kAdBlockExtensionIds.end(), id) !=
         kAdBlockExtensionIds.end();
}

}  // namespace

ExtensionMetrics::ExtensionMetrics(extensions::ExtensionRegistry* registry) {
  // The observation reports only later events, so extensions that are already enabled are fed
  // through the same handler first.
  for (const std::string& id : registry->enabled_extensions()) {
    OnExtensionLoaded(registry, id);
  }
  registry_observation_.Observe(registry);
  // Needed when no ad blocker was found: the loop then started no timer, and the answer "none"
  // would not be reported.
  ScheduleAdBlockMetricReport();
}

ExtensionMetrics::~ExtensionMetrics() = default;

void ExtensionMetrics::OnExtensionLoaded(extensions::ExtensionRegistry*,
                                         const std::string& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsAdBlockExtension(extension_id)) {
    return;
  }
  // A set, so an extension that is loaded again after being disabled still counts once.
  installed_ad_blockers_.insert(extension_id);
  ScheduleAdBlockMetricReport();
}

void ExtensionMetrics::OnExtensionUninstalled(extensions::ExtensionRegistry*,
                                              const std::string& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsAdBlockExtension(extension_id)) {
    return;
  }
  // Only an uninstall removes an id. The class does not handle unloading, which is why a disabled
  // ad blocker stays counted.
  installed_ad_blockers_.erase(extension_id);
  ScheduleAdBlockMetricReport();
}

void ExtensionMetrics::OnShutdown(extensions::ExtensionRegistry*) { Shutdown(); }

// May run twice, first from the registry's OnShutdown and then from the service. Stopping an idle
// timer and resetting an ended observation do nothing.
void ExtensionMetrics::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  report_timer_.Stop();
  registry_observation_.Reset();
}

// Starting a running timer again restarts its delay, so the report comes 10 seconds after the last
// change. The set is read when the timer fires: an ad blocker added and removed within that time
// is reported as absent.
void ExtensionMetrics::ScheduleAdBlockMetricReport() {
  // A burst of loads within 10 seconds gives one answer. Unretained: the
  // timer is owned.
  report_timer_.Start(FROM_HERE, base::Seconds(10),
                      base::BindOnce(
                          [](const std::set<std::string>* installed) {
                            base::UmaHistogramBoolean(kAdBlockExtensionHistogramName,
                                                      !installed->empty());
                          },
                          base::Unretained(&installed_ad_blockers_)));
}

AutofillMetrics::AutofillMetrics(autofill::PersonalDataManager* data_manager)
    : data_manager_(data_manager) {
  observation_.Observe(data_manager_);
  // Covers data that was loaded before the observation began. If it is still loading, this call
  // returns without a report and a later notification makes the first one.
  OnPersonalDataChanged();
}

AutofillMetrics::~AutofillMetrics() = default;

void AutofillMetrics::OnPersonalDataChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty card list before loading ends would be reported as "no card". Address data must be
  // loaded too, though only cards are reported.
  if (!data_manager_->IsAddressDataLoaded() || !data_manager_->IsPaymentDataLoaded()) {
    return;
  }
  base::UmaHistogramBoolean(kPaymentMethodPresentHistogramName,
                            !data_manager_->GetCreditCards().empty());
}

ProfileMiscMetricsService::ProfileMiscMetricsService(content::BrowserContext* context,
                                                     PrefService* local_state) {
  Profile* profile = Profile::FromBrowserContext(context);
  // Reading a pref that was never registered is an error, so the language metric is made only when
  // the pref is known.
  if (PrefService* prefs = profile->GetPrefs();
      prefs && prefs->FindPreference("intl.accept_languages")) {
    language_metrics_ = std::make_unique<LanguageMetrics>(prefs);
  }
  history::HistoryService* history = HistoryServiceFactory::GetForBrowserContext(context);
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile);
  // All three are required, so GetPageMetrics can return null for a regular profile and callers
  // have to check.
  if (local_state && history && map) {
    page_metrics_ = std::make_unique<PageMetrics>(local_state, map, history,
                                                  BookmarkModelFactory::GetForProfile(profile));
  }
  if (extensions::ExtensionRegistry* registry =
          extensions::ExtensionRegistryFactory::GetForBrowserContext(context)) {
    extension_metrics_ = std::make_unique<ExtensionMetrics>(registry);
  }
  if (autofill::PersonalDataManager* data_manager =
          PersonalDataManagerFactory::GetForBrowserContext(context)) {
    autofill_metrics_ = std::make_unique<AutofillMetrics>(data_manager);
  }
}

ProfileMiscMetricsService::~ProfileMiscMetricsService() = default;

// static
std::unique_ptr<KeyedService> ProfileMiscMetricsService::Build(
    content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  return std::make_unique<ProfileMiscMetricsService>(
      context, g_browser_process ? g_browser_process->local_state() : nullptr);
}

// static
ProfileMiscMetricsService* ProfileMiscMetricsService::GetForContext(
    content::BrowserContext* context) {
  // The cast is unchecked: the service registered under this name must be the one that Build
  // makes.
  return static_cast<ProfileMiscMetricsService*>(
      zelko::ProductServiceFactory::GetServiceForContext(kServiceName, context));
}

void ProfileMiscMetricsService::Shutdown() {
  // The registry and the autofill data may go before this service does.
  if (extension_metrics_) {
    extension_metrics_->Shutdown();
  }
  // These two are destroyed, not just stopped, so GetPageMetrics returns null from here on. The
  // extension metrics object stays, with its timer and observation ended.
  autofill_metrics_.reset();
  page_metrics_.reset();
}

}  // namespace misc_metrics
