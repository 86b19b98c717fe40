// The sign-in permission gate: while "ZelkoRozidoSignInPermission" is on, a
// cross-site sign-in flow through the sign-in provider (its authorization
// endpoint, or a hosted application's authentication handler) needs the
// site's sign-in permission. Two places ask: this throttle, which holds a
// main-frame load of a sign-in page until the user has answered, and the
// content browser client's check before a page opens a sign-in pop-up.
// The answer itself takes effect through the sign-in cookie rules.
//
// UI thread, as the browser's URL-loader throttles and permission answers.
#ifndef COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_ROZIDO_SIGN_IN_THROTTLE_H_
#define COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_ROZIDO_SIGN_IN_THROTTLE_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/permission_controller.h"
#include "content/public/common/url_loader_throttle.h"
#include "url/gurl.h"

namespace content {
class RenderFrameHost;
class WebContents;
}

namespace talvex_shields {

class RozidoSignInPermissionThrottle : public content::URLLoaderThrottle {
 public:
  using WebContentsGetter = base::RepeatingCallback<content::WebContents*()>;

  // A throttle for a main-frame request of a cross-site sign-in flow while
  // the feature is on; null otherwise.
  static std::unique_ptr<content::URLLoaderThrottle> MaybeCreate(
      const network::ResourceRequest& request, const WebContentsGetter& wc_getter);

  explicit RozidoSignInPermissionThrottle(WebContentsGetter wc_getter);
  RozidoSignInPermissionThrottle(const RozidoSignInPermissionThrottle&) = delete;
  RozidoSignInPermissionThrottle& operator=(const RozidoSignInPermissionThrottle&) = delete;
  ~RozidoSignInPermissionThrottle() override;

  // content::URLLoaderThrottle:
  void WillStartRequest(network::ResourceRequest* request, bool* defer) override;

 private:
  void OnPermissionDecided(base::WeakPtr<content::WebContents> asked_tab,
                           const std::vector<content::PermissionStatus>& statuses);
  void ResumeIfSameTab(base::WeakPtr<content::WebContents> asked_tab);

  WebContentsGetter wc_getter_;
  base::WeakPtrFactory<RozidoSignInPermissionThrottle> weak_factory_{this};
};

// Asks the tab's permission for its current document: true when granted
// (go on; `completion` is dropped); false when denied (dropped too) or
// undecided (the user is asked, see RequestRozidoSignInPermission()).
bool CheckRozidoSignInPermission(content::WebContents* tab, const GURL& initiator_url,
                                 bool* defer, content::PermissionStatusesCallback completion);

// Asks the user, in the page of `frame`'s outermost main frame, once that
// page has finished loading (before, nothing is asked and `completion` is
// dropped). `*defer` (when given) is set when the question is asked.
void RequestRozidoSignInPermission(bool* defer, content::PermissionController* controller,
                                   content::RenderFrameHost* frame,
                                   content::PermissionStatusesCallback completion);

// A pop-up's question was answered: granted reloads the opener's page, so
// that it can open its sign-in window again.
void OnPopupSignInPermissionDecided(base::WeakPtr<content::WebContents> opener_tab,
                                    const std::vector<content::PermissionStatus>& statuses);

// The content browser client's pop-up check, after the platform's own has
// allowed the window: true lets it open.
bool CanCreateWindowForRozidoSignIn(content::RenderFrameHost* opener, const GURL& opener_url,
                                    const GURL& target_url);

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_ROZIDO_SIGN_IN_THROTTLE_H_
