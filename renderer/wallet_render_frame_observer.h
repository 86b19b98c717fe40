// Decides, for each new page world of a frame, whether the document gets
// the wallet's page providers, and installs them: the Ethereum provider
// (JSEthereumProvider) and the Solana provider (JSSolanaProvider), each as
// the renderer configuration asks. Only documents of http and https pages
// in a secure context (the frame's origin and every ancestor's potentially
// trustworthy: https, or the machine itself) get them; a sub-frame further
// needs its iframe element's permission ("allow" naming "ethereum" or
// "solana" for a frame of another origin than its parent) and no "sandbox"
// attribute. http, file and data documents, opaque origins and sandboxed
// frames never see a provider. The browser checks its own record of the
// frame again before it binds a provider.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_
#define RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_

#include <string_view>

#include "base/functional/callback.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "renderer/frame/render_frame_observer.h"

class WalletRenderFrameObserver : public content::RenderFrameObserver {
 public:
  using GetDynamicConfigCallback =
      base::RepeatingCallback<const zelko::mojom::RendererConfigurationFlags&()>;

  WalletRenderFrameObserver(content::RenderFrame* render_frame,
                            GetDynamicConfigCallback get_dynamic_config);

  // Whether the frame's current document may hold the provider behind the
  // permissions-policy feature `feature` ("ethereum", "solana").
  static bool IsProviderAllowed(content::RenderFrame* frame, std::string_view feature);

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

 private:
  ~WalletRenderFrameObserver() override;

  GetDynamicConfigCallback get_dynamic_config_;
};

#endif  // RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_
