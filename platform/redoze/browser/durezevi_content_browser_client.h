// The browser layer's content browser client: makes the browser main parts
// with the browser layer's own extra parts. Embedders derive from it.
#ifndef REDOZE_BROWSER_DUREZEVI_CONTENT_BROWSER_CLIENT_H_
#define REDOZE_BROWSER_DUREZEVI_CONTENT_BROWSER_CLIENT_H_

#include <memory>

#include "content/public/browser/content_browser_client.h"

class DurezeviBrowserMainParts;

class DurezeviContentBrowserClient : public content::ContentBrowserClient {
 public:
  DurezeviContentBrowserClient();
  ~DurezeviContentBrowserClient() override;

  // content::ContentBrowserClient: the main parts, with the profiles part
  // (which builds every keyed-service factory) as their first extra part.
  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts(
      bool is_integration_test) override;
  // Extensions' files are served to their frames ("redoze-extension://").
  void WillCreateURLLoaderFactory(
      content::BrowserContext* browser_context, content::RenderFrameHost* frame,
      int render_process_id, URLLoaderFactoryType type, const url::Origin& request_initiator,
      std::optional<int64_t> navigation_id, network::URLLoaderFactoryBuilder& factory_builder,
      scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner) override;
  // The extension system's web request API sees the browser's own requests.
  void WillCreateBrowserProcessURLLoaderFactory(
      content::BrowserContext* browser_context,
      network::URLLoaderFactoryBuilder& factory_builder) override;
  // The pop-up blocker: a window a page opens without the user's gesture
  // opens only where the "popups" setting of the page's site allows it.
  bool CanCreateWindow(content::RenderFrameHost* opener, const content::NewWindowRequest& request,
                       bool* no_javascript_access) override;
  // The search provider's new-tab page counts as the browser's own search
  // page; installed web applications' pages as their application's.
  GURL GetEffectiveURL(content::BrowserContext* browser_context, const GURL& url) override;
  // Pages follow the system's dark or light look; the real plugin list
  // only with "enable-nacl".
  void OverrideWebPreferences(content::WebContents* web_contents,
                              const content::SiteInstance& main_frame_site,
                              content::WebPreferences* prefs) override;
  // The system's look may have changed since the last page.
  bool OverrideWebPreferencesAfterNavigation(content::WebContents* web_contents,
                                             const content::SiteInstance& main_frame_site,
                                             content::WebPreferences* prefs) override;
  // Schemes the browser does not load go to the external-protocol handler.
  bool HandleExternalProtocol(const ExternalProtocolRequest& request) override;
  // The HTTP authentication coordinator: a login handler per challenge,
  // which offers it to the embedder's step, then shows the login prompt.
  std::unique_ptr<content::LoginDelegate> CreateLoginDelegate(
      const net::AuthChallengeInfo& auth_info, content::WebContents* web_contents,
      int64_t request_id, bool is_request_for_primary_main_frame, const GURL& url,
      scoped_refptr<net::HttpResponseHeaders> response_headers, bool first_auth_attempt,
      content::LoginAuthRequiredCallback auth_required_callback) override;
  // The platform's warning pages' commands (certificateErrorPageController).
  void RegisterAssociatedInterfaceBindersForRenderFrameHost(
      content::RenderFrameHost& frame, content::InterfaceRegistry& associated_registry) override;

 protected:
  // The main parts' class; the embedder's class when it has one.
  virtual std::unique_ptr<DurezeviBrowserMainParts> CreateDurezeviBrowserMainParts(
      bool is_integration_test);
  // Builds the embedder's keyed-service factories, after the platform's.
  virtual void EnsureEmbedderKeyedServiceFactoriesBuilt() {}
  // The embedder's step in front of the extensions and the prompt: true
  // when it took the challenge and answers it through `continuation`.
  virtual bool TakeLoginChallenge(const net::AuthChallengeInfo& auth_info,
                                  content::WebContents* web_contents, int64_t request_id,
                                  content::LoginAuthRequiredCallback continuation) {
    return false;
  }
};

#endif  // REDOZE_BROWSER_DUREZEVI_CONTENT_BROWSER_CLIENT_H_
