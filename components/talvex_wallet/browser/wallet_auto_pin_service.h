// WalletAutoPinService: while "zelko.wallet.auto_pin_enabled" is on, keeps
// the local node's pins in line with the NFTs among the wallet's user
// assets: pins every pinnable NFT not pinned yet, re-checks pinned ones
// once a day, unpins NFTs that left the asset list, and retries failed
// work after 2, 4, 6 ... minutes. All work goes through the pin service,
// one intent at a time, first in first out. An NFT whose content is not
// on IPFS is never retried.
//
// A keyed service of regular profiles; lives on the UI sequence. The
// completions, the asset listing and the delayed retries of a run are
// bound to weak pointers that switching the feature off invalidates.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTO_PIN_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTO_PIN_SERVICE_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"

class PrefService;

namespace talvex_wallet {

class WalletPinService;

class WalletAutoPinService : public KeyedService,
                             public zelko_wallet::mojom::WalletAutoPinService,
                             public zelko_wallet::mojom::ZelkoWalletServiceTokenObserver,
                             public zelko_wallet::mojom::ZelkoWalletServiceObserver {
 public:
  enum class IntentKind { kPin = 0, kUnpin = 1, kValidate = 2 };

  struct Intent {
    Intent(zelko_wallet::mojom::BlockchainTokenPtr token,
           IntentKind kind,
           std::optional<std::string> service);
    Intent(Intent&&);
    Intent& operator=(Intent&&);
    ~Intent();

    zelko_wallet::mojom::BlockchainTokenPtr token;
    IntentKind kind;
    std::optional<std::string> service;
    uint64_t attempt = 0;
  };

  // `prefs` and `hub` must outlive the service; `pin_service` may be null
  // (no pinning in this profile: the service then only keeps the setting).
  WalletAutoPinService(PrefService* prefs,
                       zelko_wallet::mojom::ZelkoWalletService* hub,
                       WalletPinService* pin_service);
  WalletAutoPinService(const WalletAutoPinService&) = delete;
  WalletAutoPinService& operator=(const WalletAutoPinService&) = delete;
  ~WalletAutoPinService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::WalletAutoPinService> receiver);

  // zelko_wallet::mojom::WalletAutoPinService:
  void AddObserver(
      mojo::PendingRemote<zelko_wallet::mojom::WalletAutoPinServiceObserver> observer) override;
  void SetAutoPinEnabled(bool enabled) override;
  void IsAutoPinEnabled(IsAutoPinEnabledCallback callback) override;

  // zelko_wallet::mojom::ZelkoWalletServiceTokenObserver:
  void OnTokenAdded(zelko_wallet::mojom::BlockchainTokenPtr token) override;
  void OnTokenRemoved(zelko_wallet::mojom::BlockchainTokenPtr token) override;

  // zelko_wallet::mojom::ZelkoWalletServiceObserver (only the reset acts):
  void OnActiveOriginChanged(zelko_wallet::mojom::OriginInfoPtr origin_info) override {}
  void OnDefaultEthereumWalletChanged(zelko_wallet::mojom::DefaultWallet wallet) override {}
  void OnDefaultSolanaWalletChanged(zelko_wallet::mojom::DefaultWallet wallet) override {}
  void OnDefaultBaseCurrencyChanged(const std::string& currency) override {}
  void OnDefaultBaseCryptocurrencyChanged(const std::string& cryptocurrency) override {}
  void OnNetworkListChanged() override {}
  void OnDiscoverAssetsStarted() override {}
  void OnDiscoverAssetsCompleted(
      std::vector<zelko_wallet::mojom::BlockchainTokenPtr> discovered_assets) override {}
  void OnResetWallet() override;

 private:
  bool IsEnabled() const;
  void OnAutoPinPrefChanged();
  void StartAutoPin();
  void StopAutoPin();
  void OnUserAssetsListed(std::vector<zelko_wallet::mojom::BlockchainTokenPtr> tokens);
  void EnqueueIntent(Intent intent);
  bool IsQueuedOrRunning(const Intent& intent) const;
  void RemoveQueuedIntentsOf(const std::string& path);
  void RunNext();
  void OnIntentFinished(bool result, zelko_wallet::mojom::PinErrorPtr error);
  void OnValidationFinished(zelko_wallet::mojom::PinValidationResult result);
  void PostRetry(Intent intent);
  void OnRetryDue(Intent intent);
  void OnPinsReset();

  mojo::Receiver<zelko_wallet::mojom::ZelkoWalletServiceTokenObserver> token_observer_receiver_{
      this};
  mojo::Receiver<zelko_wallet::mojom::ZelkoWalletServiceObserver> hub_observer_receiver_{this};
  mojo::ReceiverSet<zelko_wallet::mojom::WalletAutoPinService> receivers_;
  raw_ptr<PrefService> prefs_;
  raw_ptr<zelko_wallet::mojom::ZelkoWalletService> hub_;
  raw_ptr<WalletPinService> pin_service_;
  std::set<std::string> owned_paths_;
  std::optional<Intent> running_;
  base::CallbackListSubscription pins_reset_subscription_;
  std::deque<Intent> queue_;
  PrefChangeRegistrar pref_registrar_;
  mojo::RemoteSet<zelko_wallet::mojom::WalletAutoPinServiceObserver> observers_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<WalletAutoPinService> pref_weak_factory_{this};
  // Everything that belongs to a run; StopAutoPin starts a new one.
  base::WeakPtrFactory<WalletAutoPinService> run_weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTO_PIN_SERVICE_H_
