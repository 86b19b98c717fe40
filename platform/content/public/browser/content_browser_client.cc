/*
 * Supplies the answers the content layer gets when an embedder overrides nothing: no throttles, no
 * login delegate, no ephemeral storage, windows allowed and worker fingerprinting protection off.
 * Two methods carry logic. AllowEphemeralStorageAccess() consults the virtual
 * IsEphemeralStorageEnabledForThirdParty(), so overriding the latter changes both, and
 * IsHandledURL() decides by scheme whether the content layer loads a URL itself.
 */
#include "content/public/browser/content_browser_client.h"

#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/common/user_agent_metadata.h"
#include "content/public/common/url_loader_throttle.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

std::unique_ptr<BrowserMainParts> ContentBrowserClient::CreateBrowserMainParts(
    bool is_integration_test) {
  return nullptr;
}

std::optional<base::UnguessableToken> ContentBrowserClient::GetEphemeralStorageToken(
    RenderFrameHost* frame, const url::Origin& origin) {
  return std::nullopt;
}

bool ContentBrowserClient::IsEphemeralStorageEnabledForThirdParty(BrowserContext* context,
                                                                  const GURL& top_frame_url,
                                                                  const GURL& url) {
  // While this stays false, AllowEphemeralStorageAccess() below yields no origin; overriding this
  // one method is enough to turn it on for cross-site frames.
  return false;
}

std::optional<url::Origin> ContentBrowserClient::AllowEphemeralStorageAccess(
    RenderFrameHost* frame, const url::Origin& origin, const GURL& site_for_cookies,
    const url::Origin& top_origin) {
  // The order matters: opaque origins have no usable URL to compare, and same-site frames are
  // settled before `frame` is dereferenced or the embedder asked. For example, a.example.com
  // inside example.com gets none, while other.test inside example.com gets its own origin once the
  // embedder says yes.
  if (origin.opaque() || top_origin.opaque() ||
      net::registry_controlled_domains::SameDomainOrHost(
          origin.GetURL(), top_origin.GetURL(),
          net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES) ||
      !IsEphemeralStorageEnabledForThirdParty(frame->GetBrowserContext(), top_origin.GetURL(),
                                              origin.GetURL())) {
    return std::nullopt;
  }
  return origin;
}

std::vector<std::unique_ptr<NavigationThrottle>>
ContentBrowserClient::CreateThrottlesForNavigation(NavigationHandle* navigation_handle) {
  return {};
}

// The levels are not ordered by strength: 0 is balanced protection, so returning 0 to mean none
// would turn it on.
uint8_t ContentBrowserClient::GetWorkerFarblingLevel(const GURL& url,
                                                     BrowserContext* browser_context) {
  // Off.
  return 1;
}

bool ContentBrowserClient::IsWorkerFingerprintingAllowed(const GURL& url,
                                                        BrowserContext* browser_context) {
  return true;
}

ContentBrowserClient::AllowWebBluetoothResult ContentBrowserClient::AllowWebBluetooth(
    BrowserContext* browser_context, const url::Origin& requesting_origin,
    const url::Origin& embedding_origin) {
  return AllowWebBluetoothResult::kAllow;
}

UserAgentMetadata ContentBrowserClient::GetUserAgentMetadata() {
  return GetDefaultUserAgentMetadata();
}

std::vector<std::unique_ptr<URLLoaderThrottle>> ContentBrowserClient::CreateURLLoaderThrottles(
    const network::ResourceRequest& request, BrowserContext* browser_context,
    const base::RepeatingCallback<WebContents*()>& wc_getter,
    NavigationUIData* navigation_ui_data, int frame_tree_node_id,
    std::optional<int64_t> navigation_id) {
  return {};
}

std::unique_ptr<NavigationUIData> ContentBrowserClient::GetNavigationUIData(
    NavigationHandle* navigation_handle) {
  return nullptr;
}

std::unique_ptr<LoginDelegate> ContentBrowserClient::CreateLoginDelegate(
    const net::AuthChallengeInfo& auth_info, WebContents* web_contents, int64_t request_id,
    bool is_request_for_primary_main_frame, const GURL& url,
    scoped_refptr<net::HttpResponseHeaders> response_headers, bool first_auth_attempt,
    LoginAuthRequiredCallback auth_required_callback) {
  // `auth_required_callback` is dropped without being run; the null result alone says that the
  // challenge is cancelled.
  return nullptr;
}

bool ContentBrowserClient::CanCreateWindow(RenderFrameHost* opener,
                                           const NewWindowRequest& request,
                                           bool* no_javascript_access) {
  // `*no_javascript_access` is left untouched, so the value the caller put there stands.
  return true;
}

ContentBrowserClient::ExternalProtocolRequest::ExternalProtocolRequest() = default;
ContentBrowserClient::ExternalProtocolRequest::ExternalProtocolRequest(
    const ExternalProtocolRequest&) = default;
ContentBrowserClient::ExternalProtocolRequest&
ContentBrowserClient::ExternalProtocolRequest::operator=(const ExternalProtocolRequest&) = default;
ContentBrowserClient::ExternalProtocolRequest::~ExternalProtocolRequest() = default;

bool ContentBrowserClient::IsHandledURL(const GURL& url) {
  // An empty URL is the blank document.
  if (url.is_empty()) {
    // An empty URL has no scheme and would match nothing in the list below, so a blank document
    // would be taken for an external protocol.
    return true;
  }
  static constexpr const char* kHandledSchemes[] = {
      "http", "https", "ws", "wss", "data", "about", "blob", "file", "javascript",
      // The browser's own pages and its extensions' pages.
      "redoze", "redoze-extension", "redoze-untrusted"};
  for (const char* scheme : kHandledSchemes) {
    // SchemeIs() compares the whole scheme, so `redoze` does not cover `redoze-extension` and each
    // needs its own entry. GURL has already lower-cased the scheme of a valid URL, so HTTPS and
    // https match alike.
    if (url.SchemeIs(scheme)) {
      return true;
    }
  }
  // Any other scheme, such as mailto:, is left to HandleExternalProtocol().
  return false;
}

}  // namespace content
