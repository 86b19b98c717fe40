// BitcoinWalletService: a profile's Bitcoin accounts. It keeps no chain
// state: balances, unused addresses and transactions are worked out on
// demand from the block explorer (BitcoinRpc) and from the keyring, which
// owns the keys and each account's next receive and change indexes. The
// wallet pages reach it over zelko_wallet.mojom.BitcoinWalletService; the
// Bitcoin transaction manager, the wallet hub and account discovery call it
// in process. Multi-step work runs in the task objects of
// bitcoin_wallet_service_tasks.h.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_WALLET_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_WALLET_SERVICE_H_

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_rpc.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

class CreateTransactionTask;
class KeyringService;

// What wallet-account discovery found of one HD account index.
struct DiscoveredBitcoinAccount {
  zelko_wallet::mojom::KeyringId keyring_id = zelko_wallet::mojom::KeyringId::kBitcoin84;
  uint32_t account_index = 0;
  uint32_t next_unused_receive_index = 0;
  uint32_t next_unused_change_index = 0;
  bool operator==(const DiscoveredBitcoinAccount&) const = default;
};

class BitcoinWalletService : public KeyedService,
                             public zelko_wallet::mojom::BitcoinWalletService {
 public:
  using UtxoMap = std::map<std::string, BitcoinRpc::UnspentOutputs>;
  using CreateTransactionCallback =
      base::OnceCallback<void(ValueOrErrorText<BitcoinTransaction>)>;
  using SignAndPostTransactionCallback =
      base::OnceCallback<void(std::string txid, BitcoinTransaction tx, std::string error)>;
  using GetTransactionStatusCallback = base::OnceCallback<void(ValueOrErrorText<bool>)>;
  using DiscoverWalletAccountCallback =
      base::OnceCallback<void(ValueOrErrorText<DiscoveredBitcoinAccount>)>;
  using DiscoverNextUnusedAddressResultCallback =
      base::OnceCallback<void(ValueOrErrorText<zelko_wallet::mojom::BitcoinAddressPtr>)>;
  using GetUtxosCallback = base::OnceCallback<void(ValueOrErrorText<UtxoMap>)>;

  BitcoinWalletService(KeyringService* keyring_service, PrefService* prefs,
                       scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  BitcoinWalletService(const BitcoinWalletService&) = delete;
  BitcoinWalletService& operator=(const BitcoinWalletService&) = delete;
  ~BitcoinWalletService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::BitcoinWalletService> receiver);

  // zelko_wallet::mojom::BitcoinWalletService:
  void GetBalance(zelko_wallet::mojom::AccountIdPtr account_id,
                  GetBalanceCallback callback) override;
  // Finds the next unused address of the chain and records its index in
  // the keyring.
  void DiscoverNextUnusedAddress(zelko_wallet::mojom::AccountIdPtr account_id, bool change,
                                 DiscoverNextUnusedAddressCallback callback) override;
  void GetBitcoinAccountInfo(zelko_wallet::mojom::AccountIdPtr account_id,
                             GetBitcoinAccountInfoCallback callback) override;

  // In process.
  void RunDiscovery(zelko_wallet::mojom::AccountIdPtr account_id, bool change,
                    DiscoverNextUnusedAddressCallback callback);
  void CreateTransaction(const zelko_wallet::mojom::AccountIdPtr& account_id,
                         const std::string& address_to, uint64_t amount, bool sending_max_amount,
                         CreateTransactionCallback callback);
  void SignAndPostTransaction(const zelko_wallet::mojom::AccountIdPtr& account_id,
                              BitcoinTransaction bitcoin_transaction,
                              SignAndPostTransactionCallback callback);
  void GetTransactionStatus(const std::string& chain_id, const std::string& txid,
                            GetTransactionStatusCallback callback);
  void DiscoverWalletAccount(zelko_wallet::mojom::KeyringId keyring_id, uint32_t account_index,
                             DiscoverWalletAccountCallback callback);
  // Only finds the address; the keyring is left as it is.
  void DiscoverNextUnusedAddress(const zelko_wallet::mojom::AccountIdPtr& account_id, bool change,
                                 DiscoverNextUnusedAddressResultCallback callback);
  void GetUtxos(const zelko_wallet::mojom::AccountIdPtr& account_id, GetUtxosCallback callback);
  void CreateTransactionTaskDone(CreateTransactionTask* task);

  // Drops every transaction being built (the wallet is being reset).
  void Reset();

  BitcoinRpc& bitcoin_rpc() { return *bitcoin_rpc_; }
  KeyringService& keyring_service() { return *keyring_service_; }
  void SetBitcoinRpcForTesting(std::unique_ptr<BitcoinRpc> rpc);
  void SetDeterministicOrderForTesting(bool value) { deterministic_order_ = value; }
  bool deterministic_order() const { return deterministic_order_; }
  size_t CreateTransactionTaskCountForTesting() const { return create_transaction_tasks_.size(); }

 private:
  void OnRunDiscoveryDone(zelko_wallet::mojom::AccountIdPtr account_id,
                          DiscoverNextUnusedAddressCallback callback,
                          ValueOrErrorText<zelko_wallet::mojom::BitcoinAddressPtr> result);
  void OnGetTransactionStatus(const std::string& txid, GetTransactionStatusCallback callback,
                              ValueOrErrorText<BitcoinRpc::RpcTransaction> result);
  void OnPostTransaction(BitcoinTransaction bitcoin_transaction,
                         SignAndPostTransactionCallback callback,
                         ValueOrErrorText<std::string> result);

  SEQUENCE_CHECKER(sequence_checker_);
  raw_ptr<KeyringService> keyring_service_;
  std::unique_ptr<BitcoinRpc> bitcoin_rpc_;
  mojo::ReceiverSet<zelko_wallet::mojom::BitcoinWalletService> receivers_;
  std::list<std::unique_ptr<CreateTransactionTask>> create_transaction_tasks_;
  bool deterministic_order_ = false;
  base::WeakPtrFactory<BitcoinWalletService> weak_factory_{this};
};

// True for a derived account of Bitcoin keyring 4 or 5.
bool IsBitcoinAccount(const zelko_wallet::mojom::AccountId& account_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_WALLET_SERVICE_H_
