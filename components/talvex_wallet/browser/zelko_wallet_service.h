// The wallet's hub for one profile: the user's asset list, the wallet's
// general settings, the active tab's origin, network and permissions, the
// requests web pages make that wait for the user's answer on the wallet
// page, and the reset of the whole wallet. The wallet pages reach it over
// zelko_wallet.mojom.ZelkoWalletService; the page-facing providers of each
// frame call its Add*Request methods in process.
//
// Lives on the UI thread; every callback runs there.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_SERVICE_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/talvex_wallet/browser/zelko_wallet_service_delegate.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "url/origin.h"

// Page providers hand the hub a request together with a one-shot callback; the hub stores both,
// the wallet page lists clones through the GetPending* calls, and its Notify*Processed answer runs
// the stored callback. Signing requests wait in queues that are answered strictly from the head,
// while watch-asset, encryption-key and decrypt requests wait in maps and are answered by key in
// whatever order the user likes. Each CancelAll* method empties one store and answers its pages,
// so they do not wait on. The hub owns its delegate and helper managers but only borrows the
// keyring, RPC, transaction and preference services.
class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

// Forward declarations are enough here because the class holds only pointers to these types. The
// ones kept in a unique_ptr must be complete where the hub's constructor and destructor are
// defined, so neither can be written inline in this header.
class AccountDiscoveryManager;
class AssetDiscoveryManager;
class EthAllowanceManager;
class SimpleHashClient;
class ZelkoWalletP3A;
class BitcoinWalletService;
class JsonRpcService;
class KeyringService;
class TxService;
class ZCashWalletService;

// Pending requests a store holds at most; a page that asks for more is
// answered at once with the request-limit error instead of growing the
// browser's memory.
inline constexpr size_t kMaxPendingDappRequests = 64;

