/*
 * Reads NFT data from an indexing service: owned tokens page by page, tokens by identifier,
 * balances, metadata and compression proofs. Each Fetch method builds a URL; if none comes out
 * valid, the callback runs at once with an empty result. Otherwise Request sends it, and a
 * matching On method checks the status, reads the body and answers. Jobs of several requests carry
 * their state from reply to reply in the bound callback, not in the client. Replies are bound to
 * weak pointers, so once the client is gone a pending callback is dropped without being run.
 */
#include "components/talvex_wallet/browser/simple_hash_client.h"

#include <map>
#include <tuple>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/engine/json_converters.h"
#include "net/base/url_util.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr net::NetworkTrafficAnnotationTag kSimpleHashTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("wallet_nft_data_client", R"(
      semantics {
        sender: "Wallet NFT data client"
        description: "Lists the NFTs of the wallet's accounts and reads their balances, metadata and proofs from the NFT indexing service behind the wallet proxy."
        trigger: "NFT discovery and the wallet's NFT pages."
        data: "Account addresses and NFT identifiers."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "NFT discovery can be switched off in the wallet's settings."
      })");

// Chain id and the service's name for it. The table is searched in both directions and the first
// match wins, so neither column may hold a duplicate. Ids are compared as exact text: "0x1" is
// found, "0x01" is not.
constexpr std::pair<std::string_view, std::string_view> kChains[] = {
    {"0x1", "ethereum"},         {"0x65", "solana"},         {"0x89", "polygon"},
    {"0xa4b1", "arbitrum"},      {"0xa", "optimism"},        {"0xa86a", "avalanche"},
    {"0x38", "bsc"},             {"0x5", "ethereum-goerli"}, {"0x66", "solana-testnet"},
    {"0x67", "solana-devnet"},   {"0xa4ba", "arbitrum-nova"}, {"0x64", "gnosis"},
    {"0x116ea", "godwoken"},     {"0x2a15c308d", "palm"},    {"0x44d", "polygon-zkevm"},
    {"0x144", "zksync-era"},
};

bool IsSupportedCoin(mojom::CoinType coin) {
  return coin == mojom::CoinType::kEth || coin == mojom::CoinType::kSol;
}

// One or more decimal digits that fit in 256 bits.
std::optional<Uint256> DecimalTextToUint256(std::string_view text) {
  // The largest 256-bit number divided by ten, rounded down. Ten times this limit ends in the hex
  // digit a, which leaves room for a last decimal digit of at most 5.
  static const Uint256 kLimit =
      *HexValueToUint256("0x1999999999999999999999999999999999999999999999999999999999999999");
  if (text.empty()) return std::nullopt;
  Uint256 value;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = c - '0';
    // Checked before the multiplication, so that neither the product nor the sum can leave the 256
    // bits.
    if (value > kLimit || (value == kLimit && digit > 5)) return std::nullopt;
    value = value * Uint256(10) + Uint256(digit);
  }
  return value;
}

using IdentifierKey = std::tuple<std::string, std::string, std::string>;

// The fields must stand in the same order as in AnswerEntryKey, because the two keys are compared
// in map lookups. The comparison is by exact text: a requested token id has to be written as the
// service writes it, with no conversion between decimal and hex.
IdentifierKey KeyOf(const mojom::NftIdentifierPtr& id) {
  return {id->chain_id, id->contract_address, id->token_id};
}

