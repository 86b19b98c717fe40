/*
 * Counts app menu openings and dismissals by day in local state and turns their seven-day sums
 * into small histogram answers. An event is stored before it is reported, so the sample includes
 * the event that caused it, and a 24-hour timer repeats both reports while the menu goes unused.
 * Chosen command groups take a separate path: a dictionary pref holds counts with no time limit,
 * and the leading group is worked out from it and cached. RegisterPrefs must have run on local
 * state's registry before an instance is built.
 */
#include "components/misc_metrics/menu_metrics.h"

#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/misc_metrics/answer_from_thresholds.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace misc_metrics {
namespace {

constexpr char kShownPref[] = "zelko.misc_metrics.menu_shown_storage";
constexpr char kDismissPref[] = "zelko.misc_metrics.menu_dismiss_storage";
constexpr size_t kPeriodDays = 7;

}  // namespace

// static
void MenuMetrics::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kShownPref);
  registry->RegisterListPref(kDismissPref);
  registry->RegisterDictionaryPref(kMenuGroupActionsPref);
}

MenuMetrics::MenuMetrics(PrefService* local_state)
    : local_state_(local_state),
      menu_shown_storage_(local_state, kShownPref, kPeriodDays),
      menu_dismiss_storage_(local_state, kDismissPref, kPeriodDays) {
  // Both storages are built by now, as the reports read them. This records a first pair of samples
  // and arms the timer.
  Update();
}

MenuMetrics::~MenuMetrics() = default;

void MenuMetrics::RecordMenuShown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(2) << "MenuMetrics: menu shown";
  menu_shown_storage_.AddToToday(1);
  // An opening raises the divisor of the dismiss rate as well as the number of openings, so both
  // are reported. A dismissal changes the rate alone.
  RecordMenuDismissRate();
  RecordMenuOpens();
}

void MenuMetrics::RecordMenuDismiss() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(2) << "MenuMetrics: menu dismiss";
  menu_dismiss_storage_.AddToToday(1);
  RecordMenuDismissRate();
}

void MenuMetrics::RecordMenuGroupAction(MenuGroup group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Indexed by the MenuGroup value, so the order must follow the enum. The strings are also the
  // stored pref keys; renaming one would leave its old count behind under an unknown key.
  static constexpr const char* kGroupKeys[] = {"tab_window", "zelko_features", "browser_views"};
  const char* key = kGroupKeys[static_cast<int>(group)];
  VLOG(2) << "MenuMetrics: recorded " << key;
  ScopedDictPrefUpdate update(local_state_, kMenuGroupActionsPref);
  base::Value::Dict& counts = update.Get();
  const std::optional<double> stored = counts.FindDouble(key);
  counts.Set(key, stored.value_or(0.0) + 1.0);
  // Adding to the group that already leads keeps it in front, so the scan is skipped. Another
  // group may draw level: with browser_views at 1 and tab_window at 2, one more browser_views
  // makes 2 to 2, and browser_views wins as the earlier key.
  if (!frequent_group_ || *frequent_group_ != group) {
    // The first key with the greatest count, in key order.
    const std::string* most = nullptr;
    double most_count = 0;
    for (const auto [name, value] : counts) {
      const std::optional<double> count = value.GetIfDouble();
      if (count && (!most || *count > most_count)) {
        most = &name;
        most_count = *count;
      }
    }
    // Cleared first, so that a leading key matching no group leaves none: nothing is recorded, and
    // the next action scans again.
    frequent_group_.reset();
    for (int i = 0; most && i < 3; ++i) {
      if (*most == kGroupKeys[i]) {
        frequent_group_ = static_cast<MenuGroup>(i);
      }
    }
    if (!frequent_group_) {
      return;
    }
  }
  base::UmaHistogramExactLinear(kFrequentMenuGroupHistogramName,
                                static_cast<int>(*frequent_group_), 3);
}

void MenuMetrics::Update() {
  RecordMenuDismissRate();
  RecordMenuOpens();
  // Unretained: the timer is owned.
  update_timer_.Start(FROM_HERE, base::Time::Now() + base::Hours(24),
                      base::BindOnce(&MenuMetrics::Update, base::Unretained(this)));
}

void MenuMetrics::RecordMenuOpens() {
  const int64_t opens = static_cast<int64_t>(menu_shown_storage_.GetPeriodSum());
  base::UmaHistogramExactLinear(kMenuOpensHistogramName,
                                AnswerFromThresholds(opens, {0, 5, 15, 29, 49}), 6);
}

void MenuMetrics::RecordMenuDismissRate() {
  const uint64_t shown = menu_shown_storage_.GetPeriodSum();
  const uint64_t dismissed = menu_dismiss_storage_.GetPeriodSum();
  int answer = 0;
  // Without openings the answer stays 0 and the division is avoided. Otherwise 3 dismissals of 10
  // openings give 0.3 and answer 2, exactly 0.5 gives 3, and a rate above 1 still gives 4.
  if (shown != 0) {
    const double rate = static_cast<double>(dismissed) / static_cast<double>(shown);
    VLOG(2) << "MenuMetrics: menu dismiss rate: " << rate;
    answer = rate < 0.25 ? 1 : rate < 0.5 ? 2 : rate < 0.75 ? 3 : 4;
  }
  base::UmaHistogramExactLinear(kMenuDismissRateHistogramName, answer, 5);
}

}  // namespace misc_metrics
