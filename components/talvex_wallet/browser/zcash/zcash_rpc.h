// ZCashRpc: the Zcash wallet's client of a light-wallet server (gRPC
// service cash.z.wallet.sdk.rpc.CompactTxStreamer), spoken to with gRPC
// message framing over plain POSTs. Replies are never parsed here: each
// body goes, raw, to the wallet's decoder in a utility context, which
// answers with records. Every load has a time limit and a body limit.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_RPC_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_RPC_H_

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/talvex_wallet/browser/value_or_error_text.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "url/gurl.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}

namespace talvex_wallet {

class ZCashRpc {
 public:
  using GetUtxoListCallback =
      base::OnceCallback<void(ValueOrErrorText<zelko_wallet::mojom::GetAddressUtxosResponsePtr>)>;
  using GetLatestBlockCallback =
      base::OnceCallback<void(ValueOrErrorText<zelko_wallet::mojom::BlockIDPtr>)>;
  using GetTransactionCallback =
      base::OnceCallback<void(ValueOrErrorText<zelko_wallet::mojom::RawTransactionPtr>)>;
  using SendTransactionCallback =
      base::OnceCallback<void(ValueOrErrorText<zelko_wallet::mojom::SendResponsePtr>)>;
  using IsKnownAddressCallback = base::OnceCallback<void(ValueOrErrorText<bool>)>;

  static constexpr char kContentType[] = "application/grpc+proto";
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);
  // Reply limits: a short message, and the outputs of an address with many
  // of them or a whole transaction.
  static constexpr size_t kMaxSmallReplyBytes = 5000;
  static constexpr size_t kMaxUtxoReplyBytes = 2 * 1024 * 1024;
  static constexpr size_t kMaxTransactionReplyBytes = 4 * 1024 * 1024;
  // The first streamed message may be no longer.
  static constexpr uint32_t kMaxStreamMessageBytes = 10000;

  ZCashRpc(PrefService* prefs,
           scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  ZCashRpc(const ZCashRpc&) = delete;
  ZCashRpc& operator=(const ZCashRpc&) = delete;
  virtual ~ZCashRpc();

  virtual void GetUtxoList(const std::string& chain_id, const std::string& address,
                           GetUtxoListCallback callback);
  virtual void GetLatestBlock(const std::string& chain_id, GetLatestBlockCallback callback);
  virtual void GetTransaction(const std::string& chain_id, const std::string& tx_hash,
                              GetTransactionCallback callback);
  virtual void SendTransaction(const std::string& chain_id, const std::vector<uint8_t>& data,
                               SendTransactionCallback callback);
  virtual void IsKnownAddress(const std::string& chain_id, const std::string& address,
                              uint64_t block_start, uint64_t block_end,
                              IsKnownAddressCallback callback);

 private:
  class StreamConsumer;
  using Loaders = std::list<std::unique_ptr<network::SimpleURLLoader>>;
  using BodyCallback = base::OnceCallback<void(ValueOrErrorText<std::string>)>;

  std::optional<GURL> RequestUrl(const std::string& chain_id, const std::string& method);
  std::unique_ptr<network::SimpleURLLoader> MakeGRPCLoader(const GURL& url,
                                                           const std::string& message);
  // Posts `message` and delivers the reply body (or the error text).
  void RequestUnary(const GURL& url, const std::string& message, size_t max_body_size,
                    BodyCallback callback);
  void OnUnaryResponse(Loaders::iterator loader, BodyCallback callback,
                       std::optional<std::string> body);
  void OnStreamDone(Loaders::iterator loader, StreamConsumer* consumer,
                    IsKnownAddressCallback callback, ValueOrErrorText<bool> result);
  // The browser process's one decoder, shared with every other client.
  zelko_wallet::mojom::ZCashDecoder* Decoder();

  SEQUENCE_CHECKER(sequence_checker_);
  raw_ptr<PrefService> prefs_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  Loaders loaders_;
  std::list<std::unique_ptr<StreamConsumer>> consumers_;
  base::WeakPtrFactory<ZCashRpc> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_RPC_H_
