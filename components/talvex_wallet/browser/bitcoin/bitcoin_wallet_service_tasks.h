// The task objects of the Bitcoin wallet service: each is a small state
// machine whose step, WorkOnTask, answers an error, answers the result,
// waits, or issues the next requests, and which answers exactly once. The
// balance, unspent-output and discovery tasks are shared by their pending
// replies; the create-transaction task is owned by the service.
//
// Live on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_WALLET_SERVICE_TASKS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_WALLET_SERVICE_TASKS_H_

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"

namespace talvex_wallet {

// A walk of one address chain stops after this many addresses, whatever
// the server says.
inline constexpr uint32_t kMaxAddressSearchSteps = 1000;
// Wallet-account discovery looks this far past the last used address.
inline constexpr uint32_t kDiscoveryGapLimit = 20;
// And examines at most this many addresses of one chain.
inline constexpr uint32_t kMaxDiscoveryAddressesPerChain = 10000;

// Shared by reference counting: a bound reply keeps the task alive, so it needs no owner while
// lookups are open. Each reply adds to the running sums below, and the balance goes out through
// the mojom callback.
class GetBalanceTask : public base::RefCounted<GetBalanceTask> {
 public:
  using Callback = zelko_wallet::mojom::BitcoinWalletService::GetBalanceCallback;
  GetBalanceTask(base::WeakPtr<BitcoinWalletService> service, std::string chain_id,
                 std::vector<zelko_wallet::mojom::BitcoinAddressPtr> addresses,
                 Callback callback);
  void ScheduleWorkOnTask();

 private:
  friend class base::RefCounted<GetBalanceTask>;
  // Private, with RefCounted as friend, so a task dies only when its last reference is dropped; a
  // stack object or a plain delete does not compile.
  ~GetBalanceTask();
  void WorkOnTask();
  // The address travels with its request because several lookups can be open at once, and a reply
  // has to be matched to the address it is about.
  void OnGetAddressStats(zelko_wallet::mojom::BitcoinAddressPtr address,
                         ValueOrErrorText<BitcoinRpc::RpcAddressStats> stats);

  // Weak because the task can outlive the service through a reference held elsewhere. It turns
  // null when the service goes, so test it before each use.
  base::WeakPtr<BitcoinWalletService> service_;
  std::string chain_id_;
  std::vector<zelko_wallet::mojom::BitcoinAddressPtr> pending_addresses_;
  bool requests_sent_ = false;
  std::map<std::string, uint64_t> balances_;
  uint64_t total_ = 0;
  uint64_t available_ = 0;
  // Signed, unlike the two sums above: unconfirmed spends can outweigh unconfirmed receipts. In
  // the unit test 210000 available and 5000 pending make a total of 215000.
  int64_t pending_ = 0;
  std::optional<std::string> error_;
  zelko_wallet::mojom::BitcoinBalancePtr result_;
  Callback callback_;
};

// Built like GetBalanceTask, but it collects the outputs themselves and answers a callback of the
// service, not a mojom one.
class GetUtxosTask : public base::RefCounted<GetUtxosTask> {
 public:
  GetUtxosTask(base::WeakPtr<BitcoinWalletService> service, std::string chain_id,
               std::vector<zelko_wallet::mojom::BitcoinAddressPtr> addresses,
               BitcoinWalletService::GetUtxosCallback callback);
  void ScheduleWorkOnTask();

 private:
  friend class base::RefCounted<GetUtxosTask>;
  ~GetUtxosTask();
  void WorkOnTask();
  void OnGetUtxoList(zelko_wallet::mojom::BitcoinAddressPtr address,
                     ValueOrErrorText<BitcoinRpc::UnspentOutputs> utxos);

  base::WeakPtr<BitcoinWalletService> service_;
  std::string chain_id_;
  std::vector<zelko_wallet::mojom::BitcoinAddressPtr> pending_addresses_;
  bool requests_sent_ = false;
  BitcoinWalletService::UtxoMap utxos_;
  std::optional<std::string> error_;
  // Optional because an empty map is a valid answer, for addresses holding no coins, and must
  // differ from having no answer yet.
  std::optional<BitcoinWalletService::UtxoMap> result_;
  BitcoinWalletService::GetUtxosCallback callback_;
};

// Not reference counted: its replies have to be bound through weak_factory_, so destroying the
// task drops the ones still open and its callback never runs. The inputs for Build arrive through
// the four reply handlers.
class CreateTransactionTask {
 public:
  CreateTransactionTask(BitcoinWalletService& service,
                        zelko_wallet::mojom::AccountIdPtr account_id,
                        BitcoinTransaction transaction,
                        BitcoinWalletService::CreateTransactionCallback callback);
  ~CreateTransactionTask();
  void ScheduleWorkOnTask();

 private:
  void WorkOnTask();
  void OnGetChainHeight(ValueOrErrorText<uint32_t> result);
  void OnGetUtxos(ValueOrErrorText<BitcoinWalletService::UtxoMap> result);
  void OnDiscoverNextUnusedChangeAddress(
      ValueOrErrorText<zelko_wallet::mojom::BitcoinAddressPtr> result);
  void OnGetFeeEstimates(ValueOrErrorText<BitcoinRpc::FeeEstimates> result);
  void Build();
  // The rate is per virtual byte: in the unit test a rate of 12 over 141 virtual bytes gives a fee
  // of 1692.
  double GetFeeRate() const;
  double GetLongtermFeeRate() const;
  std::vector<BitcoinTransaction::TxInputGroup> GetInputGroups() const;
  bool IsTestnet() const;

