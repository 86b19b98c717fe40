/*
 * Ties coins, chain ids and keyrings together through a few fixed chain id texts, reads the policy
 * switch, and builds account ids whose unique key starts with coin, keyring and kind. Nothing is
 * cached: preferences and features are read at each call that needs them. Lookups differ in how
 * they treat unknown input: some fall back to a test keyring, some return empty text, and the two
 * Filecoin lookups also log an error.
 */
#include "components/talvex_wallet/common/wallet_identifiers.h"

#include "base/feature_list.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

using zelko_wallet::mojom::AccountId;
using zelko_wallet::mojom::AccountIdPtr;
using zelko_wallet::mojom::AccountKind;
using zelko_wallet::mojom::CoinType;
using zelko_wallet::mojom::KeyringId;

namespace {

// The same constants serve for comparing and for returning, so the lookups from chain to keyring
// and from keyring to chain agree.
constexpr char kBitcoinMainnet[] = "bitcoin_mainnet";
constexpr char kBitcoinTestnet[] = "bitcoin_testnet";
constexpr char kZCashMainnet[] = "zcash_mainnet";
constexpr char kZCashTestnet[] = "zcash_testnet";
constexpr char kFilecoinMainnet[] = "f";
constexpr char kFilecoinTestnet[] = "t";
constexpr char kLocalTestChain[] = "0x539";

// The leading "<coin>_<keyring>_<kind>_" of a unique key.
std::string UniqueKeyPrefix(CoinType coin, KeyringId keyring_id,
                            AccountKind kind) {
  // The enum numbers go into the key, so renumbering a coin, keyring or kind changes the key of
  // every account that uses it. Coin 60, keyring 0 and kind 1 give "60_0_1_".
  return std::to_string(static_cast<int32_t>(coin)) + "_" +
         std::to_string(static_cast<int32_t>(keyring_id)) + "_" +
         std::to_string(static_cast<int32_t>(kind)) + "_";
}

}  // namespace

bool IsZelkoWalletAllowedByPolicy(const PrefService* prefs) {
  const PrefService::Preference* preference =
      prefs ? prefs->FindPreference(prefs::kZelkoWalletDisabledByPolicy)
            : nullptr;
  // Both a null service and an unregistered preference end here as allowed, as does a true that
  // the user set, because only a managed value counts.
  if (!preference || !preference->IsManaged()) {
    return true;
  }
  const base::Value* value = preference->GetValue();
  return !(value && value->is_bool() && value->GetBool());
}

bool IsBitcoinNetwork(std::string_view chain_id) {
  return chain_id == kBitcoinMainnet || chain_id == kBitcoinTestnet;
}

bool IsZCashNetwork(std::string_view chain_id) {
  return chain_id == kZCashMainnet || chain_id == kZCashTestnet;
}

std::vector<KeyringId> GetSupportedKeyrings() {
  std::vector<KeyringId> ids = {KeyringId::kDefault, KeyringId::kFilecoin,
                                KeyringId::kFilecoinTestnet,
                                KeyringId::kSolana};
  // The order of these blocks is the order of the result: with Bitcoin off and Zcash on, the Zcash
  // pair directly follows Solana.
  if (base::FeatureList::IsEnabled(features::kZelkoWalletBitcoinFeature)) {
    ids.push_back(KeyringId::kBitcoin84);
    ids.push_back(KeyringId::kBitcoin84Testnet);
  }
  if (base::FeatureList::IsEnabled(features::kZelkoWalletZCashFeature)) {
    ids.push_back(KeyringId::kZCashMainnet);
    ids.push_back(KeyringId::kZCashTestnet);
  }
  return ids;
}

