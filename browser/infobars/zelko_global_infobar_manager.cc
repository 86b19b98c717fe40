/*
 * Puts the factory's infobar into the tabs of regular profiles and takes them all out after the
 * first close. Show starts the watching, which passes the tabs already open to MaybeAddInfoBar;
 * the browser list and tab strip callbacks feed later tabs into the same method. A close arrives
 * in OnInfoBarClosed, which posts CloseAll to remove the infobars, end the watching and allow the
 * next Show. watching_ and watched_tab_strips_ keep this object registered once with the list and
 * once with each strip.
 */
#include "browser/infobars/zelko_global_infobar_manager.h"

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

ZelkoGlobalInfoBarManager::ZelkoGlobalInfoBarManager(std::unique_ptr<DelegateFactory> factory)
    : factory_(std::move(factory)) {}

ZelkoGlobalInfoBarManager::~ZelkoGlobalInfoBarManager() {
  // Both steps belong in the destructor's body: the browser list and the strips hold plain
  // pointers to this object, and RemoveAllInfoBars still asks factory_ for the identifier.
  StopWatching();
  RemoveAllInfoBars();
}

void ZelkoGlobalInfoBarManager::Show() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ready_) {
    return;
  }
  // Cleared before the watching starts, because MaybeAddInfoBar may set it back to true during the
  // walk over the tabs when the factory answers none. Clearing it afterwards would lose that.
  ready_ = false;
  StartWatching();
}

void ZelkoGlobalInfoBarManager::StartWatching() {
  // A manager made ready by an empty answer from the factory is still watching, so a second Show
  // comes here with watching_ true and must not register again. The walk over the windows below
  // runs either way.
  if (!watching_) {
    watching_ = true;
    BrowserList::AddObserver(this);
  }
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    WatchBrowser(browser);
  }
}

void ZelkoGlobalInfoBarManager::StopWatching() {
  if (watching_) {
    BrowserList::RemoveObserver(this);
    watching_ = false;
  }
  for (TabStripModel* tab_strip : watched_tab_strips_) {
    tab_strip->RemoveObserver(this);
  }
  watched_tab_strips_.clear();
}

void ZelkoGlobalInfoBarManager::WatchBrowser(Browser* browser) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  if (!tab_strip) {
    return;
  }
  // The second member is true just for a strip new to the set. The tabs are offered an infobar in
  // both cases, which lets a repeated Show reach tabs that got none before.
  if (watched_tab_strips_.insert(tab_strip).second) {
    tab_strip->AddObserver(this);
  }
  for (int i = 0; i < tab_strip->count(); ++i) {
    MaybeAddInfoBar(tab_strip->GetWebContentsAt(i));
  }
}

void ZelkoGlobalInfoBarManager::OnBrowserAdded(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  WatchBrowser(browser);
}

void ZelkoGlobalInfoBarManager::OnBrowserRemoved(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  TabStripModel* tab_strip = browser->tab_strip_model();
  // erase returns how many entries went, so a strip that was not watched gives 0 and is left
  // alone. Dropping the entry here also keeps StopWatching from touching the strip of a window
  // that is gone.
  if (tab_strip && watched_tab_strips_.erase(tab_strip)) {
    tab_strip->RemoveObserver(this);
  }
}

void ZelkoGlobalInfoBarManager::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                       const TabStripModelChange& change,
                                                       const TabStripSelectionChange& selection) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (const TabStripModelChange::Insert* insert = change.GetInsert()) {
    for (const auto& inserted : insert->contents) {
      MaybeAddInfoBar(inserted.contents);
    }
  }
}

void ZelkoGlobalInfoBarManager::MaybeAddInfoBar(content::WebContents* contents) {
  if (!contents) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  if (!profile || profile->IsOffTheRecord()) {
    return;
  }
  infobars::ContentInfoBarManager* infobar_manager =
      infobars::ContentInfoBarManager::FromWebContents(contents);
  if (!infobar_manager) {
    return;
  }
  std::unique_ptr<ZelkoConfirmInfoBarDelegate> delegate = factory_->CreateDelegate();
  if (!delegate) {
    ready_ = true;
    return;
  }
  // Has to come before Add, which moves the delegate away and leaves this pointer null.
  delegate->AddObserver(this);
  // A tab that shows one already keeps it and gets no second.
  ZelkoConfirmInfoBar::Add(infobar_manager, std::move(delegate),
                           infobars::InfoBarManager::AddMode::kKeepExisting);
}

// The delegate is not needed, since CloseAll finds the infobars by identifier. The weak pointer
// drops the task if the manager is destroyed before it runs.
void ZelkoGlobalInfoBarManager::OnInfoBarClosed(ZelkoConfirmInfoBarDelegate* delegate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The closing infobar is still inside its own button handler: the others
  // go once it has returned.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ZelkoGlobalInfoBarManager::CloseAll, weak_factory_.GetWeakPtr()));
}

void ZelkoGlobalInfoBarManager::CloseAll() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RemoveAllInfoBars();
  StopWatching();
  ready_ = true;
}

void ZelkoGlobalInfoBarManager::RemoveAllInfoBars() {
  const int identifier = factory_->GetInfoBarIdentifier();
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    TabStripModel* tab_strip = browser->tab_strip_model();
    for (int i = 0; tab_strip && i < tab_strip->count(); ++i) {
      infobars::ContentInfoBarManager* infobar_manager =
          infobars::ContentInfoBarManager::FromWebContents(tab_strip->GetWebContentsAt(i));
      if (!infobar_manager) {
        continue;
      }
      // Collected first and removed afterwards, since a removal shifts the indices. With matches
      // at 0 and 1, removing the first inside the loop would move the second to 0 while j went on
      // to 1.
      std::vector<infobars::ConfirmInfoBarDelegate*> doomed;
      for (size_t j = 0; j < infobar_manager->infobar_count(); ++j) {
        if (infobar_manager->infobar_at(j)->GetIdentifier() == identifier) {
          doomed.push_back(infobar_manager->infobar_at(j));
        }
      }
      for (infobars::ConfirmInfoBarDelegate* infobar : doomed) {
        infobar_manager->RemoveInfoBar(infobar);
      }
    }
  }
}
