/*
 * Builds the wallet hub and the wallet's IPFS service for a browser context and connects mojo
 * receivers to them. A spec function ties a service's name to its builder; callers hand the spec
 * to ProductServiceFactory::GetInstance and then look the service up by that name. Both builders
 * return null where the wallet is not allowed, so callers test the result. When a bind function
 * finds no service or refuses the frame, the receiver is destroyed unbound, which closes the pipe,
 * and the other end sees a disconnect.
 */
#include "browser/keyed_services/zelko_wallet_service_factory.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "browser/keyed_services/bitcoin_wallet_service_factory.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/zcash_wallet_service_factory.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/talvex_wallet/wallet_service_desktop_delegate.h"
#include "components/talvex_wallet/browser/talvex_wallet_service.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_ipfs_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "url/gurl.h"

namespace zelko {
namespace {

// Used both in the spec and in the lookup of GetZelkoWalletServiceForContext; the two must agree
// for the lookup to find what the spec describes.
constexpr char kZelkoWalletServiceName[] = "ZelkoWalletService";

// Tests whether the wallet is allowed before asking for the keyring or JSON-RPC service, so a
// refused context does not request them. The local state reaches the hub as null when there is no
// g_browser_process.
std::unique_ptr<KeyedService> BuildZelkoWalletService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile || !IsWalletAllowedForContext(profile)) {
    return nullptr;
  }
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(context);
  talvex_wallet::JsonRpcService* json_rpc = GetJsonRpcServiceForContext(context);
  if (!keyring || !json_rpc) {
    return nullptr;
  }
  // A private profile's hub keeps the wallet's data in its regular
  // profile, where the keyring and networks it works on live.
  Profile* original = profile->GetOriginalProfile();
  // The hub's reset stops the Bitcoin and Zcash services' pending work, so
  // no late refresh writes the reset keyring.
  auto hub = std::make_unique<talvex_wallet::TalvexWalletService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
      std::make_unique<WalletServiceDesktopDelegate>(context),
      GetTalvexWalletAuthServiceForContext(context), keyring, json_rpc,
      GetTxServiceForContext(context), GetBitcoinWalletServiceForContext(context),
      GetZCashWalletServiceForContext(context), original->GetPrefs(),
      g_browser_process ? g_browser_process->local_state() : nullptr,
      profile->IsOffTheRecord());
  return hub;
}

constexpr char kZelkoWalletIpfsServiceName[] = "ZelkoWalletIpfsService";

// Takes the prefs of the profile it is built for and asks for no other service, unlike the hub's
// builder, which switches to the original profile's prefs.
std::unique_ptr<KeyedService> BuildZelkoWalletIpfsService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile || !IsWalletAllowedForContext(profile)) {
    return nullptr;
  }
  return std::make_unique<talvex_wallet::ZelkoWalletIpfsService>(profile->GetPrefs());
}

bool IsWalletPage(const GURL& url) {
  return url.SchemeIs("redoze") &&
         (url.host() == "wallet" || url.host() == "wallet-panel.top-redoze");
}

}  // namespace

// The spec is a function-local static: it is built on the first call and the same object is
// returned afterwards, so the reference stays valid for callers that keep it.
const ProductServiceSpec& ZelkoWalletServiceSpec() {
  static const ProductServiceSpec spec{
      kZelkoWalletServiceName, false, OffTheRecordRule::kOwnInstance, nullptr,
      {"KeyringService", "JsonRpcService", "TxService"}, {&TalvexWalletAuthServiceFactory::GetInstance},
      &BuildZelkoWalletService};
  return spec;
}

const ProductServiceSpec& ZelkoWalletIpfsServiceSpec() {
  static const ProductServiceSpec spec{kZelkoWalletIpfsServiceName, false,
                                       OffTheRecordRule::kRedirected, nullptr, {}, {},
                                       &BuildZelkoWalletIpfsService};
  return spec;
}

talvex_wallet::ZelkoWalletService* GetZelkoWalletServiceForContext(
    content::BrowserContext* context) {
  // The lookup below carries just the name, so the spec with its builder is handed over first.
  ProductServiceFactory::GetInstance(ZelkoWalletServiceSpec());
  // Every service this factory makes is a ZelkoWalletService (the builder
  // above is its only maker).
  return static_cast<talvex_wallet::ZelkoWalletService*>(
      ProductServiceFactory::GetServiceForContext(kZelkoWalletServiceName, context));
}

// There is no frame here to check, so a document's request has to come through
// BindZelkoWalletServiceForFrame.
void BindZelkoWalletServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> receiver) {
  if (talvex_wallet::ZelkoWalletService* service = GetZelkoWalletServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

void BindZelkoWalletServiceForFrame(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> receiver) {
  // The null test comes first because the other two use the frame. A wallet page inside a subframe
  // is refused, and the last committed URL is read, so a navigation still under way does not
  // count.
  if (!frame || !frame->IsInPrimaryMainFrame() ||
      !IsWalletPage(frame->GetLastCommittedURL())) {
    return;
  }
  BindZelkoWalletServiceForContext(frame->GetBrowserContext(), std::move(receiver));
}

void BindZelkoWalletP3AForFrame(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletP3A> receiver) {
  // No page or main-frame test is made here, so subframes are served too. A null frame becomes a
  // null hub and is dropped by the same test as a context without one.
  talvex_wallet::ZelkoWalletService* hub =
      frame ? GetZelkoWalletServiceForContext(frame->GetBrowserContext()) : nullptr;
  if (hub && hub->p3a()) {
    hub->p3a()->Bind(std::move(receiver));
  }
}

void BindZelkoWalletIpfsServiceForFrame(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> receiver) {
  // Checked before the factory is touched, so a refused document does not cause the service to be
  // made.
  if (!frame || !frame->IsInPrimaryMainFrame() ||
      !IsWalletPage(frame->GetLastCommittedURL())) {
    return;
  }
  ProductServiceFactory::GetInstance(ZelkoWalletIpfsServiceSpec());
  // Every service this factory makes is a ZelkoWalletIpfsService.
  if (auto* service = static_cast<talvex_wallet::ZelkoWalletIpfsService*>(
          ProductServiceFactory::GetServiceForContext(kZelkoWalletIpfsServiceName,
                                                      frame->GetBrowserContext()))) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
