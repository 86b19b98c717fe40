// The browser's end of a frame's page-visible Solana provider: connects the
// page to the wallet's selected Solana account with the user's permission
// (the connection lasts for the frame's current page), and has messages and
// transactions signed, or signed and sent, after the user's approval in the
// wallet. The signer is always the selected Solana dapp account; a page
// that has not connected it gets 4100. The origin is the browser's record
// of the frame (the delegate's), never the page's.
//
// One per frame connection, owned by its receiver; owns its delegate; the
// services outlive it. Browser UI thread; continuations are bound to a weak
// pointer and dropped unanswered when the provider goes.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_PROVIDER_IMPL_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_PROVIDER_IMPL_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/talvex_wallet/browser/wallet_provider_delegate.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class HostContentSettingsMap;
class PrefService;

namespace talvex_wallet {

class JsonRpcService;
class KeyringService;
class SolanaMessage;
class TxService;
class ZelkoWalletService;

class SolanaProviderImpl final : public zelko_wallet::mojom::SolanaProvider,
                                 public zelko_wallet::mojom::KeyringServiceObserver,
                                 public zelko_wallet::mojom::TxServiceObserver,
                                 public content_settings::Observer {
 public:
  // `content_settings` (the profile's, may be null) tells the provider when
  // the site's wallet permission changes outside the page.
  SolanaProviderImpl(HostContentSettingsMap* content_settings,
                     KeyringService* keyring_service,
                     ZelkoWalletService* wallet_service,
                     TxService* tx_service,
                     JsonRpcService* json_rpc_service,
                     std::unique_ptr<WalletProviderDelegate> delegate,
                     PrefService* prefs);
  SolanaProviderImpl(const SolanaProviderImpl&) = delete;
  SolanaProviderImpl& operator=(const SolanaProviderImpl&) = delete;
  ~SolanaProviderImpl() override;

  // zelko_wallet::mojom::SolanaProvider:
  void Init(
      mojo::PendingRemote<zelko_wallet::mojom::SolanaEventsListener> listener) override;
  void Connect(std::optional<base::Value::Dict> arg, ConnectCallback callback) override;
  void Disconnect() override;
  void IsConnected(IsConnectedCallback callback) override;
  void GetPublicKey(GetPublicKeyCallback callback) override;
  void SignTransaction(zelko_wallet::mojom::SolanaSignTransactionParamPtr param,
                       SignTransactionCallback callback) override;
  void SignAllTransactions(std::vector<zelko_wallet::mojom::SolanaSignTransactionParamPtr> params,
                           SignAllTransactionsCallback callback) override;
  void SignAndSendTransaction(zelko_wallet::mojom::SolanaSignTransactionParamPtr param,
                              std::optional<base::Value::Dict> send_options,
                              SignAndSendTransactionCallback callback) override;
  void SignMessage(const std::vector<uint8_t>& message,
                   const std::optional<std::string>& display,
                   SignMessageCallback callback) override;
  void Request(base::Value::Dict arg, RequestCallback callback) override;

  // zelko_wallet::mojom::KeyringServiceObserver:
  void WalletCreated() override {}
  void WalletRestored() override {}
  void WalletReset() override {}
  void Locked() override {}
  void Unlocked() override;
  void BackedUp() override {}
  void AccountsChanged() override {}
  void AccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts) override {}
  void AutoLockMinutesChanged() override {}
  void SelectedWalletAccountChanged(zelko_wallet::mojom::AccountInfoPtr account) override {}
  void SelectedDappAccountChanged(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::AccountInfoPtr account) override;

  // zelko_wallet::mojom::TxServiceObserver:
  void OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTxServiceReset() override {}

  // content_settings::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

 private:
  using Error = zelko_wallet::mojom::SolanaProviderError;

  // The selected Solana dapp account when this frame's page connected it;
  // otherwise none, and `error` says why.
  zelko_wallet::mojom::AccountInfoPtr ConnectedAccount(Error* error, std::string* message);
  std::string ChainId() const;

  void OnConnectPermission(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts,
                           ConnectCallback callback,
                           WalletProviderDelegate::RequestPermissionsError error,
                           const std::optional<std::vector<std::string>>& allowed);
  // `chain_id` is the chain whose node checked the blockhash: the request
  // names that chain even when the user switches networks meanwhile.
  void OnBlockhashChecked(std::unique_ptr<SolanaMessage> message,
                          zelko_wallet::mojom::SolanaSignTransactionParamPtr param,
                          zelko_wallet::mojom::AccountInfoPtr account,
                          const std::string& chain_id,
                          SignTransactionCallback callback,
                          bool valid,
                          Error error,
                          const std::string& error_message);
  void OnSignTransactionApproved(std::unique_ptr<SolanaMessage> message,
                                 zelko_wallet::mojom::SolanaSignTransactionParamPtr param,
                                 zelko_wallet::mojom::AccountInfoPtr account,
                                 SignTransactionCallback callback,
                                 bool approved,
                                 zelko_wallet::mojom::ByteArrayStringUnionPtr signature,
                                 const std::optional<std::string>& error);
  void OnSignAndSendQueued(SignAndSendTransactionCallback callback,
                           bool success,
                           const std::string& tx_meta_id,
                           const std::string& error);
  // A page's batch of transactions on its way to the user's one approval.
  struct SignAllState;
  void CheckNextBlockhash(std::unique_ptr<SignAllState> state);
  void OnSignAllBlockhashChecked(std::unique_ptr<SignAllState> state,
                                 bool valid,
                                 Error error,
                                 const std::string& error_message);
  void AskToSignAll(std::unique_ptr<SignAllState> state);
  void OnSignAllTransactionsApproved(
      std::unique_ptr<SignAllState> state,
      bool approved,
      std::optional<std::vector<zelko_wallet::mojom::ByteArrayStringUnionPtr>> signatures,
      const std::optional<std::string>& error);
  void OnSignMessageApproved(std::vector<uint8_t> message,
                             zelko_wallet::mojom::AccountInfoPtr account,
                             SignMessageCallback callback,
                             bool approved,
                             zelko_wallet::mojom::ByteArrayStringUnionPtr signature,
                             const std::optional<std::string>& error);

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<ZelkoWalletService> wallet_service_;
  const raw_ptr<TxService> tx_service_;
  const raw_ptr<JsonRpcService> json_rpc_service_;
  std::unique_ptr<WalletProviderDelegate> delegate_;
  const raw_ptr<PrefService> prefs_;
  // Weak: the map is a keyed service of the profile and may go first.
  base::WeakPtr<HostContentSettingsMap> content_settings_;

  mojo::Remote<zelko_wallet::mojom::SolanaEventsListener> events_listener_;
  // A connect that waits for the wallet's unlock.
  ConnectCallback pending_connect_callback_;
  std::optional<base::Value::Dict> pending_connect_arg_;
  bool account_creation_shown_ = false;
  std::map<std::string, SignAndSendTransactionCallback> sign_and_send_callbacks_;

  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};
  mojo::Receiver<zelko_wallet::mojom::TxServiceObserver> tx_observer_{this};

  base::WeakPtrFactory<SolanaProviderImpl> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_PROVIDER_IMPL_H_
