// BitcoinRpc: the wallet's client of a Bitcoin block-explorer REST API
// (chain height, fee estimates, one transaction, one address's statistics
// and unspent outputs, posting a transaction). The endpoint of a network
// comes from the wallet's network settings. Reads to a host outside the
// wallet proxy go through a first-in-first-out queue that keeps at most
// "rpc_throttle" of them in flight; posts are never queued. Each answer is
// delivered once, as the value or as an error text. Every load has a time
// limit and a body limit.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_RPC_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_RPC_H_

#include <cstdint>
#include <map>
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
#include "components/api_request_helper/api_request_helper.h"
#include "components/talvex_wallet/browser/replies/bitcoin_replies.h"
#include "components/talvex_wallet/browser/value_or_error_text.h"
#include "url/gurl.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {


class BitcoinRpc {
 public:
  using RpcTransaction = bitcoin_replies::Transaction;
  using RpcAddressStats = bitcoin_replies::AddressStats;
  using RpcUnspentOutput = bitcoin_replies::UnspentOutput;
  using UnspentOutputs = std::vector<RpcUnspentOutput>;
  using FeeEstimates = std::map<uint32_t, double>;

  using GetChainHeightCallback = base::OnceCallback<void(ValueOrErrorText<uint32_t>)>;
  using GetFeeEstimatesCallback = base::OnceCallback<void(ValueOrErrorText<FeeEstimates>)>;
  using GetTransactionCallback = base::OnceCallback<void(ValueOrErrorText<RpcTransaction>)>;
  using GetAddressStatsCallback = base::OnceCallback<void(ValueOrErrorText<RpcAddressStats>)>;
  using GetUtxoListCallback = base::OnceCallback<void(ValueOrErrorText<UnspentOutputs>)>;
  using PostTransactionCallback = base::OnceCallback<void(ValueOrErrorText<std::string>)>;

  // Limits of every load (the explorer is an outside server).
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);
  static constexpr uint64_t kMaxReplyBytes = 8 * 1024 * 1024;

  BitcoinRpc(PrefService* prefs,
             scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  BitcoinRpc(const BitcoinRpc&) = delete;
  BitcoinRpc& operator=(const BitcoinRpc&) = delete;
  virtual ~BitcoinRpc();

  virtual void GetChainHeight(const std::string& chain_id, GetChainHeightCallback callback);
  virtual void GetFeeEstimates(const std::string& chain_id, GetFeeEstimatesCallback callback);
  virtual void GetTransaction(const std::string& chain_id, const std::string& txid,
                              GetTransactionCallback callback);
  virtual void GetAddressStats(const std::string& chain_id, const std::string& address,
                               GetAddressStatsCallback callback);
  virtual void GetUtxoList(const std::string& chain_id, const std::string& address,
                           GetUtxoListCallback callback);
  virtual void PostTransaction(const std::string& chain_id,
                               const std::vector<uint8_t>& transaction,
                               PostTransactionCallback callback);

  // Readers of the parsed replies, public for the fuzzer. Each gives the
  // value or the parsing-error message.
  static ValueOrErrorText<uint32_t> ReadChainHeight(const base::Value& value);
  static ValueOrErrorText<FeeEstimates> ReadFeeEstimates(const base::Value& value);
  static ValueOrErrorText<RpcTransaction> ReadTransaction(const base::Value& value);
  static ValueOrErrorText<RpcAddressStats> ReadAddressStats(const base::Value& value);
  static ValueOrErrorText<UnspentOutputs> ReadUtxoList(const base::Value& value);
  static ValueOrErrorText<std::string> ReadPostedTxid(const base::Value& value);
  // The reply conversions: a text body as a one-string JSON list (written by
  // the JSON writer, so any body text stays one string), and every number
  // of a JSON body turned into its decimal text.
  static std::optional<std::string> WrapTextAsJsonList(const std::string& body);
  static std::optional<std::string> NumbersToStrings(const std::string& body);

 private:
  struct QueuedRequest;
  struct EndpointQueue;
  using ResultCallback = api_request_helper::APIRequestHelper::ResultCallback;
  using Conversion = api_request_helper::APIRequestHelper::ResponseConversionCallback;

  // The request URL, or none for an unusable endpoint or identifier.
  std::optional<GURL> RequestUrl(const std::string& chain_id, const std::string& suffix);
  void RequestInternal(const GURL& url, ResultCallback callback, Conversion conversion);
  void MaybeStartQueuedRequest(const GURL& endpoint);
  void OnRequestInternalDone(const GURL& endpoint, ResultCallback callback,
                             api_request_helper::APIRequestResult result);
  api_request_helper::APIRequestOptions Options() const;

  SEQUENCE_CHECKER(sequence_checker_);
  raw_ptr<PrefService> prefs_;
  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  std::map<std::string, std::unique_ptr<EndpointQueue>> endpoints_;
  base::WeakPtrFactory<BitcoinRpc> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_RPC_H_
