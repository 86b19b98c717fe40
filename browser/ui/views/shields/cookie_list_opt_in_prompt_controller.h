// The one-time offer of the catalogue's cookie-notice list: per window, a
// controller that waits for the active tab to finish loading (and for the
// end of the profile's session restore), asks again
// whether the offer is still due and then opens the cookie-list page in a
// bubble under the location bar. The first bubble shown marks the offer as
// made for the whole installation; every window's controller removes
// itself at its next chance once the offer is no longer due.
//
// Kept with its Browser (user data); UI thread.
#ifndef BROWSER_UI_VIEWS_SHIELDS_COOKIE_LIST_OPT_IN_PROMPT_CONTROLLER_H_
#define BROWSER_UI_VIEWS_SHIELDS_COOKIE_LIST_OPT_IN_PROMPT_CONTROLLER_H_

#include <memory>

#include "base/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents_observer.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class Browser;
class ShieldsPanelBubbleManager;

// Whether the offer is due: the feature is on, this is not the first run,
// the offer was never shown and the cookie list is not running. Records
// the prompt histogram's "eligible" sample whenever the first three hold.
bool ShouldShowCookieListOptIn();

// Tabs here tell their own observers, not the tab strip, that a load has
// ended: the controller also watches the active tab and takes the end of
// its load as the tab's full change.
class CookieListOptInPromptController : public base::SupportsUserData::Data,
                                        public TabStripModelObserver,
                                        public content::WebContentsObserver {
 public:
  static CookieListOptInPromptController* FromBrowser(Browser* browser);
  // Makes the browser's controller (or returns the one it has).
  static CookieListOptInPromptController* CreateForBrowser(Browser* browser);

  CookieListOptInPromptController(const CookieListOptInPromptController&) = delete;
  CookieListOptInPromptController& operator=(const CookieListOptInPromptController&) = delete;
  ~CookieListOptInPromptController() override;

  // The bubble's manager once an offer was shown (tests).
  ShieldsPanelBubbleManager* bubble_manager() const { return bubble_manager_.get(); }

  // TabStripModelObserver:
  void TabChangedAt(content::WebContents* contents, int index,
                    TabChangeType change_type) override;
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;

  // content::WebContentsObserver:
  void DidStopLoading() override;

 private:
  explicit CookieListOptInPromptController(Browser* browser);

  // May destroy this object (when the offer is no longer due).
  void MaybeShow();

  const raw_ptr<Browser> browser_;
  // The window's tabs, which outlive this (the browser's user data goes
  // first); ends after the members below.
  base::ScopedObservation<TabStripModel, TabStripModelObserver> tab_strip_observation_{this};
  std::unique_ptr<ShieldsPanelBubbleManager> bubble_manager_;
  // Held while the offer waits for the end of the profile's restore.
  base::CallbackListSubscription session_restored_subscription_;
};

#endif  // BROWSER_UI_VIEWS_SHIELDS_COOKIE_LIST_OPT_IN_PROMPT_CONTROLLER_H_
