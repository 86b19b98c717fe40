// The embedder's browser-process client: how the content layer asks the
// embedder for its main parts and, later, for its hooks into navigations,
// requests and renderer processes.
//
// Created by the main delegate in the browser process; lives on the UI thread
// until the process ends.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

#include <cstdint>
#include <memory>
#include <optional>

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "content/public/browser/login_delegate.h"
#include "content/public/browser/navigation_ui_data.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/websocket.h"
#include "ui/base/page_transition_types.h"
#include "url/origin.h"

class GURL;

namespace base {
class CommandLine;
class SequencedTaskRunner;
}

namespace network {
class URLLoaderFactoryBuilder;
struct ResourceRequest;
}

namespace url {
class Origin;
}

namespace content {

class BrowserContext;
class BrowserMainParts;
class NavigationHandle;
class NavigationThrottle;
class URLLoaderThrottle;
class RenderFrameHost;
class WebContents;
class InterfaceRegistry;
class WebUIBrowserInterfaceBrokerRegistry;
class RenderProcessHost;
class BrowserURLHandler;
class SiteInstance;
struct NewWindowRequest;
struct Referrer;
struct WebPreferences;
struct UserAgentMetadata;

class ContentBrowserClient {
 public:
  ContentBrowserClient() = default;
  ContentBrowserClient(const ContentBrowserClient&) = delete;
  ContentBrowserClient& operator=(const ContentBrowserClient&) = delete;
  virtual ~ContentBrowserClient() = default;

  // The browser process's main parts; null runs the content layer's own
  // empty parts. `is_integration_test` is true for in-process browser tests.
  virtual std::unique_ptr<BrowserMainParts> CreateBrowserMainParts(
      bool is_integration_test);

  // What a URL loader factory that is being created serves.
  enum class URLLoaderFactoryType {
    // A frame's document loads (navigations).
    kNavigation,
    // The sub-resources of a frame's document.
    kDocumentSubResource,
  };

  // The embedder's chance to put proxies in front of a URL loader factory
  // for pages: steps appended to `factory_builder` see every load of the
  // factory before the network does. `frame` is null for factories without
  // a frame; `render_process_id` is -1 for navigation factories.
  // `navigation_id` is set for navigation factories. UI thread.
  virtual void WillCreateURLLoaderFactory(
      BrowserContext* browser_context, RenderFrameHost* frame, int render_process_id,
      URLLoaderFactoryType type, const url::Origin& request_initiator,
      std::optional<int64_t> navigation_id, network::URLLoaderFactoryBuilder& factory_builder,
      scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner) {}

  // The embedder's chance to put proxies in front of the factory the
  // browser process's own requests of `browser_context` use (its storage
  // partition's GetURLLoaderFactoryForBrowserProcess); page loads never
  // pass them. UI thread.
  virtual void WillCreateBrowserProcessURLLoaderFactory(
      BrowserContext* browser_context, network::URLLoaderFactoryBuilder& factory_builder) {}

  // The throttles of one resource load of a frame (its document loads and
  // its sub-resources), in the order they are asked at each step.
  // `wc_getter` yields the load's tab (or null once it is gone). A document
  // load of a navigation carries that navigation's embedder data (null when
  // the embedder made none, or once the navigation is over) and id; a
  // sub-resource carries neither. Called once per load, before its request
  // starts. UI thread.
  virtual std::vector<std::unique_ptr<URLLoaderThrottle>> CreateURLLoaderThrottles(
      const network::ResourceRequest& request, BrowserContext* browser_context,
      const base::RepeatingCallback<WebContents*()>& wc_getter,
      NavigationUIData* navigation_ui_data, int frame_tree_node_id,
      std::optional<int64_t> navigation_id);

  // The embedder's own data about a navigation that starts (kept by the
  // navigation, handed to its document loads' throttles); none by default.
  virtual std::unique_ptr<NavigationUIData> GetNavigationUIData(
      NavigationHandle* navigation_handle);

  // A load of `web_contents` met an authentication challenge the session
  // has no credentials for (or whose credentials were refused:
  // `first_auth_attempt` false). The delegate answers through
  // `auth_required_callback`; none, or a callback run without credentials,
  // cancels (the page gets the challenge's own answer). By default every
  // challenge is cancelled. UI thread.
  virtual std::unique_ptr<LoginDelegate> CreateLoginDelegate(
      const net::AuthChallengeInfo& auth_info, WebContents* web_contents, int64_t request_id,
      bool is_request_for_primary_main_frame, const GURL& url,
      scoped_refptr<net::HttpResponseHeaders> response_headers, bool first_auth_attempt,
      LoginAuthRequiredCallback auth_required_callback);

  // The throttles of one navigation, in the order they are asked at each
  // step. Called once per navigation, before its request starts. UI thread.
  virtual std::vector<std::unique_ptr<NavigationThrottle>> CreateThrottlesForNavigation(
      NavigationHandle* navigation_handle);

