/*
 * Loads the component's JSON files into one ParsedLists on a worker, then moves it into the
 * registry's members and answers lookups from them. ParseLists starts the work,
 * ParseListsFromDirectory reads and parses, and OnListsParsed installs the result before it tells
 * the caller. Token and dapp lookups build their key with GetTokenListKey, so coin and chain id
 * must match the stored key exactly. The mojom methods run their callback before they return and
 * hand out clones, so the stored lists stay intact.
 */
#include "components/talvex_wallet/browser/blockchain_registry.h"

#include <algorithm>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/engine/json_converters.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Only a failed read gives nullopt. An empty file gives an empty string, which goes on to the
// parser.
std::optional<std::string> ReadListFile(const base::FilePath& dir, std::string_view name) {
  std::string text;
  if (!base::ReadFileToString(dir.AppendASCII(name), &text)) {
    LOG(ERROR) << "Can't read file: " << name;
    return std::nullopt;
  }
  return text;
}

// Merges one contract map into `token_lists`. A file that cannot be read or parsed leaves the
// lists of earlier files as they were.
void HandleTokenListFile(const base::FilePath& dir,
                         std::string_view name,
                         mojom::CoinType coin,
                         TokenListMap& token_lists) {
  std::optional<std::string> text = ReadListFile(dir, name);
  if (!text) {
    return;
  }
  // Parsed into a local map because ParseTokenList may have appended some tokens before it fails;
  // those must not reach `token_lists`.
  TokenListMap lists;
  if (!ParseTokenList(*text, lists, coin)) {
    VLOG(1) << "Can't parse token list.";
    return;
  }
  for (auto& [key, tokens] : lists) {
    // Replaces the list under a key and does not extend it: if two files both hold "ethereum.0x1",
    // the tokens of the later file are the ones kept.
    token_lists[key] = std::move(tokens);
  }
}

// Mojom struct pointers are move-only, so a vector of them cannot be copied directly; each element
// is cloned.
template <typename T>
std::vector<T> CloneList(const std::vector<T>& list) {
  std::vector<T> copy;
  copy.reserve(list.size());
  for (const T& item : list) {
    copy.push_back(item.Clone());
  }
  return copy;
}

}  // namespace

// Move-only, since the lists hold move-only mojom pointers.
ParsedLists::ParsedLists() = default;
ParsedLists::ParsedLists(ParsedLists&&) = default;
ParsedLists& ParsedLists::operator=(ParsedLists&&) = default;
ParsedLists::~ParsedLists() = default;

