// Offers, in an infobar, to open a site off the record once another part
// of the browser has marked the tab's offer pending; the infobar's one
// button takes the offer and reloads the tab.
//
// Tab user data (regular profiles only, behind the request-off-the-record
// feature); UI thread.
#ifndef BROWSER_REQUEST_OTR_REQUEST_OTR_TAB_HELPER_H_
#define BROWSER_REQUEST_OTR_REQUEST_OTR_TAB_HELPER_H_

#include <string>

#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace request_otr {

inline constexpr int kRequestOTRInfoBarIdentifier = 508;

class RequestOTRTabHelper : public content::WebContentsObserver,
                            public content::WebContentsUserData<RequestOTRTabHelper> {
 public:
  RequestOTRTabHelper(const RequestOTRTabHelper&) = delete;
  RequestOTRTabHelper& operator=(const RequestOTRTabHelper&) = delete;
  ~RequestOTRTabHelper() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  friend class content::WebContentsUserData<RequestOTRTabHelper>;
  explicit RequestOTRTabHelper(content::WebContents* web_contents);
};

// OK only. Owned by the tab's infobar manager, which the tab owns: the tab
// outlives it.
class RequestOTRInfoBarDelegate : public ZelkoConfirmInfoBarDelegate {
 public:
  explicit RequestOTRInfoBarDelegate(content::WebContents* web_contents);
  ~RequestOTRInfoBarDelegate() override;

  // infobars::ConfirmInfoBarDelegate:
  int GetIdentifier() const override { return kRequestOTRInfoBarIdentifier; }
  std::u16string GetMessageText() const override;
  int GetButtons() const override { return BUTTON_OK; }
  std::u16string GetButtonLabel(InfoBarButton button) const override;
  // Marks the tab as having asked to go off the record and reloads it.
  bool Accept() override;

 private:
  content::WebContents* const web_contents_;
};

}  // namespace request_otr

#endif  // BROWSER_REQUEST_OTR_REQUEST_OTR_TAB_HELPER_H_
