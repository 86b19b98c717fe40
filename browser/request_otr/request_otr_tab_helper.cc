/*
 * Offers, through an infobar, to open a site privately. When a navigation finishes, the tab helper
 * reads the tab's RequestOTRTabStorage and adds the infobar if an offer is pending. Accepting it
 * records the choice in the same storage and reloads the page, so the storage is what links the
 * two classes.
 */
#include "browser/request_otr/request_otr_tab_helper.h"

#include <memory>

#include "components/infobars/content/content_infobar_manager.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"

namespace request_otr {

WEB_CONTENTS_USER_DATA_KEY_IMPL(RequestOTRTabHelper);

RequestOTRTabHelper::RequestOTRTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<RequestOTRTabHelper>(*web_contents) {}

RequestOTRTabHelper::~RequestOTRTabHelper() = default;

void RequestOTRTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  // Subframe loads and same-document navigations, such as fragment jumps, leave the main page in
  // place, so they raise no offer.
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument()) {
    return;
  }
  RequestOTRTabStorage* storage = RequestOTRTabStorage::GetOrCreate(web_contents());
  if (!storage || !storage->offer_pending) {
    return;
  }
  infobars::ContentInfoBarManager* infobars =
      infobars::ContentInfoBarManager::FromWebContents(web_contents());
  // Without an infobar manager nothing is shown, and offer_pending stays set for a later
  // navigation to try again.
  if (!infobars) {
    return;
  }
  // The flag stays set until the user takes the offer; a shown offer is
  // kept, not replaced.
  infobars->AddInfoBar(std::make_unique<RequestOTRInfoBarDelegate>(web_contents()),
                       infobars::InfoBarManager::AddMode::kKeepExisting);
}

RequestOTRInfoBarDelegate::RequestOTRInfoBarDelegate(content::WebContents* web_contents)
    : web_contents_(web_contents) {}

RequestOTRInfoBarDelegate::~RequestOTRInfoBarDelegate() = default;

std::u16string RequestOTRInfoBarDelegate::GetMessageText() const {
  return u"This site asks to be opened in a private window, so that it leaves no trace in "
         u"your history.";
}

std::u16string RequestOTRInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  return u"Open privately";
}

bool RequestOTRInfoBarDelegate::Accept() {
  // Update the flags before reloading: the reload ends in DidFinishNavigation, which would offer
  // again if offer_pending were still true.
  if (RequestOTRTabStorage* storage = RequestOTRTabStorage::GetOrCreate(web_contents_)) {
    storage->requested_otr = true;
    storage->offer_pending = false;
  }
  // With check_for_repost true, reloading a page that came from a POST asks the user before
  // resending the form.
  web_contents_->GetController().Reload(content::ReloadType::NORMAL, /*check_for_repost=*/true);
  return true;
}

}  // namespace request_otr
