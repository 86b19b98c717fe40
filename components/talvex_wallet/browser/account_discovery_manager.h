// After a wallet is restored from its recovery phrase, finds the further
// accounts of that phrase that were used on chain and adds them to the
// keyring: Ethereum, Filecoin and Solana mainnet accounts by probing one
// account index after another (a chain ends after 20 unused indexes in a
// row), Bitcoin accounts through the Bitcoin service until the first
// account that was never used. Stores nothing itself. The hub makes one
// per restore. Lives on the UI thread; replies after destruction are
// dropped.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ACCOUNT_DISCOVERY_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ACCOUNT_DISCOVERY_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/browser/value_or_error_text.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

class BitcoinWalletService;
class JsonRpcService;
class KeyringService;
struct DiscoveredBitcoinAccount;

// Unused indexes in a row after which an account chain ends.
inline constexpr int32_t kAccountDiscoveryAttempts = 20;
// The index at which a chain ends however its node answers: a node that
// calls every address used would otherwise have accounts added for ever.
inline constexpr uint32_t kAccountDiscoveryMaxIndex = 100;

class AccountDiscoveryManager {
 public:
  // `bitcoin_wallet_service` is null while Bitcoin is off.
  AccountDiscoveryManager(JsonRpcService* json_rpc_service,
                          KeyringService* keyring_service,
                          BitcoinWalletService* bitcoin_wallet_service);
  AccountDiscoveryManager(const AccountDiscoveryManager&) = delete;
  AccountDiscoveryManager& operator=(const AccountDiscoveryManager&) = delete;
  ~AccountDiscoveryManager();

  // Starts every chain and returns at once; results show as keyring
  // changes.
  void StartDiscovery();

 private:
  struct DiscoveryContext {
    zelko_wallet::mojom::CoinType coin;
    zelko_wallet::mojom::KeyringId keyring_id;
    std::string chain_id;
    uint32_t account_index;
    int32_t attempts_left;
  };

  uint32_t CountDerivedAccounts(zelko_wallet::mojom::KeyringId keyring_id) const;
  void ProbeAccount(std::unique_ptr<DiscoveryContext> context);
  void OnAccountProbed(std::unique_ptr<DiscoveryContext> context, bool used);
  void DiscoverBitcoinAccount(zelko_wallet::mojom::KeyringId keyring_id, uint32_t index);
  void OnBitcoinAccountDiscovered(ValueOrErrorText<DiscoveredBitcoinAccount> result);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<BitcoinWalletService> bitcoin_wallet_service_;
  base::WeakPtrFactory<AccountDiscoveryManager> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ACCOUNT_DISCOVERY_MANAGER_H_
