/*
 * Remembers, per tab, the address of the last page committed in its primary main frame, fed by
 * navigation notifications.
 */
#include "redoze/browser/ui/thumbnails/thumbnail_tab_helper.h"

#include "content/public/browser/navigation_handle.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(ThumbnailTabHelper);

ThumbnailTabHelper::ThumbnailTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<ThumbnailTabHelper>(*web_contents) {}

ThumbnailTabHelper::~ThumbnailTabHelper() = default;

void ThumbnailTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  // A fragment move or a frame's page leaves the preview as it is.
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument() ||
      !navigation_handle->HasCommitted()) {
    // A download or an aborted navigation doesn't commit, so the earlier address stays.
    return;
  }
  page_url_ = navigation_handle->GetURL();
}
