// A browser window as the tab-restore service sees it. Attached to its
// window on first use and gone with it.
#ifndef REDOZE_BROWSER_SESSIONS_BROWSER_LIVE_TAB_CONTEXT_H_
#define REDOZE_BROWSER_SESSIONS_BROWSER_LIVE_TAB_CONTEXT_H_

#include "base/supports_user_data.h"
#include "components/sessions/core/live_tab_context.h"

class Browser;

class BrowserLiveTabContext : public sessions::LiveTabContext,
                              public base::SupportsUserData::Data {
 public:
  static BrowserLiveTabContext* FromBrowser(Browser* browser);
  explicit BrowserLiveTabContext(Browser* browser);
  ~BrowserLiveTabContext() override;

  Browser* browser() const { return browser_; }

  // sessions::LiveTabContext:
  sessions::SessionID GetSessionID() const override;
  int GetWindowType() const override;
  std::string GetAppName() const override;
  int GetTabCount() const override;
  int GetSelectedIndex() const override;
  sessions::LiveTab* GetLiveTabAt(int index) const override;
  bool IsTabPinned(int index) const override;
  bool IsAcceptingTabs() const override;
  sessions::LiveTab* AddRestoredTab(const sessions::tab_restore::Tab& tab, int tab_index,
                                    bool select) override;
  void ShowBrowserWindow() override;

 private:
  Browser* const browser_;
};

#endif  // REDOZE_BROWSER_SESSIONS_BROWSER_LIVE_TAB_CONTEXT_H_