// The identifier of an entry of an answer's "nfts" list; none for an entry
// that does not count.
std::optional<IdentifierKey> AnswerEntryKey(const base::Value& entry, mojom::CoinType coin) {
  if (!entry.is_dict()) return std::nullopt;
  const std::string* chain = entry.GetDict().FindString("chain");
  const std::string* contract = entry.GetDict().FindString("contract_address");
  if (!chain || !contract) return std::nullopt;
  std::optional<std::string> chain_id = SimpleHashChainToChainId(*chain);
  if (!chain_id) return std::nullopt;
  std::string address = *contract;
  if (coin == mojom::CoinType::kEth) {
    // Ethereum addresses are brought to checksum form, so a requested identifier matches only if
    // it carries that form too. For Solana the address stays as the service sent it.
    std::optional<std::string> checksum = GetChecksumAddress(*contract, *chain_id);
    if (!checksum) return std::nullopt;
    address = *checksum;
  }
  // A token id that is missing or not a text counts as empty, and so matches an identifier whose
  // token_id is empty.
  const std::string* token_id = entry.GetDict().FindString("token_id");
  return IdentifierKey{*chain_id, address, token_id ? *token_id : std::string()};
}

// Gives null for a failed request, a body that is no dictionary, or one without the list. The
// pointer leads into the result, which must outlive its use.
const base::Value::List* AnswerNfts(const api_request_helper::APIRequestResult& result) {
  if (!result.Is2XXResponseCode() || result.error_code() != 0 || !result.value_body().is_dict()) {
    return nullptr;
  }
  return result.value_body().GetDict().FindList("nfts");
}

std::string TextOr(const base::Value::Dict& dict, std::string_view key) {
  const std::string* text = dict.FindString(key);
  return text ? *text : std::string();
}

}  // namespace

SolCompressedNftProofData::SolCompressedNftProofData() = default;
SolCompressedNftProofData::SolCompressedNftProofData(const SolCompressedNftProofData&) = default;
SolCompressedNftProofData& SolCompressedNftProofData::operator=(
    const SolCompressedNftProofData&) = default;
SolCompressedNftProofData::~SolCompressedNftProofData() = default;
bool SolCompressedNftProofData::operator==(const SolCompressedNftProofData&) const = default;

std::optional<std::string> ChainIdToSimpleHashChain(std::string_view chain_id) {
  for (const auto& [id, name] : kChains) {
    if (id == chain_id) return std::string(name);
  }
  return std::nullopt;
}

std::optional<std::string> SimpleHashChainToChainId(std::string_view chain) {
  for (const auto& [id, name] : kChains) {
    if (name == chain) return std::string(id);
  }
  return std::nullopt;
}

// The state of one walk over all pages of an account. It is owned by the callback of the page
// being waited for and moves on from reply to reply, so a walk has one request open at a time and
// is freed with its callback. pages counts the pages asked for, the first included.
struct SimpleHashClient::OwnedNftsWalk {
  std::string account;
  std::vector<std::string> chain_ids;
  mojom::CoinType coin;
  Tokens collected;
  std::set<std::string> cursors_seen;
  size_t pages = 0;
  FetchAllOwnedNftsCallback callback;
};

SimpleHashClient::SimpleHashClient(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : base_url_(GetSimpleHashBaseUrl()),
      api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kSimpleHashTrafficAnnotation,
          std::move(url_loader_factory))) {}

// Done before the members are destroyed, the request helper among them, so that nothing set off by
// their destruction can call back into a half-destroyed client.
SimpleHashClient::~SimpleHashClient() {
  weak_factory_.InvalidateWeakPtrs();
}

// convert_numbers has the numbers in the body rewritten as texts before it is parsed. base::Value
// holds integers as int and larger ones as double, which would lose digits of a big quantity.
// Token lists must be fetched without it: ParseNftList wants spam_score as an integer and would
// take every entry for spam if it came as text.
void SimpleHashClient::Request(
    const GURL& url,
    bool convert_numbers,
    base::OnceCallback<void(api_request_helper::APIRequestResult)> callback) {
  api_request_helper::APIRequestOptions options;
  options.auto_retry_on_network_change = true;
  options.enable_cache = false;
  options.timeout = timeout_;
  options.max_body_size = max_body_size_;
  // The build's key goes to the product's own proxy hosts only; nothing in
  // the environment replaces it.
  std::map<std::string, std::string> headers;
  if (IsWalletProxyUrl(url)) {
    headers = MakeZelkoServicesKeyHeaders();
  }
  api_request_helper::APIRequestHelper::ResponseConversionCallback conversion;
  if (convert_numbers) {
    conversion = base::BindOnce(
        [](const std::string& body) { return ConvertAllNumbersToString(body, ""); });
  }
  api_request_helper_->Request("GET", url, std::string(), std::string(), std::move(callback),
                               headers, options, std::move(conversion));
}

