/*
 * Converts downloaded JSON lists of tokens, chains, dapps, ramp providers and addresses into the
 * wallet's records. Each parser first reads the text, then checks its shape, then builds records,
 * some skipping single bad entries and others rejecting the whole text. Token and dapp maps share
 * the key made by GetTokenListKey, and the ramp parsers share OnRampProviderFromString. The
 * functions keep no state between calls; ParseTokenList and ParseChainList append to the caller's
 * container, while the rest return a new value.
 */
#include "components/talvex_wallet/browser/blockchain_list_parser.h"

#include <cinttypes>
#include <utility>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/replies/dapp_replies.h"
#include "components/talvex_wallet/browser/replies/registry_lists.h"
#include "components/talvex_wallet/common/value_conversion_utils.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "url/gurl.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr int kJsonOptions = base::JSON_PARSE_DUREZEVI_EXTENSIONS;
// Text nested deeper than this fails to parse, which bounds the reader's recursion.
constexpr size_t kMaxDepth = 200;

void LogUnreadable(std::string_view json) {
  VLOG(1) << "Invalid response, could not parse JSON, JSON is: " << json;
}

// A missing key and a value that is not a boolean both read as false, so the string "true" does
// not count.
bool IsTrue(const base::Value::Dict& dict, std::string_view key) {
  return dict.FindBool(key).value_or(false);
}

// One token of a contract map; none when the entry is skipped. `file_ok`
// turns false when the entry makes the whole file invalid.
mojom::BlockchainTokenPtr ReadContractMapEntry(const std::string& address,
                                               const base::Value& value,
                                               mojom::CoinType coin,
                                               bool& file_ok) {
  const base::Value::Dict* entry = value.GetIfDict();
  if (!entry) {
    file_ok = false;
    return nullptr;
  }
  auto token = mojom::BlockchainToken::New();
  token->contract_address = address;
  token->is_erc20 = IsTrue(*entry, "erc20");
  token->is_erc721 = IsTrue(*entry, "erc721");
  token->is_nft = token->is_erc721;
  const std::string* symbol = entry->FindString("symbol");
  // The order of the checks decides the outcome: a missing symbol skips the entry, while a missing
  // name fails the file. An entry lacking both is skipped, because the symbol is looked at first.
  if (!symbol) {
    return nullptr;
  }
  token->symbol = *symbol;
  const std::string* name = entry->FindString("name");
  if (!name) {
    file_ok = false;
    return nullptr;
  }
  token->name = *name;
  if (const std::string* logo = entry->FindString("logo")) {
    token->logo = *logo;
  }
  std::optional<int> decimals = entry->FindInt("decimals");
  if (!decimals) {
    return nullptr;
  }
  token->decimals = *decimals;
  // The default survives for kEth alone. An entry of another coin that names no chain is skipped
  // below, so it can't be filed under "0x1".
  token->chain_id = "0x1";
  const std::string* chain_id = entry->FindString("chainId");
  if (chain_id) {
    token->chain_id = *chain_id;
  } else if (coin != mojom::CoinType::kEth) {
    return nullptr;
  }
  if (const std::string* id = entry->FindString("coingeckoId")) {
    token->coingecko_id = *id;
  }
  token->coin = coin;
  token->visible = true;
  // A Solana entry needs a non-empty address to get a token program: kToken2022 if "token2022" is
  // true, otherwise kToken. Entries of other coins, and Solana ones with an empty address, get
  // kUnsupported.
  if (coin == mojom::CoinType::kSol && !address.empty()) {
    token->spl_token_program = IsTrue(*entry, "token2022") ? mojom::SPLTokenProgram::kToken2022
                                                           : mojom::SPLTokenProgram::kToken;
  } else {
    token->spl_token_program = mojom::SPLTokenProgram::kUnsupported;
  }
  return token;
}

mojom::BlockchainTokenPtr RampTokenToRecord(const registry_lists::RampToken& in) {
  auto token = mojom::BlockchainToken::New();
  token->contract_address = in.contract_address;
  token->name = in.name;
  token->logo = in.logo;
  token->is_erc20 = in.is_erc20;
  token->is_erc721 = in.is_erc721;
  token->is_erc1155 = in.is_erc1155;
  token->is_nft = in.is_nft;
  token->symbol = in.symbol;
  token->decimals = in.decimals;
  token->visible = in.visible;
  token->token_id = in.token_id;
  token->coingecko_id = in.coingecko_id;
  token->chain_id = in.chain_id;
  // The list gives the coin as a number that is cast directly, so its numbering has to match
  // mojom::CoinType.
  token->coin = static_cast<mojom::CoinType>(in.coin);
  token->spl_token_program = mojom::SPLTokenProgram::kUnknown;
  return token;
}

