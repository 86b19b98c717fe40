/*
 * Serves wallet pages over mojo, passing questions about assets, settings, accounts, networks,
 * site permissions and receive addresses on to the services and preferences it was given. Watched
 * settings take one path: a setter writes the preference, then OnPrefChanged, called by the
 * registrar, tells the observers. Replies that return to a method of the service are bound to weak
 * pointers and dropped once it is gone. A missing service leads to a failure answer or a skipped
 * step, but the profile preferences are required. Reset takes the wallet apart in a fixed order
 * and tells the observers last.
 */
#include "components/talvex_wallet/browser/zelko_wallet_service.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/account_discovery_manager.h"
#include "components/talvex_wallet/browser/asset_discovery_manager.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/browser/eth_allowance_manager.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// Some of these keys are read directly and also watched by the registrar, so each has to equal the
// name under which the preference is registered.
constexpr char kDefaultWallet[] = "zelko.wallet.default_wallet2";
constexpr char kDefaultSolanaWallet[] = "zelko.wallet.default_solana_wallet";
constexpr char kDefaultBaseCurrency[] = "zelko.wallet.default_base_currency";
constexpr char kDefaultBaseCryptocurrency[] = "zelko.wallet.default_base_cryptocurrency";
constexpr char kPrivateWindowsEnabled[] = "zelko.wallet.private_windows_enabled";
constexpr char kSimulationOptInStatus[] = "zelko.wallet.transaction_simulation_opt_in_status";
constexpr char kCustomNetworks[] = "zelko.wallet.custom_networks";
constexpr char kHiddenNetworks[] = "zelko.wallet.hidden_networks";
constexpr char kSelectedNetworks[] = "zelko.wallet.selected_networks";

}  // namespace

// Declaring the move operations leaves the entry without copy operations, so it has to be moved
// into and out of a container.
ZelkoWalletService::PendingMapEntry::PendingMapEntry() = default;
ZelkoWalletService::PendingMapEntry::PendingMapEntry(PendingMapEntry&&) = default;
ZelkoWalletService::PendingMapEntry& ZelkoWalletService::PendingMapEntry::operator=(
    PendingMapEntry&&) = default;
ZelkoWalletService::PendingMapEntry::~PendingMapEntry() = default;

ZelkoWalletService::ZelkoWalletService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    std::unique_ptr<ZelkoWalletServiceDelegate> delegate,
    KeyringService* keyring_service,
    JsonRpcService* json_rpc_service,
    TxService* tx_service,
    BitcoinWalletService* bitcoin_wallet_service,
    ZCashWalletService* zcash_wallet_service,
    PrefService* profile_prefs,
    PrefService* local_state,
    bool is_private_window)
    : is_private_window_(is_private_window),
      delegate_(std::move(delegate)),
      keyring_service_(keyring_service),
      json_rpc_service_(json_rpc_service),
      tx_service_(tx_service),
      bitcoin_wallet_service_(bitcoin_wallet_service),
      zcash_wallet_service_(zcash_wallet_service),
      profile_prefs_(profile_prefs),
      local_state_(local_state),
      url_loader_factory_(std::move(url_loader_factory)),
      allowance_manager_(std::make_unique<EthAllowanceManager>(json_rpc_service,
                                                               keyring_service,
                                                               profile_prefs)),
      p3a_(std::make_unique<ZelkoWalletP3A>(keyring_service, tx_service, profile_prefs,
                                            local_state)) {
  DCHECK(profile_prefs_);
  if (url_loader_factory_) {
    // Made before the asset discovery manager, which takes the raw pointer. Without a loader
    // factory the pointer stays null, and GetSimpleHashSpamNFTs answers with an empty page.
    simple_hash_client_ = std::make_unique<SimpleHashClient>(url_loader_factory_);
  }
  asset_discovery_manager_ = std::make_unique<AssetDiscoveryManager>(
      this, json_rpc_service_, keyring_service_, simple_hash_client_.get(), profile_prefs_);
  if (delegate_) {
    // The destructor takes this registration back while the delegate, a member, is still alive.
    delegate_->AddObserver(this);
  }
  if (keyring_service_) {
    keyring_service_->AddObserver(keyring_observer_receiver_.BindNewPipeAndPassRemote());
  }
  pref_change_registrar_.Init(profile_prefs_);
  // One handler serves all these paths, since the registrar passes the changed path along. It
  // hears of changes by any writer of the profile preferences, not only by the setters below. A
  // path left out here would change silently, even if OnPrefChanged had a branch for it.
  for (const char* path : {kDefaultWallet, kDefaultSolanaWallet, kDefaultBaseCurrency,
                           kDefaultBaseCryptocurrency, kCustomNetworks, kHiddenNetworks,
                           kNftDiscoveryEnabled, kSelectedNetworks}) {
    pref_change_registrar_.Add(path, base::BindRepeating(&ZelkoWalletService::OnPrefChanged,
                                                         weak_ptr_factory_.GetWeakPtr()));
  }
}

ZelkoWalletService::~ZelkoWalletService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Comes first, so that no bound reply or preference event can reach the object while it is being
  // taken down.
  weak_ptr_factory_.InvalidateWeakPtrs();
  if (delegate_) {
    delegate_->RemoveObserver(this);
  }
}

