// The product's renderer-process client. For every frame it adds the
// shield-settings agent, the cosmetic-filtering observer (world 4, behind
// its feature) and the product's navigator attributes; at document start
// the cosmetic-filtering step runs before anything else of the page.
//
// One client serves every renderer of the process; each renderer calls it
// from its own main thread, so per-renderer state lives on the renderer's
// RenderThread.
#ifndef RENDERER_ZELKO_CONTENT_RENDERER_CLIENT_H_
#define RENDERER_ZELKO_CONTENT_RENDERER_CLIENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "content/public/renderer/content_renderer_client.h"
#include "renderer/zelko_web_api_hooks.h"

BASE_DECLARE_FEATURE(kFileSystemAccessAPI);
BASE_DECLARE_FEATURE(kZelkoWebSerialAPI);
BASE_DECLARE_FEATURE(kMiddelButtonClickAutoscroll);

class ZelkoContentRendererClient : public content::ContentRendererClient {
 public:
  // The isolated world in which cosmetic filtering runs its scripts.
  static constexpr int32_t kCosmeticFiltersWorldId = 4;

  ZelkoContentRendererClient();
  ~ZelkoContentRendererClient() override;

  // The Widevine key system only after the user opted in (the renderer
  // configuration as it is when the list is delivered).
  static std::vector<std::string> FilterWidevineKeySystem(std::vector<std::string> key_systems);

  // content::ContentRendererClient:
  // Switches off the web features the product does not offer (and
  // middle-click autoscroll on, behind its feature).
  void SetRuntimeFeaturesDefaultsBeforeBlinkInitialization() override;
  // The product's pages ("talvex": isolated, no "javascript:" URLs) and
  // the content-addressed schemes, which the Fetch API may load.
  void RegisterWebSecurityPolicySchemes() override;
  // Gives the renderer the product's Web API hooks, among the rest.
  void RenderThreadStarted() override;
  void RenderFrameCreated(content::RenderFrame* render_frame) override;
  void RunScriptsAtDocumentStart(content::RenderFrame* render_frame) override;
  void InstallErrorPageControllers(content::RenderFrame* render_frame) override;
  // Safe browsing's check of each sub-resource, asked of the browser.
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> CreateURLLoaderThrottles(
      content::RenderFrame* render_frame, const network::ResourceRequest& request) override;
  void GetSupportedKeySystems(KeySystemsReply reply) override;
};

#endif  // RENDERER_ZELKO_CONTENT_RENDERER_CLIENT_H_
