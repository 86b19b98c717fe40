/*
 * Offers the Ethereum and Solana wallet providers to a frame's page. Registration only adds
 * binders to the frame's interface map; when the page asks for a provider, the binder checks the
 * frame, gathers the profile's services and builds a provider that lives as long as its pipe. A
 * request that fails the checks is dropped, which closes the pipe.
 */
#include "browser/talvex_wallet/wallet_provider_binders.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/talvex_wallet/wallet_provider_delegate_impl.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "components/talvex_wallet/browser/ethereum_provider_impl.h"
#include "components/talvex_wallet/browser/solana_provider_impl.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"

namespace zelko {
namespace {

// Plain http passes only where the platform counts the URL as trustworthy, such as a loopback
// host; other schemes are refused even if trustworthy.
bool IsSecureWebDocument(const GURL& url) {
  return url.SchemeIsHTTPOrHTTPS() && network::IsUrlPotentiallyTrustworthy(url);
}

// Unowned pointers, used at once to build a provider.
struct WalletServices {
  talvex_wallet::JsonRpcService* json_rpc = nullptr;
  talvex_wallet::TxService* tx = nullptr;
  talvex_wallet::KeyringService* keyring = nullptr;
  talvex_wallet::ZelkoWalletService* hub = nullptr;
  PrefService* prefs = nullptr;
  HostContentSettingsMap* content_settings = nullptr;
};

// The frame's profile's wallet services, or none when any is missing (the
// wallet is not allowed there) or the frame may not hold a provider.
std::optional<WalletServices> ServicesForFrame(content::RenderFrameHost* frame) {
  // Checked when the page asks, not when the binders were registered, so it judges the document
  // committed by then.
  if (!frame || !frame->GetWebContents() || !IsFrameAllowedWalletProviders(frame)) {
    return std::nullopt;
  }
  content::BrowserContext* context = frame->GetBrowserContext();
  Profile* profile = Profile::FromBrowserContext(context);
  // An off-the-record profile uses the prefs of its original profile, but content settings of its
  // own lookup. Without a profile the prefs stay null and the check below refuses the frame.
  WalletServices services{GetJsonRpcServiceForContext(context), GetTxServiceForContext(context),
                          GetKeyringServiceForContext(context),
                          GetZelkoWalletServiceForContext(context),
                          profile ? profile->GetOriginalProfile()->GetPrefs() : nullptr,
                          profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr};
  if (!services.json_rpc || !services.tx || !services.keyring || !services.hub ||
      !services.prefs) {
    return std::nullopt;
  }
  // The tab keeps the frames' Solana connections and the account prompt.
  WalletTabHelper::CreateForWebContents(frame->GetWebContents());
  // The helper was made only after every check passed, so refused frames leave no trace on the
  // tab.
  return services;
}

}  // namespace

bool IsFrameAllowedWalletProviders(content::RenderFrameHost* frame) {
  // Walks from the frame up to the main frame, and one bad ancestor refuses it: an https frame
  // embedded in a plain http page gets no provider.
  for (content::RenderFrameHost* each = frame; each; each = each->GetParent()) {
    // The origin is tested apart from the URL because a sandboxed frame can have an https URL and
    // still an opaque origin.
    if (each->GetLastCommittedOrigin().opaque() ||
        !IsSecureWebDocument(each->GetLastCommittedURL())) {
      return false;
    }
  }
  // A null frame skips the loop and must not count as allowed.
  return frame != nullptr;
}

void BindEthereumProvider(content::RenderFrameHost* frame,
                          mojo::PendingReceiver<zelko_wallet::mojom::EthereumProvider> receiver) {
  std::optional<WalletServices> services = ServicesForFrame(frame);
  if (!services) {
    return;
  }
  // The provider belongs to the pipe and is deleted when the page's end closes. The delegate given
  // to it is bound to this one frame.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<talvex_wallet::EthereumProviderImpl>(
          services->content_settings, services->json_rpc, services->tx, services->keyring, services->hub,
          std::make_unique<WalletProviderDelegateImpl>(frame->GetWebContents(), frame),
          services->prefs),
      std::move(receiver));
}

void BindSolanaProvider(content::RenderFrameHost* frame,
                        mojo::PendingReceiver<zelko_wallet::mojom::SolanaProvider> receiver) {
  std::optional<WalletServices> services = ServicesForFrame(frame);
  if (!services) {
    return;
  }
  // Same ownership as for Ethereum, but the constructor takes the services in another order.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<talvex_wallet::SolanaProviderImpl>(
          services->content_settings, services->keyring, services->hub, services->tx, services->json_rpc,
          std::make_unique<WalletProviderDelegateImpl>(frame->GetWebContents(), frame),
          services->prefs),
      std::move(receiver));
}

void RegisterWalletProviderBinders(content::RenderFrameHost* frame,
                                   content::InterfaceRegistry* map) {
  // Where the wallet service does not exist for the context, the interfaces are not added at all.
  if (!frame || !GetZelkoWalletServiceForContext(frame->GetBrowserContext())) {
    return;
  }
  // Repeating, as a page may ask more than once and gets a new provider each time. The callbacks
  // hold the frame unowned, so the map must not run them after the frame is gone.
  map->AddInterface<zelko_wallet::mojom::EthereumProvider>(
      base::BindRepeating(&BindEthereumProvider, base::Unretained(frame)));
  map->AddInterface<zelko_wallet::mojom::SolanaProvider>(
      base::BindRepeating(&BindSolanaProvider, base::Unretained(frame)));
}

}  // namespace zelko
