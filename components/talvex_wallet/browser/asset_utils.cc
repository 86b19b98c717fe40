/*
 * Builds wallet tokens and keeps the user's list of them in one list preference.
 * GetNetworkNativeToken turns a network into its native asset, and the default list and the
 * Bitcoin and Zcash getters build on it. TokenMatchesDict is the single definition of sameness:
 * adding, removing, looking up and changing an entry go through it, so altering it alters both
 * what counts as a duplicate and what gets edited. Writers work through a ScopedListPrefUpdate,
 * which notifies pref observers when it leaves scope; readers return tokens converted from the
 * stored entries. The preference must be registered before any of them runs.
 */
#include "components/talvex_wallet/browser/asset_utils.h"

#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/bitcoin_utils.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/value_conversion_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::CoinType;

namespace {

// The ERC-20 token every new profile lists after Ether: a setting of the
// build's default list.
constexpr char kDefaultTokenAddress[] = "0x0D8775F648430679A709E98d2b0Cb6250d2887EF";
constexpr char kDefaultTokenName[] = "Basic Attention Token";
constexpr char kDefaultTokenSymbol[] = "BAT";

// Looks the chain up by exact id and starts from the network's own native token, then replaces the
// logo taken from the network's icons with the given one. A null result has to be handled by
// callers that pass an id from outside.
mojom::BlockchainTokenPtr NativeAssetOf(const std::vector<mojom::NetworkInfoPtr>& networks,
                                        std::string_view chain_id,
                                        const char* logo,
                                        const char* coingecko_id) {
  for (const auto& network : networks) {
    if (network->chain_id == chain_id) {
      auto token = GetNetworkNativeToken(*network);
      token->logo = logo;
      token->coingecko_id = coingecko_id;
      return token;
    }
  }
  LOG(ERROR) << "NativeAssetOf: unexpected chain " << chain_id;
  return nullptr;
}

// Sets `key` of the first entry matching `token`; false when none does.
bool SetOnFirstMatch(PrefService* prefs,
                     const mojom::BlockchainToken& token,
                     const base::Value::Dict& values) {
  // Iterating needs mutable access, so observers may hear of an update even when no entry matches.
  ScopedListPrefUpdate update(prefs, kUserAssetsList);
  for (base::Value& entry : *update) {
    if (entry.is_dict() && TokenMatchesDict(token, &entry.GetDict())) {
      // Keys not named in `values` keep their stored value, and all given keys change under one
      // update, so observers don't see them half applied.
      for (const auto [key, value] : values) {
        entry.GetDict().Set(key, value.Clone());
      }
      return true;
    }
  }
  return false;
}

}  // namespace

// The default is built once, at registration. A profile reads it until its first edit, when the
// update copies it into the user's own value; later changes to the built-in list no longer reach
// that profile.
void RegisterUserAssetPrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kUserAssetsList, GetDefaultUserAssets());
}

// The contract address stays empty, and that is what marks a native asset for TokenMatchesDict and
// AddUserAsset.
mojom::BlockchainTokenPtr GetNetworkNativeToken(const mojom::NetworkInfo& network) {
  auto token = mojom::BlockchainToken::New();
  token->name = network.symbol_name;
  token->logo = network.icon_urls.empty() ? std::string() : network.icon_urls.front();
  token->symbol = network.symbol;
  token->decimals = network.decimals;
  token->visible = true;
  token->chain_id = network.chain_id;
  token->coin = network.coin;
  token->spl_token_program = mojom::SPLTokenProgram::kUnsupported;
  return token;
}

bool TokenMatchesDict(const mojom::BlockchainToken& token, const base::Value::Dict* dict) {
  if (!dict) {
    return false;
  }
  // A value of another type counts as missing: "coin" stored as the string "60" gives no int and
  // so no match.
  const std::optional<int> coin = dict->FindInt("coin");
  const std::string* chain_id = dict->FindString("chain_id");
  const std::string* address = dict->FindString("address");
  // A native asset matches through an empty address, so its entry must still carry the "address"
  // key. Case is ignored for the address only: chain ids "0xa86a" and "0xA86A" are different here.
  if (!coin || *coin != static_cast<int>(token.coin) || !chain_id ||
      *chain_id != token.chain_id || !address ||
      !base::EqualsCaseInsensitiveASCII(*address, token.contract_address)) {
    return false;
  }
  // The token's flags, not the entry's, decide whether the token id is compared.
  if (!token.is_erc721 && !token.is_erc1155) {
    return true;
  }
  const std::string* token_id = dict->FindString("token_id");
  return token_id && *token_id == token.token_id;
}

