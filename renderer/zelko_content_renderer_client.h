// The product's renderer-process client. Its hooks (the renderer
// configuration, frame observers, web feature defaults) come with the
// renderer-side shields.
#ifndef RENDERER_ZELKO_CONTENT_RENDERER_CLIENT_H_
#define RENDERER_ZELKO_CONTENT_RENDERER_CLIENT_H_

#include "content/public/renderer/content_renderer_client.h"

class ZelkoContentRendererClient : public content::ContentRendererClient {
 public:
  ZelkoContentRendererClient() = default;
  ~ZelkoContentRendererClient() override = default;
};

#endif  // RENDERER_ZELKO_CONTENT_RENDERER_CLIENT_H_