void ZelkoWalletService::SelectedWalletAccountChanged(mojom::AccountInfoPtr account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!account || !account->account_id || account->account_id->coin != mojom::CoinType::kFil ||
      !json_rpc_service_) {
    return;
  }
  // A Filecoin account belongs to one network by its keyring, so the network has to follow the
  // selection: kFilecoin gives "f", any other keyring of the coin gives "t". No origin is passed,
  // so the active tab plays no part. Accounts of other coins have already returned above.
  const bool mainnet = account->account_id->keyring_id == mojom::KeyringId::kFilecoin;
  json_rpc_service_->SetNetwork(mainnet ? "f" : "t", mojom::CoinType::kFil, std::nullopt);
}

void ZelkoWalletService::Bind(
    mojo::PendingReceiver<mojom::ZelkoWalletService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Several clients can be bound at the same time; all of them are served by this one object.
  receivers_.Add(this, std::move(receiver));
}

void ZelkoWalletService::AddObserver(
    mojo::PendingRemote<mojom::ZelkoWalletServiceObserver> observer) {
  observers_.Add(std::move(observer));
}

void ZelkoWalletService::AddTokenObserver(
    mojo::PendingRemote<mojom::ZelkoWalletServiceTokenObserver> observer) {
  token_observers_.Add(std::move(observer));
}

// --- Preference events.

void ZelkoWalletService::OnPrefChanged(const std::string& path) {
  if (path == kDefaultWallet || path == kDefaultSolanaWallet) {
    // The preference stores the enum's number, so renumbering DefaultWallet would change the
    // meaning of saved settings.
    const auto wallet = static_cast<mojom::DefaultWallet>(profile_prefs_->GetInteger(path));
    for (auto& observer : observers_) {
      if (path == kDefaultWallet) {
        observer->OnDefaultEthereumWalletChanged(wallet);
      } else {
        observer->OnDefaultSolanaWalletChanged(wallet);
      }
    }
  } else if (path == kDefaultBaseCurrency || path == kDefaultBaseCryptocurrency) {
    const std::string value = profile_prefs_->GetString(path);
    for (auto& observer : observers_) {
      if (path == kDefaultBaseCurrency) {
        observer->OnDefaultBaseCurrencyChanged(value);
      } else {
        observer->OnDefaultBaseCryptocurrencyChanged(value);
      }
    }
  } else if (path == kCustomNetworks || path == kHiddenNetworks) {
    // The event carries no list; an observer that shows networks has to ask for them again.
    for (auto& observer : observers_) {
      observer->OnNetworkListChanged();
    }
  } else if (path == kNftDiscoveryEnabled) {
    OnNftDiscoveryEnabledChanged();
  } else if (path == kSelectedNetworks) {
    // Token suggestions still waiting for an answer are cancelled when the selected network
    // changes, so none is answered under another network than the one it was made on.
    CancelAllSuggestedTokenCallbacks();
  }
}

void ZelkoWalletService::OnNftDiscoveryEnabledChanged() {
  // Only switching on has an effect here. The run skips the rate limit, so the user sees a result
  // of the change even if another run took place shortly before.
  if (profile_prefs_->GetBoolean(kNftDiscoveryEnabled)) {
    DiscoverAssetsOnAllSupportedChains(/*bypass_rate_limit=*/true);
  }
}

// --- The user asset list.

std::vector<mojom::BlockchainTokenPtr> ZelkoWalletService::GetAllUserAssetsSync() const {
  // The list is asked for anew on each call and nothing is cached here, so changes by other
  // writers of the preferences are seen at once.
  return talvex_wallet::GetAllUserAssets(profile_prefs_);
}

void ZelkoWalletService::GetAllUserAssets(GetAllUserAssetsCallback callback) {
  std::move(callback).Run(GetAllUserAssetsSync());
}

void ZelkoWalletService::GetUserAssets(const std::string& chain_id,
                                       mojom::CoinType coin,
                                       GetUserAssetsCallback callback) {
  std::vector<mojom::BlockchainTokenPtr> kept;
  for (auto& token : GetAllUserAssetsSync()) {
    // Chain ids are compared without regard to letter case, so "0xAA36A7" finds tokens stored
    // under "0xaa36a7". The coin has to match as well, because coins can share a chain id.
    if (token->coin == coin && base::EqualsCaseInsensitiveASCII(token->chain_id, chain_id)) {
      kept.push_back(std::move(token));
    }
  }
  // Bitcoin and Zcash fall back to their native asset when nothing is stored for the chain, so a
  // page has something to show. The asset is only returned, not added to the list. Other coins get
  // an empty list.
  if (kept.empty()) {
    if (coin == mojom::CoinType::kBtc && IsBitcoinNetwork(chain_id)) {
      kept.push_back(GetBitcoinNativeAsset(chain_id));
    } else if (coin == mojom::CoinType::kZec && IsZCashNetwork(chain_id)) {
      kept.push_back(GetZcashNativeAsset(chain_id));
    }
  }
  std::move(callback).Run(std::move(kept));
}

bool ZelkoWalletService::AddUserAssetInternal(mojom::BlockchainTokenPtr token) {
  // The observers are given the token as it was stored, which need not equal the one passed in. A
  // null result means nothing was added, and then nobody is told.
  mojom::BlockchainTokenPtr stored = talvex_wallet::AddUserAsset(profile_prefs_, std::move(token));
  if (!stored) {
    return false;
  }
  for (auto& observer : token_observers_) {
    observer->OnTokenAdded(stored.Clone());
  }
  return true;
}

