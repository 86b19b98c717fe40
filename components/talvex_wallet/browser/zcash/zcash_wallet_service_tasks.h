// The multi-step flows of the Zcash wallet service: the search for the next
// unused address of one chain, the collection of an account's unspent
// outputs, and the building of a transparent transaction. Each answers
// exactly once. Live on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_WALLET_SERVICE_TASKS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_WALLET_SERVICE_TASKS_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"

namespace talvex_wallet {

// Fee of ZIP 317: 5000 zatoshi per logical action, at least two actions.
inline constexpr uint64_t kZCashMarginalFee = 5000;
inline constexpr uint64_t kZCashGraceActions = 2;
// No amount, and no sum of a server's outputs, can exceed all zatoshi there
// will ever be.
inline constexpr uint64_t kZCashMaxMoney = 21'000'000ull * 100'000'000ull;
// A signed transaction expires this many blocks after the tip.
inline constexpr uint32_t kZCashExpiryDelta = 20;
// The search for an unused address stops after this many addresses,
// whatever the server says.
inline constexpr uint32_t kZCashMaxAddressSearchSteps = 1000;

class ZCashDiscoverNextUnusedAddressTask
    : public base::RefCounted<ZCashDiscoverNextUnusedAddressTask> {
 public:
  ZCashDiscoverNextUnusedAddressTask(
      base::WeakPtr<ZCashWalletService> service, zelko_wallet::mojom::AccountIdPtr account_id,
      zelko_wallet::mojom::ZCashAddressPtr start_address,
      ZCashWalletService::DiscoverNextUnusedAddressCallback callback);
  void ScheduleWorkOnTask();

 private:
  friend class base::RefCounted<ZCashDiscoverNextUnusedAddressTask>;
  ~ZCashDiscoverNextUnusedAddressTask();
  void WorkOnTask();
  void OnGetLatestBlock(ValueOrErrorText<zelko_wallet::mojom::BlockIDPtr> result);
  void OnIsKnownAddress(ValueOrErrorText<bool> result);

  base::WeakPtr<ZCashWalletService> service_;
  zelko_wallet::mojom::AccountIdPtr account_id_;
  zelko_wallet::mojom::ZCashAddressPtr start_address_;
  zelko_wallet::mojom::ZCashAddressPtr current_address_;
  zelko_wallet::mojom::ZCashAddressPtr result_;
  std::optional<uint64_t> block_end_;
  std::optional<std::string> error_;
  uint32_t steps_ = 0;
  ZCashWalletService::DiscoverNextUnusedAddressCallback callback_;
};

// Gathers the unspent outputs of several addresses; the first failing
// request decides the answer.
class ZCashUtxoCollector : public base::RefCounted<ZCashUtxoCollector> {
 public:
  ZCashUtxoCollector(std::set<std::string> pending, ZCashWalletService::GetUtxosCallback callback);
  void OnGetUtxoList(const std::string& address,
                     ValueOrErrorText<zelko_wallet::mojom::GetAddressUtxosResponsePtr> result);

 private:
  friend class base::RefCounted<ZCashUtxoCollector>;
  ~ZCashUtxoCollector();

  std::set<std::string> pending_;
  ZCashWalletService::UtxoMap utxos_;
  ZCashWalletService::GetUtxosCallback callback_;
};

class ZCashCreateTransparentTransactionTask {
 public:
  ZCashCreateTransparentTransactionTask(ZCashWalletService& service, std::string chain_id,
                                        zelko_wallet::mojom::AccountIdPtr account_id,
                                        std::string address_to, uint64_t amount,
                                        ZCashWalletService::CreateTransactionCallback callback);
  ~ZCashCreateTransparentTransactionTask();
  void ScheduleWorkOnTask();

 private:
  void WorkOnTask();
  void OnGetChainHeight(ValueOrErrorText<zelko_wallet::mojom::BlockIDPtr> result);
  void OnGetChangeAddress(ValueOrErrorText<zelko_wallet::mojom::ZCashAddressPtr> result);
  void OnGetUtxos(ValueOrErrorText<ZCashWalletService::UtxoMap> result);
  // False (with the error stored) when no transaction can be built.
  bool Build();

  raw_ptr<ZCashWalletService> service_;
  std::string chain_id_;
  zelko_wallet::mojom::AccountIdPtr account_id_;
  ZCashWalletService::CreateTransactionCallback callback_;
  std::optional<uint32_t> chain_height_;
  std::optional<ZCashWalletService::UtxoMap> utxos_;
  std::optional<std::string> error_;
  ZCashTransaction transaction_;
  zelko_wallet::mojom::ZCashAddressPtr change_address_;
  base::WeakPtrFactory<ZCashCreateTransparentTransactionTask> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_WALLET_SERVICE_TASKS_H_
