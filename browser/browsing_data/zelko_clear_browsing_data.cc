/*
 * Turns each loaded profile's on-exit preferences into a pair of bit masks and hands them to that
 * profile's data remover. GetRemovalMasks only reads preferences, so the mapping can be checked
 * without deleting anything. ClearOnExit starts the removals one after another without waiting in
 * between, while a ClearOnExitWaiter counts and observes them. A single run loop, entered after
 * the last start, then covers them all.
 */
#include "browser/browsing_data/zelko_clear_browsing_data.h"

#include "base/logging.h"
#include "base/run_loop.h"
#include "base/time/time.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "browser/startup_step.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browsing_data_remover.h"

namespace {

// Counts the removals still running and ends its run loop when the last one
// is done. Lives on ClearOnExit's stack.
class ClearOnExitWaiter : public content::BrowsingDataRemover::Observer {
 public:
  ClearOnExitWaiter() = default;
  ClearOnExitWaiter(const ClearOnExitWaiter&) = delete;
  ClearOnExitWaiter& operator=(const ClearOnExitWaiter&) = delete;
  ~ClearOnExitWaiter() override {
    for (content::BrowsingDataRemover* remover : removers_) {
      remover->RemoveObserver(this);
    }
  }

  // A remover passed twice is registered once, so the destructor's one RemoveObserver per entry
  // matches one AddObserver.
  void Observe(content::BrowsingDataRemover* remover) {
    for (content::BrowsingDataRemover* known : removers_) {
      if (known == remover) {
        return;
      }
    }
    removers_.push_back(remover);
    remover->AddObserver(this);
  }

  void AddPending() { ++pending_; }
  int pending() const { return pending_; }
  void Wait() { run_loop_.Run(); }

  // content::BrowsingDataRemover::Observer: failures still count as done.
  void OnBrowsingDataRemoverDone(uint64_t failed_data_types) override {
    // With two profiles clearing, the count goes 2, 1, 0 and the second call quits the loop.
    if (--pending_ == 0) {
      run_loop_.Quit();
    }
  }

 private:
  int pending_ = 0;
  base::RunLoop run_loop_;
  std::vector<content::BrowsingDataRemover*> removers_;
};

}  // namespace

ZelkoClearBrowsingData::Masks ZelkoClearBrowsingData::GetRemovalMasks(
    Profile* profile) {
  const PrefService* prefs = profile->GetPrefs();
  // Gates history and downloads only; the other choices apply even where deleting history is not
  // allowed.
  const bool deleting_allowed =
      prefs->GetBoolean(prefs::kAllowDeletingBrowserHistory);
  Masks masks;
  if (deleting_allowed && prefs->GetBoolean(prefs::kClearBrowsingHistoryOnExit)) {
    masks.remove_mask |= kDataTypeHistory;
  }
  if (deleting_allowed && prefs->GetBoolean(prefs::kClearDownloadHistoryOnExit)) {
    masks.remove_mask |= content::BrowsingDataRemover::DATA_TYPE_DOWNLOADS;
  }
  if (prefs->GetBoolean(prefs::kClearCacheOnExit)) {
    masks.remove_mask |= content::BrowsingDataRemover::DATA_TYPE_CACHE;
  }
  if (prefs->GetBoolean(prefs::kClearCookiesOnExit)) {
    masks.remove_mask |= kDataTypeSiteData;
    masks.origin_mask |= content::BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB;
  }
  if (prefs->GetBoolean(prefs::kClearPasswordsOnExit)) {
    masks.remove_mask |= kDataTypePasswords;
  }
  if (prefs->GetBoolean(prefs::kClearFormDataOnExit)) {
    masks.remove_mask |= kDataTypeFormData;
  }
  // Selects the same data set as the cookies choice but other origins. With both on, the set
  // appears once and the origin mask is 1 | 2 = 3.
  if (prefs->GetBoolean(prefs::kClearHostedAppsDataOnExit)) {
    masks.remove_mask |= kDataTypeSiteData;
    masks.origin_mask |= content::BrowsingDataRemover::ORIGIN_TYPE_PROTECTED_WEB;
  }
  if (prefs->GetBoolean(prefs::kClearSiteSettingsOnExit)) {
    masks.remove_mask |= kDataTypeContentSettings;
  }
  // Choices add up: cache and cookies give 0x400 | 0x2470ff51fe = 0x2470ff55fe with origin mask 1.
  // With no choice on, both masks stay 0.
  return masks;
}

void ZelkoClearBrowsingData::ClearOnExit() {
  ZELKO_STARTUP_STEP("ZelkoClearBrowsingData::ClearOnExit");
  // 1.
  if (browser_shutdown::GetShutdownType() ==
      browser_shutdown::ShutdownType::kEndSession) {
    // Returning before any removal starts matters here, because the wait below would hold up the
    // end of the session until the last one finished.
    LOG(INFO) << "Will not clear browsing data on exit due to session ending.";
    return;
  }
  if (!g_browser_process || !g_browser_process->profile_manager()) {
    return;
  }
  // 2.-4.
  ClearOnExitWaiter watcher;
  for (Profile* profile :
       g_browser_process->profile_manager()->GetLoadedProfiles()) {
    if (profile->IsOffTheRecord()) {
      continue;
    }
    Masks masks = GetRemovalMasks(profile);
    // Nothing is started or counted for such a profile; if this holds for all of them, the
    // function returns without entering the run loop.
    if (!masks.remove_mask) {
      continue;
    }
    content::BrowsingDataRemover* remover = profile->GetBrowsingDataRemover();
    // Counted and observed before the start: a done call that came first would take the count from
    // 0 to -1 and miss the zero that quits the loop.
    watcher.AddPending();
    watcher.Observe(remover);
    remover->RemoveAndReply(base::Time(), base::Time::Max(), masks.remove_mask,
                            masks.origin_mask, &watcher);
  }
  // 5.
  if (watcher.pending() > 0) {
    watcher.Wait();
  }
  ZELKO_STARTUP_STEP("ZelkoClearBrowsingData::ClearOnExit done");
  // 6. The watcher ends its observations as it goes.
}