// One object plays four roles: KeyedService ties its life to the profile, the mojom interface is
// what the wallet pages call, and the two observer interfaces bring in keyring events and changes
// of the active tab.
class ZelkoWalletService : public KeyedService,
                           public zelko_wallet::mojom::ZelkoWalletService,
                           public zelko_wallet::mojom::KeyringServiceObserver,
                           public ZelkoWalletServiceDelegate::Observer {
 public:
  // The callbacks of the page providers that wait for the user's answer.
  using SignMessageRequestCallback =
      base::OnceCallback<void(bool approved,
                              zelko_wallet::mojom::ByteArrayStringUnionPtr signature,
                              const std::optional<std::string>& error)>;
  using SignTransactionRequestCallback = SignMessageRequestCallback;
  using SignAllTransactionsRequestCallback = base::OnceCallback<void(
      bool approved,
      std::optional<std::vector<zelko_wallet::mojom::ByteArrayStringUnionPtr>> signatures,
      const std::optional<std::string>& error)>;
  // The Ethereum provider's answer to a page: the page's request id, the
  // result or error object, whether the page's promise rejects, and two
  // values the provider keeps for its page object (the hub always passes
  // "" and false).
  using RequestCallback = base::OnceCallback<void(base::Value id,
                                                  base::Value formed_response,
                                                  bool reject,
                                                  const std::string& first_allowed_account,
                                                  bool update_bind_js_properties)>;

  // `tx_service`, `bitcoin_wallet_service` (Bitcoin off) and
  // `zcash_wallet_service` (Zcash off) may be null; `delegate` is null only
  // in tests. The browser makes the product's TalvexWalletService.
  ZelkoWalletService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                     std::unique_ptr<ZelkoWalletServiceDelegate> delegate,
                     KeyringService* keyring_service,
                     JsonRpcService* json_rpc_service,
                     TxService* tx_service,
                     BitcoinWalletService* bitcoin_wallet_service,
                     ZCashWalletService* zcash_wallet_service,
                     PrefService* profile_prefs,
                     PrefService* local_state,
                     bool is_private_window);
  // Copying is ruled out because bound receivers and weak pointers refer to this very object, and
  // the stored page callbacks can only be moved.
  ZelkoWalletService(const ZelkoWalletService&) = delete;
  ZelkoWalletService& operator=(const ZelkoWalletService&) = delete;
  ~ZelkoWalletService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletService> receiver);

  // One-time repairs of older profiles' preferences; each guarded by its
  // own preference, so running them on every load changes nothing twice.
  static void MigrateHiddenNetworks(PrefService* prefs);
  // Adds chain 0xfa as a custom network only if a site's or the general Ethereum selection still
  // points at it, and leaves an existing custom entry for that chain alone. The done flag is set
  // in either case, so a profile that did not use the chain is not looked at again.
  static void MigrateFantomMainnetAsCustomNetwork(PrefService* prefs);
  // Flattens the old dictionary of coins, networks and assets into one list in which each asset
  // carries its own coin and chain_id. It runs only while the old preference holds a user value,
  // so clearing that preference is what marks the job as done.
  static void MigrateAssetsPrefToList(PrefService* prefs);

  // zelko_wallet::mojom::ZelkoWalletService:
  void AddObserver(
      mojo::PendingRemote<zelko_wallet::mojom::ZelkoWalletServiceObserver> observer) override;
  void AddTokenObserver(
      mojo::PendingRemote<zelko_wallet::mojom::ZelkoWalletServiceTokenObserver> observer)
      override;
  void GetAllUserAssets(GetAllUserAssetsCallback callback) override;
  void GetUserAssets(const std::string& chain_id,
                     zelko_wallet::mojom::CoinType coin,
                     GetUserAssetsCallback callback) override;
  void AddUserAsset(zelko_wallet::mojom::BlockchainTokenPtr token,
                    AddUserAssetCallback callback) override;
  void RemoveUserAsset(zelko_wallet::mojom::BlockchainTokenPtr token,
                       RemoveUserAssetCallback callback) override;
  void SetUserAssetVisible(zelko_wallet::mojom::BlockchainTokenPtr token,
                           bool visible,
                           SetUserAssetVisibleCallback callback) override;
  void SetAssetSpamStatus(zelko_wallet::mojom::BlockchainTokenPtr token,
                          bool is_spam,
                          SetAssetSpamStatusCallback callback) override;
  void IsExternalWalletInstalled(zelko_wallet::mojom::ExternalWalletType type,
                                 IsExternalWalletInstalledCallback callback) override;
  void IsExternalWalletInitialized(zelko_wallet::mojom::ExternalWalletType type,
                                   IsExternalWalletInitializedCallback callback) override;
  void ImportFromExternalWallet(zelko_wallet::mojom::ExternalWalletType type,
                                const std::string& password,
                                const std::string& new_password,
                                ImportFromExternalWalletCallback callback) override;
  void GetDefaultEthereumWallet(GetDefaultEthereumWalletCallback callback) override;
  void GetDefaultSolanaWallet(GetDefaultSolanaWalletCallback callback) override;
  void SetDefaultEthereumWallet(zelko_wallet::mojom::DefaultWallet default_wallet) override;
  void SetDefaultSolanaWallet(zelko_wallet::mojom::DefaultWallet default_wallet) override;
  void GetDefaultBaseCurrency(GetDefaultBaseCurrencyCallback callback) override;
  void SetDefaultBaseCurrency(const std::string& currency) override;
  void GetDefaultBaseCryptocurrency(GetDefaultBaseCryptocurrencyCallback callback) override;
  void SetDefaultBaseCryptocurrency(const std::string& cryptocurrency) override;
  void EnsureSelectedAccountForChain(zelko_wallet::mojom::CoinType coin,
                                     const std::string& chain_id,
                                     EnsureSelectedAccountForChainCallback callback) override;
  void GetNetworkForSelectedAccountOnActiveOrigin(
      GetNetworkForSelectedAccountOnActiveOriginCallback callback) override;
  void SetNetworkForSelectedAccountOnActiveOrigin(
      const std::string& chain_id,
      SetNetworkForSelectedAccountOnActiveOriginCallback callback) override;
  void AddPermissions(std::vector<zelko_wallet::mojom::AccountIdPtr> accounts,
                      AddPermissionsCallback callback) override;
  void HasPermission(std::vector<zelko_wallet::mojom::AccountIdPtr> accounts,
                     HasPermissionCallback callback) override;
  void ResetPermission(zelko_wallet::mojom::AccountIdPtr account_id,
                       ResetPermissionCallback callback) override;
  void GetActiveOrigin(GetActiveOriginCallback callback) override;
  void GetWebSitesWithPermission(zelko_wallet::mojom::CoinType coin,
                                 GetWebSitesWithPermissionCallback callback) override;
  void ResetWebSitePermission(zelko_wallet::mojom::CoinType coin,
                              const std::string& formed_website,
                              ResetWebSitePermissionCallback callback) override;
  // Works for the oldest waiting request only. With ids 3 and 4 queued, an answer for 4 is logged
  // and dropped and both stay queued; an answer for 3 runs its callback and brings 4 to the head.
  void NotifySignMessageRequestProcessed(
      bool approved,
      int32_t id,
      zelko_wallet::mojom::ByteArrayStringUnionPtr signature,
      const std::optional<std::string>& error) override;
  // Hands out clones, head first, so listing removes nothing: a request stays queued until it is
  // answered or cancelled. The order of the list is also the order in which the answers must come.
  void GetPendingSignMessageRequests(GetPendingSignMessageRequestsCallback callback) override;
  void GetPendingSignMessageErrors(GetPendingSignMessageErrorsCallback callback) override;
  // Removes the oldest error if error_id names it and ignores other ids. No page is told, since an
  // error has no callback.
  void NotifySignMessageErrorProcessed(const std::string& error_id) override;
  void GetPendingSignTransactionRequests(
      GetPendingSignTransactionRequestsCallback callback) override;
  void NotifySignTransactionRequestProcessed(
      bool approved,
      int32_t id,
      zelko_wallet::mojom::ByteArrayStringUnionPtr signature,
      const std::optional<std::string>& error) override;
  void GetPendingSignAllTransactionsRequests(
      GetPendingSignAllTransactionsRequestsCallback callback) override;
  // One verdict covers the whole batch, and the signatures come back as one optional list. The
  // head-of-queue rule of the other sign answers holds here too.
  void NotifySignAllTransactionsRequestProcessed(
      bool approved,
      int32_t id,
      std::optional<std::vector<zelko_wallet::mojom::ByteArrayStringUnionPtr>> signatures,
      const std::optional<std::string>& error) override;
  // One verdict holds for all the listed addresses. An address with no pending request is skipped,
  // and so is the second mention of the same address. A refusal resolves the page's promise with
  // false; it does not reject it.
  void NotifyAddSuggestTokenRequestsProcessed(
      bool approved,
      const std::vector<std::string>& contract_addresses) override;
  void GetPendingAddSuggestTokenRequests(
      GetPendingAddSuggestTokenRequestsCallback callback) override;
  // request_id is the random string made when the request was stored, not the page's own id. An
  // unknown id is ignored, so a second answer to the same request does nothing. A refusal rejects
  // the page's promise with code 4001.
  void NotifyGetEncryptionPublicKeyRequestProcessed(const std::string& request_id,
                                                    bool approved) override;
  void GetPendingGetEncryptionPublicKeyRequests(
      GetPendingGetEncryptionPublicKeyRequestsCallback callback) override;
  // Approval releases the message stored with the request as it stands; nothing is decrypted at
  // this point. Whoever calls AddDecryptRequest must therefore pass in the very text the page is
  // to receive.
  void NotifyDecryptRequestProcessed(const std::string& request_id, bool approved) override;
  void GetPendingDecryptRequests(GetPendingDecryptRequestsCallback callback) override;
  void IsBase58EncodedSolanaPubkey(const std::string& key,
                                   IsBase58EncodedSolanaPubkeyCallback callback) override;
  void Base58Encode(const std::vector<std::vector<uint8_t>>& addresses,
                    Base58EncodeCallback callback) override;
  void DiscoverAssetsOnAllSupportedChains(bool bypass_rate_limit) override;
  void GetNftDiscoveryEnabled(GetNftDiscoveryEnabledCallback callback) override;
  void SetNftDiscoveryEnabled(bool enabled) override;
  void GetPrivateWindowsEnabled(GetPrivateWindowsEnabledCallback callback) override;
  void SetPrivateWindowsEnabled(bool enabled) override;
  void GetBalanceScannerSupportedChains(
      GetBalanceScannerSupportedChainsCallback callback) override;
  void GetSimpleHashSpamNFTs(const std::string& wallet_address,
                             const std::vector<std::string>& chain_ids,
                             zelko_wallet::mojom::CoinType coin,
                             const std::optional<std::string>& cursor,
                             GetSimpleHashSpamNFTsCallback callback) override;
  void Reset() override;
  void DiscoverEthAllowances(DiscoverEthAllowancesCallback callback) override;
  void ConvertFEVMToFVMAddress(bool is_mainnet,
                               const std::vector<std::string>& fevm_addresses,
                               ConvertFEVMToFVMAddressCallback callback) override;
  void GenerateReceiveAddress(zelko_wallet::mojom::AccountIdPtr account_id,
                              GenerateReceiveAddressCallback callback) override;
  void GetAnkrSupportedChainIds(GetAnkrSupportedChainIdsCallback callback) override;
  void IsPrivateWindow(IsPrivateWindowCallback callback) override;
  void GetTransactionSimulationOptInStatus(
      GetTransactionSimulationOptInStatusCallback callback) override;
  void SetTransactionSimulationOptInStatus(
      zelko_wallet::mojom::TransactionSimulationOptInStatus status) override;
  // Empty here; the product's hub gives it its body.
  void ResetAndUnlinkAccount() override {}

  // The page providers' requests (in process). Each takes the request and
  // its callback; the callback runs once: with the wallet page's answer,
  // with a rejection on reset, or at once when the store refuses the
  // request (a duplicate, or the store is full).
  void AddSignMessageRequest(zelko_wallet::mojom::SignMessageRequestPtr request,
                             SignMessageRequestCallback callback);
  // Unlike the requests around it, an error takes no callback, because no page waits for it. A
  // full queue drops its oldest error rather than refusing the new one.
  void AddSignMessageError(zelko_wallet::mojom::SignMessageErrorPtr error);
  // A request with a negative id gets the next value of this queue's counter; an id of zero or
  // more is kept as given. The wallet page must name that id in its answer.
  void AddSignTransactionRequest(zelko_wallet::mojom::SignTransactionRequestPtr request,
                                 SignTransactionRequestCallback callback);
  void AddSignAllTransactionsRequest(zelko_wallet::mojom::SignAllTransactionsRequestPtr request,
                                     SignAllTransactionsRequestCallback callback);
  // Stored under the token's contract address, so a second request for the same address is
  // rejected while the first one waits. A null request or token is rejected as invalid parameters
  // before anything is stored. `id` is the page's own request id and goes back with the answer.
  void AddSuggestTokenRequest(zelko_wallet::mojom::AddSuggestTokenRequestPtr request,
                              RequestCallback callback,
                              base::Value id);
  // An origin can have one such request waiting: another from the same origin is rejected at once,
  // even if it names a different account. The key itself is fetched only after the user approves.
  void AddGetEncryptionPublicKeyRequest(const zelko_wallet::mojom::AccountId& account_id,
                                        const url::Origin& origin,
                                        RequestCallback callback,
                                        base::Value id);
  // The one-per-origin rule is the same as for encryption keys but is checked in a separate store,
  // so a site can have one key request and one decrypt request waiting together.
  void AddDecryptRequest(const zelko_wallet::mojom::AccountId& account_id,
                         const url::Origin& origin,
                         std::string unsafe_message,
                         RequestCallback callback,
                         base::Value id);

  // Rejections of every pending request of one store (reset; the watch-
  // asset requests also when the selected network changes).
  void CancelAllSuggestedTokenCallbacks();
  // Answers with approved set to false, no signature and no error text, head first. The loop runs
  // until the queue is empty, so a request that one of these callbacks adds meanwhile is cancelled
  // as well.
  void CancelAllSignMessageCallbacks();
  void CancelAllSignTransactionCallbacks();
  void CancelAllSignAllTransactionsCallbacks();
  // Empties the store first and then rejects the entries taken out of it. A request that one of
  // these callbacks adds meanwhile therefore stays pending, unlike in the sign queues.
  void CancelAllGetEncryptionPublicKeyCallbacks();
  void CancelAllDecryptCallbacks();

  // The add step with its OnTokenAdded event, the removal with its
  // OnTokenRemoved event, and the spam mark (a token not in the list joins
  // it marked).
  bool AddUserAssetInternal(zelko_wallet::mojom::BlockchainTokenPtr token);
  // Like the other two mutators here, this takes ownership of the token. A caller that still needs
  // the token afterwards must clone it first, as the watch-asset answer does.
  bool RemoveUserAssetInternal(zelko_wallet::mojom::BlockchainTokenPtr token);
  bool SetAssetSpamStatusInternal(zelko_wallet::mojom::BlockchainTokenPtr token, bool is_spam);
  // Gives the caller a vector of its own, so tokens may be moved out of it without changing the
  // stored list.
  std::vector<zelko_wallet::mojom::BlockchainTokenPtr> GetAllUserAssetsSync() const;

  // Asset discovery reports a run's start and end.
  void OnDiscoverAssetsStarted();
  void OnDiscoverAssetsCompleted(std::vector<zelko_wallet::mojom::BlockchainTokenPtr> assets);

  // The hub keeps ownership, so the pointer must not outlive the hub, and it can be null when the
  // hub was made without a delegate.
  ZelkoWalletServiceDelegate* delegate() { return delegate_.get(); }
  ZelkoWalletP3A* p3a() { return p3a_.get(); }
  // The NFT data client of asset discovery, spam lists and Solana NFTs.
  SimpleHashClient* simple_hash_client() { return simple_hash_client_.get(); }
  AssetDiscoveryManager* asset_discovery_manager_for_testing() {
    return asset_discovery_manager_.get();
  }

  // zelko_wallet::mojom::KeyringServiceObserver:
  void WalletCreated() override {}
  // This and SelectedWalletAccountChanged are the keyring events the hub acts on. The others have
  // empty bodies because the interface requires an override for each event.
  void WalletRestored() override;
  void WalletReset() override {}
  void Locked() override {}
  void Unlocked() override {}
  void BackedUp() override {}
  void AccountsChanged() override {}
  void AccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts) override {}
  void AutoLockMinutesChanged() override {}
  // A Filecoin account chosen in the wallet switches the Filecoin network
  // to the account's (main "f" or test "t").
  void SelectedWalletAccountChanged(zelko_wallet::mojom::AccountInfoPtr account) override;
  void SelectedDappAccountChanged(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::AccountInfoPtr account) override {}

  // ZelkoWalletServiceDelegate::Observer:
  void OnActiveOriginChanged(const zelko_wallet::mojom::OriginInfoPtr& origin_info) override;

  // Sums the six request stores. The queue of sign errors is left out, because no page waits on
  // its entries.
  size_t pending_request_count_for_testing() const;
  bool account_discovery_running_for_testing() const {
    return account_discovery_manager_ != nullptr;
  }

  // An encryption-key or decrypt request with its page's answer.
  struct PendingMapEntry {
    // An entry can only be moved, since neither a OnceCallback nor a base::Value can be copied
    // implicitly. The answering code moves it out of its map, erases the slot and only then runs
    // the callback.
    PendingMapEntry();
    PendingMapEntry(PendingMapEntry&&);
    PendingMapEntry& operator=(PendingMapEntry&&);
    ~PendingMapEntry();
    // Compared with the origin of each new request to keep to one pending request per origin.
    url::Origin origin;
    // Which of the two request pointers is set depends on the map the entry lives in; the other
    // one stays null.
    zelko_wallet::mojom::GetEncryptionPublicKeyRequestPtr encryption_request;
    zelko_wallet::mojom::DecryptRequestPtr decrypt_request;
    RequestCallback callback;
    // The page's own request id, handed back as the first argument of the callback. It is not the
    // key of the map.
    base::Value id;
  };

 protected:
  KeyringService* keyring_service() { return keyring_service_; }

 private:
  void OnPrefChanged(const std::string& path);
  void OnNftDiscoveryEnabledChanged();
  // Middle step of an import: the new password and the page's callback travel along until the
  // delegate has read the other wallet. `info` matters only when `success` is true; otherwise
  // `error` tells why the reading failed.
  void OnGetImportInfo(const std::string& new_password,
                       ImportFromExternalWalletCallback callback,
                       bool success,
                       ImportInfo info,
                       ImportFailure error);
  // Last step of an import. The account count has to be carried along from the ImportInfo, because
  // the result of the restore is a mere bool.
  void OnWalletRestoredForImport(size_t number_of_accounts,
                                 ImportFromExternalWalletCallback callback,
                                 bool success);
  void OnReceiveAddress(GenerateReceiveAddressCallback callback,
                        const std::optional<std::string>& address,
                        const std::optional<std::string>& error);
  // Carries the token and the page's callback through the lookup of the NFT standard, so an
  // AddUserAsset call that needs the lookup is answered only once it has finished.
  void OnGetNftStandard(zelko_wallet::mojom::BlockchainTokenPtr token,
                        AddUserAssetCallback callback,
                        const std::optional<std::string>& standard,
                        zelko_wallet::mojom::ProviderError error,
                        const std::string& error_message);
  std::optional<url::Origin> ActiveOrigin();
  bool ChainIsSupportedBySelectedAccount(const zelko_wallet::mojom::AccountInfo& account,
                                         const std::string& chain_id) const;
  void NotifyResetWallet();

  // The stores have no locks. The Add* methods for page requests and sign errors check this in
  // builds with DCHECKs, since a call from another sequence would race with the answers.
  SEQUENCE_CHECKER(sequence_checker_);

  // The dapp request stores.
  int32_t sign_message_id_ = 0;
  // Each sign queue counts from 0 on its own, so a message request and a transaction request may
  // both carry id 0. An id means something only together with its queue.
  int32_t sign_transaction_id_ = 0;
  int32_t sign_all_transactions_id_ = 0;
  // Each sign queue is a pair of deques kept in step: callback number i belongs to request number
  // i. Code that pushes or pops one must do the same to the other, or a page would receive the
  // answer meant for another page.
  std::deque<zelko_wallet::mojom::SignMessageRequestPtr> sign_message_requests_;
  std::deque<SignMessageRequestCallback> sign_message_callbacks_;
  // Has no callback deque beside it, as nobody waits for an answer to an error.
  std::deque<zelko_wallet::mojom::SignMessageErrorPtr> sign_message_errors_;
  std::deque<zelko_wallet::mojom::SignTransactionRequestPtr> sign_transaction_requests_;
  std::deque<SignTransactionRequestCallback> sign_transaction_callbacks_;
  std::deque<zelko_wallet::mojom::SignAllTransactionsRequestPtr> sign_all_transactions_requests_;
  std::deque<SignAllTransactionsRequestCallback> sign_all_transactions_callbacks_;
  // Three maps share one key, the contract address, and an entry enters and leaves all three
  // together. The answering code skips an address that any of them lacks.
  std::map<std::string, zelko_wallet::mojom::AddSuggestTokenRequestPtr> add_suggest_token_requests_;
  std::map<std::string, RequestCallback> add_suggest_token_callbacks_;
  std::map<std::string, base::Value> add_suggest_token_ids_;
  // Keyed by a random request id and not by origin, so the one-per-origin check walks through the
  // map. The limit of 64 entries keeps that walk short.
  std::map<std::string, PendingMapEntry> pending_encryption_public_key_requests_;
  std::map<std::string, PendingMapEntry> pending_decrypt_requests_;

  const bool is_private_window_;
  // A RemoteSet drops a remote by itself when its page disconnects, so observers need no call to
  // unregister.
  mojo::RemoteSet<zelko_wallet::mojom::ZelkoWalletServiceObserver> observers_;
  mojo::RemoteSet<zelko_wallet::mojom::ZelkoWalletServiceTokenObserver> token_observers_;
  // Members are destroyed in reverse order of declaration, so the delegate outlives the helper
  // objects declared below it.
  std::unique_ptr<ZelkoWalletServiceDelegate> delegate_;
  // The services are borrowed, and these pointers are const: they are set at construction and
  // cannot be cleared later. The services must therefore stay alive for as long as the hub may use
  // them.
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<TxService> tx_service_;
  const raw_ptr<BitcoinWalletService> bitcoin_wallet_service_;
  const raw_ptr<ZCashWalletService> zcash_wallet_service_;
  const raw_ptr<PrefService> profile_prefs_;
  const raw_ptr<PrefService> local_state_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::unique_ptr<EthAllowanceManager> allowance_manager_;
  std::unique_ptr<ZelkoWalletP3A> p3a_;
  std::unique_ptr<SimpleHashClient> simple_hash_client_;
  std::unique_ptr<AssetDiscoveryManager> asset_discovery_manager_;
  // Made by each restore, dropped by a reset.
  std::unique_ptr<AccountDiscoveryManager> account_discovery_manager_;
  // A set, so that several wallet pages can be connected at once; a connection that closes leaves
  // the set by itself.
  mojo::ReceiverSet<zelko_wallet::mojom::ZelkoWalletService> receivers_;
  // Bound to this object and closed when the hub is destroyed, so no keyring event can reach a hub
  // that is gone.
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_receiver_{this};
  PrefChangeRegistrar pref_change_registrar_;
  // Has to stay the last member: it is then destroyed first and invalidates the weak pointers
  // before other members go, so a late asynchronous reply cannot reach a half-destroyed hub.
  base::WeakPtrFactory<ZelkoWalletService> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_SERVICE_H_
