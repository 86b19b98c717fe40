// Asks one question browser-wide, where the user is browsing: the infobar
// stands in the active tab of every window (tabs of off-the-record
// profiles excepted) and moves with the active tab; a tab that changes
// while the question is open gets it too. The first answer, in any tab,
// takes it from every tab and stops the asking.
//
// Made stopped; Show starts it. Destruction takes every infobar of its
// identifier away.
//
// Lives on the UI thread; owned by the profile's global infobar service.
#ifndef BROWSER_INFOBARS_ALL_TABS_CONFIRM_INFOBAR_H_
#define BROWSER_INFOBARS_ALL_TABS_CONFIRM_INFOBAR_H_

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

// Follows the tab strips of every window, present and future, and reports
// their changes to its observer; a new window's active tab is reported as
// its first change.
class BrowserTabStripTracker : public BrowserListObserver {
 public:
  explicit BrowserTabStripTracker(TabStripModelObserver* observer);
  BrowserTabStripTracker(const BrowserTabStripTracker&) = delete;
  BrowserTabStripTracker& operator=(const BrowserTabStripTracker&) = delete;
  ~BrowserTabStripTracker() override;

  // Starts following, reporting the existing windows' active tabs.
  void Init();

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;

 private:
  void Track(Browser* browser);

  TabStripModelObserver* const observer_;
  std::set<TabStripModel*> tab_strips_;
  bool initialized_ = false;
};

class AllTabsConfirmInfoBar : public TabStripModelObserver,
                              public ZelkoConfirmInfoBarDelegate::Observer {
 public:
  class DelegateFactory {
   public:
    virtual ~DelegateFactory() = default;
    // A delegate for one tab; none once the question need not be asked.
    virtual std::unique_ptr<ZelkoConfirmInfoBarDelegate> CreateDelegate() = 0;
    virtual int GetInfoBarIdentifier() const = 0;
  };

  explicit AllTabsConfirmInfoBar(std::unique_ptr<DelegateFactory> factory);
  AllTabsConfirmInfoBar(const AllTabsConfirmInfoBar&) = delete;
  AllTabsConfirmInfoBar& operator=(const AllTabsConfirmInfoBar&) = delete;
  ~AllTabsConfirmInfoBar() override;

  void Show();
  bool stopped() const { return stopped_; }

  // Takes every infobar of `identifier` from every tab of every window,
  // detaching `observer` from each first.
  static void RemoveInfoBarsWithIdentifier(int identifier, ZelkoConfirmInfoBarDelegate::Observer* observer);

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) override;
  // ZelkoConfirmInfoBarDelegate::Observer:
  void OnInfoBarClosed(ZelkoConfirmInfoBarDelegate* delegate) override;

 private:
  void AddInfoBar(content::WebContents* contents);
  void RemoveInfoBarsFrom(content::WebContents* contents);
  void RemoveAll();

  std::unique_ptr<DelegateFactory> delegate_factory_;
  std::unique_ptr<BrowserTabStripTracker> tab_strip_tracker_;
  bool stopped_ = true;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AllTabsConfirmInfoBar> weak_factory_{this};
};

#endif  // BROWSER_INFOBARS_ALL_TABS_CONFIRM_INFOBAR_H_