void ZelkoWalletService::AddUserAsset(mojom::BlockchainTokenPtr token,
                                      AddUserAssetCallback callback) {
  if (!token) {
    std::move(callback).Run(false);
    return;
  }
  // The hub knows the standards of Ethereum NFTs only; any other token is
  // stored as given.
  if (token->is_nft && token->coin == mojom::CoinType::kEth && json_rpc_service_) {
    // Copied before the call because the token is moved into the callback in the same argument
    // list. The order in which arguments are evaluated is not fixed, so reading the fields there
    // could hit a token already moved away.
    const std::string contract = token->contract_address;
    const std::string chain_id = token->chain_id;
    json_rpc_service_->GetNftStandard(
        contract, chain_id, GetSupportedNftInterfaces(), 0,
        base::BindOnce(&ZelkoWalletService::OnGetNftStandard, weak_ptr_factory_.GetWeakPtr(),
                       std::move(token), std::move(callback)));
    return;
  }
  std::move(callback).Run(AddUserAssetInternal(std::move(token)));
}

void ZelkoWalletService::OnGetNftStandard(mojom::BlockchainTokenPtr token,
                                          AddUserAssetCallback callback,
                                          const std::optional<std::string>& standard,
                                          mojom::ProviderError error,
                                          const std::string& error_message) {
  // A failed lookup or a contract with neither standard refuses the token. A token that passes
  // this way therefore enters the list with exactly one of the two flags set, whatever the caller
  // had put in them.
  if (error != mojom::ProviderError::kSuccess || !standard) {
    std::move(callback).Run(false);
    return;
  }
  // The standards in the order they were asked: ERC-721, then ERC-1155.
  const std::vector<std::string>& interfaces = GetSupportedNftInterfaces();
  if (*standard == interfaces[0]) {
    token->is_erc721 = true;
    token->is_erc1155 = false;
  } else if (*standard == interfaces[1]) {
    token->is_erc721 = false;
    token->is_erc1155 = true;
  } else {
    std::move(callback).Run(false);
    return;
  }
  std::move(callback).Run(AddUserAssetInternal(std::move(token)));
}

void ZelkoWalletService::RemoveUserAsset(mojom::BlockchainTokenPtr token,
                                         RemoveUserAssetCallback callback) {
  std::move(callback).Run(RemoveUserAssetInternal(std::move(token)));
}

bool ZelkoWalletService::RemoveUserAssetInternal(mojom::BlockchainTokenPtr token) {
  // The null test has to come first, since the token is dereferenced right after it. Observers
  // hear only of a real removal; a token that could not be removed gives false without an event.
  if (!token || !talvex_wallet::RemoveUserAsset(profile_prefs_, *token)) {
    return false;
  }
  for (auto& observer : token_observers_) {
    observer->OnTokenRemoved(token.Clone());
  }
  return true;
}

void ZelkoWalletService::SetUserAssetVisible(mojom::BlockchainTokenPtr token,
                                             bool visible,
                                             SetUserAssetVisibleCallback callback) {
  // The test of the token guards the dereference behind it, so null gives false.
  std::move(callback).Run(token &&
                          talvex_wallet::SetUserAssetVisible(profile_prefs_, *token, visible));
}

void ZelkoWalletService::SetAssetSpamStatus(mojom::BlockchainTokenPtr token,
                                            bool is_spam,
                                            SetAssetSpamStatusCallback callback) {
  std::move(callback).Run(SetAssetSpamStatusInternal(std::move(token), is_spam));
}

bool ZelkoWalletService::SetAssetSpamStatusInternal(mojom::BlockchainTokenPtr token,
                                                    bool is_spam) {
  if (!token) {
    return false;
  }
  // The update is tried first, and its failure is taken to mean that the token is not listed. A
  // token marked as spam for the first time is then added hidden, and one marked as not spam is
  // added visible. Only this second way sends OnTokenAdded; an update in place tells no observer.
  if (SetUserAssetSpamStatus(profile_prefs_, *token, is_spam)) {
    return true;
  }
  // Not in the list yet: it joins it with the status.
  token->is_spam = is_spam;
  token->visible = !is_spam;
  return AddUserAssetInternal(std::move(token));
}

// --- Other wallets.

void ZelkoWalletService::IsExternalWalletInstalled(mojom::ExternalWalletType type,
                                                   IsExternalWalletInstalledCallback callback) {
  // Other wallets can be reached only through the delegate, so without one none counts as
  // installed.
  if (!delegate_) {
    std::move(callback).Run(false);
    return;
  }
  delegate_->IsExternalWalletInstalled(type, std::move(callback));
}

void ZelkoWalletService::IsExternalWalletInitialized(
    mojom::ExternalWalletType type,
    IsExternalWalletInitializedCallback callback) {
  if (!delegate_) {
    std::move(callback).Run(false);
    return;
  }
  delegate_->IsExternalWalletInitialized(type, std::move(callback));
}

