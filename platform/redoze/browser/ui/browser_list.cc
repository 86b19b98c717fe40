/*
 * Keeps the process's windows in parallel containers: one owns them, one gives creation order, one
 * gives activation order, and a set marks those that are closing. A window enters through
 * AddBrowser and leaves through RemoveBrowser, which update the containers before observers hear
 * of it. Destruction is put off to a posted task, or gathered up while CloseAllBrowsersNow runs.
 * The free functions at the end search these lists by profile, type or tab.
 */
#include "redoze/browser/ui/browser_list.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

BrowserList* BrowserList::GetInstance() {
  // Allocated once and not deleted, so no destructor runs at process exit.
  static BrowserList* instance = new BrowserList();
  return instance;
}

BrowserList::BrowserList() = default;
BrowserList::~BrowserList() = default;

void BrowserList::AddObserver(BrowserListObserver* observer) {
  GetInstance()->observers_.AddObserver(observer);
}

void BrowserList::RemoveObserver(BrowserListObserver* observer) {
  GetInstance()->observers_.RemoveObserver(observer);
}

// Returns a reversed copy, so [A, B, C] comes back as C, B, A. Callers may open or activate
// windows while they walk it, which the reference from browsers() does not allow.
std::vector<Browser*> BrowserList::GetBrowsersOrderedByActivation() const {
  return std::vector<Browser*>(activation_order_.rbegin(), activation_order_.rend());
}

Browser* BrowserList::GetLastActive() const {
  return activation_order_.empty() ? nullptr : activation_order_.back();
}

// Takes ownership; the returned pointer is good until the window is removed and destroyed.
Browser* BrowserList::AddBrowser(std::unique_ptr<Browser> browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Browser* raw = browser.get();
  owned_.push_back(std::move(browser));
  browsers_.push_back(raw);
  // A new window counts as activated until another one is.
  activation_order_.push_back(raw);
  base::UmaHistogramCounts100("Tabs.WindowCount", static_cast<int>(browsers_.size()));
  for (BrowserListObserver& observer : observers_) {
    observer.OnBrowserAdded(raw);
  }
  return raw;
}

void BrowserList::SetLastActive(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A window that was already removed is ignored; otherwise a pointer the list no longer owns
  // would get back into the activation order.
  if (std::find(browsers_.begin(), browsers_.end(), browser) == browsers_.end()) {
    return;
  }
  // Erasing first keeps each window in the order once: activating A in [A, B, C] gives [B, C, A].
  std::erase(activation_order_, browser);
  activation_order_.push_back(browser);
  for (BrowserListObserver& observer : observers_) {
    observer.OnBrowserSetLastActive(browser);
  }
}

// Only marks the window: it stays in both orders until RemoveBrowser, so searches that must skip
// it have to ask the window itself.
void BrowserList::NotifyBrowserClosing(Browser* browser) {
  closing_.insert(browser);
  for (BrowserListObserver& observer : observers_) {
    observer.OnBrowserClosing(browser);
  }
}

void BrowserList::RemoveBrowser(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Compares addresses without touching the object, so a second call for a window already taken
  // out finds nothing and returns.
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [browser](const auto& owned) { return owned.get() == browser; });
  if (it == owned_.end()) {
    return;
  }
  // Held in a local so that the object is still alive when observers get its pointer, although the
  // list no longer contains it.
  std::unique_ptr<Browser> owned = std::move(*it);
  owned_.erase(it);
  std::erase(browsers_, browser);
  std::erase(activation_order_, browser);
  closing_.erase(browser);
  for (BrowserListObserver& observer : observers_) {
    observer.OnBrowserRemoved(browser);
  }
  if (closing_all_now_) {
    closed_now_.push_back(std::move(owned));
    return;
  }
  // The caller may still be inside the window's own code.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<Browser>) {}, std::move(owned)));
}

void BrowserList::CloseAllBrowsersNow() {
  closing_all_now_ = true;
  // Takes the newest window on each pass instead of iterating, because closing changes the vector.
  // RemoveBrowser at the end of the pass guarantees progress.
  while (!browsers_.empty()) {
    Browser* browser = browsers_.back();
    browser->CloseWindow();
    // A window that refused to close is taken out anyway.
    RemoveBrowser(browser);
  }
  closing_all_now_ = false;
  // Gone before the caller goes on (at shutdown, before the profiles).
  std::vector<std::unique_ptr<Browser>> closed = std::move(closed_now_);
  closed_now_.clear();
  // The window destructors run here, with the flag down and the member vector already emptied, so
  // one that calls into the list does not disturb the vector being destroyed.
  closed.clear();
}

std::vector<Browser*> FindAllTabbedBrowsersWithProfile(Profile* profile) {
  std::vector<Browser*> found;
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->profile() == profile && browser->is_type_normal()) {
      found.push_back(browser);
    }
  }
  return found;
}

Browser* FindLastActiveTabbedBrowser(Profile* profile) {
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile && browser->is_type_normal() &&
        !browser->IsAttemptingToCloseBrowser() && !browser->is_closing()) {
      return browser;
    }
  }
  return nullptr;
}

// A window that is found is returned as it is, neither shown nor activated. A new one is shown,
// but no tab is added here.
Browser* FindOrCreateTabbedBrowser(Profile* profile) {
  if (Browser* browser = FindLastActiveTabbedBrowser(profile)) {
    return browser;
  }
  Browser* browser = Browser::Create(Browser::CreateParams(Browser::TYPE_NORMAL, profile, true));
  browser->window()->Show();
  return browser;
}

Browser* FindBrowserWithTab(const content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(contents) != TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}
