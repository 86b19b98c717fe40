// The browser windows of the process, in creation order and in activation
// order, and the observers of windows coming and going. The list owns the
// Browser objects: a window leaves the list when it closes and is destroyed
// from a task posted then, so that the caller's stack is done with it.
//
// Lives on the UI thread. One per process, as the windows are.
#ifndef REDOZE_BROWSER_UI_BROWSER_LIST_H_
#define REDOZE_BROWSER_UI_BROWSER_LIST_H_

#include <memory>
#include <set>
#include <vector>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "redoze/browser/ui/browser_list_observer.h"

class Browser;
class Profile;

namespace content {
class WebContents;
}

class BrowserList {
 public:
  static BrowserList* GetInstance();

  BrowserList(const BrowserList&) = delete;
  BrowserList& operator=(const BrowserList&) = delete;

  static void AddObserver(BrowserListObserver* observer);
  static void RemoveObserver(BrowserListObserver* observer);

  // Creation order.
  const std::vector<Browser*>& browsers() const { return browsers_; }
  size_t size() const { return browsers_.size(); }
  bool empty() const { return browsers_.empty(); }
  // Most recently activated first.
  std::vector<Browser*> GetBrowsersOrderedByActivation() const;
  Browser* GetLastActive() const;
  // The windows that are closing but not yet gone.
  const std::set<Browser*>& currently_closing_browsers() const { return closing_; }

  // The browser layer's own steps.
  Browser* AddBrowser(std::unique_ptr<Browser> browser);
  void SetLastActive(Browser* browser);
  void NotifyBrowserClosing(Browser* browser);
  // Takes the window out and destroys it from a posted task.
  void RemoveBrowser(Browser* browser);

  // Closes and destroys every window before it returns (tests, shutdown).
  void CloseAllBrowsersNow();

 // Whether every window is being closed at once (the application quits).
  bool is_closing_all() const { return closing_all_now_; }

 private:
  BrowserList();
  ~BrowserList();

  SEQUENCE_CHECKER(sequence_checker_);
  std::vector<std::unique_ptr<Browser>> owned_;
  std::vector<Browser*> browsers_;
  // Least recently activated first.
  std::vector<Browser*> activation_order_;
  std::set<Browser*> closing_;
  // While CloseAllBrowsersNow runs, the windows it closed.
  bool closing_all_now_ = false;
  std::vector<std::unique_ptr<Browser>> closed_now_;
  base::ObserverList<BrowserListObserver> observers_;
};

// The window whose tab strip holds `contents`; null for a tab of none.
Browser* FindBrowserWithTab(const content::WebContents* contents);

// The tabbed windows of `profile` (not its off-the-record ones), in order.
std::vector<Browser*> FindAllTabbedBrowsersWithProfile(Profile* profile);

// The last active tabbed window of `profile` (not one that is closing);
// null when it has none.
Browser* FindLastActiveTabbedBrowser(Profile* profile);
// That window, or a new one shown for `profile` when it has none.
Browser* FindOrCreateTabbedBrowser(Profile* profile);

#endif  // REDOZE_BROWSER_UI_BROWSER_LIST_H_
