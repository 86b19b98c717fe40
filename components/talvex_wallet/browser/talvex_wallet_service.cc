/*
 * Adds two things to the shared hub: a lookup step for Solana NFTs and a wallet reset when the
 * product account goes away. AddUserAsset keeps Solana NFTs for itself, sends their identifier to
 * the data client, and the reply reaches OnGetSolanaNft, which stores the record that came back;
 * other tokens pass straight to the base class. The account service is joined in the constructor
 * and left in Shutdown, and auth_service_ is non-null just while that registration stands.
 */
#include "components/talvex_wallet/browser/talvex_wallet_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

TalvexWalletService::TalvexWalletService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    std::unique_ptr<ZelkoWalletServiceDelegate> delegate,
    TalvexWalletAuthService* auth_service,
    KeyringService* keyring_service,
    JsonRpcService* json_rpc_service,
    TxService* tx_service,
    BitcoinWalletService* bitcoin_wallet_service,
    ZCashWalletService* zcash_wallet_service,
    PrefService* profile_prefs,
    PrefService* local_state,
    bool is_private_window)
    : ZelkoWalletService(std::move(url_loader_factory),
                         std::move(delegate),
                         keyring_service,
                         json_rpc_service,
                         tx_service,
                         bitcoin_wallet_service,
                         zcash_wallet_service,
                         profile_prefs,
                         local_state,
                         is_private_window),
      auth_service_(auth_service) {
  if (auth_service_) {
    auth_service_->AddObserver(this);
  }
}

TalvexWalletService::~TalvexWalletService() {
  // Comes first so that an NFT reply still on its way cannot enter OnGetSolanaNft while the object
  // is being torn down. A cancelled reply also drops the AddUserAssetCallback bound to it, so that
  // callback is not run.
  weak_ptr_factory_.InvalidateWeakPtrs();
  // Shutdown normally went first; a service destroyed without it still
  // leaves the list it joined.
  TalvexWalletService::Shutdown();
}

void TalvexWalletService::Shutdown() {
  if (auth_service_) {
    auth_service_->RemoveObserver(this);
    // Clearing the pointer makes a second call do nothing, which the destructor relies on when
    // Shutdown has already run.
    auth_service_ = nullptr;
  }
}

void TalvexWalletService::OnAccountChanged(TalvexWalletAuthService* service) {
  if (!service || !service->GetSignedInAccount()) {
    Reset();
  }
}

void TalvexWalletService::AddUserAsset(mojom::BlockchainTokenPtr token,
                                       AddUserAssetCallback callback) {
  // The null test must stay first, as the later operands read the token. A null token therefore
  // goes to the base class too, which gives the answer.
  if (!token || !token->is_nft || token->coin != mojom::CoinType::kSol) {
    ZelkoWalletService::AddUserAsset(std::move(token), std::move(callback));
    return;
  }
  // A Solana NFT is stored as the NFT data service knows it; one the
  // service does not know is refused.
  if (!simple_hash_client()) {
    std::move(callback).Run(false);
    return;
  }
  // Just these three identifying fields are sent; a name or symbol set by the caller is not
  // carried on to OnGetSolanaNft.
  std::vector<mojom::NftIdentifierPtr> ids;
  ids.push_back(
      mojom::NftIdentifier::New(token->chain_id, token->contract_address, token->token_id));
  simple_hash_client()->FetchNftsByIds(
      mojom::CoinType::kSol, std::move(ids),
      base::BindOnce(&TalvexWalletService::OnGetSolanaNft, weak_ptr_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void TalvexWalletService::OnGetSolanaNft(AddUserAssetCallback callback,
                                         std::vector<mojom::BlockchainTokenPtr> tokens) {
  // An empty list and a null first record are both answered with false, and records after the
  // first are ignored.
  if (tokens.empty() || !tokens.front()) {
    std::move(callback).Run(false);
    return;
  }
  std::move(callback).Run(AddUserAssetInternal(std::move(tokens.front())));
}

void TalvexWalletService::ResetAndUnlinkAccount() {
  Reset();
  // The hub can run without a keyring; the reset above has then still taken place.
  if (keyring_service()) {
    keyring_service()->UnlinkAccount();
  }
}

}  // namespace talvex_wallet