// Returns an empty GURL, which is not valid, when there is nothing to ask; callers test for that
// instead of an error.
GURL SimpleHashClient::MakeOwnedNftsUrl(const std::vector<std::string>& chain_ids,
                                        const std::string& account,
                                        const std::optional<std::string>& cursor) const {
  if (chain_ids.empty() || account.empty()) return GURL();
  std::vector<std::string> names;
  for (const std::string& chain_id : chain_ids) {
    // Chains the service has no name for are left out, and the request goes ahead as long as one
    // is known. With "0x1", "0x89" and an unknown id the names are "ethereum,polygon".
    if (std::optional<std::string> name = ChainIdToSimpleHashChain(chain_id)) {
      names.push_back(*name);
    }
  }
  if (names.empty()) return GURL();
  // The slash is added only when the base URL does not end in one, so the path never gets a double
  // slash at the join.
  GURL url(base_url_.spec() + (base_url_.spec().ends_with("/") ? "" : "/") +
           "api/v0/nfts/owners");
  url = net::AppendQueryParameter(url, "chains", base::JoinString(names, ","));
  url = net::AppendQueryParameter(url, "wallet_addresses", account);
  if (cursor) url = net::AppendQueryParameter(url, "cursor", *cursor);
  return url;
}

// Names at most the first kMaxIdentifiers entries. A caller with a longer list has to split it, as
// RequestNftsByIds does, or refuse it.
GURL SimpleHashClient::MakeNftAssetsUrl(mojom::CoinType coin,
                                        const std::vector<mojom::NftIdentifierPtr>& ids) const {
  if (ids.empty()) return GURL();
  std::vector<std::string> entries;
  for (size_t i = 0; i < ids.size() && i < kMaxIdentifiers; ++i) {
    std::optional<std::string> name = ChainIdToSimpleHashChain(ids[i]->chain_id);
    // Unlike in MakeOwnedNftsUrl, one unknown chain voids the whole request, not just its own
    // entry.
    if (!name) return GURL();
    // Solana entries have two parts, chain and address; the others have the token id as a third,
    // as in "ethereum.<contract>.<token id>".
    entries.push_back(coin == mojom::CoinType::kSol
                          ? *name + "." + ids[i]->contract_address
                          : *name + "." + ids[i]->contract_address + "." + ids[i]->token_id);
  }
  GURL url(base_url_.spec() + (base_url_.spec().ends_with("/") ? "" : "/") +
           "api/v0/nfts/assets");
  return net::AppendQueryParameter(url, "nft_ids", base::JoinString(entries, ","));
}

