// Answers, for one tab, whether the bookmark bar shows over its page on
// its own account (the product's new-tab-page mode); the window asks the
// active tab's helper.
//
// Tab user data; UI thread.
#ifndef BROWSER_UI_BOOKMARK_ZELKO_BOOKMARK_TAB_HELPER_H_
#define BROWSER_UI_BOOKMARK_ZELKO_BOOKMARK_TAB_HELPER_H_

#include "content/public/browser/web_contents_user_data.h"

class ZelkoBookmarkTabHelper : public content::WebContentsUserData<ZelkoBookmarkTabHelper> {
 public:
  ZelkoBookmarkTabHelper(const ZelkoBookmarkTabHelper&) = delete;
  ZelkoBookmarkTabHelper& operator=(const ZelkoBookmarkTabHelper&) = delete;
  ~ZelkoBookmarkTabHelper() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // The tab's page is a new tab page and its profile shows the bar there.
  bool ShouldShowBookmarkBarOnPage();

 private:
  friend class content::WebContentsUserData<ZelkoBookmarkTabHelper>;
  explicit ZelkoBookmarkTabHelper(content::WebContents* web_contents);
};

#endif  // BROWSER_UI_BOOKMARK_ZELKO_BOOKMARK_TAB_HELPER_H_
