// The browser's end of a frame's page-visible Ethereum provider (EIP-1193):
// every page request arrives here, is completed into a JSON-RPC 2.0
// envelope, and is answered locally (accounts, permissions, client
// version, signer recovery), queued for the user's decision with the
// wallet's services (account access through the delegate's prompt,
// signatures with the hub, transactions with the transaction service,
// chain changes with the JSON-RPC service), or forwarded to the node of
// the chain selected for the frame's origin. The origin is always the
// browser's record of the frame (the delegate's), never the page's word.
// Chain and account changes go back to the page over its events listener.
//
// One per frame connection, owned by its receiver (self-owned); owns its
// delegate; the services outlive it. Browser UI thread. Every asynchronous
// continuation is bound to a weak pointer: a reply still on its way when
// the provider goes is dropped unanswered.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETHEREUM_PROVIDER_IMPL_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETHEREUM_PROVIDER_IMPL_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "base/time/time.h"
#include "base/types/expected.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/talvex_wallet/browser/eth_block_tracker.h"
#include "components/talvex_wallet/browser/eth_logs_tracker.h"
#include "components/talvex_wallet/browser/wallet_provider_delegate.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class HostContentSettingsMap;
class PrefService;

namespace talvex_wallet {

class JsonRpcService;
class KeyringService;
class TxService;
class ZelkoWalletService;

class EthereumProviderImpl final : public zelko_wallet::mojom::EthereumProvider,
                                   public zelko_wallet::mojom::JsonRpcServiceObserver,
                                   public zelko_wallet::mojom::TxServiceObserver,
                                   public zelko_wallet::mojom::KeyringServiceObserver,
                                   public content_settings::Observer,
                                   public EthBlockTracker::Observer,
                                   public EthLogsTracker::Observer {
 public:
  // The platform's version, as "web3_clientVersion" reports it.
  static constexpr char kPlatformVersion[] = "126.0.6478.126";
  // How often a page's subscriptions ask the node for news.
  static constexpr base::TimeDelta kSubscriptionPollInterval = base::Seconds(20);

  // Providers made while one lives poll at `interval` (tests: a shorter
  // wait for the node's next block).
  class ScopedPollIntervalForTesting {
   public:
    explicit ScopedPollIntervalForTesting(base::TimeDelta interval);
    ~ScopedPollIntervalForTesting();

   private:
    base::TimeDelta previous_;
  };

  // `content_settings` (the profile's, may be null) tells the provider when
  // the site's wallet permission changes outside the page.
  EthereumProviderImpl(HostContentSettingsMap* content_settings,
                       JsonRpcService* json_rpc_service,
                       TxService* tx_service,
                       KeyringService* keyring_service,
                       ZelkoWalletService* wallet_service,
                       std::unique_ptr<WalletProviderDelegate> delegate,
                       PrefService* prefs);
  EthereumProviderImpl(const EthereumProviderImpl&) = delete;
  EthereumProviderImpl& operator=(const EthereumProviderImpl&) = delete;
  ~EthereumProviderImpl() override;

  // zelko_wallet::mojom::EthereumProvider:
  void Init(
      mojo::PendingRemote<zelko_wallet::mojom::EventsListener> listener) override;
  void Request(base::Value input, RequestCallback callback) override;
  void Enable(EnableCallback callback) override;
  void Send(const std::string& method, base::Value params, SendCallback callback) override;
  void SendAsync(base::Value input, SendAsyncCallback callback) override;
  void GetChainId(GetChainIdCallback callback) override;
  void IsLocked(IsLockedCallback callback) override;

  // zelko_wallet::mojom::JsonRpcServiceObserver:
  void ChainChangedEvent(const std::string& chain_id,
                         zelko_wallet::mojom::CoinType coin,
                         const std::optional<url::Origin>& origin) override;
  void OnAddChainRequestCompleted(const std::string& chain_id,
                                  const std::string& error) override;
  void OnIsEip1559Changed(const std::string& chain_id, bool is_eip1559) override {}

  // zelko_wallet::mojom::TxServiceObserver:
  void OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTxServiceReset() override {}

  // zelko_wallet::mojom::KeyringServiceObserver:
  void WalletCreated() override {}
  void WalletRestored() override {}
  void WalletReset() override {}
  void Locked() override;
  void Unlocked() override;
  void BackedUp() override {}
  void AccountsChanged() override {}
  void AccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts) override {}
  void AutoLockMinutesChanged() override {}
  void SelectedWalletAccountChanged(zelko_wallet::mojom::AccountInfoPtr account) override {}
  void SelectedDappAccountChanged(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::AccountInfoPtr account) override;