// Returns the cursor of the next page and the tokens of this one. An unusable body or argument
// gives nullopt, while an entry that lacks a needed field is skipped without harm to the others.
// Asking for both spam filters is refused, as together they would let no entry through.
std::optional<std::pair<std::optional<std::string>, SimpleHashClient::Tokens>>
SimpleHashClient::ParseNftList(const base::Value& json,
                               mojom::CoinType coin,
                               bool skip_spam,
                               bool only_spam) {
  if (!IsSupportedCoin(coin) || (skip_spam && only_spam) || !json.is_dict()) return std::nullopt;
  const base::Value::List* nfts = json.GetDict().FindList("nfts");
  if (!nfts) return std::nullopt;
  std::optional<std::string> next_cursor;
  // A cursor that is missing or null leaves next_cursor unset, which is how a walk learns that
  // this was the last page.
  if (const std::string* cursor = json.GetDict().FindString("next_cursor")) next_cursor = *cursor;
  Tokens tokens;
  for (const base::Value& value : *nfts) {
    const base::Value::Dict* entry = value.GetIfDict();
    if (!entry) continue;
    const base::Value::Dict* collection = entry->FindDict("collection");
    if (!collection) continue;
    const base::Value* score = collection->Find("spam_score");
    // An entry is taken for spam unless it has an integer score of zero or less. A score of 0
    // passes skip_spam; a score of 1, a fractional score or none at all does not.
    const bool spam = !score || !score->is_int() || score->GetInt() > 0;
    if ((spam && skip_spam) || (!spam && only_spam)) continue;
    // Filled in step by step while the entry is still being checked; a continue further down drops
    // the half-filled token.
    auto token = mojom::BlockchainToken::New();
    const std::string* contract = entry->FindString("contract_address");
    if (!contract) continue;
    token->contract_address = *contract;
    const std::string* chain = entry->FindString("chain");
    std::optional<std::string> chain_id = chain ? SimpleHashChainToChainId(*chain) : std::nullopt;
    if (!chain_id) continue;
    token->chain_id = *chain_id;
    token->name = TextOr(*entry, "name");
    token->logo = TextOr(*entry, "image_url");
    const base::Value::Dict* contract_info = entry->FindDict("contract");
    const std::string* type = contract_info ? contract_info->FindString("type") : nullptr;
    if (!type) continue;
    // For Ethereum only ERC721 contracts count, so other token standards are left out. For Solana
    // three kinds are accepted. Letter case does not matter in either.
    if (coin == mojom::CoinType::kEth) {
      if (!base::EqualsCaseInsensitiveASCII(*type, "ERC721")) continue;
      token->is_erc721 = true;
    } else if (!base::EqualsCaseInsensitiveASCII(*type, "NonFungible") &&
               !base::EqualsCaseInsensitiveASCII(*type, "NonFungibleEdition") &&
               !base::EqualsCaseInsensitiveASCII(*type, "ProgrammableNonFungible")) {
      continue;
    }
    token->is_nft = true;
    token->symbol = TextOr(*contract_info, "symbol");
    token->decimals = 0;
    token->visible = true;
    if (coin == mojom::CoinType::kEth) {
      const std::string* token_id = entry->FindString("token_id");
      // The service writes token ids in decimal, while the token carries the form made by
      // Uint256ValueToHex. An id that is not all digits or exceeds 256 bits drops the entry.
      std::optional<Uint256> id = token_id ? DecimalTextToUint256(*token_id) : std::nullopt;
      if (!id) continue;
      token->token_id = Uint256ValueToHex(*id);
    }
    token->spl_token_program = coin == mojom::CoinType::kSol && !token->contract_address.empty()
                                   ? mojom::SPLTokenProgram::kUnknown
                                   : mojom::SPLTokenProgram::kUnsupported;
    // Anything but a boolean true at this path, including a missing level on the way, means not
    // compressed.
    const base::Value* compressed =
        entry->FindByDottedPath("extra_metadata.compression.compressed");
    token->is_compressed = compressed && compressed->is_bool() && compressed->GetBool();
    token->coin = coin;
    tokens.push_back(std::move(token));
  }
  return std::make_pair(std::move(next_cursor), std::move(tokens));
}

