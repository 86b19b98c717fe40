// The wallet's assets: the native asset of each network, when a stored
// entry is the same asset as a token, the list a new profile starts with,
// and the user's asset list in "zelko.wallet.wallet_user_assets_list"
// (add with address normalisation, remove, read, visibility, spam and SPL
// token program). Functions over preferences run where the PrefService
// lives (the UI sequence); the rest anywhere.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_UTILS_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

class PrefRegistrySimple;
class PrefService;

namespace talvex_wallet {

inline constexpr char kUserAssetsList[] = "zelko.wallet.wallet_user_assets_list";

// Registers the user asset list with GetDefaultUserAssets() as its default.
void RegisterUserAssetPrefs(PrefRegistrySimple* registry);

zelko_wallet::mojom::BlockchainTokenPtr GetNetworkNativeToken(
    const zelko_wallet::mojom::NetworkInfo& network);
// Same coin, same chain id (exactly), same address (ignoring ASCII case),
// and for NFTs the same token id. A missing key or wrong kind never
// matches.
bool TokenMatchesDict(const zelko_wallet::mojom::BlockchainToken& token,
                      const base::Value::Dict* dict);
// Native assets of every built-in network with one ERC-20 token after
// Ethereum's: 28 entries in their stored form.
base::Value::List GetDefaultUserAssets();

// The stored token, or null when it was refused: an unknown chain, an
// address that does not normalise, an NFT without a hex token id, or an
// asset already in the list.
zelko_wallet::mojom::BlockchainTokenPtr AddUserAsset(
    PrefService* prefs,
    zelko_wallet::mojom::BlockchainTokenPtr token);
// Removes every matching entry; true when one was removed.
bool RemoveUserAsset(PrefService* prefs, const zelko_wallet::mojom::BlockchainToken& token);
std::vector<zelko_wallet::mojom::BlockchainTokenPtr> GetAllUserAssets(const PrefService* prefs);
zelko_wallet::mojom::BlockchainTokenPtr GetUserAsset(const PrefService* prefs,
                                                     zelko_wallet::mojom::CoinType coin,
                                                     std::string_view chain_id,
                                                     std::string_view contract_address,
                                                     std::string_view token_id,
                                                     bool is_erc721,
                                                     bool is_erc1155);
// Each changes the first matching entry; false when none matches.
bool SetUserAssetVisible(PrefService* prefs,
                         const zelko_wallet::mojom::BlockchainToken& token,
                         bool visible);
// Marking spam also hides; unmarking shows.
bool SetUserAssetSpamStatus(PrefService* prefs,
                            const zelko_wallet::mojom::BlockchainToken& token,
                            bool is_spam);
bool SetUserAssetSplTokenProgram(PrefService* prefs,
                                 const zelko_wallet::mojom::BlockchainToken& token,
                                 zelko_wallet::mojom::SPLTokenProgram program);

// "bitcoin_mainnet" / "bitcoin_testnet" and "zcash_mainnet" /
// "zcash_testnet"; null (reported) for another chain.
zelko_wallet::mojom::BlockchainTokenPtr GetBitcoinNativeAsset(std::string_view chain_id);
zelko_wallet::mojom::BlockchainTokenPtr GetZcashNativeAsset(std::string_view chain_id);
// The program id of the SPL Token or Token-2022 program; empty otherwise.
std::string GetSplTokenProgramId(zelko_wallet::mojom::SPLTokenProgram program);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_UTILS_H_
