/*
 * Registers with the browser list and sends windows already open through the same OnBrowserAdded
 * check that later ones take, then unregisters on destruction.
 */
#include "browser/ui/views/shields/cookie_list_opt_in_prompt_installer.h"

#include "browser/ui/views/shields/cookie_list_opt_in_prompt_controller.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"

CookieListOptInPromptInstaller::CookieListOptInPromptInstaller() {
  BrowserList::AddObserver(this);
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    OnBrowserAdded(browser);
  }
}

CookieListOptInPromptInstaller::~CookieListOptInPromptInstaller() {
  BrowserList::RemoveObserver(this);
}

void CookieListOptInPromptInstaller::OnBrowserAdded(Browser* browser) {
  // Asked afresh for each window, so the answer can differ between windows.
  if (browser->is_type_normal() && ShouldShowCookieListOptIn()) {
    CookieListOptInPromptController::CreateForBrowser(browser);
  }
}