// Each file is handled on its own: a failure is logged or skipped, its member stays empty and the
// next file is still read. Touches no registry state, which is what lets it run on a worker.
ParsedLists ParseListsFromDirectory(const base::FilePath& install_dir) {
  ParsedLists parsed;
  // Yields an empty path when the directory cannot be resolved, for instance because it does not
  // exist.
  const base::FilePath dir = base::MakeAbsoluteFilePath(install_dir);
  if (dir.empty()) {
    LOG(ERROR) << "Failed to get absolute install path.";
    return parsed;
  }
  if (std::optional<std::string> text = ReadListFile(dir, "coingecko-ids.json")) {
    if (std::optional<CoingeckoIdsMap> ids = ParseCoingeckoIdsMap(*text)) {
      parsed.coingecko_ids = std::move(*ids);
    } else {
      VLOG(1) << "Can't parse coingecko-ids.json";
    }
  }
  // The order counts for the two Ethereum files, as the second replaces lists with the same key.
  // Solana keys start with "solana." and cannot collide with theirs.
  HandleTokenListFile(dir, "contract-map.json", mojom::CoinType::kEth, parsed.token_lists);
  HandleTokenListFile(dir, "evm-contract-map.json", mojom::CoinType::kEth, parsed.token_lists);
  HandleTokenListFile(dir, "solana-contract-map.json", mojom::CoinType::kSol, parsed.token_lists);
  if (std::optional<std::string> text = ReadListFile(dir, "chainlist.json")) {
    std::vector<mojom::NetworkInfoPtr> chains;
    if (ParseChainList(*text, chains)) {
      parsed.chain_list = std::move(chains);
    } else {
      VLOG(1) << "Can't parse chain list.";
    }
  }
  if (std::optional<std::string> text = ReadListFile(dir, "dapp-lists.json")) {
    // ParseDappLists needs every number as a string, so the raw text must pass through this
    // conversion first. If it yields nothing, the dapp lists stay empty.
    std::optional<std::string> converted = ConvertAllNumbersToString(*text, "");
    if (converted && !converted->empty()) {
      if (std::optional<DappListMap> dapps = ParseDappLists(*converted)) {
        parsed.dapp_lists = std::move(*dapps);
      } else {
        VLOG(1) << "Can't parse dapp lists.";
      }
    }
  }
  if (std::optional<std::string> text = ReadListFile(dir, "ramp-tokens.json")) {
    if (auto ramps = ParseRampTokenListMaps(*text)) {
      // The two directions are checked separately, so a file with only on-ramp providers still
      // fills that map.
      if (ramps->first.empty()) {
        VLOG(1) << "On ramp supported token lists is empty.";
      } else {
        parsed.on_ramp_token_lists = std::move(ramps->first);
      }
      if (ramps->second.empty()) {
        VLOG(1) << "Off ramp supported sell token lists is empty.";
      } else {
        parsed.off_ramp_token_lists = std::move(ramps->second);
      }
    } else {
      VLOG(1) << "Can't parse on/off ramp token lists.";
    }
  }
  if (std::optional<std::string> text = ReadListFile(dir, "on-ramp-currency-lists.json")) {
    if (auto currencies = ParseOnRampCurrencyLists(*text)) {
      parsed.on_ramp_currencies = std::move(*currencies);
    } else {
      VLOG(1) << "Can't parse on ramp currency lists.";
    }
  }
  if (std::optional<std::string> text =
          ReadListFile(dir, "ofac-sanctioned-digital-currency-addresses.json")) {
    if (auto addresses = ParseOfacAddressesList(*text)) {
      parsed.ofac_addresses = std::move(*addresses);
    } else {
      VLOG(1) << "Can't parse ofac addresses list.";
    }
  }
  return parsed;
}

// static
BlockchainRegistry* BlockchainRegistry::GetInstance() {
  // Never destroyed: it lives as long as the process.
  static BlockchainRegistry* instance = new BlockchainRegistry();
  return instance;
}

BlockchainRegistry::BlockchainRegistry() = default;
BlockchainRegistry::~BlockchainRegistry() = default;

// The receiver set lets many pages share this one instance, each over its own pipe.
void BlockchainRegistry::Bind(mojo::PendingReceiver<mojom::BlockchainRegistry> receiver) {
  receivers_.Add(this, std::move(receiver));
}

// With an empty path `done` runs before this returns; otherwise it runs later, from the reply. A
// read that has not started by shutdown is skipped, and then `done` does not run. Overlapping
// calls are separate pool tasks with no set order, and the reply that arrives last decides the
// lists.
void BlockchainRegistry::ParseLists(const base::FilePath& install_dir, base::OnceClosure done) {
  if (install_dir.empty()) {
    std::move(done).Run();
    return;
  }
  // The instance is never destroyed, so the reply may name it directly.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE,
      {base::MayBlock(), base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
      base::BindOnce(&ParseListsFromDirectory, install_dir),
      base::BindOnce(&BlockchainRegistry::OnListsParsed, base::Unretained(this),
                     std::move(done)));
}

void BlockchainRegistry::OnListsParsed(base::OnceClosure done, ParsedLists lists) {
  // Must come before `done`, whose callers may look up the new lists at once.
  UpdateParsedLists(std::move(lists));
  std::move(done).Run();
}

// Assigns every member, empty ones included, so nothing carries over from an earlier version: if
// the new directory has no readable chainlist.json, chain_list_ becomes empty.
void BlockchainRegistry::UpdateParsedLists(ParsedLists lists) {
  coingecko_ids_ = std::move(lists.coingecko_ids);
  token_lists_ = std::move(lists.token_lists);
  chain_list_ = std::move(lists.chain_list);
  dapp_lists_ = std::move(lists.dapp_lists);
  on_ramp_token_lists_ = std::move(lists.on_ramp_token_lists);
  off_ramp_token_lists_ = std::move(lists.off_ramp_token_lists);
  on_ramp_currencies_ = std::move(lists.on_ramp_currencies);
  // Goes through the setter because the parsed addresses are unsorted and may repeat, while
  // IsOfacAddress needs them sorted.
  SetOfacAddresses(std::move(lists.ofac_addresses));
}

