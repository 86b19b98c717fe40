/*
 * Converts network and token records between base::Value dictionaries and mojom structs.
 * ValueToNetworkInfo reads the form that NetworkInfoToValue writes and does not filter its URLs,
 * while ValueToEthNetworkInfo keeps only URLs that pass IsAcceptableDappUrl and sets the coin
 * itself. Both start with ReadNetworkBase and return null when it does. Tokens go through
 * ValueToBlockchainToken and BlockchainTokenToValue, so the key names have to stay the same in
 * each reader and writer pair.
 */
#include "components/talvex_wallet/common/value_conversion_utils.h"

#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "url/gurl.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

constexpr int kEthereumCoin = 60;

// The coin numbers the wallet serves; anything else read from storage is
// damage and must not become a coin value.
bool IsKnownCoinNumber(int coin) {
  return coin == 0 || coin == 60 || coin == 133 || coin == 461 || coin == 501;
}

// Accepts localhost and names below it, the IPv6 loopback address and IPv4 addresses starting with
// 127. Case is folded and one trailing dot dropped first, so "LOCALHOST." matches too.
bool IsLocalHost(std::string host) {
  for (char& c : host) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (!host.empty() && host.back() == '.') host.pop_back();
  if (host == "localhost" || host.ends_with(".localhost")) return true;
  if (host == "[::1]" || host == "::1") return true;
  // An IPv4 address with first byte 127: four dotted decimal numbers.
  int parts = 0;
  size_t start = 0;
  std::string first;
  while (start <= host.size()) {
    const size_t dot = host.find('.', start);
    const std::string part =
        host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(part) > 255) {
      return false;
    }
    if (parts == 0) first = part;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // A short form such as 127.1 has only two parts and is refused.
  return parts == 4 && std::stoi(first) == 127;
}

// A missing list gives the same result as an empty one. Members that are not text are skipped, and
// with `dapp` set so are URLs that fail IsAcceptableDappUrl, so positions in the result can differ
// from those in the source list.
std::vector<std::string> TextItems(const base::Value::Dict& dict,
                                   std::string_view key, bool dapp) {
  std::vector<std::string> items;
  const base::Value::List* list = dict.FindList(key);
  if (!list) return items;
  for (const base::Value& item : *list) {
    if (!item.is_string()) continue;
    if (dapp && !IsAcceptableDappUrl(item.GetString())) continue;
    items.push_back(item.GetString());
  }
  return items;
}

// Steps shared by both network readers: chain id, name and currency.
mojom::NetworkInfoPtr ReadNetworkBase(const base::Value& value) {
  if (!value.is_dict()) return nullptr;
  const base::Value::Dict& dict = value.GetDict();
  const std::string* chain_id = dict.FindString("chainId");
  // The chain id is the one member required here; an absent name or currency leaves its fields as
  // New() made them.
  if (!chain_id) return nullptr;
  auto info = mojom::NetworkInfo::New();
  info->chain_id = *chain_id;
  if (const std::string* name = dict.FindString("chainName")) {
    info->chain_name = *name;
  }
  if (const base::Value::Dict* currency = dict.FindDict("nativeCurrency")) {
    if (const std::string* name = currency->FindString("name")) {
      info->symbol_name = *name;
    }
    if (const std::string* symbol = currency->FindString("symbol")) {
      info->symbol = *symbol;
    }
    info->decimals = currency->FindInt("decimals").value_or(0);
  }
  return info;
}

// Texts that do not parse stay in the list as invalid GURLs, so positions are kept and an endpoint
// index still refers to the same entry.
std::vector<GURL> ToUrls(const std::vector<std::string>& texts) {
  std::vector<GURL> urls;
  for (const auto& text : texts) urls.emplace_back(text);
  return urls;
}

}  // namespace

bool IsAcceptableDappUrl(std::string_view text) {
  const GURL url{std::string(text)};
  if (!url.is_valid()) return false;
  if (url.scheme() == "https") return true;
  return url.scheme() == "http" && IsLocalHost(std::string(url.host()));
}

