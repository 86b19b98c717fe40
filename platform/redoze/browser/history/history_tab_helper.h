// Adds the pages a tab commits to its profile's history: main-frame,
// cross-document navigations that committed a page (not an error page).
//
// Tab user data; lives on the UI thread.
#ifndef REDOZE_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_
#define REDOZE_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class HistoryTabHelper : public content::WebContentsObserver,
                         public content::WebContentsUserData<HistoryTabHelper> {
 public:
  HistoryTabHelper(const HistoryTabHelper&) = delete;
  HistoryTabHelper& operator=(const HistoryTabHelper&) = delete;
  ~HistoryTabHelper() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  // The page's title is known once it loaded.
  void DidStopLoading() override;
  // A title the page set later (document.title) replaces the one kept.
  void TitleWasSet(content::NavigationEntry* entry) override;

 private:
  friend class content::WebContentsUserData<HistoryTabHelper>;
  explicit HistoryTabHelper(content::WebContents* web_contents);
};

#endif  // REDOZE_BROWSER_HISTORY_HISTORY_TAB_HELPER_H_
