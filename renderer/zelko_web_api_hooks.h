// The product's steps inside the renderer's Web APIs: the reports that let
// the browser offer precise location and the Widevine opt-in.
//
// One per process, installed by the renderer client; every renderer's main
// thread calls it, and it keeps no state.
#ifndef RENDERER_ZELKO_WEB_API_HOOKS_H_
#define RENDERER_ZELKO_WEB_API_HOOKS_H_

#include <string>

#include "renderer/frame/web_api_hooks.h"

class ZelkoWebApiHooks : public content::WebApiHooks {
 public:
  ZelkoWebApiHooks() = default;
  ZelkoWebApiHooks(const ZelkoWebApiHooks&) = delete;
  ZelkoWebApiHooks& operator=(const ZelkoWebApiHooks&) = delete;
  ~ZelkoWebApiHooks() override = default;

  // content::WebApiHooks:
  void WillRequestHighAccuracy(content::RenderFrame* frame) override;
  void DidRequestMediaKeySystemAccess(content::RenderFrame* frame,
                                      const std::string& key_system) override;
};

#endif  // RENDERER_ZELKO_WEB_API_HOOKS_H_
