// The embedder's renderer client. Made by the main delegate; every renderer
// (an in-process context with its own thread) calls it from its own main
// thread, so per-renderer state belongs on the RenderThread, not here.
#ifndef CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
#define CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "content/public/common/url_loader_throttle.h"
#include "services/network/public/cpp/resource_request.h"

namespace content {

class RenderFrame;

// The key systems of the platform's encrypted-media support.
inline constexpr char kClearKeyKeySystem[] = "org.w3.clearkey";
inline constexpr char kWidevineKeySystem[] = "com.widevine.alpha";

class ContentRendererClient {
 public:
  ContentRendererClient() = default;
  ContentRendererClient(const ContentRendererClient&) = delete;
  ContentRendererClient& operator=(const ContentRendererClient&) = delete;
  virtual ~ContentRendererClient() = default;

  // The render thread has started (RenderThread::Get() is it); interfaces
  // may be registered now.
  virtual void RenderThreadStarted() {}
  // Before the rendering engine starts: web features may be switched here
  // (WebRuntimeFeatures::EnableFeatureFromString); the renderer's command
  // line has the last word.
  virtual void SetRuntimeFeaturesDefaultsBeforeBlinkInitialization() {}
  // As the render thread starts, before the platform's own schemes: the
  // embedder's schemes go into the renderer's security policy
  // (WebSecurityPolicy).
  virtual void RegisterWebSecurityPolicySchemes() {}
  // A frame was made; observers attached here live as long as it.
  virtual void RenderFrameCreated(RenderFrame* render_frame) {}
  // A document of `render_frame` starts: before any of its scripts.
  virtual void RunScriptsAtDocumentStart(RenderFrame* render_frame) {}
  // An error page of `render_frame` (a failed or blocked load, a warning)
  // has loaded: the embedder installs the script objects its buttons call
  // on the page's global, each of which sends the page's commands to the
  // browser. Each error page gets new ones.
  virtual void InstallErrorPageControllers(RenderFrame* render_frame) {}

  // The renderer's own throttles of one sub-resource `render_frame` is
  // about to take into its document (the frame's loads come from the
  // browser, whose throttles saw them; these are the renderer's checks).
  // Each is asked before the request goes out (a throttle that defers there
  // holds the request), at every redirect the browser followed and when the
  // response head arrives; a throttle that defers a redirect or the
  // response holds what the page hears of the load until it resumes, and
  // one that cancels ends the load (a cancelled resource is never used).
  // Renderer main thread.
  virtual std::vector<std::unique_ptr<URLLoaderThrottle>> CreateURLLoaderThrottles(
      RenderFrame* render_frame, const network::ResourceRequest& request) {
    return {};
  }

  // The key systems pages may ask for, given to `reply` (here at once; the
  // platform asks again when its list changes).
  using KeySystemsReply = base::RepeatingCallback<void(std::vector<std::string>)>;
  virtual void GetSupportedKeySystems(KeySystemsReply reply) {
    reply.Run({kClearKeyKeySystem, kWidevineKeySystem});
  }
};

}  // namespace content

#endif  // CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
