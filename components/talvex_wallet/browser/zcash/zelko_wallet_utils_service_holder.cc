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

void ZelkoWalletUtilsServiceHolder::LaunchZelkoWalletUtilsService(
    mojo::PendingAssociatedReceiver<zelko_wallet::mojom::ZCashDecoder> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::ServiceProcessHost::Launch(
      remote_.BindNewPipeAndPassReceiver(),
      content::ServiceProcessHost::Options().WithDisplayName("Talvex Wallet Utilities"));
  remote_.reset_on_disconnect();
  remote_.reset_on_idle_timeout(idle_timeout_);
  remote_->CreateZCashDecoder(std::move(receiver));
}

}  // namespace talvex_wallet