  // Whether a main-frame navigation to the plain-HTTP `url` is first tried
  // over HTTPS, and whether it may fall back to HTTP when that load fails.
  enum class HttpsUpgrade { kNone, kWithFallback, kStrict };
  virtual HttpsUpgrade GetHttpsUpgrade(BrowserContext* browser_context, const GURL& url) {
    return HttpsUpgrade::kNone;
  }
  // An upgraded load of `http_url` failed and the navigation went back to
  // plain HTTP; the embedder may remember the host so later visits skip the
  // try.
  virtual void OnHttpsUpgradeFellBack(BrowserContext* browser_context, const GURL& http_url) {}
  // A main-frame navigation of `web_contents` that was upgraded from
  // `http_url` committed over HTTPS; called after the observers heard of the
  // commit.
  virtual void OnHttpsUpgradeCommitted(WebContents* web_contents, int frame_tree_node_id,
                                       const GURL& http_url) {}

  // The embedder's helpers of a tab whose web contents was just set up;
  // called once per tab, after the platform's own, before its first
  // navigation. UI thread.
  virtual void AttachTabHelpers(WebContents* web_contents) {}
  // A renderer is about to start; its channel exists, so messages sent on
  // it now reach the renderer before anything else it is told.
  virtual void RenderProcessWillLaunch(RenderProcessHost* host) {}
  // The command line a child process starts with (its "type" switch says
  // which kind), before it starts. UI thread.
  virtual void AppendExtraCommandLineSwitches(base::CommandLine* command_line,
                                              int child_process_id) {}

  // The interfaces a frame's renderer may ask the browser for, by name
  // (its interface broker), and the frame's associated ones. Called once
  // per frame, when it is made.
  virtual void RegisterBrowserInterfaceBindersForFrame(RenderFrameHost* frame,
                                                       InterfaceRegistry* map) {}
  virtual void RegisterAssociatedInterfaceBindersForRenderFrameHost(
      RenderFrameHost& frame, InterfaceRegistry& associated_registry) {}
  // The interfaces each kind of internal page's controller serves to its
  // page; asked when a page's controller is made.
  virtual void RegisterWebUIInterfaceBrokers(WebUIBrowserInterfaceBrokerRegistry& registry) {}
  // The interfaces a renderer process as a whole may ask the browser for
  // (any of its frames reaches them after its own), and its associated
  // ones; called once per launch, before the renderer starts.
  virtual void ExposeInterfacesToRenderer(InterfaceRegistry* registry,
                                          InterfaceRegistry* associated_registry,
                                          RenderProcessHost* render_process_host) {}

  // A token under which the site of `origin` keeps its own storage apart,
  // in memory, while the embedder wants it ephemeral (first-party
  // ephemeral storage) in `frame`'s tab; none: its usual storage.
  virtual std::optional<base::UnguessableToken> GetEphemeralStorageToken(
      RenderFrameHost* frame, const url::Origin& origin);
  // Whether `url`'s storage in a cross-site frame under `top_frame_url` is
  // ephemeral: kept per top-level site, apart from `url`'s own storage.
  virtual bool IsEphemeralStorageEnabledForThirdParty(BrowserContext* context,
                                                      const GURL& top_frame_url, const GURL& url);
  // Whether `frame`'s document may use DOM storage of `type` (0 local, 1
  // session) at all.
  virtual bool AllowStorageAccess(RenderFrameHost* frame, int32_t type) { return true; }
  // Whether script in `frame`'s document (of `url`, in a page of
  // `top_frame_url`) may read and write its cookies; `ephemeral_jar` says
  // they are kept in an ephemeral jar rather than the site's own.
  virtual bool AllowScriptCookieAccess(RenderFrameHost* frame, const GURL& url,
                                       const GURL& top_frame_url, bool ephemeral_jar) {
    return true;
  }
  // The origin under which `frame`'s storage (of `origin`, in a page of
  // `top_origin`) is kept apart from its site's own storage, or none. By
  // default the frame's own origin, kept under the top-level site, when
  // IsEphemeralStorageEnabledForThirdParty() says so for a cross-site frame.
  virtual std::optional<url::Origin> AllowEphemeralStorageAccess(RenderFrameHost* frame,
                                                                 const url::Origin& origin,
                                                                 const GURL& site_for_cookies,
                                                                 const url::Origin& top_origin);

  // The referrer a request from the document at `document_url` to
  // `request_url` carries, already sanitised for the request; the embedder
  // may cut it further. Asked for every navigation and sub-resource load.
  virtual void MaybeCapRequestReferrer(BrowserContext* browser_context, const GURL& request_url,
                                       const GURL& document_url, Referrer* referrer) {}

  // How much fingerprinting protection a worker of `url` runs with: 0
  // balanced, 1 off, 2 maximum; and whether it may read fingerprintable
  // values unchanged.
  virtual uint8_t GetWorkerFarblingLevel(const GURL& url, BrowserContext* browser_context);
  virtual bool IsWorkerFingerprintingAllowed(const GURL& url, BrowserContext* browser_context);

