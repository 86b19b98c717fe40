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
// After every finished load of an http or https page (secure or not), it
// tells the browser's wallet statistics which provider objects the page
// ended up with: none, another wallet's, or the product's own.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_
#define RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_

#include <string_view>

#include "base/functional/callback.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame_observer.h"
#include "url/gurl.h"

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
  void DidStartNavigation(const GURL& url) override;
  void DidClearWindowObject() override;
  void DidFinishLoad() override;

 private:
  ~WalletRenderFrameObserver() override;

  // An http or https page: the last navigation's URL, or for about:blank
  // and the like the URL of the frame's origin.
  bool IsEligiblePage();
  // Reports what the window's `property` holds.
  void ReportPageProvider(script::ScriptContext* context, const char* property,
                          zelko_wallet::mojom::CoinType coin, bool allow_overwrite);

  GetDynamicConfigCallback get_dynamic_config_;
  GURL url_;
  mojo::Remote<zelko_wallet::mojom::ZelkoWalletP3A> p3a_;
};

#endif  // RENDERER_WALLET_RENDER_FRAME_OBSERVER_H_
