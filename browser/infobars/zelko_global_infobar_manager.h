// Shows one kind of infobar browser-wide: in every tab of every window,
// existing and new, tabs of off-the-record profiles excepted. The first
// close of any of them (a button or the close box) closes them all.
//
// Ready after construction. Show() makes it not ready and starts watching
// the windows' tab strips; each tab gets the factory's delegate, unless the
// factory answers none, which makes the manager ready again (it keeps
// watching). A closed infobar closes the rest, stops the watching and makes
// the manager ready again. Destruction closes them all too.
//
// Lives on the UI thread; owned by the profile's global infobar service.
#ifndef BROWSER_INFOBARS_ZELKO_GLOBAL_INFOBAR_MANAGER_H_
#define BROWSER_INFOBARS_ZELKO_GLOBAL_INFOBAR_MANAGER_H_

#include <memory>
#include <set>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "redoze/browser/ui/browser_list_observer.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

namespace content {
class WebContents;
}

class ZelkoGlobalInfoBarManager : public BrowserListObserver,
                                  public TabStripModelObserver,
                                  public ZelkoConfirmInfoBarDelegate::Observer {
 public:
  class DelegateFactory {
   public:
    virtual ~DelegateFactory() = default;
    // A delegate for one tab; none when nothing should be shown.
    virtual std::unique_ptr<ZelkoConfirmInfoBarDelegate> CreateDelegate() = 0;
    virtual int GetInfoBarIdentifier() const = 0;
  };

  explicit ZelkoGlobalInfoBarManager(std::unique_ptr<DelegateFactory> factory);
  ZelkoGlobalInfoBarManager(const ZelkoGlobalInfoBarManager&) = delete;
  ZelkoGlobalInfoBarManager& operator=(const ZelkoGlobalInfoBarManager&) = delete;
  ~ZelkoGlobalInfoBarManager() override;

  void Show();
  bool is_ready() const { return ready_; }

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;
  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  // ZelkoConfirmInfoBarDelegate::Observer:
  void OnInfoBarClosed(ZelkoConfirmInfoBarDelegate* delegate) override;

 private:
  void StartWatching();
  void StopWatching();
  void WatchBrowser(Browser* browser);
  void MaybeAddInfoBar(content::WebContents* contents);
  // Removes this kind's infobars from every tab of every window.
  void RemoveAllInfoBars();
  void CloseAll();

  std::unique_ptr<DelegateFactory> factory_;
  bool ready_ = true;
  bool watching_ = false;
  std::set<TabStripModel*> watched_tab_strips_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ZelkoGlobalInfoBarManager> weak_factory_{this};
};

#endif  // BROWSER_INFOBARS_ZELKO_GLOBAL_INFOBAR_MANAGER_H_