// Fetches a single page. A bad argument or a failed request ends in no tokens and no cursor, which
// a caller cannot tell from an empty last page. With a bad argument the callback runs before this
// method returns.
void SimpleHashClient::FetchOwnedNftsPage(const std::string& account,
                                          const std::vector<std::string>& chain_ids,
                                          mojom::CoinType coin,
                                          const std::optional<std::string>& cursor,
                                          bool skip_spam,
                                          bool only_spam,
                                          FetchOwnedNftsPageCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL url = IsSupportedCoin(coin) ? MakeOwnedNftsUrl(chain_ids, account, cursor) : GURL();
  if (!url.is_valid()) {
    std::move(callback).Run({}, std::nullopt);
    return;
  }
  Request(url, /*convert_numbers=*/false,
          base::BindOnce(&SimpleHashClient::OnOwnedNftsPage, weak_factory_.GetWeakPtr(), coin,
                         skip_spam, only_spam, std::move(callback)));
}

void SimpleHashClient::OnOwnedNftsPage(mojom::CoinType coin,
                                       bool skip_spam,
                                       bool only_spam,
                                       FetchOwnedNftsPageCallback callback,
                                       api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(callback).Run({}, std::nullopt);
    return;
  }
  auto parsed = ParseNftList(result.value_body(), coin, skip_spam, only_spam);
  if (!parsed) {
    std::move(callback).Run({}, std::nullopt);
    return;
  }
  // The parser's pair has the cursor first, the callback takes the tokens first.
  std::move(callback).Run(std::move(parsed->second), std::move(parsed->first));
}

// Collects the pages of an account, spam left out, by feeding each cursor into the next request
// until OnWalkPage ends the walk. A page that fails arrives as one without a cursor, so the
// callback then gets the tokens gathered up to that point and no sign of the failure.
void SimpleHashClient::FetchAllOwnedNfts(const std::string& account,
                                         const std::vector<std::string>& chain_ids,
                                         mojom::CoinType coin,
                                         FetchAllOwnedNftsCallback callback) {
  auto walk = std::make_unique<OwnedNftsWalk>();
  walk->account = account;
  walk->chain_ids = chain_ids;
  walk->coin = coin;
  walk->callback = std::move(callback);
  walk->pages = 1;
  FetchOwnedNftsPage(account, chain_ids, coin, std::nullopt, /*skip_spam=*/true,
                     /*only_spam=*/false,
                     base::BindOnce(&SimpleHashClient::OnWalkPage, weak_factory_.GetWeakPtr(),
                                    std::move(walk)));
}

void SimpleHashClient::OnWalkPage(std::unique_ptr<OwnedNftsWalk> walk,
                                  Tokens tokens,
                                  std::optional<std::string> next_cursor) {
  // Taken over before the check for the end, so the tokens of the last page are in the answer too.
  for (auto& token : tokens) walk->collected.push_back(std::move(token));
  // A service that keeps handing out cursors, or hands one out again,
  // would keep the walk going for ever.
  if (!next_cursor || walk->pages >= kMaxOwnedNftPages ||
      !walk->cursors_seen.insert(*next_cursor).second) {
    std::move(walk->callback).Run(std::move(walk->collected));
    return;
  }
  // Counted when the page is asked for. The reply to page kMaxOwnedNftPages therefore finds the
  // limit reached, and no further request goes out.
  ++walk->pages;
  // Copied out first because the call below moves walk into the callback. The order in which
  // arguments are evaluated is not fixed, so reading through walk there could meet a null pointer.
  // The copies also stay valid if the callback runs at once and frees the walk.
  const std::string account = walk->account;
  const std::vector<std::string> chain_ids = walk->chain_ids;
  const mojom::CoinType coin = walk->coin;
  FetchOwnedNftsPage(account, chain_ids, coin, next_cursor, /*skip_spam=*/true,
                     /*only_spam=*/false,
                     base::BindOnce(&SimpleHashClient::OnWalkPage, weak_factory_.GetWeakPtr(),
                                    std::move(walk)));
}

void SimpleHashClient::FetchNftsByIds(mojom::CoinType coin,
                                      std::vector<mojom::NftIdentifierPtr> ids,
                                      FetchNftsByIdsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RequestNftsByIds(coin, std::move(ids), {}, std::move(callback));
}