// The order is part of the result: it is the order in which a new profile lists its assets.
base::Value::List GetDefaultUserAssets() {
  base::Value::List assets;
  // 1. Native assets of the Ethereum-compatible networks, the ERC-20 token
  //    right after Ether.
  for (const auto& network : GetKnownEthNetworks()) {
    auto native = GetNetworkNativeToken(*network);
    assets.Append(BlockchainTokenToValue(*native));
    if (network->chain_id == "0x1") {
      // Cloning Ether carries over the chain id, coin, decimals and visibility, so only the fields
      // that differ are set below. The logo becomes "bat.png".
      auto erc20 = native.Clone();
      erc20->contract_address = kDefaultTokenAddress;
      erc20->name = kDefaultTokenName;
      erc20->symbol = kDefaultTokenSymbol;
      erc20->is_erc20 = true;
      erc20->logo = base::ToLowerASCII(kDefaultTokenSymbol) + ".png";
      assets.Append(BlockchainTokenToValue(*erc20));
    }
  }
  // 2.-3. Solana and Filecoin with their logos.
  for (const auto& [networks, logo] :
       {std::pair{&GetKnownSolNetworks(), "sol.png"}, std::pair{&GetKnownFilNetworks(), "fil.png"}}) {
    // The pairs hold pointers because the network lists contain move-only mojom pointers and can't
    // be copied into the braced list.
    for (const auto& network : *networks) {
      auto native = GetNetworkNativeToken(*network);
      native->logo = logo;
      assets.Append(BlockchainTokenToValue(*native));
    }
  }
  // 4.-5. Bitcoin and Zcash.
  assets.Append(BlockchainTokenToValue(*GetBitcoinNativeAsset("bitcoin_mainnet")));
  // These results are dereferenced unchecked, so each id named here has to stay in the known
  // Bitcoin or Zcash networks.
  assets.Append(BlockchainTokenToValue(*GetBitcoinNativeAsset("bitcoin_testnet")));
  assets.Append(BlockchainTokenToValue(*GetZcashNativeAsset("zcash_mainnet")));
  assets.Append(BlockchainTokenToValue(*GetZcashNativeAsset("zcash_testnet")));
  return assets;
}

// Checks run from cheapest to the list itself, and the address is normalised before the duplicate
// search so that the stored and returned token share one spelling. The token is consumed even when
// it is refused.
mojom::BlockchainTokenPtr AddUserAsset(PrefService* prefs, mojom::BlockchainTokenPtr token) {
  // 1.-2. A chain the wallet knows for the coin.
  if (!token || token->chain_id.empty() ||
      (!GetCustomChain(prefs, token->chain_id, token->coin) &&
       !GetKnownChain(prefs, token->chain_id, token->coin))) {
    return nullptr;
  }
  // 3. The address in its normal form.
  if (!token->contract_address.empty()) {
    if (token->coin == CoinType::kEth) {
      // Any accepted spelling is replaced by the checksummed one; a lower-case address is
      // therefore stored in mixed case.
      auto checksum = GetChecksumAddress(token->contract_address, token->chain_id);
      if (!checksum || checksum->empty()) {
        return nullptr;
      }
      token->contract_address = *checksum;
    } else if (token->coin == CoinType::kSol) {
      std::vector<uint8_t> bytes;
      // Decoding serves only as a check that the address is 32 bytes long; the text is stored as
      // given, because base58 has no second spelling to normalise to.
      if (!Base58Decode(token->contract_address, &bytes, 32, true)) {
        return nullptr;
      }
    } else {
      // Other coins have native assets only, so an address on, say, a Bitcoin token is refused.
      return nullptr;
    }
  }
  // 4. An NFT names its token by a hex number.
  if ((token->is_erc721 || token->is_erc1155) && !HexValueToUint256(token->token_id)) {
    return nullptr;
  }
  // 5.
  if (token->coin != CoinType::kSol || token->contract_address.empty()) {
    // A token program has meaning only for a Solana token with a mint address; whatever the caller
    // set on another token is dropped.
    token->spl_token_program = mojom::SPLTokenProgram::kUnsupported;
  }
  // 6.-7. Once only.
  ScopedListPrefUpdate update(prefs, kUserAssetsList);
  // The update is opened only after the checks above, so a token they refuse leaves the preference
  // untouched.
  for (const base::Value& entry : *update) {
    if (entry.is_dict() && TokenMatchesDict(*token, &entry.GetDict())) {
      return nullptr;
    }
  }
  update->Append(BlockchainTokenToValue(*token));
  return token;
}