// A dapp of a section; none when its id or a metric does not convert.
mojom::DappPtr ReadDapp(const dapp_replies::Dapp& in, const std::string& range) {
  auto dapp = mojom::Dapp::New();
  if (!base::StringToUint(in.dapp_id, &dapp->id)) {
    return nullptr;
  }
  dapp->name = in.name;
  dapp->description = in.description;
  dapp->logo = in.logo;
  dapp->website = in.website;
  dapp->chains = in.chains;
  dapp->categories = in.categories;
  // The metrics arrive as untyped values and must be strings: "1200" converts, but the JSON number
  // 1200 drops the dapp. The two arrays run in parallel, so a source and its target field must
  // keep the same position.
  const base::Value* integers[] = {&in.metrics.transactions, &in.metrics.uaw};
  uint32_t* integer_fields[] = {&dapp->transactions, &dapp->uaw};
  for (size_t i = 0; i < 2; ++i) {
    if (!integers[i]->is_string() ||
        !base::StringToUint(integers[i]->GetString(), integer_fields[i])) {
      return nullptr;
    }
  }
  // Volume and balance may have a fraction, so "12.5" is accepted here, whereas it would drop the
  // dapp as a transaction count.
  const base::Value* doubles[] = {&in.metrics.volume, &in.metrics.balance};
  double* double_fields[] = {&dapp->volume, &dapp->balance};
  for (size_t i = 0; i < 2; ++i) {
    if (!doubles[i]->is_string() ||
        !base::StringToDouble(doubles[i]->GetString(), double_fields[i])) {
      return nullptr;
    }
  }
  dapp->range = range;
  return dapp;
}

}  // namespace

// Joins the coin's preference key and the chain id with a dot. The chain id is used as given, so
// "0xA" and "0xa" make different keys and lookups must use the spelling of the list.
std::string GetTokenListKey(mojom::CoinType coin, std::string_view chain_id) {
  std::string key = GetPrefKeyForCoinType(coin);
  key += '.';
  key += chain_id;
  return key;
}

std::optional<base::Value::Dict> ParseJsonDictionary(std::string_view json) {
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(json, kJsonOptions, kMaxDepth);
  if (!dict) {
    LogUnreadable(json);
  }
  return dict;
}

// Tokens are appended as they are read. After a false return, `out` may already hold those that
// came before the bad entry, so a caller who wants all or nothing should pass a fresh map.
bool ParseTokenList(std::string_view json, TokenListMap& out, mojom::CoinType coin) {
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(json, kJsonOptions, kMaxDepth);
  if (!dict) {
    LogUnreadable(json);
    return false;
  }
  for (const auto [address, value] : *dict) {
    bool file_ok = true;
    mojom::BlockchainTokenPtr token = ReadContractMapEntry(address, value, coin, file_ok);
    if (!file_ok) {
      return false;
    }
    if (!token) {
      continue;
    }
    // The key is built from the token's chain id before push_back takes the token over.
    out[GetTokenListKey(coin, token->chain_id)].push_back(std::move(token));
  }
  return true;
}

// Strict, unlike the token list: one chain whose value is not an object, or one id that is not a
// string, rejects the whole map.
std::optional<CoingeckoIdsMap> ParseCoingeckoIdsMap(std::string_view json) {
  std::optional<base::Value::Dict> dict = ParseJsonDictionary(json);
  if (!dict) {
    return std::nullopt;
  }
  CoingeckoIdsMap map;
  for (const auto [chain_id, addresses] : *dict) {
    const base::Value::Dict* by_address = addresses.GetIfDict();
    if (!by_address) {
      return std::nullopt;
    }
    const std::string lower_chain_id = base::ToLowerASCII(chain_id);
    for (const auto [address, id] : *by_address) {
      if (!id.is_string()) {
        return std::nullopt;
      }
      // Both halves of the key are lowercased, so lookups must do the same. Addresses that differ
      // only in case fall on one key, and the later one read replaces the earlier.
      map[{lower_chain_id, base::ToLowerASCII(address)}] = id.GetString();
    }
  }
  return map;
}

