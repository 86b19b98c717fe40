/*
 * Decides whether a main-frame navigation may go on or gives way to the interstitial. The start
 * and redirect checks share MaybeShowInterstitial, which asks the service's rules about the
 * current URL, while the response check looks at a header; both paths end in ShowInterstitial. A
 * throttle lives for one navigation, so what must outlast it, the user's answer and the tab's
 * state, is kept in RequestOTRTabStorage.
 */
#include "components/request_otr/browser/request_otr_navigation_throttle.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/callback_helpers.h"
#include "components/prefs/pref_service.h"
#include "components/request_otr/browser/request_otr_blocking_page.h"
#include "components/request_otr/browser/request_otr_controller_client.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_shields/browser/features.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/http/http_response_headers.h"

namespace request_otr {

// static
std::unique_ptr<RequestOTRNavigationThrottle> RequestOTRNavigationThrottle::MaybeCreate(
    content::NavigationHandle* navigation_handle, RequestOTRService* service,
    zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage, PrefService* prefs,
    const std::string& locale) {
  // A null `prefs` counts as the default option. "Never" is checked once per navigation, here, so
  // a switch to it applies from the next navigation on. Past this check `service` is non-null,
  // which MaybeShowInterstitial relies on when it calls it unchecked.
  if (!base::FeatureList::IsEnabled(features::kZelkoRequestOTRTab) ||
      !base::FeatureList::IsEnabled(
          zelko_shields::features::kZelkoFirstPartyEphemeralStorage) ||
      !service || !navigation_handle->IsInMainFrame() ||
      (prefs && prefs->GetInteger(kRequestOTRActionOption) ==
                    static_cast<int>(RequestOTRActionOption::kNever))) {
    return nullptr;
  }
  return std::make_unique<RequestOTRNavigationThrottle>(navigation_handle, service,
                                                        ephemeral_storage, prefs, locale);
}

RequestOTRNavigationThrottle::RequestOTRNavigationThrottle(
    content::NavigationHandle* navigation_handle, RequestOTRService* service,
    zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage, PrefService* prefs,
    const std::string& locale)
    : content::NavigationThrottle(navigation_handle),
      service_(service),
      ephemeral_storage_(ephemeral_storage),
      prefs_(prefs),
      locale_(locale) {}

RequestOTRNavigationThrottle::~RequestOTRNavigationThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult
RequestOTRNavigationThrottle::WillStartRequest() {
  return MaybeShowInterstitial();
}

content::NavigationThrottle::ThrottleCheckResult
RequestOTRNavigationThrottle::WillRedirectRequest() {
  return MaybeShowInterstitial();
}

content::NavigationThrottle::ThrottleCheckResult
RequestOTRNavigationThrottle::MaybeShowInterstitial() {
  content::NavigationHandle* handle = navigation_handle();
  // 1.
  if (!handle->GetWebContents() || !handle->IsInMainFrame()) {
    return PROCEED;
  }
  // 2.
  RequestOTRTabStorage* storage = RequestOTRTabStorage::GetOrCreate(handle->GetWebContents());
  // An answer just given, or a tab already off the record, passes unasked. Without `decided`, the
  // reload that follows a choice to proceed would meet the same rule and show the page again.
  if (!storage || storage->decided || storage->requested_otr) {
    return PROCEED;
  }
  // 3.
  return service_->ShouldOfferOTR(handle->GetURL()) ? ShowInterstitial() : PROCEED;
}

content::NavigationThrottle::ThrottleCheckResult
RequestOTRNavigationThrottle::WillProcessResponse() {
  content::NavigationHandle* handle = navigation_handle();
  // 1.
  if (handle->IsSameDocument() || handle->GetNetErrorCode() != net::OK) {
    return PROCEED;
  }
  // 2.
  if (RequestOTRTabStorage* storage =
          RequestOTRTabStorage::FromWebContents(handle->GetWebContents())) {
    // The answer covers one navigation, redirects included, and is used up once a response
    // arrives; the next visit to a listed site asks again.
    storage->decided = false;
    // A site that sends the header may well send it again on the reload after the user's choice,
    // so without this exit the tab could be returned to the page each time.
    if (storage->interstitial_shown) {
      return PROCEED;
    }
  }
  // 3.
  const net::HttpResponseHeaders* headers = handle->GetResponseHeaders();
  if (headers && headers->HasHeaderValue("Request-OTR", "1")) {
    return ShowInterstitial();
  }
  return PROCEED;
}

content::NavigationThrottle::ThrottleCheckResult RequestOTRNavigationThrottle::ShowInterstitial() {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  RequestOTRTabStorage* storage = RequestOTRTabStorage::GetOrCreate(web_contents);
  if (!storage) {
    return PROCEED;
  }
  // 1.
  auto controller = std::make_unique<RequestOTRControllerClient>(
      web_contents, handle->GetURL(), ephemeral_storage_, prefs_, locale_);
  // 2. "Always": off the record without a page and without a reload.
  if (prefs_ && prefs_->GetInteger(kRequestOTRActionOption) ==
                    static_cast<int>(RequestOTRActionOption::kAlways)) {
    storage->decided = true;
    // Counts a tab once, when it first goes off the record. A later response header in a marked
    // tab gets here again and takes the token for its URL without adding to the count.
    if (!storage->requested_otr) {
      RecordSessionCount(prefs_, true);
    }
    storage->requested_otr = true;
    storage->MaybeEnable1PES(ephemeral_storage_, handle->GetURL(), base::DoNothing());
    return PROCEED;
  }
  // 3.
  auto page = std::make_unique<RequestOTRBlockingPage>(web_contents, handle->GetURL(),
                                                       std::move(controller), prefs_);
  RecordInterstitialShown(prefs_, true);
  // Taken before the page is moved away below: AssociateBlockingPage receives it, and `page` must
  // not be used afterwards.
  std::string html = page->GetHTMLContents();
  // Silences only the header check; the rules still ask in this tab.
  storage->interstitial_shown = true;
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(handle,
                                                                               std::move(page));
  return {CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html)};
}

const char* RequestOTRNavigationThrottle::GetNameForLogging() {
  return "RequestOTRNavigationThrottle";
}

}  // namespace request_otr