// Compares the address as written, letter case included, unlike GetCoingeckoId. Returns null when
// the chain has no list or the list has no such address.
mojom::BlockchainTokenPtr BlockchainRegistry::GetTokenByAddress(std::string_view chain_id,
                                                                mojom::CoinType coin,
                                                                std::string_view address) const {
  auto it = token_lists_.find(GetTokenListKey(coin, chain_id));
  if (it == token_lists_.end()) {
    return nullptr;
  }
  for (const mojom::BlockchainTokenPtr& token : it->second) {
    if (token->contract_address == address) {
      return token.Clone();
    }
  }
  return nullptr;
}

std::optional<std::string> BlockchainRegistry::GetCoingeckoId(
    std::string_view chain_id,
    std::string_view contract_address) const {
  // The map's keys are lower-case, so both parts are folded first: ("0X1", "0xABC") finds the
  // entry ("0x1", "0xabc").
  auto it = coingecko_ids_.find({base::ToLowerASCII(chain_id), base::ToLowerASCII(contract_address)});
  if (it == coingecko_ids_.end()) {
    return std::nullopt;
  }
  return it->second;
}

std::vector<mojom::NetworkInfoPtr> BlockchainRegistry::GetPrepopulatedNetworks() const {
  std::vector<mojom::NetworkInfoPtr> networks;
  for (const mojom::NetworkInfoPtr& network : chain_list_) {
    // A definition from GetKnownChain takes precedence over the component's entry for the same
    // chain id. The result keeps the order and length of chain_list_.
    mojom::NetworkInfoPtr known = GetKnownChain(nullptr, network->chain_id, mojom::CoinType::kEth);
    networks.push_back(known ? std::move(known) : network.Clone());
  }
  return networks;
}

std::map<std::string, std::vector<mojom::BlockchainTokenPtr>>
BlockchainRegistry::GetEthTokenListMap(const std::vector<std::string>& chain_ids) const {
  std::map<std::string, std::vector<mojom::BlockchainTokenPtr>> result;
  for (const std::string& chain_id : chain_ids) {
    auto it = token_lists_.find(GetTokenListKey(mojom::CoinType::kEth, chain_id));
    if (it != token_lists_.end()) {
      // Keyed by the chain id as the caller passed it, "0x1", and not by the internal
      // "ethereum.0x1". A repeated id just writes the same entry again.
      result[chain_id] = CloneList(it->second);
    }
  }
  return result;
}

// Binary search relies on ofac_addresses_ being sorted and lower-case, which SetOfacAddresses
// ensures.
bool BlockchainRegistry::IsOfacAddress(std::string_view address) const {
  return std::binary_search(ofac_addresses_.begin(), ofac_addresses_.end(),
                            base::ToLowerASCII(address));
}

// Folding comes first, because it can change the order and create repeats: {"0xB", "0xa", "0xb"}
// folds to {"0xb", "0xa", "0xb"}, sorts to {"0xa", "0xb", "0xb"} and ends as {"0xa", "0xb"}.
void BlockchainRegistry::SetOfacAddresses(std::vector<std::string> addresses) {
  for (std::string& address : addresses) {
    address = base::ToLowerASCII(address);
  }
  std::sort(addresses.begin(), addresses.end());
  // std::unique drops only adjacent repeats, so the sort has to precede it.
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  ofac_addresses_ = std::move(addresses);
}

void BlockchainRegistry::GetTokenByAddress(const std::string& chain_id,
                                           mojom::CoinType coin,
                                           const std::string& address,
                                           GetTokenByAddressCallback callback) {
  std::move(callback).Run(GetTokenByAddress(std::string_view(chain_id), coin,
                                            std::string_view(address)));
}

// Symbols need not be unique within a list; the first exact match in file order wins. The callback
// gets null if there is none.
void BlockchainRegistry::GetTokenBySymbol(const std::string& chain_id,
                                          mojom::CoinType coin,
                                          const std::string& symbol,
                                          GetTokenBySymbolCallback callback) {
  auto it = token_lists_.find(GetTokenListKey(coin, chain_id));
  if (it != token_lists_.end()) {
    for (const mojom::BlockchainTokenPtr& token : it->second) {
      if (token->symbol == symbol) {
        std::move(callback).Run(token.Clone());
        // Returning here keeps the once-only callback from being run again below.
        return;
      }
    }
  }
  std::move(callback).Run(nullptr);
}

