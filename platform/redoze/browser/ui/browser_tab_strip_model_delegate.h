// The platform's tab-strip delegate of a window: new tabs through the
// window, moves to new windows of the same profile.
#ifndef REDOZE_BROWSER_UI_BROWSER_TAB_STRIP_MODEL_DELEGATE_H_
#define REDOZE_BROWSER_UI_BROWSER_TAB_STRIP_MODEL_DELEGATE_H_

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/tab_strip_model_delegate.h"

class Browser;

class BrowserTabStripModelDelegate : public TabStripModelDelegate {
 public:
  explicit BrowserTabStripModelDelegate(Browser* browser);
  BrowserTabStripModelDelegate(const BrowserTabStripModelDelegate&) = delete;
  BrowserTabStripModelDelegate& operator=(const BrowserTabStripModelDelegate&) = delete;
  ~BrowserTabStripModelDelegate() override;

  // TabStripModelDelegate:
  void AddTabAt(const GURL& url, int index, bool foreground,
                std::optional<tab_groups::TabGroupId> group) override;
  bool CanMoveTabsToWindow(const std::vector<int>& indices) override;
  void MoveTabsToNewWindow(const std::vector<int>& indices) override;
  void MoveGroupToNewWindow(const tab_groups::TabGroupId& group) override;
  // Into the profile's tab-restore list.
  void CreateHistoricalTab(content::WebContents* contents, int index) override;

 protected:
  Browser* browser() const { return browser_; }

 private:
  // Returns the new window; null when no tab was given.
  Browser* MoveTabsToNewBrowser(const std::vector<int>& indices);

  Browser* const browser_;
  base::WeakPtrFactory<BrowserTabStripModelDelegate> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_BROWSER_TAB_STRIP_MODEL_DELEGATE_H_