// One round of the lookup: asks for the first batch of remainder and hands the rest, with the
// tokens found so far, to OnNftsByIds, which comes back here. Twice kMaxIdentifiers entries take
// two rounds, one after the other.
void SimpleHashClient::RequestNftsByIds(mojom::CoinType coin,
                                        std::vector<mojom::NftIdentifierPtr> remainder,
                                        Tokens collected,
                                        FetchNftsByIdsCallback callback) {
  const GURL url = MakeNftAssetsUrl(coin, remainder);
  // Reached with an empty list or with an unknown chain in the batch. The second case ends the
  // lookup early, with the tokens of the earlier rounds and without trying later batches.
  if (!url.is_valid()) {
    std::move(callback).Run(std::move(collected));
    return;
  }
  // Must be the same count MakeNftAssetsUrl put into the URL, which is also why the URL is built
  // before the erase. Otherwise entries would be skipped or asked for twice.
  const size_t batch = std::min(remainder.size(), kMaxIdentifiers);
  remainder.erase(remainder.begin(), remainder.begin() + batch);
  Request(url, /*convert_numbers=*/false,
          base::BindOnce(&SimpleHashClient::OnNftsByIds, weak_factory_.GetWeakPtr(), coin,
                         std::move(remainder), std::move(collected), std::move(callback)));
}

void SimpleHashClient::OnNftsByIds(mojom::CoinType coin,
                                   std::vector<mojom::NftIdentifierPtr> remainder,
                                   Tokens collected,
                                   FetchNftsByIdsCallback callback,
                                   api_request_helper::APIRequestResult result) {
  // A failed request ends the whole lookup with what is there. A successful one whose body cannot
  // be read costs only its own batch, as the rounds go on below.
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(callback).Run(std::move(collected));
    return;
  }
  // Both filters are off: tokens asked for by identifier are returned whether or not they score as
  // spam.
  if (auto parsed = ParseNftList(result.value_body(), coin, false, false)) {
    for (auto& token : parsed->second) collected.push_back(std::move(token));
  }
  if (remainder.empty()) {
    std::move(callback).Run(std::move(collected));
    return;
  }
  RequestNftsByIds(coin, std::move(remainder), std::move(collected), std::move(callback));
}

void SimpleHashClient::FetchNftBalances(const std::string& owner,
                                        std::vector<mojom::NftIdentifierPtr> ids,
                                        mojom::CoinType coin,
                                        FetchNftBalancesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A list that is too long is refused and not cut, since MakeNftAssetsUrl would silently leave
  // out the entries past the limit.
  const GURL url = ids.size() > kMaxIdentifiers ? GURL() : MakeNftAssetsUrl(coin, ids);
  if (!url.is_valid()) {
    std::move(callback).Run({});
    return;
  }
  // Numbers are converted so that quantities beyond the range of int stay exact until they are
  // read as 64-bit values. The identifiers travel along because the reply is put in their order.
  Request(url, /*convert_numbers=*/true,
          base::BindOnce(&SimpleHashClient::OnNftBalances, weak_factory_.GetWeakPtr(), owner,
                         std::move(ids), coin, std::move(callback)));
}

