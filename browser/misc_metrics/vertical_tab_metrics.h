// For users of the vertical tab strip: the most open tabs, tab groups and
// pinned tabs they had at one time in the last seven days, over all normal
// windows of regular profiles that show vertical tabs.
//
// Lives on the UI thread, in the process-level metrics holder.
#ifndef BROWSER_MISC_METRICS_VERTICAL_TAB_METRICS_H_
#define BROWSER_MISC_METRICS_VERTICAL_TAB_METRICS_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "components/prefs/pref_change_registrar.h"
#include "redoze/browser/ui/browser_list_observer.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class PrefRegistrySimple;
class PrefService;
class TabStripModel;

namespace misc_metrics {

enum class TabCountType { kOpen = 0, kGroup = 1, kPinned = 2 };

inline constexpr char kVerticalTabsEnabledPref[] = "zelko.tabs.vertical_tabs_enabled";

class VerticalTabWindowObserver : public TabStripModelObserver {
 public:
  // `profile_prefs` and `tab_strip_model` must outlive the observer.
  VerticalTabWindowObserver(PrefService* profile_prefs, TabStripModel* tab_strip_model,
                            base::RepeatingClosure changed_callback);
  VerticalTabWindowObserver(const VerticalTabWindowObserver&) = delete;
  VerticalTabWindowObserver& operator=(const VerticalTabWindowObserver&) = delete;
  ~VerticalTabWindowObserver() override;

  bool vertical_tabs_enabled() const { return vertical_tabs_enabled_; }
  int64_t count(TabCountType type) const { return counts_.at(type); }

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabPinnedStateChanged(TabStripModel* tab_strip_model, content::WebContents* contents,
                             int index) override;
  void OnTabGroupChanged(const TabGroupChange& change) override;

 private:
  void Recount(TabStripModel* tab_strip_model);

  PrefService* const profile_prefs_;
  PrefChangeRegistrar pref_change_registrar_;
  bool vertical_tabs_enabled_ = false;
  std::map<TabCountType, int64_t> counts_;
  TabStripModel* const tab_strip_model_;
  base::RepeatingClosure changed_callback_;
};

class VerticalTabMetrics : public BrowserListObserver {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` must outlive the metrics. Windows that exist already are
  // not picked up.
  explicit VerticalTabMetrics(PrefService* local_state);
  VerticalTabMetrics(const VerticalTabMetrics&) = delete;
  VerticalTabMetrics& operator=(const VerticalTabMetrics&) = delete;
  ~VerticalTabMetrics() override;

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;

 private:
  void ReportMetrics();

  std::map<TabCountType, std::unique_ptr<DailyValueStorage>> storages_;
  std::map<int, std::unique_ptr<VerticalTabWindowObserver>> window_observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<VerticalTabMetrics> weak_factory_{this};
};

}  // namespace misc_metrics

#endif  // BROWSER_MISC_METRICS_VERTICAL_TAB_METRICS_H_
