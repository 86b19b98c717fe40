// The usage metrics of one regular profile: its page metrics, its primary
// accepted language, whether a known ad-blocking extension is loaded and
// whether a payment card is stored. A keyed service made at profile start;
// off-the-record profiles get none.
//
// Lives on the UI thread.
#ifndef BROWSER_MISC_METRICS_PROFILE_MISC_METRICS_SERVICE_H_
#define BROWSER_MISC_METRICS_PROFILE_MISC_METRICS_SERVICE_H_

#include <memory>
#include <set>
#include <string>

#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "components/autofill/core/browser/personal_data_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_observer.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace misc_metrics {

class LanguageMetrics;
class PageMetrics;

inline constexpr char kAdBlockExtensionHistogramName[] = "Zelko.Extensions.AdBlock";
inline constexpr char kPaymentMethodPresentHistogramName[] =
    "Zelko.Autofill.PaymentMethodPresent";

// Reports, 10 seconds after a change, whether one of the known ad-blocking
// extensions is installed. Disabling one does not count as removing it.
class ExtensionMetrics : public extensions::ExtensionRegistryObserver {
 public:
  // Observes `registry` until Shutdown (or the registry's own shutdown).
  explicit ExtensionMetrics(extensions::ExtensionRegistry* registry);
  ExtensionMetrics(const ExtensionMetrics&) = delete;
  ExtensionMetrics& operator=(const ExtensionMetrics&) = delete;
  ~ExtensionMetrics() override;

  void Shutdown();

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(extensions::ExtensionRegistry* registry,
                         const std::string& extension_id) override;
  void OnExtensionUninstalled(extensions::ExtensionRegistry* registry,
                              const std::string& extension_id) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

 private:
  void ScheduleAdBlockMetricReport();

  SEQUENCE_CHECKER(sequence_checker_);
  std::set<std::string> installed_ad_blockers_;
  base::ScopedObservation<extensions::ExtensionRegistry, extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  base::OneShotTimer report_timer_;
};

// Reports whether a payment card is stored, once the autofill data has
// loaded and after every change.
class AutofillMetrics : public autofill::PersonalDataManagerObserver {
 public:
  // `data_manager` must outlive the metrics.
  explicit AutofillMetrics(autofill::PersonalDataManager* data_manager);
  AutofillMetrics(const AutofillMetrics&) = delete;
  AutofillMetrics& operator=(const AutofillMetrics&) = delete;
  ~AutofillMetrics() override;

  // autofill::PersonalDataManagerObserver:
  void OnPersonalDataChanged() override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  autofill::PersonalDataManager* const data_manager_;
  base::ScopedObservation<autofill::PersonalDataManager, autofill::PersonalDataManagerObserver>
      observation_{this};
};

class ProfileMiscMetricsService : public KeyedService {
 public:
  // `local_state` (the browser's, where the page counts live) must outlive
  // the service; without it the profile has no page metrics.
  ProfileMiscMetricsService(content::BrowserContext* context, PrefService* local_state);
  ProfileMiscMetricsService(const ProfileMiscMetricsService&) = delete;
  ProfileMiscMetricsService& operator=(const ProfileMiscMetricsService&) = delete;
  ~ProfileMiscMetricsService() override;

  // The keyed-service builder: regular profiles only, over the browser
  // process's local state.
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);
  // The context's service, made on first request; null for off-the-record
  // contexts.
  static ProfileMiscMetricsService* GetForContext(content::BrowserContext* context);

  // Null when the profile has no history or content settings.
  PageMetrics* GetPageMetrics() { return page_metrics_.get(); }
  ExtensionMetrics* extension_metrics() { return extension_metrics_.get(); }

  // KeyedService:
  void Shutdown() override;

 private:
  std::unique_ptr<AutofillMetrics> autofill_metrics_;
  std::unique_ptr<LanguageMetrics> language_metrics_;
  std::unique_ptr<PageMetrics> page_metrics_;
  std::unique_ptr<ExtensionMetrics> extension_metrics_;
};

}  // namespace misc_metrics

#endif  // BROWSER_MISC_METRICS_PROFILE_MISC_METRICS_SERVICE_H_
