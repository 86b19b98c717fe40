// JsonRpcService: a profile's view of the chains. Every chain query of the
// wallet goes through it: it POSTs JSON-RPC 2.0 requests to the endpoint of
// the chosen network, reads the replies into wallet values, keeps which
// network is selected per coin and per site, admits user-added networks,
// queues the pages' add-chain and switch-chain requests and resolves
// decentralised names (ENS with off-chain lookups, SNS, Unstoppable
// Domains). The wallet's pages reach it over zelko_wallet.mojom.JsonRpcService;
// browser-side callers call it directly.
//
// Every chain query answers through one callback whose last two values are
// an error code and an error text: code 0 with "" on success, and empty
// result values whenever the code is not 0. Every request has a time limit
// and a body-size limit (RequestLimits); a node that stalls, floods or
// answers garbage gets the internal error, never a hang.
//
// Lives on the UI sequence. Reply handlers hold the service weakly: a reply
// that arrives after the service is gone is dropped with its callback.
//
// Two levels: JsonRpcService_ZelkoImpl holds the request path and nearly
// every operation; JsonRpcService, the one the profile's service factory
// builds, adds the NFT data client and the operations that need it or that
// ask both Solana token programs. Only JsonRpcService serves a profile.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/browser/eth_receipt.h"
#include "components/talvex_wallet/browser/sns_resolver_task.h"
#include "components/talvex_wallet/browser/solana_requests.h"
#include "components/talvex_wallet/browser/solana_response_parser.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "url/gurl.h"
#include "url/origin.h"

class PrefService;

namespace talvex_wallet {
class EnsResolverTask;
class NftMetadataFetcher;
class SimpleHashClient;
struct EnsTaskResult;
struct EnsTaskError;
template <typename Task, typename Callback>
class NameResolutionTaskMap;
template <typename Key, typename Result>
class UnstoppableDomainsMultichainCalls;
}  // namespace talvex_wallet

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

class JsonRpcService_ZelkoImpl : public KeyedService, public zelko_wallet::mojom::JsonRpcService {
 public:
  using ProviderError = zelko_wallet::mojom::ProviderError;
  using FilecoinProviderError = zelko_wallet::mojom::FilecoinProviderError;
  using CoinType = zelko_wallet::mojom::CoinType;
  using APIRequestResult = api_request_helper::APIRequestResult;
  using ResponseConversion = api_request_helper::APIRequestHelper::ResponseConversionCallback;

  // The bounds of one chain request (and of one name-service or off-chain
  // gateway request): the load is cancelled after `timeout`, and a body
  // larger than `max_body_size` bytes is refused unread.
  struct RequestLimits {
    base::TimeDelta timeout = base::Seconds(30);
    uint64_t max_body_size = 8u << 20;
  };