// Answers with one number per identifier, in the order asked. If the reply covers only the second
// of two identifiers, with a quantity of 3 for the owner, the answer is 0 and 3. A zero thus means
// either no holding or no entry, while a failed request gives an empty list.
void SimpleHashClient::OnNftBalances(std::string owner,
                                     std::vector<mojom::NftIdentifierPtr> ids,
                                     mojom::CoinType coin,
                                     FetchNftBalancesCallback callback,
                                     api_request_helper::APIRequestResult result) {
  const base::Value::List* nfts = AnswerNfts(result);
  if (!nfts) {
    std::move(callback).Run({});
    return;
  }
  std::map<IdentifierKey, std::map<std::string, uint64_t>> quantities;
  for (const base::Value& entry : *nfts) {
    std::optional<IdentifierKey> key = AnswerEntryKey(entry, coin);
    // An entry without a usable key is passed over here together with one that has no owners list.
    const base::Value::List* owners = key ? entry.GetDict().FindList("owners") : nullptr;
    if (!owners) continue;
    std::map<std::string, uint64_t> by_owner;
    for (const base::Value& item : *owners) {
      if (!item.is_dict()) continue;
      const std::string* address = item.GetDict().FindString("owner_address");
      std::optional<uint64_t> quantity =
          GetUint64FromDictValue(item.GetDict(), "quantity", /*nullable=*/false);
      if (address && quantity) by_owner[*address] = *quantity;
    }
    // A second entry with the same key replaces the owners of the first; quantities are not added
    // up.
    quantities[*key] = std::move(by_owner);
  }
  std::vector<uint64_t> balances;
  for (const mojom::NftIdentifierPtr& id : ids) {
    auto entry = quantities.find(KeyOf(id));
    uint64_t balance = 0;
    if (entry != quantities.end()) {
      // The owner is looked up as exact text, so its spelling, letter case included, must be the
      // service's.
      auto it = entry->second.find(owner);
      if (it != entry->second.end()) balance = it->second;
    }
    balances.push_back(balance);
  }
  std::move(callback).Run(std::move(balances));
}

void SimpleHashClient::FetchNftMetadata(mojom::CoinType coin,
                                        std::vector<mojom::NftIdentifierPtr> ids,
                                        FetchNftMetadataCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The same limit as for balances: more than kMaxIdentifiers gets an empty answer without a
  // request.
  const GURL url = ids.size() > kMaxIdentifiers ? GURL() : MakeNftAssetsUrl(coin, ids);
  if (!url.is_valid()) {
    std::move(callback).Run({});
    return;
  }
  Request(url, /*convert_numbers=*/false,
          base::BindOnce(&SimpleHashClient::OnNftMetadata, weak_factory_.GetWeakPtr(),
                         std::move(ids), coin, std::move(callback)));
}

// Indexes the entries by identifier, then answers in the order asked. Identifiers the service did
// not cover are left out, so unlike the balances the answer can be shorter than the list and
// positions need not line up.
void SimpleHashClient::OnNftMetadata(std::vector<mojom::NftIdentifierPtr> ids,
                                     mojom::CoinType coin,
                                     FetchNftMetadataCallback callback,
                                     api_request_helper::APIRequestResult result) {
  const base::Value::List* nfts = AnswerNfts(result);
  if (!nfts) {
    std::move(callback).Run({});
    return;
  }
  std::map<IdentifierKey, mojom::NftMetadataPtr> by_id;
  for (const base::Value& entry : *nfts) {
    std::optional<IdentifierKey> key = AnswerEntryKey(entry, coin);
    if (!key) continue;
    const base::Value::Dict& dict = entry.GetDict();
    auto metadata = mojom::NftMetadata::New();
    metadata->name = TextOr(dict, "name");
    metadata->description = TextOr(dict, "description");
    // Images are to be loaded from the CDN host: only the host is exchanged, while path and query
    // stay. An address that does not parse becomes an empty text.
    if (const std::string* image = dict.FindString("image_url")) {
      GURL url(*image);
      if (url.is_valid()) {
        GURL::Replacements on_cdn;
        // Needs a variable of its own, because Replacements keeps a pointer to the text and not a
        // copy; it must live until ReplaceComponents has run.
        const std::string host = GetNftImageCdnHost();
        on_cdn.SetHostStr(host);
        url = url.ReplaceComponents(on_cdn);
      }
      metadata->image_url = url.is_valid() ? url.spec() : std::string();
    }
    metadata->external_url = TextOr(dict, "external_url");
    metadata->background_color = TextOr(dict, "background_color");
    // Without extra_metadata or its list the attributes simply stay empty.
    if (const base::Value::List* attributes =
            dict.FindDict("extra_metadata") ? dict.FindDict("extra_metadata")->FindList("attributes")
                                            : nullptr) {
      for (const base::Value& attribute : *attributes) {
        if (!attribute.is_dict()) continue;
        metadata->attributes.push_back(mojom::NftAttribute::New(
            TextOr(attribute.GetDict(), "trait_type"), TextOr(attribute.GetDict(), "value")));
      }
    }
    if (const std::string* collection = dict.FindStringByDottedPath("collection.name")) {
      metadata->collection_name = *collection;
    }
    by_id[*key] = std::move(metadata);
  }
  std::vector<mojom::NftMetadataPtr> answer;
  for (const mojom::NftIdentifierPtr& id : ids) {
    auto it = by_id.find(KeyOf(id));
    // Moving the metadata out leaves a null pointer in the map, so the second test makes an
    // identifier that was asked for twice appear once, and not as a null entry.
    if (it != by_id.end() && it->second) answer.push_back(std::move(it->second));
  }
  std::move(callback).Run(std::move(answer));
}

