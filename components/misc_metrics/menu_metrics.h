// How often the app menu opens, and how often it is dismissed without a
// choice, over the last seven days; kept in local state.
//
// Lives on the UI thread.
#ifndef COMPONENTS_MISC_METRICS_MENU_METRICS_H_
#define COMPONENTS_MISC_METRICS_MENU_METRICS_H_

#include <optional>

#include "base/sequence_checker.h"
#include "base/timer/wall_clock_timer.h"
#include "components/misc_metrics/daily_value_storage.h"

class PrefRegistrySimple;
class PrefService;

namespace misc_metrics {

inline constexpr char kMenuOpensHistogramName[] = "Zelko.Toolbar.MenuOpens";
inline constexpr char kMenuDismissRateHistogramName[] = "Zelko.Toolbar.MenuDismissRate";
inline constexpr char kFrequentMenuGroupHistogramName[] = "Zelko.Toolbar.FrequentMenuGroup";
inline constexpr char kMenuGroupActionsPref[] = "zelko.misc_metrics.menu_group_actions";

// The groups of the menu's commands, by what they reach.
enum class MenuGroup { kTabWindow = 0, kZelkoFeatures = 1, kBrowserViews = 2 };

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
  // One command of `group` chosen; the most used group goes to its
  // histogram.
  void RecordMenuGroupAction(MenuGroup group);

 private:
  void Update();
  void RecordMenuOpens();
  void RecordMenuDismissRate();

  PrefService* const local_state_;
  // The most used group as last computed; none until the first action.
  std::optional<MenuGroup> frequent_group_;
  DailyValueStorage menu_shown_storage_;
  DailyValueStorage menu_dismiss_storage_;
  base::WallClockTimer update_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_MENU_METRICS_H_