void ZelkoWalletService::ImportFromExternalWallet(mojom::ExternalWalletType type,
                                                  const std::string& password,
                                                  const std::string& new_password,
                                                  ImportFromExternalWalletCallback callback) {
  // An import runs in three stages: the delegate opens the other wallet with its own password,
  // OnGetImportInfo restores the phrase under the new password, and OnWalletRestoredForImport adds
  // the remaining accounts. The callback travels through all of them and is run by the stage that
  // fails or by the last one. The keyring service is tested here for the later stages, which use
  // it without asking again.
  if (!delegate_ || !keyring_service_) {
    std::move(callback).Run(false, GetWalletErrorMessage(kWalletImportInternalErrorMessageId));
    return;
  }
  delegate_->GetImportInfoFromExternalWallet(
      type, password,
      base::BindOnce(&ZelkoWalletService::OnGetImportInfo, weak_ptr_factory_.GetWeakPtr(),
                     new_password, std::move(callback)));
}

void ZelkoWalletService::OnGetImportInfo(const std::string& new_password,
                                         ImportFromExternalWalletCallback callback,
                                         bool success,
                                         ImportInfo info,
                                         ImportFailure error) {
  if (!success) {
    // Only a bad format and a wrong password have texts of their own; any other failure keeps the
    // internal error set here.
    int message_id = kWalletImportInternalErrorMessageId;
    if (error == ImportFailure::kFormat) {
      message_id = kWalletImportJsonErrorMessageId;
    } else if (error == ImportFailure::kPassword) {
      message_id = kWalletImportPasswordErrorMessageId;
    }
    std::move(callback).Run(false, GetWalletErrorMessage(message_id));
    return;
  }
  const size_t accounts = info.number_of_accounts;
  // The restore replaces the import as the running step, so success is not reported yet. The
  // account count is bound along because the last stage no longer has the import info.
  keyring_service_->RestoreWallet(
      info.mnemonic, new_password, info.is_legacy,
      base::BindOnce(&ZelkoWalletService::OnWalletRestoredForImport,
                     weak_ptr_factory_.GetWeakPtr(), accounts, std::move(callback)));
}

void ZelkoWalletService::OnWalletRestoredForImport(size_t number_of_accounts,
                                                   ImportFromExternalWalletCallback callback,
                                                   bool success) {
  if (!success) {
    std::move(callback).Run(false, GetWalletErrorMessage(kWalletRestoreFailedMessageId));
    return;
  }
  // The restore made the first Ethereum account.
  if (number_of_accounts > 1) {
    // Three imported accounts need two more here. The guard above also keeps the unsigned
    // subtraction from wrapping around when the count is 0.
    keyring_service_->AddAccountsWithDefaultName(mojom::CoinType::kEth, mojom::KeyringId::kDefault,
                                                 number_of_accounts - 1);
  }
  std::move(callback).Run(true, std::nullopt);
}

// --- Settings.

void ZelkoWalletService::GetDefaultEthereumWallet(GetDefaultEthereumWalletCallback callback) {
  std::move(callback).Run(
      static_cast<mojom::DefaultWallet>(profile_prefs_->GetInteger(kDefaultWallet)));
}

void ZelkoWalletService::GetDefaultSolanaWallet(GetDefaultSolanaWalletCallback callback) {
  std::move(callback).Run(
      static_cast<mojom::DefaultWallet>(profile_prefs_->GetInteger(kDefaultSolanaWallet)));
}

void ZelkoWalletService::SetDefaultEthereumWallet(mojom::DefaultWallet default_wallet) {
  // Writes only on a real change. Observers are not told here, since OnPrefChanged does that after
  // the write; telling them here too would send the event twice.
  if (profile_prefs_->GetInteger(kDefaultWallet) != static_cast<int>(default_wallet)) {
    talvex_wallet::SetDefaultEthereumWallet(profile_prefs_, static_cast<int>(default_wallet));
  }
}

void ZelkoWalletService::SetDefaultSolanaWallet(mojom::DefaultWallet default_wallet) {
  if (profile_prefs_->GetInteger(kDefaultSolanaWallet) != static_cast<int>(default_wallet)) {
    talvex_wallet::SetDefaultSolanaWallet(profile_prefs_, static_cast<int>(default_wallet));
  }
}

void ZelkoWalletService::GetDefaultBaseCurrency(GetDefaultBaseCurrencyCallback callback) {
  std::move(callback).Run(profile_prefs_->GetString(kDefaultBaseCurrency));
}

void ZelkoWalletService::SetDefaultBaseCurrency(const std::string& currency) {
  // Follows the same pattern as the default wallets: compare, write, and leave the event to
  // OnPrefChanged.
  if (profile_prefs_->GetString(kDefaultBaseCurrency) != currency) {
    talvex_wallet::SetDefaultBaseCurrency(profile_prefs_, currency);
  }
}

void ZelkoWalletService::GetDefaultBaseCryptocurrency(
    GetDefaultBaseCryptocurrencyCallback callback) {
  std::move(callback).Run(profile_prefs_->GetString(kDefaultBaseCryptocurrency));
}

void ZelkoWalletService::SetDefaultBaseCryptocurrency(const std::string& cryptocurrency) {
  if (profile_prefs_->GetString(kDefaultBaseCryptocurrency) != cryptocurrency) {
    talvex_wallet::SetDefaultBaseCryptocurrency(profile_prefs_, cryptocurrency);
  }
}

void ZelkoWalletService::GetNftDiscoveryEnabled(GetNftDiscoveryEnabledCallback callback) {
  std::move(callback).Run(profile_prefs_->GetBoolean(kNftDiscoveryEnabled));
}

void ZelkoWalletService::SetNftDiscoveryEnabled(bool enabled) {
  // Switching this on has a side effect: through OnPrefChanged the write starts an asset discovery
  // run.
  profile_prefs_->SetBoolean(kNftDiscoveryEnabled, enabled);
}

