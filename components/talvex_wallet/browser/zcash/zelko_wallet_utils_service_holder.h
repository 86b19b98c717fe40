// The browser's way to the wallet's utility service: starts it in a utility
// context of its own and holds the one Zcash reply decoder it hands out,
// which every Zcash client of the browser process calls. A second client
// therefore never restarts the service under the first one's decodes. The
// service's pipe is dropped when it closes or after ten minutes without
// calls, so an idle context ends (and the decoder with it); the next decode
// starts a new one.
// One per browser process, made on first use and never destroyed.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZELKO_WALLET_UTILS_SERVICE_HOLDER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZELKO_WALLET_UTILS_SERVICE_HOLDER_H_

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "mojo/public/cpp/bindings/associated_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_wallet {

class ZelkoWalletUtilsServiceHolder {
 public:
  static constexpr base::TimeDelta kIdleTimeout = base::Seconds(600);

  static ZelkoWalletUtilsServiceHolder* GetInstance();

  ZelkoWalletUtilsServiceHolder(const ZelkoWalletUtilsServiceHolder&) = delete;
  ZelkoWalletUtilsServiceHolder& operator=(const ZelkoWalletUtilsServiceHolder&) = delete;

  // The shared decoder, connected first when it is not: through the running
  // service when there is one, otherwise through a service started in a new
  // utility context. Calls may be made at once. A call whose connection
  // closes before it is answered is dropped unanswered, so callers attach
  // their own answer for that case.
  zelko_wallet::mojom::ZCashDecoder* GetDecoder();

  bool is_bound_for_testing() const { return remote_.is_bound(); }
  // Ends the service and its decoder, as an idle timeout does: a test's
  // utility client must not serve the next test.
  void ResetForTesting() {
    decoder_.reset();
    remote_.reset();
  }
  void SetIdleTimeoutForTesting(base::TimeDelta timeout) { idle_timeout_ = timeout; }

 private:
  ZelkoWalletUtilsServiceHolder();
  ~ZelkoWalletUtilsServiceHolder();

  void LaunchZelkoWalletUtilsService();

  SEQUENCE_CHECKER(sequence_checker_);
  mojo::Remote<zelko_wallet::mojom::ZelkoWalletUtilsService> remote_;
  mojo::AssociatedRemote<zelko_wallet::mojom::ZCashDecoder> decoder_;
  base::TimeDelta idle_timeout_ = kIdleTimeout;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZELKO_WALLET_UTILS_SERVICE_HOLDER_H_
