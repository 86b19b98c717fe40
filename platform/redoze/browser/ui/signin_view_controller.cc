/*
 * Turns a sign-in request into a page address and opens it in a tab of the owning window.
 * ShowSignin stores the request, then builds the address from that stored copy through
 * GetSigninURL.
 */
#include "redoze/browser/ui/signin_view_controller.h"

#include <string>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "net/base/url_util.h"
#include "redoze/browser/ui/browser.h"

SigninViewController::SigninViewController(Browser* browser) : browser_(browser) {
  CHECK(browser_);
}

SigninViewController::~SigninViewController() = default;

// static
GURL SigninViewController::GetSigninURL(const Request& request) {
  // Access point 3 and promo action 1 without a hint give the query
  // "access_point=3&promo_action=1".
  GURL url = net::AppendQueryParameter(
      GURL(kSigninURL), "access_point",
      base::NumberToString(static_cast<int>(request.access_point)));
  url = net::AppendQueryParameter(url, "promo_action",
                                  base::NumberToString(static_cast<int>(request.promo_action)));
  if (!request.email_hint.empty()) {
    url = net::AppendQueryParameter(url, "email_hint", request.email_hint);
  }
  return url;
}

content::WebContents* SigninViewController::ShowSignin(signin_metrics::AccessPoint access_point,
                                                       signin_metrics::PromoAction promo_action,
                                                       const std::string& email_hint) {
  // Stored before the closing check, so last_request() also reports a request that opened no tab.
  last_request_ = Request{access_point, promo_action, email_hint};
  if (browser_->is_closing() || browser_->IsAttemptingToCloseBrowser()) {
    return nullptr;
  }
  return browser_->AddTabAt(GetSigninURL(*last_request_), -1, /*foreground=*/true);
}