  // `prefs` and `local_state` must outlive the service; `local_state` may be
  // null (the name-service settings then read as their defaults).
  JsonRpcService_ZelkoImpl(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                           PrefService* prefs, PrefService* local_state);
  JsonRpcService_ZelkoImpl(const JsonRpcService_ZelkoImpl&) = delete;
  JsonRpcService_ZelkoImpl& operator=(const JsonRpcService_ZelkoImpl&) = delete;
  ~JsonRpcService_ZelkoImpl() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::JsonRpcService> receiver);
  mojo::PendingRemote<zelko_wallet::mojom::JsonRpcService> MakeRemote();

  void SetRequestLimitsForTesting(const RequestLimits& limits) { limits_ = limits; }
  // Reads NFT metadata documents (the pin service shares it).
  NftMetadataFetcher* nft_metadata_fetcher() { return nft_metadata_fetcher_.get(); }
  const RequestLimits& request_limits() const { return limits_; }

  // The request path of every query: POSTs `payload` to `network_url` with
  // the common headers and the service's limits. An invalid URL sends
  // nothing and answers at once with status 400 and network error -9.
  void RequestInternal(const std::string& payload, bool auto_retry_on_network_change,
                       const GURL& network_url,
                       base::OnceCallback<void(APIRequestResult)> callback,
                       ResponseConversion conversion = ResponseConversion());

  // Reads the JSON-RPC "error" object of a reply: -32700 with the parsing
  // message when there is none; codes the enumeration does not know read
  // as -1.
  static void ParseErrorResult(const base::Value& body, ProviderError* code,
                               std::string* message);
  static void ParseFilErrorResult(const base::Value& body, FilecoinProviderError* code,
                                  std::string* message);
  static void ParseSolanaErrorResult(const base::Value& body,
                                     zelko_wallet::mojom::SolanaProviderError* code,
                                     std::string* message);

  // --- Networks.
  bool SetNetwork(const std::string& chain_id, CoinType coin,
                  const std::optional<url::Origin>& origin);
  zelko_wallet::mojom::NetworkInfoPtr GetNetworkSync(CoinType coin,
                                                     const std::optional<url::Origin>& origin);
  // A page's "wallet_addEthereumChain": "" when queued, else the refusal.
  std::string AddEthereumChainForOrigin(zelko_wallet::mojom::NetworkInfoPtr network,
                                        const url::Origin& origin);
  // A page's "wallet_switchEthereumChain": true when queued for the user's
  // decision, false when `callback` was answered at once (unknown chain,
  // already selected, another request of the origin waiting). `callback`
  // gets the provider's answer (id, response, reject).
  using SwitchChainCallback = base::OnceCallback<void(base::Value id, base::Value response,
                                                      bool reject)>;
  bool AddSwitchEthereumChainRequest(const std::string& chain_id, const url::Origin& origin,
                                     base::Value id, SwitchChainCallback callback);
  // Clears the network preferences and refuses every pending add-chain and
  // switch-chain request.
  void Reset();

  // --- Chain queries called in the browser process.
  using UintResultCallback =
      base::OnceCallback<void(Uint256 value, ProviderError error, const std::string& message)>;
  using StringResultCallback = base::OnceCallback<void(const std::string& value,
                                                       ProviderError error,
                                                       const std::string& message)>;
  using FeeHistoryCallback = base::OnceCallback<void(
      const std::vector<std::string>& base_fee_per_gas, const std::vector<double>& gas_used_ratio,
      const std::string& oldest_block, const std::vector<std::vector<std::string>>& reward,
      ProviderError error, const std::string& message)>;
  using ReceiptCallback = base::OnceCallback<void(const EthTransactionReceipt& receipt,
                                                  ProviderError error,
                                                  const std::string& message)>;
  using BlockCallback = base::OnceCallback<void(base::Value block, ProviderError error,
                                                const std::string& message)>;
  using LogsCallback = base::OnceCallback<void(const std::vector<EthLog>& logs,
                                               base::Value raw_reply, ProviderError error,
                                               const std::string& message)>;

  void GetBlockNumber(const std::string& chain_id, UintResultCallback callback);
  void GetFeeHistory(const std::string& chain_id, FeeHistoryCallback callback);
  void GetEthTransactionCount(const std::string& chain_id, const std::string& address,
                              UintResultCallback callback);
  void GetTransactionReceipt(const std::string& chain_id, const std::string& tx_hash,
                             ReceiptCallback callback);
  void SendRawTransaction(const std::string& chain_id, const std::string& signed_tx,
                          StringResultCallback callback);
  void GetEstimateGas(const std::string& chain_id, const std::string& from,
                      const std::string& to, const std::string& gas,
                      const std::string& gas_price, const std::string& value,
                      const std::string& data, StringResultCallback callback);
  void GetGasPrice(const std::string& chain_id, StringResultCallback callback);
  // The latest block's base fee; "" with code 0 for a chain without one.
  void GetBaseFeePerGas(const std::string& chain_id, StringResultCallback callback);
  void GetBlockByNumber(const std::string& chain_id, const std::string& block,
                        BlockCallback callback);
  void EthGetLogs(const std::string& chain_id, base::Value::Dict filter, LogsCallback callback);
  // A read-only "eth_call" of `data` on `to` at the latest block; the
  // result's hex text.
  void EthCall(const std::string& chain_id, const std::string& to, const std::string& data,
               StringResultCallback callback);

  // --- Filecoin queries called in the browser process.
  using FilUint64Callback = base::OnceCallback<void(uint64_t value, FilecoinProviderError error,
                                                    const std::string& message)>;
  using FilNonceCallback = base::OnceCallback<void(Uint256 nonce, FilecoinProviderError error,
                                                   const std::string& message)>;
  using FilExitCodeCallback = base::OnceCallback<void(int64_t exit_code,
                                                      FilecoinProviderError error,
                                                      const std::string& message)>;
  using FilEstimateGasCallback = base::OnceCallback<void(
      const std::string& gas_premium, const std::string& gas_fee_cap, int64_t gas_limit,
      FilecoinProviderError error, const std::string& message)>;
  using FilSendCallback = base::OnceCallback<void(const std::string& cid,
                                                  FilecoinProviderError error,
                                                  const std::string& message)>;
  void GetFilTransactionCount(const std::string& chain_id, const std::string& address,
                              FilNonceCallback callback);
  void GetFilBlockHeight(const std::string& chain_id, FilUint64Callback callback);
  void GetFilStateSearchMsgLimited(const std::string& chain_id, const std::string& cid,
                                   uint64_t period, FilExitCodeCallback callback);
  void GetFilEstimateGas(const std::string& chain_id, const std::string& from,
                         const std::string& to, const std::string& gas_premium,
                         const std::string& gas_fee_cap, int64_t gas_limit, uint64_t nonce,
                         const std::string& max_fee, const std::string& value,
                         FilEstimateGasCallback callback);
  void SendFilecoinTransaction(const std::string& chain_id, const std::string& signed_message,
                               FilSendCallback callback);

  // --- Contract queries called in the browser process.
  using BoolResultCallback =
      base::OnceCallback<void(bool value, ProviderError error, const std::string& message)>;
  using NftStandardCallback = base::OnceCallback<void(
      const std::optional<std::string>& interface_id, ProviderError error,
      const std::string& message)>;
  using TokenUriCallback = base::OnceCallback<void(const GURL& uri, ProviderError error,
                                                   const std::string& message)>;
  // ERC-165: whether `contract` implements `interface_id` ("0x" and 8 hex
  // digits).
  void GetSupportsInterface(const std::string& contract, const std::string& interface_id,
                            const std::string& chain_id, BoolResultCallback callback);
  // The first of `interface_ids`, from `index` on, that `contract` supports;
  // asked one after another.
  void GetNftStandard(const std::string& contract, const std::string& chain_id,
                      const std::vector<std::string>& interface_ids, size_t index,
                      NftStandardCallback callback);
  // The metadata URI of a token: tokenURI for the ERC-721 metadata
  // interface id "0x5b5e139f", uri for the ERC-1155 one "0x0e89341c".
  void GetEthTokenUri(const std::string& chain_id, const std::string& contract,
                      const std::string& token_id, const std::string& interface_id,
                      TokenUriCallback callback);

  // --- zelko_wallet::mojom::JsonRpcService
  void AddChain(zelko_wallet::mojom::NetworkInfoPtr chain, AddChainCallback callback) override;
  void AddEthereumChainRequestCompleted(const std::string& chain_id, bool approved) override;
  void RemoveChain(const std::string& chain_id, CoinType coin,
                   RemoveChainCallback callback) override;
  void GetPendingAddChainRequests(GetPendingAddChainRequestsCallback callback) override;
  void NotifySwitchChainRequestProcessed(const std::string& request_id, bool approved) override;
  void GetPendingSwitchChainRequests(GetPendingSwitchChainRequestsCallback callback) override;
  void SetNetwork(const std::string& chain_id, CoinType coin,
                  const std::optional<url::Origin>& origin, SetNetworkCallback callback) override;
  void GetNetwork(CoinType coin, const std::optional<url::Origin>& origin,
                  GetNetworkCallback callback) override;
  void GetAllNetworks(CoinType coin, GetAllNetworksCallback callback) override;
  void GetCustomNetworks(CoinType coin, GetCustomNetworksCallback callback) override;
  void GetKnownNetworks(CoinType coin, GetKnownNetworksCallback callback) override;
  void GetHiddenNetworks(CoinType coin, GetHiddenNetworksCallback callback) override;
  void RemoveHiddenNetwork(CoinType coin, const std::string& chain_id,
                           RemoveHiddenNetworkCallback callback) override;
  void AddHiddenNetwork(CoinType coin, const std::string& chain_id,
                        AddHiddenNetworkCallback callback) override;
  void GetChainIdForCoin(CoinType coin, GetChainIdForCoinCallback callback) override;
  void GetChainIdForOrigin(CoinType coin, const url::Origin& origin,
                           GetChainIdForOriginCallback callback) override;
  void GetNetworkUrl(CoinType coin, const std::optional<url::Origin>& origin,
                     GetNetworkUrlCallback callback) override;
  void GetBalance(const std::string& address, CoinType coin, const std::string& chain_id,
                  GetBalanceCallback callback) override;
  void GetCode(const std::string& address, CoinType coin, const std::string& chain_id,
               GetCodeCallback callback) override;
  void GetERC20TokenBalance(const std::string& contract, const std::string& address,
                            const std::string& chain_id,
                            GetERC20TokenBalanceCallback callback) override;
  void GetERC20TokenBalances(const std::vector<std::string>& token_contract_addresses,
                             const std::string& user_address, const std::string& chain_id,
                             GetERC20TokenBalancesCallback callback) override;
  void GetERC20TokenAllowance(const std::string& contract, const std::string& owner_address,
                              const std::string& spender_address, const std::string& chain_id,
                              GetERC20TokenAllowanceCallback callback) override;
  void GetERC721Metadata(const std::string& contract, const std::string& token_id,
                         const std::string& chain_id,
                         GetERC721MetadataCallback callback) override;
  void GetERC1155Metadata(const std::string& contract, const std::string& token_id,
                          const std::string& chain_id,
                          GetERC1155MetadataCallback callback) override;
  void GetUnstoppableDomainsResolveMethod(
      GetUnstoppableDomainsResolveMethodCallback callback) override;
  void GetEnsResolveMethod(GetEnsResolveMethodCallback callback) override;
  void GetEnsOffchainLookupResolveMethod(
      GetEnsOffchainLookupResolveMethodCallback callback) override;
  void GetSnsResolveMethod(GetSnsResolveMethodCallback callback) override;
  void SetUnstoppableDomainsResolveMethod(zelko_wallet::mojom::ResolveMethod method) override;
  void SetEnsResolveMethod(zelko_wallet::mojom::ResolveMethod method) override;
  void SetEnsOffchainLookupResolveMethod(zelko_wallet::mojom::ResolveMethod method) override;
  void SetSnsResolveMethod(zelko_wallet::mojom::ResolveMethod method) override;
  void EnsGetEthAddr(const std::string& domain, EnsGetEthAddrCallback callback) override;
  void EnsGetContentHash(const std::string& domain, EnsGetContentHashCallback callback) override;
  void SnsGetSolAddr(const std::string& domain, SnsGetSolAddrCallback callback) override;
  void SnsResolveHost(const std::string& domain, SnsResolveHostCallback callback) override;
  void UnstoppableDomainsGetWalletAddr(const std::string& domain,
                                       zelko_wallet::mojom::BlockchainTokenPtr token,
                                       UnstoppableDomainsGetWalletAddrCallback callback) override;
  void UnstoppableDomainsResolveDns(const std::string& domain,
                                    UnstoppableDomainsResolveDnsCallback callback) override;
  void Request(const std::string& chain_id, const std::string& json_payload,
               bool retry_on_network_change, base::Value id, CoinType coin,
               RequestCallback callback) override;
  void AddObserver(
      mojo::PendingRemote<zelko_wallet::mojom::JsonRpcServiceObserver> observer) override;
  void GetERC721OwnerOf(const std::string& contract, const std::string& token_id,
                        const std::string& chain_id, GetERC721OwnerOfCallback callback) override;
  void GetERC721TokenBalance(const std::string& contract_address, const std::string& token_id,
                             const std::string& account_address, const std::string& chain_id,
                             GetERC721TokenBalanceCallback callback) override;
  void GetERC1155TokenBalance(const std::string& contract_address, const std::string& token_id,
                              const std::string& account_address, const std::string& chain_id,
                              GetERC1155TokenBalanceCallback callback) override;
  void GetEthTokenInfo(const std::string& contract_address, const std::string& chain_id,
                       GetEthTokenInfoCallback callback) override;
  void GetSolanaBalance(const std::string& pubkey, const std::string& chain_id,
                        GetSolanaBalanceCallback callback) override;
  void GetSPLTokenAccountBalance(const std::string& wallet_address,
                                 const std::string& token_mint_address,
                                 const std::string& chain_id,
                                 GetSPLTokenAccountBalanceCallback callback) override;
  void GetSolTokenMetadata(const std::string& chain_id, const std::string& token_mint_address,
                           GetSolTokenMetadataCallback callback) override;
  void IsSolanaBlockhashValid(const std::string& chain_id, const std::string& blockhash,
                              const std::optional<std::string>& commitment,
                              IsSolanaBlockhashValidCallback callback) override;
  void GetSPLTokenBalances(const std::string& pubkey, const std::string& chain_id,
                           GetSPLTokenBalancesCallback callback) override;
  void GetAnkrTokensBalances(const std::string& account_address,
                             const std::vector<std::string>& chain_ids,
                             GetAnkrTokensBalancesCallback callback) override;
  void GetNftMetadatas(CoinType coin,
                       std::vector<zelko_wallet::mojom::NftIdentifierPtr> nft_identifiers,
                       GetNftMetadatasCallback callback) override;
  void GetNftBalances(const std::string& wallet_address,
                      std::vector<zelko_wallet::mojom::NftIdentifierPtr> nft_identifiers,
                      CoinType coin, GetNftBalancesCallback callback) override;

  // --- Name resolution called in the browser process.
  // The primary name of an address (its reverse record), answered only when
  // that name resolves back to the address.
  using EnsGetNameCallback = base::OnceCallback<void(const std::string& name,
                                                     ProviderError error,
                                                     const std::string& message)>;
  void EnsGetName(const std::string& address, EnsGetNameCallback callback);

  // --- Solana chain queries called in the browser process (transaction
  // manager, asset discovery). Each answers once: at once when a check
  // fails, else after the node's reply; never after the service is gone.
  using SolanaError = zelko_wallet::mojom::SolanaProviderError;
  using SolanaSendOptions = talvex_wallet::SolanaSendOptions;
  using SolanaSignatureStatus = talvex_wallet::SolanaSignatureStatus;
  using SolanaStringCallback =
      base::OnceCallback<void(const std::string&, SolanaError, const std::string&)>;
  using SolanaUint64Callback = base::OnceCallback<void(uint64_t, SolanaError, const std::string&)>;
  using SolanaLatestBlockhashCallback = base::OnceCallback<void(
      const std::string& blockhash, uint64_t last_valid_block_height, SolanaError,
      const std::string&)>;
  using SolanaSignatureStatusesCallback =
      base::OnceCallback<void(const std::vector<std::optional<SolanaSignatureStatus>>&,
                              SolanaError, const std::string&)>;
  using SolanaAccountInfoCallback = base::OnceCallback<void(
      const std::optional<SolanaAccountInfo>&, SolanaError, const std::string&)>;
  using SolanaAccountsCallback = base::OnceCallback<void(const std::vector<SolanaAccountInfo>&,
                                                         SolanaError, const std::string&)>;
  using SplTokenProgramCallback = base::OnceCallback<void(
      zelko_wallet::mojom::SPLTokenProgram, SolanaError, const std::string&)>;
  virtual void SendSolanaTransaction(const std::string& chain_id,
                                     const std::string& signed_transaction,
                                     std::optional<SolanaSendOptions> send_options,
                                     SolanaStringCallback callback);
  void GetSolanaLatestBlockhash(const std::string& chain_id,
                                SolanaLatestBlockhashCallback callback);
  void GetSolanaSignatureStatuses(const std::string& chain_id,
                                  const std::vector<std::string>& signatures,
                                  SolanaSignatureStatusesCallback callback);
  void GetSolanaAccountInfo(const std::string& chain_id, const std::string& pubkey,
                            SolanaAccountInfoCallback callback);
  void GetSolanaFeeForMessage(const std::string& chain_id, const std::string& message,
                              SolanaUint64Callback callback);
  void GetSolanaBlockHeight(const std::string& chain_id, SolanaUint64Callback callback);
  void GetSolanaTokenAccountsByOwner(const std::vector<uint8_t>& owner,
                                     const std::string& chain_id,
                                     SolanaAccountsCallback callback);
  // The token program that owns a mint: the user's asset list first, then
  // the chain (the answer is then written into the list's entry).
  void GetSPLTokenProgramByMint(const std::string& chain_id, const std::string& mint,
                                SplTokenProgramCallback callback);

  // The ERC-20 "symbol()" of `contract_address`: the first step of the
  // token information lookup. An unknown chain answers invalid parameters
  // without a request.
  void GetERC20TokenSymbol(const std::string& contract_address, const std::string& chain_id,
                           StringResultCallback callback);

  // The endpoint ENS lookups use: Ethereum mainnet, or the "ens-rpc-url"
  // switch (development).
  const GURL& ens_rpc_url() const { return ens_rpc_url_; }
  // Tests: the ENS endpoint, and whether off-chain gateways on loopback may
  // be used (the "ens-offchain-loopback-gateways" switch outside tests).
  void SetEnsEndpointForTesting(const GURL& ens_rpc_url, bool allow_loopback_gateways) {
    ens_rpc_url_ = ens_rpc_url;
    allow_loopback_gateways_ = allow_loopback_gateways;
  }
  // The Solana mainnet endpoint SNS lookups use, whatever network the
  // wallet has selected; the "sns-rpc-url" switch (development) or tests
  // set another.
  const GURL& sns_rpc_url() const { return sns_rpc_url_; }
  void SetSnsEndpointForTesting(const GURL& sns_rpc_url) { sns_rpc_url_ = sns_rpc_url; }
  void SetAnkrEndpointForTesting(const GURL& url) { ankr_url_ = url; }
  // Tests: the endpoint of a chain of the Unstoppable Domains lookups
  // ("0x89", "0x1").
  void SetUnstoppableDomainsEndpointForTesting(const std::string& chain_id, const GURL& url) {
    ud_rpc_urls_[chain_id] = url;
  }

 protected:
  PrefService* prefs() const { return prefs_; }
  // The last step of the token information lookup: the record from the
  // texts the three calls gave. Only a decimals text that is hex but does
  // not fit a signed 32-bit number is an error. This level leaves the
  // record's token program unknown.
  virtual void OnGetERC20TokenInfo(const std::string& contract_address,
                                   const std::string& chain_id, const std::string& symbol,
                                   const std::string& name, GetEthTokenInfoCallback callback,
                                   const std::string& decimals, ProviderError error,
                                   const std::string& message);
  // The reply step of GetSolanaAccountInfo.
  virtual void OnGetSolanaAccountInfo(SolanaAccountInfoCallback callback, APIRequestResult result);
  // The reply step of getTokenAccountBalance: a wallet without a token
  // account holds "0".
  void OnGetSPLTokenAccountBalance(GetSPLTokenAccountBalanceCallback callback,
                                   APIRequestResult result);

 private:
  struct PendingAddChainRequest;
  struct PendingSwitchChainRequest;

  void MaybeUpdateIsEip1559(const std::string& chain_id);
  void UpdateIsEip1559(const std::string& chain_id, const std::string& base_fee,
                       ProviderError error, const std::string& message);
  template <typename Event>
  void NotifyObservers(Event event);

  void OnEthChainIdValidated(zelko_wallet::mojom::NetworkInfoPtr network, GURL endpoint,
                             AddChainCallback callback, APIRequestResult result);
  void OnEthChainIdValidatedForOrigin(const std::string& chain_id, GURL endpoint,
                                      APIRequestResult result);
  void OnRequestResult(base::Value id, RequestCallback callback, APIRequestResult result);
  void OnGetCode(GetCodeCallback callback, APIRequestResult result);
  void OnGetBlockNumber(UintResultCallback callback, APIRequestResult result);
  void OnGetFeeHistory(FeeHistoryCallback callback, APIRequestResult result);
  void OnGetEthTransactionCount(UintResultCallback callback, APIRequestResult result);
  void OnGetTransactionReceipt(ReceiptCallback callback, APIRequestResult result);
  void OnSingleStringResult(StringResultCallback callback, APIRequestResult result);
  void OnGetFilBalance(StringResultCallback callback, APIRequestResult result);
  void OnGetBaseFeePerGas(StringResultCallback callback, APIRequestResult result);
  void OnGetBlockByNumber(BlockCallback callback, APIRequestResult result);
  void OnEthGetLogs(LogsCallback callback, APIRequestResult result);
  void OnGetNftStandard(std::string contract, std::string chain_id,
                        std::vector<std::string> interface_ids, size_t index,
                        NftStandardCallback callback, bool supported, ProviderError error,
                        const std::string& message);
  void OnGetERC721OwnerForBalance(std::string account, GetERC721TokenBalanceCallback callback,
                                  const std::string& owner, ProviderError error,
                                  const std::string& message);
  // The steps of the ERC-20 information lookup after the symbol: the name,
  // then the decimals, one call after the other. Each keeps only the text of
  // the step before it; a failed call leaves its member empty.
  void OnGetERC20TokenSymbolForInfo(std::string contract_address, std::string chain_id,
                                    GetEthTokenInfoCallback callback, const std::string& symbol,
                                    ProviderError error, const std::string& message);
  void OnGetERC20TokenNameForInfo(std::string contract_address, std::string chain_id,
                                  std::string symbol, GetEthTokenInfoCallback callback,
                                  const std::string& name, ProviderError error,
                                  const std::string& message);
  void OnGetAnkrTokensBalances(GetAnkrTokensBalancesCallback callback, APIRequestResult result);

  // ENS: the task maps' callbacks and the done handlers.
  using EnsAddressTasks = NameResolutionTaskMap<EnsResolverTask, EnsGetEthAddrCallback>;
  using EnsContentHashTasks = NameResolutionTaskMap<EnsResolverTask, EnsGetContentHashCallback>;
  using EnsNameTasks = NameResolutionTaskMap<EnsResolverTask, EnsGetNameCallback>;
  std::unique_ptr<EnsResolverTask> MakeEnsTask(std::vector<uint8_t> ens_call,
                                               const std::string& domain,
                                               base::OnceCallback<void(
                                                   EnsResolverTask*, std::optional<EnsTaskResult>,
                                                   std::optional<EnsTaskError>)> done);
  void OnEnsAddressTaskDone(EnsResolverTask* task, std::optional<EnsTaskResult> result,
                            std::optional<EnsTaskError> error);
  void OnEnsContentHashTaskDone(EnsResolverTask* task, std::optional<EnsTaskResult> result,
                                std::optional<EnsTaskError> error);
  void OnEnsNameTaskDone(EnsResolverTask* task, std::optional<EnsTaskResult> result,
                         std::optional<EnsTaskError> error);
  void OnEnsNameResolvedBack(std::string address, std::string name, EnsGetNameCallback callback,
                             const std::string& resolved, bool needs_consent,
                             ProviderError error, const std::string& message);

  void OnGetSPLTokenBalances(GetSPLTokenBalancesCallback callback, APIRequestResult result);
  // The reply step of a sent Solana transaction: the signature text.
  void OnSendSolanaTransaction(SolanaStringCallback callback, APIRequestResult result);
  // The token-program step of GetSPLTokenProgramByMint.
  void OnSplTokenProgramAccount(std::string chain_id, std::string mint, bool in_user_assets,
                                SplTokenProgramCallback callback,
                                const std::optional<SolanaAccountInfo>& account,
                                SolanaError error, const std::string& message);

  // SNS: one task per name and kind.
  using SnsAddressTasks = NameResolutionTaskMap<SnsResolverTask, SnsGetSolAddrCallback>;
  using SnsUrlTasks = NameResolutionTaskMap<SnsResolverTask, SnsResolveHostCallback>;
  std::unique_ptr<SnsResolverTask> MakeSnsTask(const std::string& domain, SnsTaskKind kind,
                                               SnsResolverTask::DoneCallback done);
  void OnSnsAddressTaskDone(SnsResolverTask* task, std::optional<SnsTaskResult> result,
                            std::optional<SnsTaskError> error);
  void OnSnsUrlTaskDone(SnsResolverTask* task, std::optional<SnsTaskResult> result,
                        std::optional<SnsTaskError> error);

  // Unstoppable Domains: (name, coin, symbol, chain id) keys the address
  // lookups.
  using UdWalletAddrKey = std::tuple<std::string, CoinType, std::string, std::string>;
  using UdUrlCalls = UnstoppableDomainsMultichainCalls<std::string, std::optional<GURL>>;
  using UdWalletAddrCalls = UnstoppableDomainsMultichainCalls<UdWalletAddrKey, std::string>;
  GURL UnstoppableDomainsEndpoint(const std::string& chain_id) const;
  void OnUnstoppableDomainsResolveDns(std::string name, std::string chain_id,
                                      APIRequestResult result);
  void OnUnstoppableDomainsGetWalletAddr(UdWalletAddrKey key, std::string chain_id,
                                         APIRequestResult result);

  SEQUENCE_CHECKER(sequence_checker_);

  // Destroyed in reverse order: the receivers, the name tasks (which use
  // the request helpers), the observers and the waiting requests go before
  // the request helpers; the fetcher (which calls this service) goes first,
  // in the destructor.
  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  // Only the ENS off-chain gateway requests.
  std::unique_ptr<api_request_helper::APIRequestHelper> offchain_request_helper_;
  std::map<std::string, std::unique_ptr<PendingAddChainRequest>> add_chain_pending_requests_;
  std::map<std::string, std::unique_ptr<PendingSwitchChainRequest>> switch_chain_requests_;
  mojo::RemoteSet<zelko_wallet::mojom::JsonRpcServiceObserver> observers_;
  std::unique_ptr<UdUrlCalls> ud_url_calls_;
  std::unique_ptr<UdWalletAddrCalls> ud_wallet_addr_calls_;
  std::unique_ptr<EnsAddressTasks> ens_address_tasks_;
  std::unique_ptr<EnsContentHashTasks> ens_content_hash_tasks_;
  std::unique_ptr<EnsNameTasks> ens_name_tasks_;
  std::unique_ptr<SnsAddressTasks> sns_address_tasks_;
  std::unique_ptr<SnsUrlTasks> sns_url_tasks_;
  mojo::ReceiverSet<zelko_wallet::mojom::JsonRpcService> receivers_;
  raw_ptr<PrefService> prefs_;
  raw_ptr<PrefService> local_state_;
  std::unique_ptr<NftMetadataFetcher> nft_metadata_fetcher_;
  RequestLimits limits_;
  GURL ens_rpc_url_;
  GURL sns_rpc_url_;
  GURL ankr_url_;
  std::map<std::string, GURL> ud_rpc_urls_;
  bool allow_loopback_gateways_ = false;
  base::WeakPtrFactory<JsonRpcService_ZelkoImpl> weak_factory_{this};
};

