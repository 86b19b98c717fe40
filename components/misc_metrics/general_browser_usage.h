// Marks every day on which the browser runs and reports on how many days of
// the previous calendar week it ran; keeps, once, the day-zero experiment
// variant the browser was installed with.
//
// Lives on the UI thread; made by the usage ping with local state.
#ifndef COMPONENTS_MISC_METRICS_GENERAL_BROWSER_USAGE_H_
#define COMPONENTS_MISC_METRICS_GENERAL_BROWSER_USAGE_H_

#include <optional>
#include <string>

#include "base/sequence_checker.h"
#include "base/timer/wall_clock_timer.h"
#include "components/misc_metrics/daily_value_storage.h"

class PrefRegistrySimple;
class PrefService;

namespace misc_metrics {

inline constexpr char kWeeklyUseHistogramName[] = "Zelko.Core.WeeklyUsage";
inline constexpr char kDayZeroVariantAtInstallPref[] =
    "zelko.misc_metrics.day_zero_variant_at_install";

class GeneralBrowserUsage {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` must outlive the object.
  GeneralBrowserUsage(PrefService* local_state, std::optional<std::string> day_zero_variant,
                      bool is_first_run);
  GeneralBrowserUsage(const GeneralBrowserUsage&) = delete;
  GeneralBrowserUsage& operator=(const GeneralBrowserUsage&) = delete;
  ~GeneralBrowserUsage();

 private:
  void Update();

  DailyValueStorage usage_storage_;
  base::WallClockTimer update_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_GENERAL_BROWSER_USAGE_H_
