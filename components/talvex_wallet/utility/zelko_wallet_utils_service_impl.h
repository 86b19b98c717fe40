// ZelkoWalletUtilsServiceImpl: the wallet's service in a utility context.
// It hands out Zcash reply decoders over its own pipe, at most one live
// decoder at a time: while the last one is connected a further receiver is
// dropped (its caller sees the disconnection and asks again later).
// Lives on the utility context's sequence.
#ifndef COMPONENTS_TALVEX_WALLET_UTILITY_ZELKO_WALLET_UTILS_SERVICE_IMPL_H_
#define COMPONENTS_TALVEX_WALLET_UTILITY_ZELKO_WALLET_UTILS_SERVICE_IMPL_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "mojo/public/cpp/bindings/associated_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace talvex_wallet {

class ZCashDecoderImpl;

class ZelkoWalletUtilsServiceImpl : public zelko_wallet::mojom::ZelkoWalletUtilsService {
 public:
  explicit ZelkoWalletUtilsServiceImpl(
      mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletUtilsService> receiver);
  ZelkoWalletUtilsServiceImpl(const ZelkoWalletUtilsServiceImpl&) = delete;
  ZelkoWalletUtilsServiceImpl& operator=(const ZelkoWalletUtilsServiceImpl&) = delete;
  ~ZelkoWalletUtilsServiceImpl() override;

  // For the utility context's service factory: runs when the pipe closes.
  void SetDisconnectHandler(base::OnceClosure handler);

  // zelko_wallet::mojom::ZelkoWalletUtilsService:
  void CreateZCashDecoder(
      mojo::PendingAssociatedReceiver<zelko_wallet::mojom::ZCashDecoder> receiver) override;

 private:
  void OnDecoderDisconnected();

  SEQUENCE_CHECKER(sequence_checker_);
  mojo::Receiver<zelko_wallet::mojom::ZelkoWalletUtilsService> receiver_;
  std::unique_ptr<ZCashDecoderImpl> decoder_;
  std::unique_ptr<mojo::AssociatedReceiver<zelko_wallet::mojom::ZCashDecoder>> decoder_receiver_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_UTILITY_ZELKO_WALLET_UTILS_SERVICE_IMPL_H_
