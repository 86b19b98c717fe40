// ZCashDecoderImpl: decodes the Zcash light-wallet server's reply bodies
// (one gRPC frame holding one protocol-buffer message) into the wallet's
// records, in the utility context, so the browser never parses them. A
// body that is not exactly one uncompressed frame of a well-formed message
// answers null. Stateless; lives on the utility context's sequence.
#ifndef COMPONENTS_TALVEX_WALLET_UTILITY_ZCASH_DECODER_IMPL_H_
#define COMPONENTS_TALVEX_WALLET_UTILITY_ZCASH_DECODER_IMPL_H_

#include <string>

#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"

namespace talvex_wallet {

class ZCashDecoderImpl : public zelko_wallet::mojom::ZCashDecoder {
 public:
  ZCashDecoderImpl();
  ZCashDecoderImpl(const ZCashDecoderImpl&) = delete;
  ZCashDecoderImpl& operator=(const ZCashDecoderImpl&) = delete;
  ~ZCashDecoderImpl() override;

  // zelko_wallet::mojom::ZCashDecoder:
  void ParseBlockID(const std::string& data, ParseBlockIDCallback callback) override;
  void ParseGetAddressUtxosResponse(const std::string& data,
                                    ParseGetAddressUtxosResponseCallback callback) override;
  void ParseSendResponse(const std::string& data, ParseSendResponseCallback callback) override;
  void ParseRawTransaction(const std::string& data,
                           ParseRawTransactionCallback callback) override;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_UTILITY_ZCASH_DECODER_IMPL_H_