bool RemoveUserAsset(PrefService* prefs, const mojom::BlockchainToken& token) {
  ScopedListPrefUpdate update(prefs, kUserAssetsList);
  // EraseIf returns how many entries went, so duplicates are cleared in one call.
  return update->EraseIf([&](const base::Value& entry) {
           return entry.is_dict() && TokenMatchesDict(token, &entry.GetDict());
         }) > 0;
}

// Entries that are not dictionaries or don't convert are left out but stay stored, so the result
// can be shorter than the preference.
std::vector<mojom::BlockchainTokenPtr> GetAllUserAssets(const PrefService* prefs) {
  std::vector<mojom::BlockchainTokenPtr> tokens;
  for (const base::Value& entry : prefs->GetList(kUserAssetsList)) {
    if (entry.is_dict()) {
      if (auto token = ValueToBlockchainToken(entry.GetDict())) {
        tokens.push_back(std::move(token));
      }
    }
  }
  return tokens;
}

mojom::BlockchainTokenPtr GetUserAsset(const PrefService* prefs,
                                       CoinType coin,
                                       std::string_view chain_id,
                                       std::string_view contract_address,
                                       std::string_view token_id,
                                       bool is_erc721,
                                       bool is_erc1155) {
  // The probe carries just the fields TokenMatchesDict reads; for a native asset the address and
  // token id are empty.
  auto probe = mojom::BlockchainToken::New();
  probe->coin = coin;
  probe->chain_id = std::string(chain_id);
  probe->contract_address = std::string(contract_address);
  probe->token_id = std::string(token_id);
  probe->is_erc721 = is_erc721;
  probe->is_erc1155 = is_erc1155;
  for (const base::Value& entry : prefs->GetList(kUserAssetsList)) {
    if (entry.is_dict() && TokenMatchesDict(*probe, &entry.GetDict())) {
      // The search ends at the first match, so null can also mean that this entry failed to
      // convert.
      return ValueToBlockchainToken(entry.GetDict());
    }
  }
  return nullptr;
}

bool SetUserAssetVisible(PrefService* prefs, const mojom::BlockchainToken& token, bool visible) {
  return SetOnFirstMatch(prefs, token, base::Value::Dict().Set("visible", visible));
}

bool SetUserAssetSpamStatus(PrefService* prefs,
                            const mojom::BlockchainToken& token,
                            bool is_spam) {
  // The earlier visibility isn't remembered: an asset hidden by hand, then marked and unmarked as
  // spam, ends up visible.
  return SetOnFirstMatch(prefs, token,
                         base::Value::Dict().Set("is_spam", is_spam).Set("visible", !is_spam));
}

bool SetUserAssetSplTokenProgram(PrefService* prefs,
                                 const mojom::BlockchainToken& token,
                                 mojom::SPLTokenProgram program) {
  return SetOnFirstMatch(prefs, token,
                         base::Value::Dict().Set("spl_token_program", static_cast<int>(program)));
}

mojom::BlockchainTokenPtr GetBitcoinNativeAsset(std::string_view chain_id) {
  // Only mainnet gets a price id; the testnet's is empty, whereas both Zcash networks carry "zec".
  return NativeAssetOf(GetKnownBitcoinNetworks(), chain_id, "btc.png",
                       chain_id == "bitcoin_mainnet" ? "btc" : "");
}

mojom::BlockchainTokenPtr GetZcashNativeAsset(std::string_view chain_id) {
  return NativeAssetOf(GetKnownZCashNetworks(), chain_id, "zec.png", "zec");
}

std::string GetSplTokenProgramId(mojom::SPLTokenProgram program) {
  switch (program) {
    case mojom::SPLTokenProgram::kToken2022:
      return kSplToken2022ProgramId;
    case mojom::SPLTokenProgram::kToken:
      return kSplTokenProgramId;
    default:
      return "";
  }
}

}  // namespace talvex_wallet