  // content_settings::Observer: a change of the Ethereum permission (the
  // user's reset in site settings, a grant elsewhere) reaches the page as
  // accountsChanged.
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

  // EthBlockTracker::Observer: every poll gives each newHeads subscription
  // the latest block, whether or not its number moved.
  void OnBlockNumberPolled(const std::string& chain_id, const Uint256& block) override;
  // EthLogsTracker::Observer:
  void OnSubscriptionLogs(const std::string& subscription_id,
                          const base::Value::Dict& reply) override;

  // The page's permissions may have changed (a grant, a reset): tells the
  // page when the accounts it sees changed.
  void RefreshKnownAccounts();

 private:
  // The page's answer: id, result or error object, whether the promise
  // rejects, and the account address the page takes as its selected one
  // (empty: keep it).
  using Reply = RequestCallback;

  struct LockedAccountsRequest {
    LockedAccountsRequest();
    LockedAccountsRequest(LockedAccountsRequest&&);
    LockedAccountsRequest& operator=(LockedAccountsRequest&&);
    ~LockedAccountsRequest();
    Reply reply;
    base::Value id;
    std::string method;
  };

  void HandleRequest(bool wrap_as_json_rpc, base::Value input, Reply reply);
  void Dispatch(const std::string& method, const std::string& request, base::Value id,
                Reply reply);
  static void FormReply(bool wrap_as_json_rpc, Reply reply, base::Value id, base::Value response,
                        bool reject, const std::string& allowed_account,
                        bool refresh_selected_address);
  // `refresh_selected_address` set makes the page object drop the address it
  // shows as selected (an error carries no address).
  void ReplyError(Reply reply, base::Value id, int code, const std::string& message,
                  bool refresh_selected_address = false);

  std::string ChainIdForOrigin() const;
  std::vector<std::string> EthereumAddresses(bool lower_case);
  std::optional<std::vector<std::string>> ComputeAllowedAccounts(bool include_when_locked);
  std::vector<std::string> PreferSelectedAccount(const std::vector<std::string>& allowed);

  // Accounts and permissions.
  void AnswerAccountsQuery(const std::string& method, bool include_when_locked, base::Value id,
                           Reply reply);
  void AskAccountsPermission(const std::string& method, base::Value id, Reply reply);
  void FinishAccountsPermission(const std::string& method, base::Value id, Reply reply,
                                WalletProviderDelegate::RequestPermissionsError error,
                                const std::optional<std::vector<std::string>>& allowed);

  // Chains.
  void AddChain(const std::string& request, base::Value id, Reply reply);
  // A switch that follows an add-chain request refreshes the page's selected
  // address with its answer, as every add-chain answer does.
  void SwitchChain(const std::string& chain_id, base::Value id, Reply reply,
                   bool refresh_selected_address = false);