void ZelkoWalletService::GetPrivateWindowsEnabled(GetPrivateWindowsEnabledCallback callback) {
  std::move(callback).Run(profile_prefs_->GetBoolean(kPrivateWindowsEnabled));
}

void ZelkoWalletService::SetPrivateWindowsEnabled(bool enabled) {
  profile_prefs_->SetBoolean(kPrivateWindowsEnabled, enabled);
}

void ZelkoWalletService::IsPrivateWindow(IsPrivateWindowCallback callback) {
  std::move(callback).Run(is_private_window_);
}

void ZelkoWalletService::GetTransactionSimulationOptInStatus(
    GetTransactionSimulationOptInStatusCallback callback) {
  std::move(callback).Run(static_cast<mojom::TransactionSimulationOptInStatus>(
      profile_prefs_->GetInteger(kSimulationOptInStatus)));
}

void ZelkoWalletService::SetTransactionSimulationOptInStatus(
    mojom::TransactionSimulationOptInStatus status) {
  talvex_wallet::SetTransactionSimulationOptInStatus(profile_prefs_, static_cast<int>(status));
}

// --- Accounts and the active tab.

std::optional<url::Origin> ZelkoWalletService::ActiveOrigin() {
  // An origin can only come from the delegate. The permission methods rely on this: once they hold
  // an origin, they use the delegate without testing it again.
  return delegate_ ? delegate_->GetActiveOrigin() : std::nullopt;
}

bool ZelkoWalletService::ChainIsSupportedBySelectedAccount(const mojom::AccountInfo& account,
                                                           const std::string& chain_id) const {
  // A chain fits an account when the account's keyring is among those the chain supports. The coin
  // is taken from the account, so a chain id of another coin is looked up under the account's own
  // coin. Callers have to pass an account with its id set.
  const std::vector<mojom::KeyringId> keyrings =
      GetSupportedKeyringsForNetwork(account.account_id->coin, chain_id);
  return std::find(keyrings.begin(), keyrings.end(), account.account_id->keyring_id) !=
         keyrings.end();
}

void ZelkoWalletService::EnsureSelectedAccountForChain(
    mojom::CoinType coin,
    const std::string& chain_id,
    EnsureSelectedAccountForChainCallback callback) {
  if (!keyring_service_) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::optional<mojom::AccountInfoPtr> selected = keyring_service_->GetSelectedWalletAccount();
  // With no account selected the answer is null; no account is chosen on the user's behalf in that
  // case.
  if (!selected || !*selected) {
    std::move(callback).Run(nullptr);
    return;
  }
  const std::vector<mojom::KeyringId> keyrings = GetSupportedKeyringsForNetwork(coin, chain_id);
  auto supported = [&keyrings](mojom::KeyringId id) {
    return std::find(keyrings.begin(), keyrings.end(), id) != keyrings.end();
  };
  // The cheapest case comes first: if the selected account can already use the chain, its id is
  // returned and the selection is not touched.
  if (supported((*selected)->account_id->keyring_id)) {
    std::move(callback).Run((*selected)->account_id.Clone());
    return;
  }
  mojom::AccountIdPtr candidate;
  // Next comes the account chosen for sites, which is looked up for Ethereum and Solana only. With
  // a Filecoin account selected and an Ethereum chain asked for, the Ethereum site account is
  // preferred to the first one in the list, provided its keyring fits.
  if (coin == mojom::CoinType::kEth || coin == mojom::CoinType::kSol) {
    std::optional<mojom::AccountInfoPtr> dapp = keyring_service_->GetSelectedDappAccount(coin);
    if (dapp && *dapp && supported((*dapp)->account_id->keyring_id)) {
      candidate = (*dapp)->account_id.Clone();
    }
  }
  // The last resort is the first account in list order whose keyring fits, so the order of the
  // list decides between several.
  if (!candidate) {
    for (const auto& account : keyring_service_->GetAllAccountInfos()) {
      if (supported(account->account_id->keyring_id)) {
        candidate = account->account_id.Clone();
        break;
      }
    }
  }
  // The id is returned only after the selection has really changed. A failed selection gives null,
  // so a caller that gets an id can count on that account being the selected one.
  if (!candidate || !keyring_service_->SetSelectedAccountSync(*candidate)) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(std::move(candidate));
}

void ZelkoWalletService::GetNetworkForSelectedAccountOnActiveOrigin(
    GetNetworkForSelectedAccountOnActiveOriginCallback callback) {
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_ ? keyring_service_->GetSelectedWalletAccount() : std::nullopt;
  if (!selected || !*selected) {
    std::move(callback).Run(nullptr);
    return;
  }
  const mojom::AccountId& account = *(*selected)->account_id;
  // For Bitcoin the keyring alone decides the network, and the active site plays no part:
  // kBitcoin84 means the main network, any other Bitcoin keyring the test network.
  if (account.coin == mojom::CoinType::kBtc) {
    const std::string chain_id = account.keyring_id == mojom::KeyringId::kBitcoin84
                                     ? "bitcoin_mainnet"
                                     : "bitcoin_testnet";
    // A custom entry for the chain comes before the built-in one, so a user's own settings for the
    // network are the ones returned.
    mojom::NetworkInfoPtr network = GetCustomChain(profile_prefs_, chain_id, account.coin);
    if (!network) {
      network = GetKnownChain(profile_prefs_, chain_id, account.coin);
    }
    std::move(callback).Run(std::move(network));
    return;
  }
  if (!json_rpc_service_) {
    std::move(callback).Run(nullptr);
    return;
  }
  // For other coins the network can depend on the site, so the origin of the active tab is passed
  // along; without a delegate it is empty.
  std::move(callback).Run(json_rpc_service_->GetNetworkSync(account.coin, ActiveOrigin()));
}

