// The browser's way to the wallet's utility service: starts it in a utility
// context of its own and asks it for a Zcash reply decoder. The service's
// pipe is dropped when it closes or after ten minutes without calls, so an
// idle context ends; the next decoder request starts a new one.
// One per browser process, made on first use and never destroyed.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZELKO_WALLET_UTILS_SERVICE_HOLDER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZELKO_WALLET_UTILS_SERVICE_HOLDER_H_

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "mojo/public/cpp/bindings/pending_associated_receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_wallet {

class ZelkoWalletUtilsServiceHolder {
 public:
  static constexpr base::TimeDelta kIdleTimeout = base::Seconds(600);

  static ZelkoWalletUtilsServiceHolder* GetInstance();

  ZelkoWalletUtilsServiceHolder(const ZelkoWalletUtilsServiceHolder&) = delete;
  ZelkoWalletUtilsServiceHolder& operator=(const ZelkoWalletUtilsServiceHolder&) = delete;

  // Starts a utility context with the service and has it bind `receiver`.
  void LaunchZelkoWalletUtilsService(
      mojo::PendingAssociatedReceiver<zelko_wallet::mojom::ZCashDecoder> receiver);

  bool is_bound_for_testing() const { return remote_.is_bound(); }
  void SetIdleTimeoutForTesting(base::TimeDelta timeout) { idle_timeout_ = timeout; }

 private:
  ZelkoWalletUtilsServiceHolder();
  ~ZelkoWalletUtilsServiceHolder();

  SEQUENCE_CHECKER(sequence_checker_);
  mojo::Remote<zelko_wallet::mojom::ZelkoWalletUtilsService> remote_;
  base::TimeDelta idle_timeout_ = kIdleTimeout;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZELKO_WALLET_UTILS_SERVICE_HOLDER_H_