  // Signing. The account the page names, or none once the reply was sent.
  zelko_wallet::mojom::AccountIdPtr ResolveRequestAccount(const std::string& address,
                                                          base::Value& id, Reply& reply);
  void SignPlainMessage(const std::string& address, const std::string& message, base::Value id,
                        Reply reply);
  // Whether a sign-in message fits the site, the account and the chain;
  // when not, the panel holds the error and the page has its answer.
  bool CheckSignInMessage(const zelko_wallet::mojom::SiweMessage& message,
                          const std::string& address, base::Value& id, Reply& reply);
  void SignTypedData(const std::string& request, bool v4, base::Value id, Reply reply);
  void QueueSignRequest(zelko_wallet::mojom::AccountIdPtr account,
                        zelko_wallet::mojom::SignDataUnionPtr sign_data,
                        std::vector<uint8_t> bytes_to_sign, bool is_typed_data, base::Value id,
                        Reply reply);
  void FinishSignRequest(zelko_wallet::mojom::AccountIdPtr account,
                         std::vector<uint8_t> bytes_to_sign, bool is_typed_data, base::Value id,
                         Reply reply, bool approved,
                         zelko_wallet::mojom::ByteArrayStringUnionPtr signature,
                         const std::optional<std::string>& error);
  void RecoverSigner(const std::string& request, base::Value id, Reply reply);

  // Subscriptions ("eth_subscribe"/"eth_unsubscribe").
  void Subscribe(const std::string& request, base::Value id, Reply reply);
  void Unsubscribe(const std::string& subscription_id, base::Value id, Reply reply);
  void SendLatestBlock(base::Value block, zelko_wallet::mojom::ProviderError error,
                       const std::string& message);

  // Encryption, decryption and watched tokens, each decided by the user in
  // the wallet.
  void RequestEncryptionKey(const std::string& address, base::Value id, Reply reply);
  void StartDecrypt(const std::string& request, base::Value id, Reply reply);
  void FinishDecryptParse(zelko_wallet::mojom::AccountIdPtr account, const url::Origin& origin,
                          base::Value id, Reply reply,
                          base::expected<base::Value, std::string> payload);
  void QueueWatchAsset(const std::string& request, base::Value id, Reply reply);

  // Transactions.
  void SubmitTransaction(const std::string& request, bool sign_only, base::Value id,
                         Reply reply);
  void FinishTransactionQueued(base::Value id, Reply reply, bool success,
                               const std::string& tx_meta_id, const std::string& error);
  // Answers the page's transaction request at the first status change that
  // settles it: rejected, submitted, failed, or signed (sign only).
  void FinishTransactionStatus(const zelko_wallet::mojom::TransactionInfo& tx_info);
  void FinishRawTransaction(base::Value id, Reply reply, const std::string& tx_hash,
                            zelko_wallet::mojom::ProviderError error,
                            const std::string& message);

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<TxService> tx_service_;
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<ZelkoWalletService> wallet_service_;
  std::unique_ptr<WalletProviderDelegate> delegate_;
  const raw_ptr<PrefService> prefs_;
  // Weak: the map is a keyed service of the profile and may go first.
  base::WeakPtr<HostContentSettingsMap> content_settings_;

  mojo::Remote<zelko_wallet::mojom::EventsListener> events_listener_;
  // Pending add-chain requests by lower-case chain id.
  std::map<std::string, std::pair<base::Value, Reply>> chain_requests_;
  // Queued dapp transactions by meta id.
  std::map<std::string, std::pair<base::Value, Reply>> tx_requests_;
  std::optional<LockedAccountsRequest> locked_accounts_request_;
  std::vector<std::string> reported_accounts_;
  bool accounts_reported_ = false;
  bool onboarding_offered_ = false;
  // The page's live subscriptions, in creation order.
  std::vector<std::string> new_heads_ids_;
  std::vector<std::string> log_subscription_ids_;
  // Per logs subscription, the logs (block hash and index) already sent.
  static constexpr size_t kMaxRememberedLogs = 4096;
  std::map<std::string, std::set<std::string>> sent_logs_;
  const base::TimeDelta poll_interval_;
  EthBlockTracker block_tracker_;
  EthLogsTracker logs_tracker_;

  mojo::Receiver<zelko_wallet::mojom::JsonRpcServiceObserver> json_rpc_observer_{this};
  mojo::Receiver<zelko_wallet::mojom::TxServiceObserver> tx_observer_{this};
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};

  base::WeakPtrFactory<EthereumProviderImpl> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETHEREUM_PROVIDER_IMPL_H_