int32_t GetFirstValidChainURLIndex(const std::vector<GURL>& urls) {
  // GURL escapes the braces of a ${NAME} placeholder in a path as %7B and %7D, so the search uses
  // the escaped spelling.
  static constexpr std::string_view kPlaceholders[] = {
      "$%7BINFURA_API_KEY%7D", "$%7BALCHEMY_API_KEY%7D", "$%7BAPI_KEY%7D",
      "$%7BPULSECHAIN_API_KEY%7D"};
  for (size_t i = 0; i < urls.size(); ++i) {
    const GURL& url = urls[i];
    if (!url.is_valid() || (url.scheme() != "http" && url.scheme() != "https")) {
      continue;
    }
    bool placeholder = false;
    for (std::string_view p : kPlaceholders) {
      placeholder |= url.spec().find(p) != std::string::npos;
    }
    if (!placeholder) return static_cast<int32_t>(i);
  }
  // 0 stands both for the first URL and for no usable one, even with an empty list, so a caller
  // cannot take it as proof of a usable endpoint.
  return 0;
}

mojom::NetworkInfoPtr ValueToNetworkInfo(const base::Value& value) {
  mojom::NetworkInfoPtr info = ReadNetworkBase(value);
  if (!info) return nullptr;
  const base::Value::Dict& dict = value.GetDict();
  // A record without a coin number counts as Ethereum; one with an unknown number is rejected as a
  // whole.
  const int coin = dict.FindInt("coin").value_or(kEthereumCoin);
  if (!IsKnownCoinNumber(coin)) return nullptr;
  info->coin = static_cast<mojom::CoinType>(coin);
  // Depends on coin and chain_id, so it has to run after both are set.
  info->supported_keyrings =
      GetSupportedKeyringsForNetwork(info->coin, info->chain_id);
  info->block_explorer_urls = TextItems(dict, "blockExplorerUrls", false);
  info->icon_urls = TextItems(dict, "iconUrls", false);
  info->rpc_endpoints = ToUrls(TextItems(dict, "rpcUrls", false));
  // A stored index is kept only if it points into the list: with two endpoints 1 stays, while 2 or
  // -1 becomes 0. The sign is tested before the cast, which would turn -1 into a huge size_t.
  // Without a stored index the first usable endpoint is chosen.
  if (const std::optional<int> index = dict.FindInt("activeRpcEndpointIndex")) {
    info->active_rpc_endpoint_index =
        *index >= 0 && static_cast<size_t>(*index) < info->rpc_endpoints.size()
            ? *index
            : 0;
  } else {
    info->active_rpc_endpoint_index =
        GetFirstValidChainURLIndex(info->rpc_endpoints);
  }
  if (coin == kEthereumCoin) {
    info->is_eip1559 = dict.FindBool("is_eip1559").value_or(false);
  }
  return info;
}

mojom::NetworkInfoPtr ValueToEthNetworkInfo(const base::Value& value) {
  mojom::NetworkInfoPtr info = ReadNetworkBase(value);
  if (!info) return nullptr;
  const base::Value::Dict& dict = value.GetDict();
  // The coin is fixed here whatever the input says.
  info->coin = mojom::CoinType::kEth;
  info->block_explorer_urls = TextItems(dict, "blockExplorerUrls", true);
  info->icon_urls = TextItems(dict, "iconUrls", true);
  info->rpc_endpoints = ToUrls(TextItems(dict, "rpcUrls", true));
  // Computed from the filtered list, since dropped URLs shift the positions; an
  // activeRpcEndpointIndex in the input is not read.
  info->active_rpc_endpoint_index =
      GetFirstValidChainURLIndex(info->rpc_endpoints);
  return info;
}

// supported_keyrings is not written, because ValueToNetworkInfo derives it again from the coin and
// chain id.
base::Value::Dict NetworkInfoToValue(const mojom::NetworkInfo& info) {
  base::Value::Dict dict;
  dict.Set("coin", static_cast<int>(info.coin));
  dict.Set("chainId", info.chain_id);
  dict.Set("chainName", info.chain_name);
  if (static_cast<int>(info.coin) == kEthereumCoin) {
    dict.Set("is_eip1559", info.is_eip1559);
  }
  base::Value::List explorers;
  for (const auto& url : info.block_explorer_urls) explorers.Append(url);
  dict.Set("blockExplorerUrls", std::move(explorers));
  base::Value::List icons;
  for (const auto& url : info.icon_urls) icons.Append(url);
  dict.Set("iconUrls", std::move(icons));
  base::Value::List rpcs;
  for (const auto& url : info.rpc_endpoints) {
    // An invalid GURL is written as empty text rather than left out, so activeRpcEndpointIndex
    // still points at the same entry when the list is read back.
    rpcs.Append(url.is_valid() ? url.spec() : std::string());
  }
  dict.Set("rpcUrls", std::move(rpcs));
  dict.Set("activeRpcEndpointIndex", info.active_rpc_endpoint_index);
  base::Value::Dict currency;
  currency.Set("name", info.symbol_name);
  currency.Set("symbol", info.symbol);
  currency.Set("decimals", info.decimals);
  dict.Set("nativeCurrency", std::move(currency));
  return dict;
}

