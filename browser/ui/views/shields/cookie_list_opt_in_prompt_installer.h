// Gives every normal browser window its cookie-list offer controller while
// the offer is due: the windows open when it is made, and each one opened
// after. Owned by the browser's main parts for the rest of the run (tests
// make their own); UI thread.
#ifndef BROWSER_UI_VIEWS_SHIELDS_COOKIE_LIST_OPT_IN_PROMPT_INSTALLER_H_
#define BROWSER_UI_VIEWS_SHIELDS_COOKIE_LIST_OPT_IN_PROMPT_INSTALLER_H_

#include "redoze/browser/ui/browser_list_observer.h"

class CookieListOptInPromptInstaller : public BrowserListObserver {
 public:
  CookieListOptInPromptInstaller();
  CookieListOptInPromptInstaller(const CookieListOptInPromptInstaller&) = delete;
  CookieListOptInPromptInstaller& operator=(const CookieListOptInPromptInstaller&) = delete;
  ~CookieListOptInPromptInstaller() override;

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
};

#endif  // BROWSER_UI_VIEWS_SHIELDS_COOKIE_LIST_OPT_IN_PROMPT_INSTALLER_H_
