// ZCashWalletService: a profile's transparent Zcash funds. It keeps no
// state of its own: keys, addresses and next unused indexes live in the
// keyring; chain data comes from the light-wallet server through ZCashRpc.
// The wallet pages reach it over zelko_wallet.mojom.ZCashWalletService;
// the Zcash transaction manager and the wallet hub call it in process.
// The multi-step flows are in zcash_wallet_service_tasks.h.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_WALLET_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_WALLET_SERVICE_H_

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
#include "components/talvex_wallet/browser/value_or_error_text.h"
#include "components/talvex_wallet/browser/zcash/zcash_rpc.h"
#include "components/talvex_wallet/browser/zcash/zcash_transaction.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

class KeyringService;
// Only declared here, because zcash_wallet_service_tasks.h includes this header for the callback
// types; including it back would make a circle.
class ZCashCreateTransparentTransactionTask;

// Callers come in two kinds: mojo pipes, answered through the mojom callbacks, and code in the
// process, answered with a ValueOrErrorText or, for a send, with txid, transaction and error text
// together. Of the keyring events only Unlocked has a body elsewhere; the others are ignored here.
class ZCashWalletService : public KeyedService,
                           public zelko_wallet::mojom::ZCashWalletService,
                           public zelko_wallet::mojom::KeyringServiceObserver {
 public:
  using UtxoMap = std::map<std::string, std::vector<zelko_wallet::mojom::ZCashUtxoPtr>>;
  using CreateTransactionCallback = base::OnceCallback<void(ValueOrErrorText<ZCashTransaction>)>;
  using SignAndPostTransactionCallback =
      base::OnceCallback<void(std::string txid, ZCashTransaction tx, std::string error)>;
  // Mined, with the height it was mined at (0 while not mined) and the
  // chain tip it was judged against.
  struct TransactionStatus {
    bool mined = false;
    uint64_t mined_height = 0;
    // An unmined transaction can still be mined until the tip reaches its expiry height, so mined
    // alone does not tell a waiting transaction from a lost one.
    uint64_t tip_height = 0;
  };
  using GetTransactionStatusCallback =
      base::OnceCallback<void(ValueOrErrorText<TransactionStatus>)>;
  using DiscoverNextUnusedAddressCallback =
      base::OnceCallback<void(ValueOrErrorText<zelko_wallet::mojom::ZCashAddressPtr>)>;
  using GetUtxosCallback = base::OnceCallback<void(ValueOrErrorText<UtxoMap>)>;
  using UpdateNextUnusedAddressCallback =
      base::OnceCallback<void(ValueOrErrorText<std::vector<zelko_wallet::mojom::ZCashAddressPtr>>)>;

  // The keyring service is kept as a plain pointer and not owned, so it must outlive this object;
  // tear the service down first.
  ZCashWalletService(KeyringService* keyring_service, PrefService* prefs,
                     scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  ZCashWalletService(const ZCashWalletService&) = delete;
  ZCashWalletService& operator=(const ZCashWalletService&) = delete;
  // Defined out of line, since destroying the task list needs the complete task type, which this
  // header only declares.
  ~ZCashWalletService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::ZCashWalletService> receiver);

  // zelko_wallet::mojom::ZCashWalletService:
  void GetBalance(const std::string& chain_id, zelko_wallet::mojom::AccountIdPtr account_id,
                  GetBalanceCallback callback) override;
  void GetReceiverAddress(zelko_wallet::mojom::AccountIdPtr account_id,
                          GetReceiverAddressCallback callback) override;
  void GetZCashAccountInfo(zelko_wallet::mojom::AccountIdPtr account_id,
                           GetZCashAccountInfoCallback callback) override;
  void ValidateZCashAddress(const std::string& address, bool testnet,
                            ValidateZCashAddressCallback callback) override;

  // In process.
  void CreateTransaction(const std::string& chain_id,
                         const zelko_wallet::mojom::AccountIdPtr& account_id,
                         const std::string& address_to, uint64_t amount,
                         CreateTransactionCallback callback);
  // Takes the transaction by value and carries it through the tip request and the broadcast, so
  // the callback gets it back along with the txid or the error text.
  void SignAndPostTransaction(const std::string& chain_id,
                              const zelko_wallet::mojom::AccountIdPtr& account_id,
                              ZCashTransaction transaction,
                              SignAndPostTransactionCallback callback);
  void GetTransactionStatus(const std::string& chain_id, const std::string& tx_hash,
                            GetTransactionStatusCallback callback);
  // With change true the change chain is searched, with false the receive chain. The two have
  // separate indexes, so a search of one says nothing about the other.
  void DiscoverNextUnusedAddress(const zelko_wallet::mojom::AccountIdPtr& account_id,
                                 bool change, DiscoverNextUnusedAddressCallback callback);
  // The result maps each address to its outputs. An account without used addresses gives an empty
  // map, which is a success and not an error; callers must not ask again because of it.
  void GetUtxos(const std::string& chain_id, const zelko_wallet::mojom::AccountIdPtr& account_id,
                GetUtxosCallback callback);
  // Writes the keyring besides answering: if receive index 0 has history and change index 0 has
  // none, the stored next indexes become 1 and 0. When the server refuses the search the answer is
  // an error, so an address with unseen history is not taken for unused.
  void UpdateNextUnusedAddressForAccount(const zelko_wallet::mojom::AccountIdPtr& account_id,
                                         UpdateNextUnusedAddressCallback callback);
  // Called by a task as its last act, after its callback has run. The task is destroyed by this,
  // so neither the pointer nor any member of the task may be used afterwards.
  void CreateTransactionTaskDone(ZCashCreateTransparentTransactionTask* task);

  // Stops all work: transactions being built are dropped and every reply
  // still on its way is ignored, so nothing late writes the keyring. The
  // wallet's reset calls it.
  void Reset();

  ZCashRpc& zcash_rpc() { return *zcash_rpc_; }
  KeyringService& keyring_service() { return *keyring_service_; }
  // For work that can outlast the service, such as the address search, which checks this pointer
  // on each pass before it reaches for the keyring or the server.
  base::WeakPtr<ZCashWalletService> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  size_t CreateTransactionTaskCountForTesting() const { return create_transaction_tasks_.size(); }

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
                                  zelko_wallet::mojom::AccountInfoPtr account) override {}

 private:
  // Middle step of GetBalance, run with the result of the address refresh. The refresh has to come
  // first because outputs are collected for used addresses only, and a newly used one is not known
  // before it.
  void OnRefreshDone(const std::string& chain_id, zelko_wallet::mojom::AccountIdPtr account_id,
                     GetBalanceCallback callback,
                     ValueOrErrorText<std::vector<zelko_wallet::mojom::ZCashAddressPtr>> result);
  // Last step of GetBalance. The values are the server's word, so a sum beyond kZCashMaxMoney is
  // answered with an error: two outputs of 2^63 - 1 and one of 3 would otherwise wrap to a balance
  // of 1.
  void OnUtxosForBalance(GetBalanceCallback callback, ValueOrErrorText<UtxoMap> result);
  // Signing waits for a fresh tip because the expiry height is counted from it: with a tip of
  // 2800000 and a delta of 20, the transaction can be mined up to height 2800020.
  void OnTipForSigning(std::string chain_id, zelko_wallet::mojom::AccountIdPtr account_id,
                       ZCashTransaction transaction, SignAndPostTransactionCallback callback,
                       ValueOrErrorText<zelko_wallet::mojom::BlockIDPtr> tip);
  void OnSendTransaction(ZCashTransaction transaction, SignAndPostTransactionCallback callback,
                         ValueOrErrorText<zelko_wallet::mojom::SendResponsePtr> result);

  SEQUENCE_CHECKER(sequence_checker_);
  raw_ptr<KeyringService> keyring_service_;
  std::unique_ptr<ZCashRpc> zcash_rpc_;
  // Owns the transaction builders in progress. Erasing one destroys it, and its weak pointers then
  // turn its outstanding replies into no-ops.
  std::list<std::unique_ptr<ZCashCreateTransparentTransactionTask>> create_transaction_tasks_;
  mojo::ReceiverSet<zelko_wallet::mojom::ZCashWalletService> receivers_;
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};
  // Declared last so that it is destroyed first: weak pointers are dead before the members they
  // lead to go away.
  base::WeakPtrFactory<ZCashWalletService> weak_factory_{this};
};

// True for a derived account of Zcash keyring 6 or 7.
bool IsZCashAccount(const zelko_wallet::mojom::AccountId& account_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_WALLET_SERVICE_H_
