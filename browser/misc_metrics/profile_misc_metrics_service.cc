#include "browser/misc_metrics/profile_misc_metrics_service.h"

#include <array>
#include <string_view>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/misc_metrics/language_metrics.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace misc_metrics {
namespace {

constexpr std::array<std::string_view, 4> kAdBlockExtensionIds = {
    "bgnkhhnnamicmpeenaelnjfhikgbkllg", "cjpalhdlnbpafiamejdnhcphjbkeiagm",
    "mlomiejdfkolichcflejclcbmpeaniij", "ohahllgiabjaoigichmmfljhkcfikeof"};

bool IsAdBlockExtension(std::string_view id) {
  return std::find(kAdBlockExtensionIds.begin(), kAdBlockExtensionIds.end(), id) !=
         kAdBlockExtensionIds.end();
}

}  // namespace

ExtensionMetrics::ExtensionMetrics(extensions::ExtensionRegistry* registry)
    : registry_(registry) {
  // The registry tells of no later loads: the enabled ones at start count,
  // and the browser's extension code reports the changes here.
  for (std::string_view id : kAdBlockExtensionIds) {
    if (registry_->IsEnabled(std::string(id))) {
      installed_ad_blockers_.insert(std::string(id));
    }
  }
  ScheduleAdBlockMetricReport();
}

ExtensionMetrics::~ExtensionMetrics() = default;

void ExtensionMetrics::OnExtensionLoaded(const std::string& extension_id) {
  if (!IsAdBlockExtension(extension_id)) {
    return;
  }
  installed_ad_blockers_.insert(extension_id);
  ScheduleAdBlockMetricReport();
}

void ExtensionMetrics::OnExtensionUninstalled(const std::string& extension_id) {
  if (!IsAdBlockExtension(extension_id)) {
    return;
  }
  installed_ad_blockers_.erase(extension_id);
  ScheduleAdBlockMetricReport();
}

void ExtensionMetrics::Shutdown() {
  report_timer_.Stop();
  registry_ = nullptr;
}

void ExtensionMetrics::ScheduleAdBlockMetricReport() {
  // A burst of loads within 10 seconds gives one answer.
  report_timer_.Start(FROM_HERE, base::Seconds(10),
                      base::BindOnce(
                          [](const std::set<std::string>* installed) {
                            base::UmaHistogramBoolean(kAdBlockExtensionHistogramName,
                                                      !installed->empty());
                          },
                          base::Unretained(&installed_ad_blockers_)));
}

ProfileMiscMetricsService::ProfileMiscMetricsService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  // 1.
  if (PrefService* prefs = profile->GetPrefs();
      prefs && prefs->FindPreference("intl.accept_languages")) {
    language_metrics_ = std::make_unique<LanguageMetrics>(prefs);
  }
  // 3.
  if (extensions::ExtensionRegistry* registry =
          extensions::ExtensionRegistryFactory::GetForBrowserContext(context)) {
    extension_metrics_ = std::make_unique<ExtensionMetrics>(registry);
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
  return std::make_unique<ProfileMiscMetricsService>(context);
}

void ProfileMiscMetricsService::Shutdown() {
  if (extension_metrics_) {
    extension_metrics_->Shutdown();
  }
}

}  // namespace misc_metrics
