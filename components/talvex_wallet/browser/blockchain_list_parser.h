// Readers of the wallet data component's JSON files: the token lists
// (contract maps), the market-data id map, the chain list, the dapp lists,
// the ramp token and currency lists and the sanctioned addresses. Each
// turns one file's text into wallet records; a file that does not read is a
// false or an empty optional, and the caller keeps nothing of it. Pure
// functions, usable on any sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_LIST_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_LIST_PARSER_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

// List key -> tokens in file order. Sorted by key (byte order).
using TokenListMap = std::map<std::string, std::vector<zelko_wallet::mojom::BlockchainTokenPtr>>;
// (lower-case chain id, lower-case contract address) -> market-data id.
using CoingeckoIdsMap = std::map<std::pair<std::string, std::string>, std::string>;
// List key -> dapps in file order.
using DappListMap = std::map<std::string, std::vector<zelko_wallet::mojom::DappPtr>>;
using OnRampTokenListMap = std::map<zelko_wallet::mojom::OnRampProvider,
                                    std::vector<zelko_wallet::mojom::BlockchainTokenPtr>>;
using OffRampTokenListMap = std::map<zelko_wallet::mojom::OffRampProvider,
                                     std::vector<zelko_wallet::mojom::BlockchainTokenPtr>>;

// The coin's word, a full stop and the chain id as written: "ethereum.0x1".
std::string GetTokenListKey(zelko_wallet::mojom::CoinType coin, std::string_view chain_id);

// The text as a JSON object (lenient platform syntax, nesting up to 200);
// none for anything else.
std::optional<base::Value::Dict> ParseJsonDictionary(std::string_view json);

// Appends the tokens of one contract-map file for `coin` to `out`. False
// when the file is not a JSON object, an entry is not an object or an
// entry with a symbol lacks its name; the caller then discards `out`.
[[nodiscard]] bool ParseTokenList(std::string_view json,
                                  TokenListMap& out,
                                  zelko_wallet::mojom::CoinType coin);
std::optional<CoingeckoIdsMap> ParseCoingeckoIdsMap(std::string_view json);

// Appends the usable networks of "chainlist.json"; false only when the text
// is not JSON or not a list.
[[nodiscard]] bool ParseChainList(std::string_view json,
                                  std::vector<zelko_wallet::mojom::NetworkInfoPtr>& out);
// `json` has had every number turned into a string.
std::optional<DappListMap> ParseDappLists(std::string_view json);
std::optional<std::pair<OnRampTokenListMap, OffRampTokenListMap>> ParseRampTokenListMaps(
    std::string_view json);
std::optional<std::vector<zelko_wallet::mojom::OnRampCurrencyPtr>> ParseOnRampCurrencyLists(
    std::string_view json);
// Lower-cased, in file order, repeats kept.
std::optional<std::vector<std::string>> ParseOfacAddressesList(std::string_view json);

// "ramp", "sardine", "transak", "stripe", "coinbase" (exact); none otherwise.
std::optional<zelko_wallet::mojom::OnRampProvider> OnRampProviderFromString(std::string_view word);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_LIST_PARSER_H_
