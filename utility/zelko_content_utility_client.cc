/*
 * Fills the utility process's service factory with two mojo services, so that a request carrying a
 * service's interface name builds the matching implementation around the receiver that came with
 * it.
 */
#include "utility/zelko_content_utility_client.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "components/services/ipfs/ipfs_service_impl.h"
#include "components/talvex_wallet/utility/zelko_wallet_utils_service_impl.h"
#include "mojo/public/cpp/bindings/service_factory.h"

void ZelkoContentUtilityClient::RegisterMainThreadServices(mojo::ServiceFactory& services) {
  services.Add<zelko_wallet::mojom::ZelkoWalletUtilsService>(base::BindRepeating(
      [](mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletUtilsService> receiver) {
        // Ownership passes to the factory, which keeps the service until its connection closes.
        return std::make_unique<talvex_wallet::ZelkoWalletUtilsServiceImpl>(std::move(receiver));
      }));
  // The IPFS node's launcher, which the browser starts by its name.
  services.Add<ipfs::mojom::IpfsService>(
      base::BindRepeating([](mojo::PendingReceiver<ipfs::mojom::IpfsService> receiver) {
        return std::make_unique<ipfs::IpfsServiceImpl>(std::move(receiver));
      }));
}
