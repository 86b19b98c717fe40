// The usage metrics of one regular profile: its primary accepted language
// and whether a known ad-blocking extension is loaded. A keyed service made
// at profile start; off-the-record profiles get none.
//
// Lives on the UI thread.
#ifndef BROWSER_MISC_METRICS_PROFILE_MISC_METRICS_SERVICE_H_
#define BROWSER_MISC_METRICS_PROFILE_MISC_METRICS_SERVICE_H_

#include <memory>
#include <set>
#include <string>

#include "base/timer/timer.h"
#include "components/keyed_service/core/keyed_service.h"

namespace content {
class BrowserContext;
}

namespace extensions {
class ExtensionRegistry;
}

namespace misc_metrics {

class LanguageMetrics;

inline constexpr char kAdBlockExtensionHistogramName[] = "Zelko.Extensions.AdBlock";

// Reports, 10 seconds after a change, whether one of the known ad-blocking
// extensions is installed.
class ExtensionMetrics {
 public:
  // `registry` must outlive the metrics (until Shutdown).
  explicit ExtensionMetrics(extensions::ExtensionRegistry* registry);
  ExtensionMetrics(const ExtensionMetrics&) = delete;
  ExtensionMetrics& operator=(const ExtensionMetrics&) = delete;
  ~ExtensionMetrics();

  void OnExtensionLoaded(const std::string& extension_id);
  void OnExtensionUninstalled(const std::string& extension_id);
  void Shutdown();

 private:
  void ScheduleAdBlockMetricReport();

  std::set<std::string> installed_ad_blockers_;
  extensions::ExtensionRegistry* registry_;
  base::OneShotTimer report_timer_;
};

class ProfileMiscMetricsService : public KeyedService {
 public:
  explicit ProfileMiscMetricsService(content::BrowserContext* context);
  ProfileMiscMetricsService(const ProfileMiscMetricsService&) = delete;
  ProfileMiscMetricsService& operator=(const ProfileMiscMetricsService&) = delete;
  ~ProfileMiscMetricsService() override;

  // The keyed-service builder.
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);

  ExtensionMetrics* extension_metrics() { return extension_metrics_.get(); }

  // KeyedService:
  void Shutdown() override;

 private:
  std::unique_ptr<LanguageMetrics> language_metrics_;
  std::unique_ptr<ExtensionMetrics> extension_metrics_;
};

}  // namespace misc_metrics

#endif  // BROWSER_MISC_METRICS_PROFILE_MISC_METRICS_SERVICE_H_