void ZelkoWalletService::SetNetworkForSelectedAccountOnActiveOrigin(
    const std::string& chain_id,
    SetNetworkForSelectedAccountOnActiveOriginCallback callback) {
  std::optional<mojom::AccountInfoPtr> selected =
      keyring_service_ ? keyring_service_->GetSelectedWalletAccount() : std::nullopt;
  // A chain that the selected account's keyring cannot use is refused, which keeps account and
  // network from drifting apart. The null tests have to stand before the support check, as it
  // dereferences the account.
  if (!selected || !*selected || !json_rpc_service_ ||
      !ChainIsSupportedBySelectedAccount(**selected, chain_id)) {
    std::move(callback).Run(false);
    return;
  }
  std::move(callback).Run(
      json_rpc_service_->SetNetwork(chain_id, (*selected)->account_id->coin, ActiveOrigin()));
}

void ZelkoWalletService::AddPermissions(std::vector<mojom::AccountIdPtr> accounts,
                                        AddPermissionsCallback callback) {
  std::optional<url::Origin> origin = ActiveOrigin();
  if (!origin) {
    std::move(callback).Run(false, {});
    return;
  }
  // The list can be shorter than the request: null entries, coins other than Ethereum and Solana,
  // and permissions the delegate declines are left out. The answer is still true, as this says
  // only that there was an active origin, so callers have to read the list to learn what was
  // granted.
  std::vector<mojom::AccountIdPtr> granted;
  for (const auto& account : accounts) {
    if (account &&
        (account->coin == mojom::CoinType::kEth || account->coin == mojom::CoinType::kSol) &&
        delegate_->AddPermission(account->coin, *origin, account->address)) {
      granted.push_back(account.Clone());
    }
  }
  std::move(callback).Run(true, std::move(granted));
}

void ZelkoWalletService::HasPermission(std::vector<mojom::AccountIdPtr> accounts,
                                       HasPermissionCallback callback) {
  std::optional<url::Origin> origin = ActiveOrigin();
  if (!origin) {
    std::move(callback).Run(false, {});
    return;
  }
  std::vector<mojom::AccountIdPtr> granted;
  for (const auto& account : accounts) {
    if (!account ||
        (account->coin != mojom::CoinType::kEth && account->coin != mojom::CoinType::kSol)) {
      continue;
    }
    // Two results have to agree: the call must succeed and the flag must come back true. The flag
    // is set to false anew for each account, so an answer for one cannot carry over to the next.
    bool has_permission = false;
    if (delegate_->HasPermission(account->coin, *origin, account->address, &has_permission) &&
        has_permission) {
      granted.push_back(account.Clone());
    }
  }
  std::move(callback).Run(true, std::move(granted));
}

void ZelkoWalletService::ResetPermission(mojom::AccountIdPtr account_id,
                                         ResetPermissionCallback callback) {
  std::optional<url::Origin> origin = ActiveOrigin();
  // Here a null account or an unsupported coin fails the whole call, because there is only one
  // account to answer for.
  if (!origin || !account_id ||
      (account_id->coin != mojom::CoinType::kEth && account_id->coin != mojom::CoinType::kSol)) {
    std::move(callback).Run(false);
    return;
  }
  std::move(callback).Run(
      delegate_->ResetPermission(account_id->coin, *origin, account_id->address));
}

void ZelkoWalletService::GetActiveOrigin(GetActiveOriginCallback callback) {
  // Without an active origin a default one is described, which is opaque, so the page gets an
  // answer in any case.
  std::move(callback).Run(MakeOriginInfo(ActiveOrigin().value_or(url::Origin())));
}

void ZelkoWalletService::GetWebSitesWithPermission(mojom::CoinType coin,
                                                   GetWebSitesWithPermissionCallback callback) {
  std::move(callback).Run({});
}

void ZelkoWalletService::ResetWebSitePermission(mojom::CoinType coin,
                                                const std::string& formed_website,
                                                ResetWebSitePermissionCallback callback) {
  std::move(callback).Run(false);
}

void ZelkoWalletService::OnActiveOriginChanged(const mojom::OriginInfoPtr& origin_info) {
  for (auto& observer : observers_) {
    // Mojo structs cannot be copied implicitly, so each observer gets a clone of its own.
    observer->OnActiveOriginChanged(origin_info.Clone());
  }
}

// --- Encodings and chain lists.

void ZelkoWalletService::IsBase58EncodedSolanaPubkey(
    const std::string& key,
    IsBase58EncodedSolanaPubkeyCallback callback) {
  std::optional<std::vector<uint8_t>> bytes = DecodeBase58(key, 32);
  // A Solana public key is 32 bytes long. Text that decodes to 31 bytes is refused, and so is text
  // that gives no bytes at all.
  std::move(callback).Run(bytes && bytes->size() == 32);
}

