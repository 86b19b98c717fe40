/*
 * Joins a tab's profile preferences and visible address to answer whether its page shows the
 * bookmark bar.
 */
#include "browser/ui/bookmark/zelko_bookmark_tab_helper.h"

#include "browser/ui/bookmark/bookmark_prefs.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(ZelkoBookmarkTabHelper);

ZelkoBookmarkTabHelper::ZelkoBookmarkTabHelper(content::WebContents* web_contents)
    : content::WebContentsUserData<ZelkoBookmarkTabHelper>(*web_contents) {}

ZelkoBookmarkTabHelper::~ZelkoBookmarkTabHelper() = default;

bool ZelkoBookmarkTabHelper::ShouldShowBookmarkBarOnPage() {
  Profile* profile = Profile::FromBrowserContext(GetWebContents().GetBrowserContext());
  // The leading :: selects the free function; the bare name would find this method, which takes no
  // arguments.
  return profile &&
         ::ShouldShowBookmarkBarOnPage(profile->GetPrefs(), GetWebContents().GetVisibleURL());
}
