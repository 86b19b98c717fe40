// The core layer of the product's content browser client: the product's main
// parts and extra parts, the product's keyed-service factory lists, and the
// request proxy in front of every page's URL loader factory.
#ifndef BROWSER_ZELKO_CONTENT_BROWSER_CLIENT_H_
#define BROWSER_ZELKO_CONTENT_BROWSER_CLIENT_H_

#include <memory>

#include "redoze/browser/durezevi_content_browser_client.h"

namespace zelko {
class AdBlockHookDelegate;
}  // namespace zelko

class ZelkoContentBrowserClient : public DurezeviContentBrowserClient {
 public:
  ZelkoContentBrowserClient();
  ~ZelkoContentBrowserClient() override;

  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts(
      bool is_integration_test) override;

  // Puts the product's proxying factory in front of the factory, before the
  // platform's own proxies: every page, frame and sub-resource load then
  // runs the request hooks with the shields settings of its tab's site.
  void WillCreateURLLoaderFactory(
      content::BrowserContext* browser_context, content::RenderFrameHost* frame,
      int render_process_id, URLLoaderFactoryType type, const url::Origin& request_initiator,
      std::optional<int64_t> navigation_id, network::URLLoaderFactoryBuilder& factory_builder,
      scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner) override;
  // Every tab's product helpers: the savings predictor and the page-load
  // metrics that feed it.
  void AttachTabHelpers(content::WebContents* web_contents) override;
  // The first-party ephemeral storage token of the tab's site, for tabs
  // with the ephemeral-storage helper.
  std::optional<base::UnguessableToken> GetEphemeralStorageToken(
      content::RenderFrameHost* frame, const url::Origin& origin) override;
  // Cross-site frames keep ephemeral storage under sites whose shields are
  // up, while the feature is on.
  bool IsEphemeralStorageEnabledForThirdParty(content::BrowserContext* context,
                                              const GURL& top_frame_url,
                                              const GURL& url) override;
  // The shields' cookie control of the top-level site: blocking all
  // cookies refuses script every cookie; blocking third-party cookies
  // leaves a cross-site frame only its ephemeral jar.
  bool AllowScriptCookieAccess(content::RenderFrameHost* frame, const GURL& url,
                               const GURL& top_frame_url, bool ephemeral_jar) override;
  // After the platform's throttles: the debounce throttle, then the
  // product's other navigation throttles.
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* navigation_handle) override;
  // Every frame's WebSockets go through the product's proxy, after any
  // interceptor of the platform's own.
  // Each renderer gets the renderer configuration and the shield rules of
  // its profile at launch.
  void RenderProcessWillLaunch(content::RenderProcessHost* host) override;
  // Renderers get the session token fingerprinting protection derives its
  // per-site keys from: one for off-the-record profiles (and renderers
  // without a profile), one for the others; a fixed one under "test-type".
  void AppendExtraCommandLineSwitches(base::CommandLine* command_line,
                                      int child_process_id) override;
  void RegisterBrowserInterfaceBindersForFrame(content::RenderFrameHost* frame,
                                               content::InterfaceRegistry* map) override;
  // The frame's reports (refused scripts, precise location) reach its
  // tab's helpers; the old DRM interface is closed.
  void RegisterAssociatedInterfaceBindersForRenderFrameHost(
      content::RenderFrameHost& frame, content::InterfaceRegistry& associated_registry) override;
  // The new tab page's handler factory, served by that page's controller.
  void RegisterWebUIInterfaceBrokers(
      content::WebUIBrowserInterfaceBrokerRegistry& registry) override;
  // The platform's only: the product layer adds its own.
  void ExposeInterfacesToRenderer(content::InterfaceRegistry* registry,
                                  content::InterfaceRegistry* associated_registry,
                                  content::RenderProcessHost* render_process_host) override;
  // Where the document's site keeps referrers back and its shields are up,
  // a cross-origin request carries only the document's origin.
  void MaybeCapRequestReferrer(content::BrowserContext* browser_context, const GURL& request_url,
                               const GURL& document_url, content::Referrer* referrer) override;
  // A plain-HTTP page is tried over HTTPS as its site's shields say:
  // strict never falls back, standard leaves the listed exceptions and the
  // hosts that fell back before alone.
  HttpsUpgrade GetHttpsUpgrade(content::BrowserContext* browser_context,
                               const GURL& url) override;
  void OnHttpsUpgradeFellBack(content::BrowserContext* browser_context,
                              const GURL& http_url) override;
  // Counted in the profile's statistics and listed for the tab's page.
  void OnHttpsUpgradeCommitted(content::WebContents* web_contents, int frame_tree_node_id,
                               const GURL& http_url) override;
  // A worker runs with its site's fingerprinting level.
  uint8_t GetWorkerFarblingLevel(const GURL& url,
                                 content::BrowserContext* browser_context) override;
  bool IsWorkerFingerprintingAllowed(const GURL& url,
                                     content::BrowserContext* browser_context) override;
  // Web Bluetooth only while its feature is on.
  AllowWebBluetoothResult AllowWebBluetooth(content::BrowserContext* browser_context,
                                            const url::Origin& requesting_origin,
                                            const url::Origin& embedding_origin) override;
  bool AreIsolatedWebAppsEnabled(content::BrowserContext* browser_context) override;
  // The product pages' addresses, before the platform's rewrites.
  void BrowserURLHandlerCreated(content::BrowserURLHandler* handler) override;
  // Client hints name only the browser's major version.
  content::UserAgentMetadata GetUserAgentMetadata() override;
  // After the platform's check: a private-window request keeps the new
  // window's document from its opener, and cross-site sign-in pop-ups need
  // the site's sign-in permission.
  bool CanCreateWindow(content::RenderFrameHost* opener, const content::NewWindowRequest& request,
                       bool* no_javascript_access) override;
  // Installed web applications' pages count as the application's site;
  // the platform's mapping of the search provider's new-tab page is not
  // used. The system profile's URLs stay as they are.
  GURL GetEffectiveURL(content::BrowserContext* browser_context, const GURL& url) override;
  // After the platform's: strict fingerprinting protection shows pages the
  // light scheme, and every page may read the real plugin list (which
  // fingerprinting protection farbles).
  void OverrideWebPreferences(content::WebContents* web_contents,
                              const content::SiteInstance& main_frame_site,
                              content::WebPreferences* prefs) override;
  bool OverrideWebPreferencesAfterNavigation(content::WebContents* web_contents,
                                             const content::SiteInstance& main_frame_site,
                                             content::WebPreferences* prefs) override;
  // The platform's handling, unchanged.
  bool HandleExternalProtocol(const ExternalProtocolRequest& request) override;
  // The IPFS schemes are the request handlers' (gateway or local node).
  bool IsHandledURL(const GURL& url) override;
  // After the platform's throttles: the sign-in permission gate.
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> CreateURLLoaderThrottles(
      const network::ResourceRequest& request, content::BrowserContext* browser_context,
      const base::RepeatingCallback<content::WebContents*()>& wc_getter,
      content::NavigationUIData* navigation_ui_data, int frame_tree_node_id,
      std::optional<int64_t> navigation_id) override;
  bool WillInterceptWebSocket(content::RenderFrameHost* frame) override;
  void CreateWebSocket(content::RenderFrameHost* frame, network::WebSocketFactory factory,
                       const GURL& url, const GURL& site_for_cookies,
                       const std::optional<std::string>& user_agent,
                       network::mojom::WebSocketHandshakeClient* handshake_client) override;

 protected:
  std::unique_ptr<DurezeviBrowserMainParts> CreateDurezeviBrowserMainParts(
      bool is_integration_test) override;
  void EnsureEmbedderKeyedServiceFactoriesBuilt() override;
  // The profile's unblocking proxy answers its own servers' sign-in
  // challenges before extensions or the login prompt see them.
  bool TakeLoginChallenge(const net::AuthChallengeInfo& auth_info,
                          content::WebContents* web_contents, int64_t request_id,
                          content::LoginAuthRequiredCallback continuation) override;

 private:
  // What the ad-block hooks ask of the browser; handed to them in the
  // request sources of every context, and outlives them (the client lives as
  // long as the browser).
  std::unique_ptr<zelko::AdBlockHookDelegate> ad_block_hook_delegate_;
};

#endif  // BROWSER_ZELKO_CONTENT_BROWSER_CLIENT_H_
