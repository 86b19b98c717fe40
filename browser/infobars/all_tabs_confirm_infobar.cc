/*
 * Shows one confirmation across all regular windows by keeping an infobar on the active tab and
 * ending everywhere once it is answered. Show starts a BrowserTabStripTracker, which observes the
 * present and future windows and reports each one's active tab to OnTabStripModelChanged. That
 * adds an infobar to the new tab and takes it from the old one. OnInfoBarClosed sets stopped_,
 * drops the tracker and posts RemoveAll for the remaining tabs. The factory's identifier is what
 * ties the scattered infobars together.
 */
#include "browser/infobars/all_tabs_confirm_infobar.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/infobars/zelko_confirm_infobar.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

// Contents without a profile count as off the record, so they get no infobar.
bool IsOffTheRecord(content::WebContents* contents) {
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  return !profile || profile->IsOffTheRecord();
}

// Collects first and removes second, because removal shifts the indices. With matches at 0 and 1,
// removing 0 inside the first loop would move the other to 0 while i goes on to 1, and it would be
// missed.
void RemoveFromManager(infobars::ContentInfoBarManager* manager, int identifier,
                       ZelkoConfirmInfoBarDelegate::Observer* observer) {
  std::vector<infobars::ConfirmInfoBarDelegate*> doomed;
  for (size_t i = 0; i < manager->infobar_count(); ++i) {
    if (manager->infobar_at(i)->GetIdentifier() == identifier) {
      doomed.push_back(manager->infobar_at(i));
    }
  }
  for (infobars::ConfirmInfoBarDelegate* infobar : doomed) {
    // An infobar of another class with the same identifier yields null here; it has no observer to
    // drop but is still removed.
    if (ZelkoConfirmInfoBarDelegate* delegate = ZelkoConfirmInfoBar::FromDelegate(infobar)) {
      // Deregistered before the removal so that it can't reach OnInfoBarClosed, which takes a
      // close for the user's answer.
      delegate->RemoveObserver(observer);
    }
    manager->RemoveInfoBar(infobar);
  }
}

}  // namespace

BrowserTabStripTracker::BrowserTabStripTracker(TabStripModelObserver* observer)
    : observer_(observer) {}

BrowserTabStripTracker::~BrowserTabStripTracker() {
  if (initialized_) {
    BrowserList::RemoveObserver(this);
  }
  for (TabStripModel* tab_strip : tab_strips_) {
    tab_strip->RemoveObserver(observer_);
  }
}

void BrowserTabStripTracker::Init() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  // Observing starts before the existing windows are walked, so a window opened during the walk
  // arrives through OnBrowserAdded.
  BrowserList::AddObserver(this);
  // A copy: the observer may open or close windows as it hears of them.
  const std::vector<Browser*> browsers = BrowserList::GetInstance()->browsers();
  for (Browser* browser : browsers) {
    Track(browser);
  }
}

void BrowserTabStripTracker::Track(Browser* browser) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  // The insert fails for a strip already tracked, which keeps the observer from being added to it
  // twice.
  if (!tab_strip || !tab_strips_.insert(tab_strip).second) {
    return;
  }
  tab_strip->AddObserver(observer_);
  // The window's active tab, as if it had just become active.
  TabStripSelectionChange selection;
  // old_contents stays null, so a window with an active tab counts as a change, while an empty
  // strip gives null on both sides and is ignored by the observer here.
  selection.new_contents = tab_strip->GetActiveWebContents();
  observer_->OnTabStripModelChanged(tab_strip, TabStripModelChange(), selection);
}

void BrowserTabStripTracker::OnBrowserAdded(Browser* browser) {
  Track(browser);
}

void BrowserTabStripTracker::OnBrowserRemoved(Browser* browser) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  // Erasing tells whether the strip was tracked, and also keeps the destructor from touching the
  // strip of a closed window.
  if (tab_strip && tab_strips_.erase(tab_strip)) {
    tab_strip->RemoveObserver(observer_);
  }
}

AllTabsConfirmInfoBar::AllTabsConfirmInfoBar(std::unique_ptr<DelegateFactory> factory)
    : delegate_factory_(std::move(factory)) {}

