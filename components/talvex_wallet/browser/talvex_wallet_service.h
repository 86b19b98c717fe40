// The product's wallet hub: the shared hub of zelko_wallet_service.h with
// what only this browser adds to it. Solana NFTs join the asset list as
// the NFT data service knows them, the wallet goes when the product's
// wallet account signs out, and the page's reset-and-unlink also makes
// the keyring forget the account's login data.
//
// Lives on the UI thread; every callback runs there.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TALVEX_WALLET_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TALVEX_WALLET_SERVICE_H_

#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"

namespace talvex_wallet {

class TalvexWalletService final : public ZelkoWalletService,
                                  public TalvexWalletAuthServiceObserver {
 public:
  // `auth_service` may be null (no product account here); the other
  // arguments are the hub's.
  TalvexWalletService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                      std::unique_ptr<ZelkoWalletServiceDelegate> delegate,
                      TalvexWalletAuthService* auth_service,
                      KeyringService* keyring_service,
                      JsonRpcService* json_rpc_service,
                      TxService* tx_service,
                      BitcoinWalletService* bitcoin_wallet_service,
                      ZCashWalletService* zcash_wallet_service,
                      PrefService* profile_prefs,
                      PrefService* local_state,
                      bool is_private_window);
  TalvexWalletService(const TalvexWalletService&) = delete;
  TalvexWalletService& operator=(const TalvexWalletService&) = delete;
  ~TalvexWalletService() override;

  // KeyedService: leaves the account service's observers.
  void Shutdown() override;

  // zelko_wallet::mojom::ZelkoWalletService:
  void AddUserAsset(zelko_wallet::mojom::BlockchainTokenPtr token,
                    AddUserAssetCallback callback) override;
  void ResetAndUnlinkAccount() override;

  // TalvexWalletAuthServiceObserver: nobody signed in (no service, no
  // account, or an account without an id) resets the wallet; a signed-in
  // account changes nothing.
  void OnAccountChanged(TalvexWalletAuthService* service) override;

 private:
  void OnGetSolanaNft(AddUserAssetCallback callback,
                      std::vector<zelko_wallet::mojom::BlockchainTokenPtr> tokens);

  raw_ptr<TalvexWalletAuthService> auth_service_;
  base::WeakPtrFactory<TalvexWalletService> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TALVEX_WALLET_SERVICE_H_
