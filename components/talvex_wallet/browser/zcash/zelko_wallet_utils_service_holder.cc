#include "components/talvex_wallet/browser/zcash/zelko_wallet_utils_service_holder.h"

#include <utility>

#include "content/public/browser/service_process_host.h"

namespace talvex_wallet {

// static
ZelkoWalletUtilsServiceHolder* ZelkoWalletUtilsServiceHolder::GetInstance() {
  // Kept to the end of the browser process.
  static ZelkoWalletUtilsServiceHolder* holder = new ZelkoWalletUtilsServiceHolder();
  return holder;
}

ZelkoWalletUtilsServiceHolder::ZelkoWalletUtilsServiceHolder() = default;
ZelkoWalletUtilsServiceHolder::~ZelkoWalletUtilsServiceHolder() = default;

zelko_wallet::mojom::ZCashDecoder* ZelkoWalletUtilsServiceHolder::GetDecoder() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The decoder travels on the service's pipe: once that closed, the
  // decoder is gone too, even before its own disconnection is seen.
  if (!remote_.is_bound()) decoder_.reset();
  if (!decoder_.is_bound()) {
    // A running service whose decoder closed makes a new one on request; a
    // service that is gone is started again.
    if (!remote_.is_bound()) LaunchZelkoWalletUtilsService();
    remote_->CreateZCashDecoder(decoder_.BindNewEndpointAndPassReceiver());
    decoder_.reset_on_disconnect();
  }
  return decoder_.get();
}

void ZelkoWalletUtilsServiceHolder::LaunchZelkoWalletUtilsService() {
  content::ServiceProcessHost::Launch(
      remote_.BindNewPipeAndPassReceiver(),
      content::ServiceProcessHost::Options().WithDisplayName("Talvex Wallet Utilities"));
  remote_.reset_on_disconnect();
  remote_.reset_on_idle_timeout(idle_timeout_);
}

}  // namespace talvex_wallet
