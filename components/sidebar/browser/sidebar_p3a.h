// The sidebar's usage metrics: whether the sidebar is switched on, and,
// while the rollout feature runs, how users change its show option.
//
// Lives on the UI thread; owned by the SidebarService.
#ifndef COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_P3A_H_
#define COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_P3A_H_

#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace sidebar {

inline constexpr char kSidebarEnabledHistogramName[] = "Zelko.Sidebar.Enabled";
inline constexpr char kSettingChangeSidebarEnabledAHistogramName[] =
    "Zelko.Sidebar.SettingChange.SidebarEnabledA";
inline constexpr char kSettingChangeSidebarEnabledBHistogramName[] =
    "Zelko.Sidebar.SettingChange.SidebarEnabledB";
// The usage-statistics service reads it as "no value" for the metric.
inline constexpr int kSidebarSuspendedMetricValue = 2147483646;

class SidebarUsageMetrics {
 public:
  explicit SidebarUsageMetrics(PrefService* prefs);
  SidebarUsageMetrics(const SidebarUsageMetrics&) = delete;
  SidebarUsageMetrics& operator=(const SidebarUsageMetrics&) = delete;
  ~SidebarUsageMetrics();

 private:
  void Report(bool is_change);

  PrefService* const prefs_;
  PrefChangeRegistrar registrar_;
};

}  // namespace sidebar

#endif  // COMPONENTS_SIDEBAR_BROWSER_SIDEBAR_P3A_H_
