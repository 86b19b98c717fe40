// How often the app menu opens, and how often it is dismissed without a
// choice, over the last seven days; kept in local state.
//
// Lives on the UI thread.
#ifndef COMPONENTS_MISC_METRICS_MENU_METRICS_H_
#define COMPONENTS_MISC_METRICS_MENU_METRICS_H_

#include "base/sequence_checker.h"
#include "base/timer/wall_clock_timer.h"
#include "components/misc_metrics/daily_value_storage.h"

class PrefRegistrySimple;
class PrefService;

namespace misc_metrics {

inline constexpr char kMenuOpensHistogramName[] = "Zelko.Toolbar.MenuOpens";
inline constexpr char kMenuDismissRateHistogramName[] = "Zelko.Toolbar.MenuDismissRate";

class MenuMetrics {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` must outlive the metrics.
  explicit MenuMetrics(PrefService* local_state);
  MenuMetrics(const MenuMetrics&) = delete;
  MenuMetrics& operator=(const MenuMetrics&) = delete;
  ~MenuMetrics();

  void RecordMenuShown();
  void RecordMenuDismiss();

 private:
  void Update();
  void RecordMenuOpens();
  void RecordMenuDismissRate();

  DailyValueStorage menu_shown_storage_;
  DailyValueStorage menu_dismiss_storage_;
  base::WallClockTimer update_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_MENU_METRICS_H_
