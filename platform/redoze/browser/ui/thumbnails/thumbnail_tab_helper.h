// A tab's preview for the tab strip's hover cards: which page the preview
// shows. The browser's own tab-helper attachment leaves it out (hover-card
// images are off here); an embedder may attach it to every tab.
//
// The stand-in compositor has no surface to copy, so a preview is the
// address of the page last committed in the tab's main frame.
//
// Tab user data; UI thread.
#ifndef REDOZE_BROWSER_UI_THUMBNAILS_THUMBNAIL_TAB_HELPER_H_
#define REDOZE_BROWSER_UI_THUMBNAILS_THUMBNAIL_TAB_HELPER_H_

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

class ThumbnailTabHelper : public content::WebContentsObserver,
                           public content::WebContentsUserData<ThumbnailTabHelper> {
 public:
  ThumbnailTabHelper(const ThumbnailTabHelper&) = delete;
  ThumbnailTabHelper& operator=(const ThumbnailTabHelper&) = delete;
  ~ThumbnailTabHelper() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // The page of the preview; empty before the first committed page.
  const GURL& page_url() const { return page_url_; }

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  friend class content::WebContentsUserData<ThumbnailTabHelper>;
  explicit ThumbnailTabHelper(content::WebContents* web_contents);

  GURL page_url_;
};

#endif  // REDOZE_BROWSER_UI_THUMBNAILS_THUMBNAIL_TAB_HELPER_H_
