/*
 * Each public method is one reply type of the same short path: `Decode` strips the gRPC frame,
 * hands the message inside to the matching `zcash_messages` parser, and the result goes straight
 * to the callback. The callback runs before the method returns, on failure too, so a caller gets a
 * null record rather than silence.
 */
#include "components/talvex_wallet/utility/zcash_decoder_impl.h"

#include <utility>

#include "components/talvex_wallet/browser/zcash/zcash_light_wallet_messages.h"

namespace talvex_wallet {
namespace {

// The return type is whatever `parse` returns, so that type must be constructible from nullptr: a
// bad frame ends here, without calling `parse`.
template <typename Parse>
auto Decode(const std::string& data, Parse parse) -> decltype(parse(std::string_view())) {
  std::optional<std::string_view> message = zcash_messages::UnwrapGrpcFrame(data);
  if (!message) return nullptr;
  return parse(*message);
}

}  // namespace

ZCashDecoderImpl::ZCashDecoderImpl() = default;
ZCashDecoderImpl::~ZCashDecoderImpl() = default;

void ZCashDecoderImpl::ParseBlockID(const std::string& data, ParseBlockIDCallback callback) {
  std::move(callback).Run(Decode(data, &zcash_messages::ParseBlockID));
}

void ZCashDecoderImpl::ParseGetAddressUtxosResponse(
    const std::string& data, ParseGetAddressUtxosResponseCallback callback) {
  std::move(callback).Run(Decode(data, &zcash_messages::ParseGetAddressUtxosResponse));
}

void ZCashDecoderImpl::ParseSendResponse(const std::string& data,
                                         ParseSendResponseCallback callback) {
  std::move(callback).Run(Decode(data, &zcash_messages::ParseSendResponse));
}

void ZCashDecoderImpl::ParseRawTransaction(const std::string& data,
                                           ParseRawTransactionCallback callback) {
  std::move(callback).Run(Decode(data, &zcash_messages::ParseRawTransaction));
}

}  // namespace talvex_wallet