// The service a profile gets: the core above with the NFT data client, the
// NFT metadata and balance queries, and the SPL token queries that ask both
// token programs.
class JsonRpcService : public JsonRpcService_ZelkoImpl {
 public:
  JsonRpcService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                 PrefService* prefs, PrefService* local_state);
  JsonRpcService(const JsonRpcService&) = delete;
  JsonRpcService& operator=(const JsonRpcService&) = delete;
  ~JsonRpcService() override;

  // The NFT indexing client behind the NFT metadata and balance queries.
  SimpleHashClient* simple_hash_client() { return simple_hash_client_.get(); }

  // --- zelko_wallet::mojom::JsonRpcService
  void GetSPLTokenAccountBalance(const std::string& wallet_address,
                                 const std::string& token_mint_address, const std::string& chain_id,
                                 GetSPLTokenAccountBalanceCallback callback) override;
  void GetSPLTokenBalances(const std::string& pubkey, const std::string& chain_id,
                           GetSPLTokenBalancesCallback callback) override;
  void GetNftMetadatas(CoinType coin,
                       std::vector<zelko_wallet::mojom::NftIdentifierPtr> nft_identifiers,
                       GetNftMetadatasCallback callback) override;
  void GetNftBalances(const std::string& wallet_address,
                      std::vector<zelko_wallet::mojom::NftIdentifierPtr> nft_identifiers,
                      CoinType coin, GetNftBalancesCallback callback) override;

 protected:
  // The same record as the core level's, marked as belonging to no SPL
  // token program.
  void OnGetERC20TokenInfo(const std::string& contract_address, const std::string& chain_id,
                           const std::string& symbol, const std::string& name,
                           GetEthTokenInfoCallback callback, const std::string& decimals,
                           ProviderError error, const std::string& message) override;

 private:
  // The SPL balance of one token once the mint's program is known.
  void OnSplTokenProgramForBalance(std::string wallet_address, std::string mint, GURL endpoint,
                                   GetSPLTokenAccountBalanceCallback callback,
                                   zelko_wallet::mojom::SPLTokenProgram program, SolanaError,
                                   const std::string&);

  // One token program's reply, read while this level is alive.
  void OnGetSPLTokenBalancesOfProgram(base::OnceCallback<void(APIRequestResult)> read,
                                      APIRequestResult result);

  std::unique_ptr<SimpleHashClient> simple_hash_client_;
  base::WeakPtrFactory<JsonRpcService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_SERVICE_H_