void ZelkoWalletService::Base58Encode(const std::vector<std::vector<uint8_t>>& addresses,
                                      Base58EncodeCallback callback) {
  std::vector<std::string> encoded;
  encoded.reserve(addresses.size());
  for (const auto& address : addresses) {
    // Results keep the order of the input, one for one, so the caller can match them by position.
    encoded.push_back(EncodeBase58(address));
  }
  std::move(callback).Run(std::move(encoded));
}

void ZelkoWalletService::ConvertFEVMToFVMAddress(bool is_mainnet,
                                                 const std::vector<std::string>& fevm_addresses,
                                                 ConvertFEVMToFVMAddressCallback callback) {
  std::map<std::string, std::string> result;
  for (const std::string& address : fevm_addresses) {
    FilAddress converted = FilAddress::FromFEVMAddress(is_mainnet, address);
    // An address that cannot be converted is left out of the map without an error. Callers have to
    // look results up by the original address and be ready to find none; repeated addresses share
    // one entry.
    if (!converted.IsEmpty()) {
      result[address] = converted.EncodeAsString();
    }
  }
  std::move(callback).Run(std::move(result));
}

void ZelkoWalletService::GetBalanceScannerSupportedChains(
    GetBalanceScannerSupportedChainsCallback callback) {
  std::vector<std::string> chains;
  // Only the chain ids go to the page; the contract addresses stay in the browser.
  for (const auto& [chain_id, contract] : GetEthBalanceScannerContractAddresses()) {
    chains.push_back(chain_id);
  }
  std::move(callback).Run(std::move(chains));
}

void ZelkoWalletService::GetAnkrSupportedChainIds(GetAnkrSupportedChainIdsCallback callback) {
  std::vector<std::string> chains;
  for (const auto& [chain_id, name] : GetAnkrBlockchains()) {
    chains.push_back(chain_id);
  }
  std::move(callback).Run(std::move(chains));
}

// --- Receive addresses.

void ZelkoWalletService::GenerateReceiveAddress(mojom::AccountIdPtr account_id,
                                                GenerateReceiveAddressCallback callback) {
  // Bitcoin and Zcash need a search for a receive address that has not been used, which ends
  // later, while the other coins answer at once with the account's fixed address. If the chain
  // service is missing, the request passes the later branches, which exclude these coins, and ends
  // in the internal error at the bottom.
  if (account_id && account_id->coin == mojom::CoinType::kBtc && bitcoin_wallet_service_) {
    bitcoin_wallet_service_->RunDiscovery(
        std::move(account_id), /*change=*/false,
        base::BindOnce(
            [](GenerateReceiveAddressCallback callback, mojom::BitcoinAddressPtr address,
               const std::optional<std::string>& error) {
              // The page gets either an address or an error text, never both and never neither: an
              // address wins, and a failure without a text gets the internal error message.
              if (address) {
                std::move(callback).Run(address->address_string, std::nullopt);
                return;
              }
              std::move(callback).Run(
                  std::nullopt, error.value_or(GetWalletErrorMessage(kWalletInternalErrorMessageId)));
            },
            base::BindOnce(&ZelkoWalletService::OnReceiveAddress, weak_ptr_factory_.GetWeakPtr(),
                           std::move(callback))));
    return;
  }
  if (account_id && account_id->coin == mojom::CoinType::kZec && zcash_wallet_service_) {
    // The account is cloned so that the search has an id of its own to refer to, separate from the
    // parameter.
    const mojom::AccountIdPtr account = account_id.Clone();
    zcash_wallet_service_->DiscoverNextUnusedAddress(
        account, /*change=*/false,
        base::BindOnce(
            [](GenerateReceiveAddressCallback callback,
               ValueOrErrorText<mojom::ZCashAddressPtr> result) {
              // There are two ways to fail: a result that holds a null address, which brings no
              // text and gets the internal message, and an error, whose own text is passed on.
              if (result.has_value() && *result) {
                std::move(callback).Run((*result)->address_string, std::nullopt);
                return;
              }
              std::move(callback).Run(std::nullopt, result.has_value()
                                                        ? GetWalletErrorMessage(
                                                              kWalletInternalErrorMessageId)
                                                        : result.error());
            },
            base::BindOnce(&ZelkoWalletService::OnReceiveAddress, weak_ptr_factory_.GetWeakPtr(),
                           std::move(callback))));
    return;
  }
  if (account_id && keyring_service_ &&
      (account_id->coin == mojom::CoinType::kEth || account_id->coin == mojom::CoinType::kFil ||
       account_id->coin == mojom::CoinType::kSol)) {
    for (const auto& account : keyring_service_->GetAllAccountInfos()) {
      // The id has to belong to an existing account; an unknown one gives an error. The address
      // comes from the keyring's record and not from the id the caller sent.
      if (*account->account_id == *account_id) {
        std::move(callback).Run(account->address, std::nullopt);
        return;
      }
    }
  }
  std::move(callback).Run(std::nullopt, GetWalletErrorMessage(kWalletInternalErrorMessageId));
}

void ZelkoWalletService::OnReceiveAddress(GenerateReceiveAddressCallback callback,
                                          const std::optional<std::string>& address,
                                          const std::optional<std::string>& error) {
  // Does no work of its own. Being a member lets the reply be bound to a weak pointer, so an
  // address found after the service is gone is not passed on.
  std::move(callback).Run(address, error);
}

// --- Discovery runs.

