// The browser's binding of a frame's page providers ("EthereumProvider",
// "SolanaProvider"): a provider is made for a frame only where the wallet
// is allowed for the frame's profile and the frame's document is a secure
// context of its own record (http or https, potentially trustworthy, with
// every ancestor frame so too). Anything else gets its pipe closed: an
// http, file or data page never reaches the wallet, whatever its renderer
// claims. Each provider owns its pipe (self-owned) and a delegate for the
// frame. UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_PROVIDER_BINDERS_H_
#define BROWSER_TALVEX_WALLET_WALLET_PROVIDER_BINDERS_H_

#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class RenderFrameHost;
class InterfaceRegistry;
}

namespace zelko {

// Whether the frame's committed document may hold the wallet's providers.
bool IsFrameAllowedWalletProviders(content::RenderFrameHost* frame);

void BindEthereumProvider(content::RenderFrameHost* frame,
                          mojo::PendingReceiver<zelko_wallet::mojom::EthereumProvider> receiver);
void BindSolanaProvider(content::RenderFrameHost* frame,
                        mojo::PendingReceiver<zelko_wallet::mojom::SolanaProvider> receiver);

// Adds both binders to a frame's map where the wallet is allowed for its
// profile.
void RegisterWalletProviderBinders(content::RenderFrameHost* frame,
                                   content::InterfaceRegistry* map);

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_PROVIDER_BINDERS_H_
