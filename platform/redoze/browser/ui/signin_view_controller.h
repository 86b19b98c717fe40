// A browser window's way into the account sign-in flow: ShowSignin opens
// the sign-in page ("redoze://signin/") in a new foreground tab of the
// window. The page's address carries where the request came from (the
// access point and promo action numbers) and the e-mail to suggest, so the
// flow can prefill and count it; the last request is kept for whoever asks
// (the window's owner, tests).
//
// Owned by its Browser; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_SIGNIN_VIEW_CONTROLLER_H_
#define REDOZE_BROWSER_UI_SIGNIN_VIEW_CONTROLLER_H_

#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "url/gurl.h"

class Browser;

namespace content {
class WebContents;
}

namespace signin_metrics {
// Where a sign-in was asked for and which promotion led to it: numbers the
// sign-in flow records as it is given them (callers name their own).
enum class AccessPoint : int {};
enum class PromoAction : int {};
}  // namespace signin_metrics

class SigninViewController {
 public:
  // "redoze://signin/".
  static constexpr char kSigninURL[] = "redoze://signin/";

  struct Request {
    signin_metrics::AccessPoint access_point;
    signin_metrics::PromoAction promo_action;
    std::string email_hint;
  };

  explicit SigninViewController(Browser* browser);
  SigninViewController(const SigninViewController&) = delete;
  SigninViewController& operator=(const SigninViewController&) = delete;
  ~SigninViewController();

  // The sign-in page's address for a request: kSigninURL with
  // "access_point", "promo_action" and, when not empty, "email_hint" in its
  // query (the hint escaped).
  static GURL GetSigninURL(const Request& request);

  // Opens the sign-in page in a new foreground tab of the window; returns
  // the tab (null when the window is closing and takes no tabs).
  content::WebContents* ShowSignin(signin_metrics::AccessPoint access_point,
                                   signin_metrics::PromoAction promo_action,
                                   const std::string& email_hint);

  // The last ShowSignin request of this window; none before the first.
  const std::optional<Request>& last_request() const { return last_request_; }

 private:
  const raw_ptr<Browser> browser_;
  std::optional<Request> last_request_;
};

#endif  // REDOZE_BROWSER_UI_SIGNIN_VIEW_CONTROLLER_H_
