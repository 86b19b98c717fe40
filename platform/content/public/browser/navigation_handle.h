// What throttles and observers see of one navigation of one frame, from its
// start until it commits, fails or is cancelled. The content layer's
// navigation request is the only implementation.
//
// Lives on the UI thread; owned by the navigation. Observers must not keep
// the pointer past DidFinishNavigation().
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/supports_user_data.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/referrer.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net {
class HttpResponseHeaders;
}

namespace content {

class NavigationUIData;
class RenderFrameHost;
class WebContents;

enum class RestoreType { kRestored, kNotRestored };

enum class ReloadType { NONE, NORMAL, BYPASSING_CACHE };

// One answer of one throttle at one step, kept for logs and reports.
struct ThrottleDecision {
  std::string throttle;
  // "start", "redirect", "fail", "response".
  const char* step = "";
  NavigationThrottle::ThrottleAction action = NavigationThrottle::PROCEED;
  net::Error net_error = net::OK;
  // The URL the navigation was at when the throttle answered.
  GURL url;
};

// Carries user data: whoever starts a navigation may attach records that
// its observers read back (SetUserData / GetUserData).
class NavigationHandle : public base::SupportsUserData {
 public:
  ~NavigationHandle() override = default;

  // Unique in the process; a later navigation has a larger id.
  virtual int64_t GetNavigationId() const = 0;
  // The embedder's data for this navigation (ContentBrowserClient::
  // GetNavigationUIData), or null.
  virtual NavigationUIData* GetNavigationUIData() const { return nullptr; }
  // The URL being loaded now: the last of the redirect chain.
  virtual const GURL& GetURL() const = 0;
  // Every URL of the navigation, the first first.
  virtual const std::vector<GURL>& GetRedirectChain() const = 0;
  virtual WebContents* GetWebContents() const = 0;
  virtual int GetFrameTreeNodeId() const = 0;
  // The frame the navigation commits in; null before it commits.
  virtual RenderFrameHost* GetRenderFrameHost() const = 0;
  // The frame is the root of its frame tree.
  virtual bool IsInMainFrame() const = 0;
  virtual bool IsInPrimaryMainFrame() const = 0;
  virtual bool IsSameDocument() const = 0;
  // The answer is being saved as a download instead of committing.
  virtual bool IsDownload() const { return false; }
  virtual bool IsRendererInitiated() const = 0;
  virtual bool HasUserGesture() const = 0;
  virtual ui::PageTransition GetPageTransition() const = 0;
  virtual const Referrer& GetReferrer() const = 0;
  virtual const std::optional<url::Origin>& GetInitiatorOrigin() const = 0;
  virtual RestoreType GetRestoreType() const = 0;
  virtual ReloadType GetReloadType() const = 0;
  // The headers the navigation's requests carry besides the network's own.
  virtual const net::HttpRequestHeaders& GetRequestHeaders() const = 0;
  // The last response's headers; null before a response (or redirect).
  virtual const net::HttpResponseHeaders* GetResponseHeaders() const = 0;

  virtual bool HasCommitted() const = 0;
  virtual bool IsErrorPage() const = 0;
  // net::OK unless the navigation failed or was cancelled.
  virtual net::Error GetNetErrorCode() const = 0;
  // The HTML of the committed error page, when a throttle gave one.
  virtual const std::optional<std::string>& GetErrorPageContent() const = 0;
  // The current hop is a form's POST (a 301, 302 or 303 turns it into a GET).
  virtual bool IsPost() const { return false; }
  // Where a server redirect that the navigation refused to follow pointed
  // (an address of another scheme than http(s), which ends the navigation
  // with net::ERR_UNSAFE_REDIRECT): an application's own address that a
  // sign-in page hands its answer to. Empty otherwise.
  virtual const GURL& GetRefusedRedirectURL() const {
    static const GURL kEmpty;
    return kEmpty;
  }

  // Every throttle answer so far, in order.
  virtual const std::vector<ThrottleDecision>& GetThrottleDecisions() const = 0;

 private:
  friend class NavigationThrottle;
  // A deferred throttle's answer.
  virtual void ResumeFromThrottle(NavigationThrottle* throttle) = 0;
  virtual void CancelDeferredFromThrottle(NavigationThrottle* throttle,
                                          NavigationThrottle::ThrottleCheckResult result) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
