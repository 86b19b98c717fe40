// The embedder's renderer-process client. Created once per renderer context by
// the main delegate; lives until the context ends.
#ifndef CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
#define CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_

namespace content {

class ContentRendererClient {
 public:
  ContentRendererClient() = default;
  ContentRendererClient(const ContentRendererClient&) = delete;
  ContentRendererClient& operator=(const ContentRendererClient&) = delete;
  virtual ~ContentRendererClient() = default;

  // The render thread has started; interfaces may be registered now.
  virtual void RenderThreadStarted() {}
  // Before the rendering engine starts: web features may be switched here.
  virtual void SetRuntimeFeaturesDefaultsBeforeBlinkInitialization() {}
};

}  // namespace content

#endif  // CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
