/*
 * Carries out the choices made on the interstitial. Both ways of proceeding first mark the tab's
 * RequestOTRTabStorage and then reload, so the marks are in place when the new navigation is
 * checked. The normal way reloads at once, while the other hands the reload over as a callback.
 */
#include "components/request_otr/browser/request_otr_controller_client.h"

#include <memory>

#include "base/functional/bind.h"
#include "components/prefs/pref_service.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "content/public/browser/web_contents.h"

namespace request_otr {

RequestOTRControllerClient::RequestOTRControllerClient(
    content::WebContents* web_contents, const GURL& request_url,
    zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage, PrefService* prefs,
    const std::string& locale)
    : security_interstitials::SecurityInterstitialControllerClient(
          web_contents,
          std::make_unique<security_interstitials::MetricsHelper>(request_url, "request_otr"),
          prefs, locale, GURL("about:blank")),
      request_url_(request_url),
      ephemeral_storage_(ephemeral_storage) {}

RequestOTRControllerClient::~RequestOTRControllerClient() = default;

void RequestOTRControllerClient::Proceed() {
  // 1.-3.
  if (RequestOTRTabStorage* storage = RequestOTRTabStorage::GetOrCreate(web_contents())) {
    // Has to be set before the reload, or the next check could show the interstitial again.
    storage->decided = true;
  }
  // The box takes effect only here, together with a button; ticking it alone changes no
  // preference.
  if (dont_warn_again_ && GetPrefService()) {
    GetPrefService()->SetInteger(kRequestOTRActionOption,
                                 static_cast<int>(RequestOTRActionOption::kNever));
  }
  ReloadTab();
}

void RequestOTRControllerClient::ProceedOTR() {
  RequestOTRTabStorage* storage = RequestOTRTabStorage::GetOrCreate(web_contents());
  // With no storage to mark, the command ends without a reload.
  if (!storage) {
    return;
  }
  // 1.-2.
  storage->decided = true;
  // Tested before the flag is set below, so a tab that already asked for this mode is not counted
  // twice.
  if (!storage->requested_otr) {
    RecordSessionCount(GetPrefService(), true);
  }
  storage->requested_otr = true;
  // 3.
  if (dont_warn_again_ && GetPrefService()) {
    GetPrefService()->SetInteger(kRequestOTRActionOption,
                                 static_cast<int>(RequestOTRActionOption::kNever));
  }
  // 4. The reload waits for the site's ephemeral storage.
  storage->MaybeEnable1PES(ephemeral_storage_, request_url_,
                           base::BindOnce(&RequestOTRControllerClient::ReloadTab,
                                          weak_factory_.GetWeakPtr()));
}

// Also the target of the storage callback, bound weakly: if the client is destroyed while the
// switch is pending, the reload is dropped.
void RequestOTRControllerClient::ReloadTab() {
  Reload();
}

}  // namespace request_otr