void SimpleHashClient::FetchCompressedNftProof(const std::string& mint,
                                               FetchCompressedNftProofCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL url(base_url_.spec() + (base_url_.spec().ends_with("/") ? "" : "/") +
                 "api/v0/nfts/proof/solana/" + mint);
  if (!url.is_valid()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  // Numbers are converted here as well; the parser reads the index and the depth through
  // GetUint64FromDictValue, as the balances do.
  Request(url, /*convert_numbers=*/true,
          base::BindOnce(&SimpleHashClient::OnCompressedNftProof, weak_factory_.GetWeakPtr(),
                         std::move(callback)));
}

// The callback gets nullopt both for a failed request and for a body in which a required field is
// missing.
void SimpleHashClient::OnCompressedNftProof(FetchCompressedNftProofCallback callback,
                                            api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::move(callback).Run(ParseCompressedNftProof(result.value_body()));
}

// All or nothing: five texts, two numbers and the proof list must be present, or no proof is
// returned. Only the delegate may be missing.
std::optional<SolCompressedNftProofData> SimpleHashClient::ParseCompressedNftProof(
    const base::Value& json) {
  if (!json.is_dict()) return std::nullopt;
  const base::Value::Dict& dict = json.GetDict();
  SolCompressedNftProofData proof;
  // Pairs each key with the field it fills, so one loop both checks and stores. The pointers lead
  // into the local proof and are used only while it lives.
  const std::pair<const char*, std::string*> texts[] = {
      {"root", &proof.root},       {"data_hash", &proof.data_hash},
      {"creator_hash", &proof.creator_hash}, {"owner", &proof.owner},
      {"merkle_tree", &proof.merkle_tree}};
  for (const auto& [key, field] : texts) {
    const std::string* text = dict.FindString(key);
    if (!text) return std::nullopt;
    *field = *text;
  }
  // Not required: without a delegate the field is an empty text.
  proof.delegate = TextOr(dict, "delegate");
  const std::pair<const char*, uint32_t*> numbers[] = {{"leaf_index", &proof.leaf_index},
                                                       {"canopy_depth", &proof.canopy_depth}};
  for (const auto& [key, field] : numbers) {
    std::optional<uint64_t> value = GetUint64FromDictValue(dict, key, /*nullable=*/false);
    // The range is checked before the cast, which would otherwise turn 4294967296 into index 0.
    if (!value || *value > UINT32_MAX) return std::nullopt;
    *field = static_cast<uint32_t>(*value);
  }
  // The list itself is required, but it may be empty. Its texts are kept in the order the service
  // gives them.
  const base::Value::List* list = dict.FindList("proof");
  if (!list) return std::nullopt;
  for (const base::Value& item : *list) {
    if (item.is_string()) proof.proof.push_back(item.GetString());
  }
  return proof;
}

}  // namespace talvex_wallet