mojom::BlockchainTokenPtr ValueToBlockchainToken(const base::Value::Dict& value) {
  auto token = mojom::BlockchainToken::New();
  token->visible = true;
  const std::optional<int> coin = value.FindInt("coin");
  if (!coin || !IsKnownCoinNumber(*coin)) {
    return nullptr;
  }
  token->coin = static_cast<mojom::CoinType>(*coin);
  const std::string* chain_id = value.FindString("chain_id");
  const std::string* address = value.FindString("address");
  const std::string* name = value.FindString("name");
  const std::string* symbol = value.FindString("symbol");
  // Each of these members must be present as text, though empty text is accepted; otherwise there
  // is no token at all rather than a partial one.
  if (!chain_id || !address || !name || !symbol) return nullptr;
  token->chain_id = *chain_id;
  token->contract_address = *address;
  token->name = *name;
  token->symbol = *symbol;
  if (const std::string* logo = value.FindString("logo")) token->logo = *logo;
  const std::optional<bool> is_erc20 = value.FindBool("is_erc20");
  const std::optional<bool> is_erc721 = value.FindBool("is_erc721");
  if (!is_erc20 || !is_erc721) return nullptr;
  token->is_erc20 = *is_erc20;
  token->is_erc721 = *is_erc721;
  token->is_erc1155 = value.FindBool("is_erc1155").value_or(false);
  token->is_spam = value.FindBool("is_spam").value_or(false);
  // Falls back to is_erc721, so an ERC-721 token stored without this member still counts as an
  // NFT.
  token->is_nft = value.FindBool("is_nft").value_or(*is_erc721);
  const std::optional<int> decimals = value.FindInt("decimals");
  const std::optional<bool> visible = value.FindBool("visible");
  // There is no default for decimals: a guessed value would misplace the decimal point in amounts.
  if (!decimals || !visible) return nullptr;
  token->decimals = *decimals;
  token->visible = *visible;
  if (const std::string* id = value.FindString("token_id")) token->token_id = *id;
  if (const std::string* id = value.FindString("coingecko_id")) {
    token->coingecko_id = *id;
  }
  // Only coin 501 with a non-empty address can have a token program; for everything else a stored
  // number is ignored and kUnsupported is set.
  if (*coin == 501 && !address->empty()) {
    const std::optional<int> program = value.FindInt("spl_token_program");
    // The range test guards the cast to the enum: 2 is taken over, while 7, -1 or a missing member
    // becomes kUnknown.
    token->spl_token_program =
        program && *program >= 0 && *program <= 3
            ? static_cast<mojom::SPLTokenProgram>(*program)
            : mojom::SPLTokenProgram::kUnknown;
  } else {
    token->spl_token_program = mojom::SPLTokenProgram::kUnsupported;
  }
  token->is_compressed = value.FindBool("is_compressed").value_or(false);
  return token;
}

// Writes each member that ValueToBlockchainToken requires, so leaving one out here would make
// stored tokens unreadable. spl_token_program is written for every coin, although the reader uses
// it only for coin 501 with an address.
base::Value::Dict BlockchainTokenToValue(const mojom::BlockchainToken& token) {
  base::Value::Dict dict;
  dict.Set("address", token.contract_address);
  dict.Set("name", token.name);
  dict.Set("symbol", token.symbol);
  dict.Set("logo", token.logo);
  dict.Set("token_id", token.token_id);
  dict.Set("coingecko_id", token.coingecko_id);
  dict.Set("chain_id", token.chain_id);
  dict.Set("is_erc20", token.is_erc20);
  dict.Set("is_erc721", token.is_erc721);
  dict.Set("is_erc1155", token.is_erc1155);
  dict.Set("is_nft", token.is_nft);
  dict.Set("is_spam", token.is_spam);
  dict.Set("is_compressed", token.is_compressed);
  dict.Set("visible", token.visible);
  dict.Set("decimals", token.decimals);
  dict.Set("coin", static_cast<int>(token.coin));
  dict.Set("spl_token_program", static_cast<int>(token.spl_token_program));
  return dict;
}

}  // namespace talvex_wallet
