/*
 * Serves one remote interface and, through it, creates a decoder with its own associated receiver.
 * The pair is created together and cleared together, and a non-null `decoder_receiver_` is what
 * marks the slot as taken.
 */
#include "components/talvex_wallet/utility/zelko_wallet_utils_service_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/utility/zcash_decoder_impl.h"

namespace talvex_wallet {

ZelkoWalletUtilsServiceImpl::ZelkoWalletUtilsServiceImpl(
    mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletUtilsService> receiver)
    : receiver_(this, std::move(receiver)) {}

ZelkoWalletUtilsServiceImpl::~ZelkoWalletUtilsServiceImpl() {
  // The receiver holds a raw pointer to the decoder, so it goes first.
  decoder_receiver_.reset();
  decoder_.reset();
}

void ZelkoWalletUtilsServiceImpl::SetDisconnectHandler(base::OnceClosure handler) {
  receiver_.set_disconnect_handler(std::move(handler));
}

void ZelkoWalletUtilsServiceImpl::CreateZCashDecoder(
    mojo::PendingAssociatedReceiver<zelko_wallet::mojom::ZCashDecoder> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // One decoder at a time; the new receiver is dropped and closes.
  if (decoder_receiver_) return;
  decoder_ = std::make_unique<ZCashDecoderImpl>();
  decoder_receiver_ = std::make_unique<mojo::AssociatedReceiver<zelko_wallet::mojom::ZCashDecoder>>(
      decoder_.get(), std::move(receiver));
  // `Unretained` holds because this object owns the receiver, and a destroyed receiver no longer
  // runs its handler.
  decoder_receiver_->set_disconnect_handler(base::BindOnce(
      &ZelkoWalletUtilsServiceImpl::OnDecoderDisconnected, base::Unretained(this)));
}

void ZelkoWalletUtilsServiceImpl::OnDecoderDisconnected() {
  // Clearing the receiver lets the next `CreateZCashDecoder` through.
  decoder_receiver_.reset();
  decoder_.reset();
}

}  // namespace talvex_wallet