bool BlockchainRegistry::HasTokenList(std::string_view chain_id, mojom::CoinType coin) const {
  auto it = token_lists_.find(GetTokenListKey(coin, chain_id));
  // A key may exist with an empty list, so finding it is not enough.
  return it != token_lists_.end() && !it->second.empty();
}

void BlockchainRegistry::GetAllTokens(const std::string& chain_id,
                                      mojom::CoinType coin,
                                      GetAllTokensCallback callback) {
  auto it = token_lists_.find(GetTokenListKey(coin, chain_id));
  std::move(callback).Run(it == token_lists_.end() ? std::vector<mojom::BlockchainTokenPtr>()
                                                   : CloneList(it->second));
}

void BlockchainRegistry::GetBuyTokens(mojom::OnRampProvider provider,
                                      const std::string& chain_id,
                                      GetBuyTokensCallback callback) {
  GetProvidersBuyTokens({provider}, chain_id, std::move(callback));
}

// Collects the tokens of all given providers on one chain. A token that two providers offer
// appears once for each of them.
void BlockchainRegistry::GetProvidersBuyTokens(
    const std::vector<mojom::OnRampProvider>& providers,
    const std::string& chain_id,
    GetProvidersBuyTokensCallback callback) {
  // Sorting and removing repeats makes {kRamp, kRamp} search the list once. The answer therefore
  // follows the enum order of the providers and not the caller's order.
  std::vector<mojom::OnRampProvider> sorted = providers;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<mojom::BlockchainTokenPtr> tokens;
  for (mojom::OnRampProvider provider : sorted) {
    auto it = on_ramp_token_lists_.find(provider);
    if (it == on_ramp_token_lists_.end()) {
      continue;
    }
    for (const mojom::BlockchainTokenPtr& token : it->second) {
      // These lists are keyed by provider alone, so the chain is filtered token by token, by exact
      // comparison.
      if (token->chain_id == chain_id) {
        tokens.push_back(token.Clone());
      }
    }
  }
  std::move(callback).Run(std::move(tokens));
}

// Takes a single provider; an unknown provider or a chain without tokens gives an empty list, not
// an error.
void BlockchainRegistry::GetSellTokens(mojom::OffRampProvider provider,
                                       const std::string& chain_id,
                                       GetSellTokensCallback callback) {
  std::vector<mojom::BlockchainTokenPtr> tokens;
  auto it = off_ramp_token_lists_.find(provider);
  if (it != off_ramp_token_lists_.end()) {
    for (const mojom::BlockchainTokenPtr& token : it->second) {
      if (token->chain_id == chain_id) {
        tokens.push_back(token.Clone());
      }
    }
  }
  std::move(callback).Run(std::move(tokens));
}

void BlockchainRegistry::GetOnRampCurrencies(GetOnRampCurrenciesCallback callback) {
  std::move(callback).Run(CloneList(on_ramp_currencies_));
}

void BlockchainRegistry::GetPrefilledEthereumChains(GetPrefilledEthereumChainsCallback callback) {
  std::move(callback).Run(GetPrepopulatedNetworks());
}

// Dapp lists share the key format of the token lists. The whole list is returned in file order,
// with no ranking or limit applied here.
void BlockchainRegistry::GetTopDapps(const std::string& chain_id,
                                     mojom::CoinType coin,
                                     GetTopDappsCallback callback) {
  auto it = dapp_lists_.find(GetTokenListKey(coin, chain_id));
  std::move(callback).Run(it == dapp_lists_.end() ? std::vector<mojom::DappPtr>()
                                                  : CloneList(it->second));
}

void BlockchainRegistry::GetCoingeckoId(const std::string& chain_id,
                                        const std::string& contract_address,
                                        GetCoingeckoIdCallback callback) {
  std::move(callback).Run(GetCoingeckoId(std::string_view(chain_id),
                                         std::string_view(contract_address)));
}

}  // namespace talvex_wallet