// Expects a list at the top level and reads it with the reader's default options. False means that
// the text is unreadable or not a list; an unusable entry is just skipped, so "[]" gives true and
// adds nothing.
bool ParseChainList(std::string_view json, std::vector<mojom::NetworkInfoPtr>& out) {
  base::JSONReader::Result read = base::JSONReader::ReadAndReturnValueWithError(json);
  if (!read.has_value()) {
    LOG(ERROR) << "Invalid response, could not parse JSON. " << read.error().message
               << ", line: " << read.error().line << ", col: " << read.error().column;
    return false;
  }
  const base::Value::List* list = read->GetIfList();
  if (!list) {
    return false;
  }
  for (const base::Value& element : *list) {
    const base::Value::Dict* entry = element.GetIfDict();
    if (!entry) {
      continue;
    }
    // An integer JSON number only: 1.0 is not a chain id.
    const base::Value* chain_id_value = entry->Find("chainId");
    // JSON integers too large for an int are read as doubles, so chains with such ids are skipped
    // here as well.
    if (!chain_id_value || !chain_id_value->is_int() || chain_id_value->GetInt() == 0) {
      continue;
    }
    auto network = mojom::NetworkInfo::New();
    // Gives lowercase hex without leading zeros: 137 becomes "0x89", the same form as the chain
    // ids in ParseDappLists.
    network->chain_id =
        base::StringPrintf("0x%x", static_cast<uint32_t>(chain_id_value->GetInt()));
    const std::string* name = entry->FindString("name");
    if (!name || name->empty()) {
      continue;
    }
    network->chain_name = *name;
    if (const base::Value::List* explorers = entry->FindList("explorers")) {
      for (const base::Value& explorer : *explorers) {
        const std::string* url = explorer.is_dict() ? explorer.GetDict().FindString("url")
                                                    : nullptr;
        // The URL is parsed just to test it; the text is stored as the list spells it. Bad
        // explorers are dropped singly, and the chain is skipped if none remain.
        if (url && GURL(*url).is_valid()) {
          network->block_explorer_urls.push_back(*url);
        }
      }
    }
    if (network->block_explorer_urls.empty()) {
      continue;
    }
    if (const base::Value::List* rpcs = entry->FindList("rpc")) {
      for (const base::Value& rpc : *rpcs) {
        if (!rpc.is_string()) {
          continue;
        }
        GURL url(rpc.GetString());
        if (url.is_valid()) {
          network->rpc_endpoints.push_back(std::move(url));
        }
      }
    }
    // Must come before GetFirstValidChainURLIndex below, which is thereby given at least one
    // endpoint to choose from.
    if (network->rpc_endpoints.empty()) {
      continue;
    }
    const std::string* symbol = entry->FindStringByDottedPath("nativeCurrency.symbol");
    if (!symbol || symbol->empty()) {
      continue;
    }
    const std::string* symbol_name = entry->FindStringByDottedPath("nativeCurrency.name");
    if (!symbol_name || symbol_name->empty()) {
      continue;
    }
    const base::Value* decimals = entry->FindByDottedPath("nativeCurrency.decimals");
    // Zero decimals count as missing, as does a fractional number such as 18.5, and the chain is
    // skipped.
    if (!decimals || !decimals->is_int() || decimals->GetInt() == 0) {
      continue;
    }
    network->symbol = *symbol;
    network->symbol_name = *symbol_name;
    network->decimals = decimals->GetInt();
    network->active_rpc_endpoint_index = GetFirstValidChainURLIndex(network->rpc_endpoints);
    network->coin = mojom::CoinType::kEth;
    // Looks the keyrings up by chain id, so network->chain_id has to be set by now.
    network->supported_keyrings =
        GetSupportedKeyringsForNetwork(mojom::CoinType::kEth, network->chain_id);
    // Not read from the entry: every network from this list starts as false.
    network->is_eip1559 = false;
    out.push_back(std::move(network));
  }
  return true;
}

std::optional<DappListMap> ParseDappLists(std::string_view json) {
  std::optional<base::Value::Dict> dict = ParseJsonDictionary(json);
  if (!dict) {
    return std::nullopt;
  }
  std::optional<dapp_replies::DappListsByChain> lists =
      dapp_replies::DappListsByChain::FromValue(*dict);
  if (!lists) {
    return std::nullopt;
  }
  // Ties each section of the reply to its map key. The pointers lead into `lists`, which must stay
  // alive and unmoved until the loop ends. A new chain needs a row here to reach the result.
  const std::pair<const dapp_replies::DappList*, std::string> sections[] = {
      {&lists->ethereum, GetTokenListKey(mojom::CoinType::kEth, "0x1")},
      {&lists->solana, GetTokenListKey(mojom::CoinType::kSol, "0x65")},
      {&lists->polygon, GetTokenListKey(mojom::CoinType::kEth, "0x89")},
      {&lists->binance_smart_chain, GetTokenListKey(mojom::CoinType::kEth, "0x38")},
      {&lists->optimism, GetTokenListKey(mojom::CoinType::kEth, "0xa")},
      {&lists->aurora, GetTokenListKey(mojom::CoinType::kEth, "0x4e454152")},
      {&lists->avalanche, GetTokenListKey(mojom::CoinType::kEth, "0xa86a")},
      {&lists->fantom, GetTokenListKey(mojom::CoinType::kEth, "0xfa")},
  };
  DappListMap map;
  for (const auto& [section, key] : sections) {
    std::vector<mojom::DappPtr> dapps;
    for (const dapp_replies::Dapp& result : section->results) {
      if (mojom::DappPtr dapp = ReadDapp(result, section->range)) {
        dapps.push_back(std::move(dapp));
      }
    }
    // Stored even when no dapp converted, so after a successful parse each section's key exists,
    // perhaps with an empty vector.
    map[key] = std::move(dapps);
  }
  return map;
}