  // A plain pointer is enough here because the service owns the task and so outlives it.
  raw_ptr<BitcoinWalletService> service_;
  zelko_wallet::mojom::AccountIdPtr account_id_;
  std::string chain_id_;
  BitcoinWalletService::CreateTransactionCallback callback_;
  // Optional, so that a height not yet fetched is distinct from height 0.
  std::optional<uint32_t> chain_height_;
  BitcoinWalletService::UtxoMap utxos_;
  zelko_wallet::mojom::BitcoinAddressPtr change_address_;
  BitcoinRpc::FeeEstimates fee_estimates_;
  std::optional<std::string> error_;
  BitcoinTransaction transaction_;
  // Has no initializer here, so the constructor must set it.
  bool deterministic_order_;
  // Keep this the last member: members are destroyed in reverse order, so weak pointers are
  // invalidated before the fields a reply would touch.
  base::WeakPtrFactory<CreateTransactionTask> weak_factory_{this};
};

// Asks about one address at a time, which is why OnGetAddressStats is not handed one: the reply
// concerns current_address_.
class DiscoverNextUnusedAddressTask : public base::RefCounted<DiscoverNextUnusedAddressTask> {
 public:
  DiscoverNextUnusedAddressTask(
      base::WeakPtr<BitcoinWalletService> service, zelko_wallet::mojom::AccountIdPtr account_id,
      zelko_wallet::mojom::BitcoinAddressPtr start_address,
      BitcoinWalletService::DiscoverNextUnusedAddressResultCallback callback);
  void ScheduleWorkOnTask();

 private:
  friend class base::RefCounted<DiscoverNextUnusedAddressTask>;
  ~DiscoverNextUnusedAddressTask();
  void WorkOnTask();
  void OnGetAddressStats(ValueOrErrorText<BitcoinRpc::RpcAddressStats> stats);

  base::WeakPtr<BitcoinWalletService> service_;
  zelko_wallet::mojom::AccountIdPtr account_id_;
  zelko_wallet::mojom::BitcoinAddressPtr start_address_;
  zelko_wallet::mojom::BitcoinAddressPtr current_address_;
  zelko_wallet::mojom::BitcoinAddressPtr result_;
  std::optional<std::string> error_;
  // Bounds the walk. When the server calls every address used, the unit test expects exactly
  // kMaxAddressSearchSteps lookups, then an error and no address.
  uint32_t steps_ = 0;
  BitcoinWalletService::DiscoverNextUnusedAddressResultCallback callback_;
};

// Looks at an account the keyring may not have added yet, by index. The unit test pins the cost
// for an unused account: 20 receive lookups and none on the change chain.
class DiscoverWalletAccountTask : public base::RefCounted<DiscoverWalletAccountTask> {
 public:
  DiscoverWalletAccountTask(base::WeakPtr<BitcoinWalletService> service,
                            KeyringService& keyring_service,
                            zelko_wallet::mojom::KeyringId keyring_id, std::string chain_id,
                            uint32_t account_index,
                            BitcoinWalletService::DiscoverWalletAccountCallback callback);
  void ScheduleWorkOnTask();

 private:
  friend class base::RefCounted<DiscoverWalletAccountTask>;
  ~DiscoverWalletAccountTask();
  void WorkOnTask();
  // False when the keyring gives no address (the answer is then sent).
  bool StartRequests(uint32_t chain);
  void OnGetAddressStats(zelko_wallet::mojom::BitcoinAddressPtr address,
                         ValueOrErrorText<BitcoinRpc::RpcAddressStats> stats);
  void Answer(ValueOrErrorText<DiscoveredBitcoinAccount> result);

  base::WeakPtr<BitcoinWalletService> service_;
  // Not owned. The keyring must outlive the use the task makes of it.
  raw_ptr<KeyringService> keyring_service_;
  zelko_wallet::mojom::KeyringId keyring_id_;
  std::string chain_id_;
  uint32_t account_index_;
  // Several lookups can be open together, so one reply alone does not mean that a window is
  // finished.
  int32_t requests_in_flight_ = 0;
  // Slot 0 is the receive chain and slot 1 the change chain; a slot stays null while no used
  // address is known. With receive 0 and 1 and change 0 used, the unit test expects next indices 2
  // and 1, one past the last used.
  std::array<zelko_wallet::mojom::BitcoinAddressPtr, 2> last_used_address_;
  std::array<zelko_wallet::mojom::BitcoinAddressPtr, 2> last_requested_address_;
  // The braces zero both counts; a std::array of integers without them would start with
  // indeterminate values.
  std::array<uint32_t, 2> requested_count_{};
  bool any_used_ = false;
  std::optional<std::string> error_;
  BitcoinWalletService::DiscoverWalletAccountCallback callback_;
};

// Reads a decimal count of the explorer; none when it does not parse.
std::optional<uint32_t> ReadTxCount(const std::string& text);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_WALLET_SERVICE_TASKS_H_