AllTabsConfirmInfoBar::~AllTabsConfirmInfoBar() {
  // The tracker goes first so that no tab event can add an infobar while RemoveAll clears them.
  // RemoveAll still needs delegate_factory_, which lives until the body ends.
  tab_strip_tracker_.reset();
  RemoveAll();
}

void AllTabsConfirmInfoBar::Show() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (!stopped_) {
    return;
  }
  // 2.
  stopped_ = false;
  // A round stopped by a null delegate leaves its tracker behind. The assignment destroys it
  // before the new one starts observing, so no strip reports twice.
  tab_strip_tracker_ = std::make_unique<BrowserTabStripTracker>(this);
  // Init calls back into OnTabStripModelChanged at once, so stopped_ has to be false already or
  // the present tabs would be skipped.
  tab_strip_tracker_->Init();
}

void AllTabsConfirmInfoBar::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                   const TabStripModelChange& change,
                                                   const TabStripSelectionChange& selection) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!selection.active_tab_changed()) {
    return;
  }
  content::WebContents* new_contents = selection.new_contents;
  // 1.-2.
  if (!new_contents || stopped_ || IsOffTheRecord(new_contents) ||
      !infobars::ContentInfoBarManager::FromWebContents(new_contents)) {
    return;
  }
  // 3.
  AddInfoBar(new_contents);
  // 4. The tab left behind gives its infobar up.
  if (selection.old_contents && selection.old_contents != new_contents) {
    RemoveInfoBarsFrom(selection.old_contents);
  }
}

void AllTabsConfirmInfoBar::TabChangedAt(content::WebContents* contents, int index,
                                         TabChangeType change_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!contents || IsOffTheRecord(contents) ||
      !infobars::ContentInfoBarManager::FromWebContents(contents)) {
    return;
  }
  // Repeated changes to one tab do not stack infobars, as AddInfoBar keeps an existing one.
  AddInfoBar(contents);
}

void AllTabsConfirmInfoBar::AddInfoBar(content::WebContents* contents) {
  std::unique_ptr<ZelkoConfirmInfoBarDelegate> delegate = delegate_factory_->CreateDelegate();
  if (!delegate) {
    // A null delegate means there is nothing to show. Later activations then return early, and a
    // new Show can start over.
    stopped_ = true;
    return;
  }
  delegate->AddObserver(this);
  // A tab that shows one already keeps it and gets no second.
  ZelkoConfirmInfoBar::Add(infobars::ContentInfoBarManager::FromWebContents(contents),
                           std::move(delegate), infobars::InfoBarManager::AddMode::kKeepExisting);
}

void AllTabsConfirmInfoBar::RemoveInfoBarsFrom(content::WebContents* contents) {
  if (infobars::ContentInfoBarManager* manager =
          infobars::ContentInfoBarManager::FromWebContents(contents)) {
    RemoveFromManager(manager, delegate_factory_->GetInfoBarIdentifier(), this);
  }
}

void AllTabsConfirmInfoBar::OnInfoBarClosed(ZelkoConfirmInfoBarDelegate* delegate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Answered: nothing more is shown from here on.
  stopped_ = true;
  // Without the tracker no tab event adds an infobar before the posted task runs. The weak pointer
  // cancels that task if this object is destroyed first, in which case the destructor has called
  // RemoveAll itself.
  tab_strip_tracker_.reset();
  // The answered infobar is still inside its own button handler: the
  // others go once it has returned.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&AllTabsConfirmInfoBar::RemoveAll, weak_factory_.GetWeakPtr()));
}

void AllTabsConfirmInfoBar::RemoveAll() {
  RemoveInfoBarsWithIdentifier(delegate_factory_->GetInfoBarIdentifier(), this);
}

// static
void AllTabsConfirmInfoBar::RemoveInfoBarsWithIdentifier(
    int identifier, ZelkoConfirmInfoBarDelegate::Observer* observer) {
  // Walks all windows, not just tracked ones, since the tracker is already gone when RemoveAll
  // runs.
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    TabStripModel* tab_strip = browser->tab_strip_model();
    // A window without a tab strip fails the condition at once and gets no rounds.
    for (int i = 0; tab_strip && i < tab_strip->count(); ++i) {
      if (infobars::ContentInfoBarManager* manager =
              infobars::ContentInfoBarManager::FromWebContents(tab_strip->GetWebContentsAt(i))) {
        RemoveFromManager(manager, identifier, observer);
      }
    }
  }
}