std::optional<std::pair<OnRampTokenListMap, OffRampTokenListMap>> ParseRampTokenListMaps(
    std::string_view json) {
  std::optional<base::Value::Dict> dict = ParseJsonDictionary(json);
  if (!dict) {
    return std::nullopt;
  }
  std::optional<registry_lists::RampTokenLists> lists =
      registry_lists::RampTokenLists::FromValue(*dict);
  if (!lists) {
    return std::nullopt;
  }
  std::pair<OnRampTokenListMap, OffRampTokenListMap> maps;
  for (const registry_lists::RampToken& token : lists->tokens) {
    // Built once per token and cloned for every list it joins, because a mojom pointer has a
    // single owner. A token naming two known on-ramp providers and "ramp" as off-ramp ends up as
    // three separate records.
    const mojom::BlockchainTokenPtr record = RampTokenToRecord(token);
    for (const std::string& word : token.on_ramp_providers) {
      // An unknown provider word is passed over without failing the file, so a list may name
      // providers this code does not know. A word given twice adds the token twice.
      if (std::optional<mojom::OnRampProvider> provider = OnRampProviderFromString(word)) {
        maps.first[*provider].push_back(record.Clone());
      }
    }
    for (const std::string& word : token.off_ramp_providers) {
      // Off-ramp providers are a separate enum, so OnRampProviderFromString can't serve here, and
      // other words are ignored.
      if (word == "ramp") {
        maps.second[mojom::OffRampProvider::kRamp].push_back(record.Clone());
      }
    }
  }
  return maps;
}

std::optional<std::vector<mojom::OnRampCurrencyPtr>> ParseOnRampCurrencyLists(
    std::string_view json) {
  std::optional<base::Value::Dict> dict = ParseJsonDictionary(json);
  if (!dict) {
    return std::nullopt;
  }
  std::optional<registry_lists::RampCurrencyLists> lists =
      registry_lists::RampCurrencyLists::FromValue(*dict);
  if (!lists) {
    return std::nullopt;
  }
  std::vector<mojom::OnRampCurrencyPtr> currencies;
  for (const registry_lists::RampCurrency& in : lists->currencies) {
    auto currency = mojom::OnRampCurrency::New();
    currency->currency_code = in.currency_code;
    currency->currency_name = in.currency_name;
    for (const std::string& word : in.providers) {
      if (std::optional<mojom::OnRampProvider> provider = OnRampProviderFromString(word)) {
        currency->providers.push_back(*provider);
      }
    }
    // The currency is kept even if none of its provider words were known; its provider list is
    // then empty.
    currencies.push_back(std::move(currency));
  }
  return currencies;
}

std::optional<std::vector<std::string>> ParseOfacAddressesList(std::string_view json) {
  std::optional<base::Value::Dict> dict = ParseJsonDictionary(json);
  if (!dict) {
    return std::nullopt;
  }
  std::optional<registry_lists::AddressList> list = registry_lists::AddressList::FromValue(*dict);
  if (!list) {
    return std::nullopt;
  }
  for (std::string& address : list->addresses) {
    // Stored in lowercase, so an address must be lowercased before it is looked up in the result.
    address = base::ToLowerASCII(address);
  }
  // The vector is a member of the optional, not a local of its own, so without std::move it would
  // be copied.
  return std::move(list->addresses);
}

// The match is exact and case-sensitive: "ramp" is found, "Ramp" is not. A provider added to the
// enum needs a row here too, otherwise both ramp parsers silently drop its word.
std::optional<mojom::OnRampProvider> OnRampProviderFromString(std::string_view word) {
  static constexpr std::pair<std::string_view, mojom::OnRampProvider> kWords[] = {
      {"ramp", mojom::OnRampProvider::kRamp},
      {"sardine", mojom::OnRampProvider::kSardine},
      {"transak", mojom::OnRampProvider::kTransak},
      {"stripe", mojom::OnRampProvider::kStripe},
      {"coinbase", mojom::OnRampProvider::kCoinbase},
  };
  for (const auto& [text, provider] : kWords) {
    if (word == text) {
      return provider;
    }
  }
  return std::nullopt;
}

}  // namespace talvex_wallet