std::vector<KeyringId> GetSupportedKeyringsForNetwork(
    CoinType coin, std::string_view chain_id) {
  // There is no default label, so the compiler can warn when a new coin lacks a case; numbers
  // outside the enum drop through to the empty list.
  switch (coin) {
    case CoinType::kEth:
      return {KeyringId::kDefault};
    case CoinType::kSol:
      return {KeyringId::kSolana};
    case CoinType::kFil:
      // Anything but exactly "f" gets the test keyring, including "0x539", "F" and the empty text.
      // GetFilecoinKeyringId differs: it logs "F" and gives the main keyring.
      return {chain_id == kFilecoinMainnet ? KeyringId::kFilecoin
                                           : KeyringId::kFilecoinTestnet};
    case CoinType::kBtc:
      return {chain_id == kBitcoinMainnet ? KeyringId::kBitcoin84
                                          : KeyringId::kBitcoin84Testnet};
    case CoinType::kZec:
      return {chain_id == kZCashMainnet ? KeyringId::kZCashMainnet
                                        : KeyringId::kZCashTestnet};
  }
  // A coin number read from storage that no keyring serves.
  return {};
}

KeyringId GetFilecoinKeyringId(std::string_view chain_id) {
  if (chain_id == kFilecoinMainnet) {
    return KeyringId::kFilecoin;
  }
  if (chain_id == kFilecoinTestnet || chain_id == kLocalTestChain) {
    return KeyringId::kFilecoinTestnet;
  }
  // The return type has no value for failure, so this log line is the only sign that the main
  // keyring is a fallback.
  LOG(ERROR) << "Internal error: no Filecoin keyring serves this chain id";
  return KeyringId::kFilecoin;
}

std::string GetFilecoinChainId(KeyringId keyring_id) {
  switch (keyring_id) {
    case KeyringId::kFilecoin:
      return kFilecoinMainnet;
    case KeyringId::kFilecoinTestnet:
      return kFilecoinTestnet;
    default:
      break;
  }
  LOG(ERROR) << "Internal error: keyring " << static_cast<int32_t>(keyring_id)
             << " is not a Filecoin keyring";
  return std::string();
}

std::string GetNetworkForBitcoinKeyring(KeyringId keyring_id) {
  switch (keyring_id) {
    case KeyringId::kBitcoin84:
      return kBitcoinMainnet;
    case KeyringId::kBitcoin84Testnet:
      return kBitcoinTestnet;
    default:
      return std::string();
  }
}

std::string GetNetworkForBitcoinAccount(const AccountId& account_id) {
  // The keyring alone is not enough: a hardware account on kBitcoin84 would otherwise be given
  // "bitcoin_mainnet".
  if (account_id.coin != CoinType::kBtc ||
      account_id.kind != AccountKind::kDerived) {
    return std::string();
  }
  return GetNetworkForBitcoinKeyring(account_id.keyring_id);
}

std::string GetNetworkForZCashKeyring(KeyringId keyring_id) {
  switch (keyring_id) {
    case KeyringId::kZCashMainnet:
      return kZCashMainnet;
    case KeyringId::kZCashTestnet:
      return kZCashTestnet;
    default:
      return std::string();
  }
}

AccountIdPtr MakeAccountId(CoinType coin, KeyringId keyring_id,
                           AccountKind kind, std::string_view address) {
  // The address is not normalized, so "0xAbC1" and "0xabc1" make two different keys. It comes
  // last, after three numbers, so an underscore inside it does not blur the fields.
  std::string unique_key = UniqueKeyPrefix(coin, keyring_id, kind);
  unique_key.append(address);
  return AccountId::New(coin, keyring_id, kind, std::string(address),
                        /*account_index=*/0u, std::move(unique_key));
}

AccountIdPtr MakeIndexBasedAccountId(CoinType coin, KeyringId keyring_id,
                                     AccountKind kind,
                                     uint32_t account_index) {
  // An address account with the address "7" would get the same key as index 7 under the same coin,
  // keyring and kind, so each coin must keep to one of the two forms.
  std::string unique_key = UniqueKeyPrefix(coin, keyring_id, kind) +
                           std::to_string(account_index);
  return AccountId::New(coin, keyring_id, kind, std::string(), account_index,
                        std::move(unique_key));
}

}  // namespace talvex_wallet
