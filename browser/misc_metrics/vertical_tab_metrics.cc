/*
 * Counts open tabs, tab groups and pinned tabs over the windows that show vertical tabs, and
 * reports the highest totals as histogram answers. One observer per normal window of a regular
 * profile recounts its tab strip on a change and runs a callback. ReportMetrics then adds up the
 * counts of all windows, raises today's stored value and records the highest value of the
 * storage's period. A change in one window therefore reports all three counts for every window.
 */
#include "browser/misc_metrics/vertical_tab_metrics.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "components/misc_metrics/answer_from_thresholds.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_group.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace misc_metrics {
namespace {

// Registering, storing, counting and reporting all loop over this list. A new count type has to be
// added here and to both switches below.
constexpr TabCountType kTabCountTypes[] = {TabCountType::kOpen, TabCountType::kGroup,
                                           TabCountType::kPinned};

const char* StoragePref(TabCountType type) {
  switch (type) {
    case TabCountType::kOpen:
      return "zelko.misc_metrics.open_tabs_storage";
    case TabCountType::kGroup:
      return "zelko.misc_metrics.group_tabs_storage";
    case TabCountType::kPinned:
      return "zelko.misc_metrics.pinned_tabs_storage";
  }
  return "";
}

// An answer is the number of thresholds that lie below the value: for open tabs, 7 is above 1 and
// 5 but not 10, so the answer is 2. Four thresholds give answers 0 to 4, hence the exclusive
// maximum of 5, and two thresholds give 3. The maximum must change with the list.
void RecordAnswer(TabCountType type, int64_t highest) {
  switch (type) {
    case TabCountType::kOpen:
      base::UmaHistogramExactLinear("Zelko.VerticalTabs.OpenTabs",
                                    AnswerFromThresholds(highest, {1, 5, 10, 50}), 5);
      return;
    case TabCountType::kGroup:
      base::UmaHistogramExactLinear("Zelko.VerticalTabs.GroupTabs",
                                    AnswerFromThresholds(highest, {2, 5}), 3);
      return;
    case TabCountType::kPinned:
      base::UmaHistogramExactLinear("Zelko.VerticalTabs.PinnedTabs",
                                    AnswerFromThresholds(highest, {2, 5}), 3);
      return;
  }
}

}  // namespace

VerticalTabWindowObserver::VerticalTabWindowObserver(PrefService* profile_prefs,
                                                     TabStripModel* tab_strip_model,
                                                     base::RepeatingClosure changed_callback)
    : profile_prefs_(profile_prefs),
      tab_strip_model_(tab_strip_model),
      changed_callback_(std::move(changed_callback)) {
  // Gives every type an entry, so a window that was never recounted adds 0 to the totals.
  for (TabCountType type : kTabCountTypes) {
    counts_[type] = 0;
  }
  // Updates only the flag. Turning vertical tabs on takes no count; the next change in the tab
  // strip does.
  auto refresh = [](VerticalTabWindowObserver* self) {
    self->vertical_tabs_enabled_ = self->profile_prefs_->FindPreference(kVerticalTabsEnabledPref) &&
                                   self->profile_prefs_->GetBoolean(kVerticalTabsEnabledPref);
  };
  pref_change_registrar_.Init(profile_prefs_);
  // Only a registered pref can be watched. Without it the flag stays false and the window never
  // counts.
  if (profile_prefs_->FindPreference(kVerticalTabsEnabledPref)) {
    pref_change_registrar_.Add(kVerticalTabsEnabledPref,
                               base::BindRepeating(refresh, base::Unretained(this)));
  }
  // The registrar reports only later changes, so the present value is read here.
  refresh(this);
  tab_strip_model_->AddObserver(this);
}

VerticalTabWindowObserver::~VerticalTabWindowObserver() {
  // Uses the tab strip model, which must still exist when the observer is destroyed.
  tab_strip_model_->RemoveObserver(this);
}

void VerticalTabWindowObserver::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                       const TabStripModelChange& change,
                                                       const TabStripSelectionChange& selection) {
  Recount(tab_strip_model);
}

void VerticalTabWindowObserver::TabPinnedStateChanged(TabStripModel* tab_strip_model,
                                                      content::WebContents* contents,
                                                      int index) {
  Recount(tab_strip_model);
}

void VerticalTabWindowObserver::OnTabGroupChanged(const TabGroupChange& change) {
  Recount(tab_strip_model_);
}

void VerticalTabWindowObserver::Recount(TabStripModel* tab_strip_model) {
  // 1.
  if (!vertical_tabs_enabled_) {
    return;
  }
  // 2.-4.
  counts_[TabCountType::kOpen] = tab_strip_model->count();
  // The number of groups, not of the tabs in them.
  counts_[TabCountType::kGroup] =
      static_cast<int64_t>(tab_strip_model->group_model()->ListTabGroups().size());
  int64_t pinned = 0;
  for (int i = 0; i < tab_strip_model->count(); ++i) {
    // Adds 1 for a pinned tab and 0 for any other.
    pinned += tab_strip_model->IsTabPinned(i);
  }
  counts_[TabCountType::kPinned] = pinned;
  // 5.
  changed_callback_.Run();
}

// static
void VerticalTabMetrics::RegisterPrefs(PrefRegistrySimple* registry) {
  for (TabCountType type : kTabCountTypes) {
    registry->RegisterListPref(StoragePref(type));
  }
}

VerticalTabMetrics::VerticalTabMetrics(PrefService* local_state) {
  for (TabCountType type : kTabCountTypes) {
    // Each type has its own list pref, so the three highest values are kept apart.
    storages_[type] = std::make_unique<DailyValueStorage>(local_state, StoragePref(type), 7);
  }
  BrowserList::AddObserver(this);
}

VerticalTabMetrics::~VerticalTabMetrics() {
  BrowserList::RemoveObserver(this);
}

void VerticalTabMetrics::OnBrowserAdded(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  Profile* profile = browser->profile();
  // Popups, app windows and off-the-record profiles get no observer, so their tabs never enter a
  // total.
  if (!browser->is_type_normal() || !profile || !profile->IsRegularProfile()) {
    return;
  }
  // 2.-4.
  window_observers_[browser->session_id()] = std::make_unique<VerticalTabWindowObserver>(
      profile->GetPrefs(), browser->tab_strip_model(),
      base::BindRepeating(&VerticalTabMetrics::ReportMetrics, weak_factory_.GetWeakPtr()));
}

void VerticalTabMetrics::OnBrowserRemoved(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Erasing the id of a window that was not tracked does nothing. A tracked window's counts leave
  // the totals at the next report, while the value stored for today remains.
  window_observers_.erase(browser->session_id());
}

void VerticalTabMetrics::ReportMetrics() {
  for (TabCountType type : kTabCountTypes) {
    // 1.
    int64_t total = 0;
    for (const auto& [session_id, observer] : window_observers_) {
      // A window whose vertical tabs were turned off keeps its last counts, so it has to be
      // skipped here.
      if (observer->vertical_tabs_enabled()) {
        total += observer->count(type);
      }
    }
    // 2.
    DailyValueStorage& storage = *storages_[type];
    // Only ever raises the value: after 7 open tabs, a later total of 6 leaves today at 7.
    storage.RaiseTodayTo(static_cast<uint64_t>(total));
    const uint64_t highest = storage.GetHighestValueInPeriod();
    // With nothing counted in the period, no answer is recorded, not even answer 0.
    if (highest != 0) {
      RecordAnswer(type, static_cast<int64_t>(highest));
    }
  }
}

}  // namespace misc_metrics