void ZelkoWalletService::DiscoverAssetsOnAllSupportedChains(bool bypass_rate_limit) {
  // The two keys put in here decide which coins take part. Accounts of other coins find no entry
  // below and are skipped, and a coin without accounts is still handed over with an empty list.
  AssetDiscoveryManager::AccountAddresses addresses = {{mojom::CoinType::kEth, {}},
                                                       {mojom::CoinType::kSol, {}}};
  if (keyring_service_) {
    for (const auto& account : keyring_service_->GetAllAccountInfos()) {
      auto entry = addresses.find(account->account_id->coin);
      if (entry != addresses.end()) {
        entry->second.push_back(account->address);
      }
    }
  }
  asset_discovery_manager_->DiscoverAssetsOnAllSupportedChains(addresses, bypass_rate_limit);
}

void ZelkoWalletService::GetSimpleHashSpamNFTs(const std::string& wallet_address,
                                               const std::vector<std::string>& chain_ids,
                                               mojom::CoinType coin,
                                               const std::optional<std::string>& cursor,
                                               GetSimpleHashSpamNFTsCallback callback) {
  // With NFT discovery off no request is made, so the wallet address is not sent out. The same
  // empty answer is given when there is no client.
  if (!profile_prefs_->GetBoolean(kNftDiscoveryEnabled) || !simple_hash_client_) {
    std::move(callback).Run({}, std::nullopt);
    return;
  }
  // Spam has to be kept in the answer for the spam-only filter to find anything, so the two flags
  // belong together. The cursor continues an earlier page, and the one returned leads to the next.
  simple_hash_client_->FetchOwnedNftsPage(wallet_address, chain_ids, coin, cursor,
                                          /*skip_spam=*/false, /*only_spam=*/true,
                                          base::BindOnce(
                                              [](GetSimpleHashSpamNFTsCallback callback,
                                                 std::vector<mojom::BlockchainTokenPtr> nfts,
                                                 std::optional<std::string> next_cursor) {
                                                std::move(callback).Run(std::move(nfts),
                                                                        next_cursor);
                                              },
                                              std::move(callback)));
}

void ZelkoWalletService::DiscoverEthAllowances(DiscoverEthAllowancesCallback callback) {
  allowance_manager_->DiscoverEthAllowancesOnAllSupportedChains(std::move(callback));
}

void ZelkoWalletService::OnDiscoverAssetsStarted() {
  for (auto& observer : observers_) {
    observer->OnDiscoverAssetsStarted();
  }
}

void ZelkoWalletService::OnDiscoverAssetsCompleted(
    std::vector<mojom::BlockchainTokenPtr> assets) {
  for (auto& observer : observers_) {
    // The list is cloned anew for each observer, because sending it moves it; a single copy would
    // be empty for the second observer.
    std::vector<mojom::BlockchainTokenPtr> copy;
    for (const auto& asset : assets) {
      copy.push_back(asset.Clone());
    }
    observer->OnDiscoverAssetsCompleted(std::move(copy));
  }
}

// The constructor makes no discovery manager; one is made at each restore, and Reset drops it. The
// start comes after the assignment, so the run belongs to the manager that the member now holds.
void ZelkoWalletService::WalletRestored() {
  // The restore before is superseded: its chains end with its manager.
  account_discovery_manager_ = std::make_unique<AccountDiscoveryManager>(
      json_rpc_service_, keyring_service_, bitcoin_wallet_service_);
  account_discovery_manager_->StartDiscovery();
}

// --- Reset.

void ZelkoWalletService::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (delegate_) {
    // Page storage and site permissions go first, so sites lose their access before the wallet
    // behind it is emptied.
    delegate_->ClearWalletUIStoragePartition();
    delegate_->ResetAllPermissions();
  }
  // Not tested for null, unlike the services around it, because the constructor always makes this
  // manager.
  allowance_manager_->Reset();
  if (tx_service_) {
    tx_service_->Reset();
  }
  if (json_rpc_service_) {
    json_rpc_service_->Reset();
  }
  // The chain services stop before the keyring goes, so no late refresh
  // writes address indexes into the reset keyring.
  if (bitcoin_wallet_service_) {
    bitcoin_wallet_service_->Reset();
  }
  if (zcash_wallet_service_) {
    zcash_wallet_service_->Reset();
  }
  // If clearing changes a watched preference, OnPrefChanged runs from within the reset, so its
  // branches have to cope with a wallet that is partly taken down.
  ClearZelkoWalletServicePrefs(profile_prefs_);
  // Requests still waiting are cancelled before the keyring is reset, so none of them remains to
  // be answered with keys that are gone.
  CancelAllSuggestedTokenCallbacks();
  CancelAllSignMessageCallbacks();
  CancelAllSignTransactionCallbacks();
  CancelAllSignAllTransactionsCallbacks();
  CancelAllGetEncryptionPublicKeyCallbacks();
  CancelAllDecryptCallbacks();
  if (keyring_service_) {
    keyring_service_->Reset(/*notify=*/true);
  }
  // An account discovery left over from an earlier restore ends here and cannot go on adding
  // accounts to the emptied keyring.
  account_discovery_manager_.reset();
  // Comes last, so observers that read the wallet again on this event find it already reset.
  NotifyResetWallet();
}

void ZelkoWalletService::NotifyResetWallet() {
  for (auto& observer : observers_) {
    observer->OnResetWallet();
  }
}

}  // namespace talvex_wallet
