// The request-off-the-record interstitial's buttons: proceed normally
// (reload, the tab skips the next check) or off the record (the tab is
// marked, the site's first-party storage turns ephemeral, then the reload),
// and the never-ask-again box. Owned by the interstitial page; UI thread.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_CONTROLLER_CLIENT_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_CONTROLLER_CLIENT_H_

#include <string>

#include "base/memory/weak_ptr.h"
#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "url/gurl.h"

namespace zelko_shields {
class FirstPartyEphemeralStorageSwitch;
}

namespace request_otr {

class RequestOTRControllerClient
    : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  RequestOTRControllerClient(content::WebContents* web_contents, const GURL& request_url,
                             zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
                             PrefService* prefs, const std::string& locale);
  ~RequestOTRControllerClient() override;

  // Proceed normally.
  void Proceed() override;
  void ProceedOTR();
  void set_dont_warn_again(bool value) { dont_warn_again_ = value; }

 private:
  void ReloadTab();

  const GURL request_url_;
  zelko_shields::FirstPartyEphemeralStorageSwitch* const ephemeral_storage_;
  bool dont_warn_again_ = false;
  base::WeakPtrFactory<RequestOTRControllerClient> weak_factory_{this};
};

}  // namespace request_otr

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_CONTROLLER_CLIENT_H_
