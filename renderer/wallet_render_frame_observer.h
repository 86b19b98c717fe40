// The wallet's objects in a frame's page world: the Ethereum provider
// (window.ethereum, behind the renderer configuration's switches, and
// replaceable by the page only where the configuration allows it) and the
// Solana provider (window.solana, likewise). The providers are product
// scripts run with the safe builtins; their calls go to the browser's
// wallet provider interfaces for the frame, and a browser that has none
// for the page leaves them disconnected (EIP-1193 error 4900).
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_
#define RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_

#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "renderer/frame/render_frame_observer.h"

class WalletRenderFrameObserver : public content::RenderFrameObserver {
 public:
  using GetDynamicConfigCallback =
      base::RepeatingCallback<const zelko::mojom::RendererConfigurationFlags&()>;

  WalletRenderFrameObserver(content::RenderFrame* render_frame,
                            GetDynamicConfigCallback get_dynamic_config);

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

 private:
  ~WalletRenderFrameObserver() override;

  GetDynamicConfigCallback get_dynamic_config_;
};

#endif  // RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_