  // The Web Bluetooth verdict for a page of `requesting_origin` embedded in
  // `embedding_origin`.
  enum class AllowWebBluetoothResult {
    kAllow = 0,
    kBlockPolicyDisabled = 1,
    kBlockGloballyDisabled = 2,
  };
  virtual AllowWebBluetoothResult AllowWebBluetooth(BrowserContext* browser_context,
                                                    const url::Origin& requesting_origin,
                                                    const url::Origin& embedding_origin);
  virtual bool AreIsolatedWebAppsEnabled(BrowserContext* browser_context) { return false; }

  // Once, when the browser's URL handler is made: the embedder adds its
  // rewrites (before or after the content layer's, as it calls them).
  virtual void BrowserURLHandlerCreated(BrowserURLHandler* handler) {}

  // The user-agent facts client hints give out.
  virtual UserAgentMetadata GetUserAgentMetadata();

  // The URL a document counts as when the browser groups documents into
  // sites (SiteInstance): by default the URL itself.
  virtual GURL GetEffectiveURL(BrowserContext* browser_context, const GURL& url) { return url; }

  // The tab's web preferences, when the content layer computes them (the
  // tab's first document): the embedder adjusts the defaults. `main_frame_site`
  // is the site of the tab's main-frame document (empty before one).
  virtual void OverrideWebPreferences(WebContents* web_contents,
                                      const SiteInstance& main_frame_site,
                                      WebPreferences* prefs) {}
  // The same after each main-frame navigation has committed, before its
  // document runs; true when it changed `prefs`.
  virtual bool OverrideWebPreferencesAfterNavigation(WebContents* web_contents,
                                                     const SiteInstance& main_frame_site,
                                                     WebPreferences* prefs) {
    return false;
  }

  // Whether a page of `opener`'s may open the window `request` describes
  // (window.open(), a link's target). Asked before the new tab exists;
  // setting `*no_javascript_access` keeps the new window's document from
  // scripting its opener. By default every window may open. UI thread.
  virtual bool CanCreateWindow(RenderFrameHost* opener, const NewWindowRequest& request,
                               bool* no_javascript_access);

  // A navigation to a URL whose scheme the content layer does not load
  // (IsHandledURL() said no): the embedder's chance to hand it to another
  // program. The navigation ends without a document either way; true when
  // the embedder took the URL. UI thread.
  struct ExternalProtocolRequest {
    ExternalProtocolRequest();
    ExternalProtocolRequest(const ExternalProtocolRequest&);
    ExternalProtocolRequest& operator=(const ExternalProtocolRequest&);
    ~ExternalProtocolRequest();

    GURL url;
    // Yields the navigation's tab, or null once it is gone.
    base::RepeatingCallback<WebContents*()> web_contents_getter;
    int frame_tree_node_id = 0;
    bool is_primary_main_frame = false;
    ui::PageTransition page_transition = ui::PAGE_TRANSITION_LINK;
    bool has_user_gesture = false;
    // The document that started the navigation; none for the browser's own.
    std::optional<url::Origin> initiating_origin;
  };
  virtual bool HandleExternalProtocol(const ExternalProtocolRequest& request) { return false; }
  // Whether the content layer loads `url` itself (the network's schemes,
  // data, about, the browser's own pages) rather than handing it to
  // HandleExternalProtocol(). Embedders add the schemes their request
  // handlers serve.
  virtual bool IsHandledURL(const GURL& url);

  // True when the embedder wants to see the WebSockets `frame` opens: they
  // then go through CreateWebSocket() instead of straight to the network.
  virtual bool WillInterceptWebSocket(RenderFrameHost* frame) { return false; }
  // Opens the WebSocket a frame asked for, through `factory` (the network's)
  // when the embedder is done with it; `handshake_client` is the frame's and
  // outlives the handshake. Called only after WillInterceptWebSocket() said
  // yes.
  virtual void CreateWebSocket(RenderFrameHost* frame, network::WebSocketFactory factory,
                               const GURL& url, const GURL& site_for_cookies,
                               const std::optional<std::string>& user_agent,
                               network::mojom::WebSocketHandshakeClient* handshake_client) {}
};

// The port an upgraded navigation asks on (0, the default: the URL's own,
// or 443 for the default port). Tests point it at a loopback server.
void SetHttpsUpgradePortForTesting(int port);

// How long an upgraded navigation's hop waits for its response before it
// counts as failed (and falls back when it may). A server that takes the
// connection and never answers would otherwise hold the page for the
// loader's whole time-out.
inline constexpr base::TimeDelta kHttpsUpgradeResponseTimeout = base::Seconds(10);
// Another wait for tests (zero: the default).
void SetHttpsUpgradeTimeoutForTesting(base::TimeDelta timeout);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
