/*
 * Answers which networks the wallet has for a coin, where their RPC endpoints are, and which
 * network is selected for the wallet or for a web site. Built-in networks come from tables made
 * once on first use; custom networks, hidden ids and selections live in preferences, in
 * dictionaries keyed by the coin's name. Lookups combine the two sources, and a custom network
 * takes precedence over a built-in one with the same chain id when endpoints are resolved or
 * networks listed. Chain ids are compared without regard to case, and RegisterNetworkPrefs has to
 * run before the preferences are used.
 */
#include "components/talvex_wallet/browser/network_utils.h"

#include <algorithm>
#include <utility>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/common/value_conversion_utils.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "url/origin.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::CoinType;

namespace {

// These paths and the coin keys under them name data already stored in profiles, so changing one
// detaches it from the code. Under a coin key the first holds a list of network dictionaries, the
// second a list of chain ids, the third one chain id, and the fourth a dictionary from serialized
// origin to chain id.
constexpr char kCustomNetworks[] = "zelko.wallet.custom_networks";
constexpr char kHiddenNetworks[] = "zelko.wallet.hidden_networks";
constexpr char kSelectedNetworks[] = "zelko.wallet.selected_networks";
constexpr char kSelectedNetworksOrigin[] = "zelko.wallet.selected_networks_origin";
constexpr char kSupportEip1559OnLocalhostChain[] =
    "zelko.wallet.support_eip1559_on_localhost_chain";
// The Ethereum, Solana and Filecoin tables each have a row with this id, so a chain id identifies
// a network only together with its coin.
constexpr char kLocalhostChainId[] = "0x539";

// Hosts of the built-in table: settings of the build.
constexpr char kWalletProxyDomain[] = "wallet.talvex-services.com";
constexpr char kGoerliNode[] = "https://goerli-infura.talvex-services.com/";
constexpr char kZCashMainnetDefault[] = "https://mainnet.lightwalletd.com:443/";
constexpr char kZCashTestnetDefault[] = "https://testnet.lightwalletd.com:9067/";

bool ChainIdsMatch(std::string_view a, std::string_view b) {
  // Text comparison, not numeric: "0x14a33" matches the table's "0x14A33", but "0x01" does not
  // match "0x1".
  return base::EqualsCaseInsensitiveASCII(a, b);
}

struct Row {
  const char* chain_id;
  const char* chain_name;
  const char* symbol;
  const char* symbol_name;
  int decimals;
  bool is_eip1559;
  const char* block_explorer;
  // An owned string, unlike the other fields, because the Zcash rows fill it from a temporary URL
  // text that a bare pointer would outlive.
  std::string rpc;  // empty: the chain's wallet proxy
};

mojom::NetworkInfoPtr MakeNetwork(const Row& row, CoinType coin) {
  // 1.-3. One explorer, one endpoint, the keyring of the coin and chain.
  GURL rpc;
  if (row.rpc.empty()) {
    std::optional<GURL> proxy = GetWalletProxyUrl(row.chain_id);
    // A row with no endpoint and no proxy label stops the process when its table is first built,
    // instead of producing a network that cannot be reached. Adding such a row means adding its
    // label in GetWalletProxyUrl too.
    CHECK(proxy) << row.chain_id;  // every such row has a label
    rpc = *proxy;
  } else {
    rpc = GURL(row.rpc);
  }
  std::vector<GURL> endpoints = {rpc};
  return mojom::NetworkInfo::New(row.chain_id, row.chain_name,
                                 std::vector<std::string>{row.block_explorer},
                                 std::vector<std::string>(), 0, std::move(endpoints), row.symbol,
                                 row.symbol_name, row.decimals, coin,
                                 GetSupportedKeyringsForNetwork(coin, row.chain_id),
                                 row.is_eip1559);
}

std::vector<mojom::NetworkInfoPtr> MakeNetworks(const std::vector<Row>& rows, CoinType coin) {
  std::vector<mojom::NetworkInfoPtr> networks;
  for (const Row& row : rows) {
    networks.push_back(MakeNetwork(row, coin));
  }
  return networks;
}

const std::vector<mojom::NetworkInfoPtr>* KnownNetworksOf(CoinType coin) {
  // There is no default case, so the compiler can point out a coin added to the enum but not here.
  // The code after the switch is reached only by a value outside the enum, and callers must handle
  // the null it returns.
  switch (coin) {
    case CoinType::kEth:
      return &GetKnownEthNetworks();
    case CoinType::kSol:
      return &GetKnownSolNetworks();
    case CoinType::kFil:
      return &GetKnownFilNetworks();
    case CoinType::kBtc:
      return &GetKnownBitcoinNetworks();
    case CoinType::kZec:
      return &GetKnownZCashNetworks();
  }
  LOG(ERROR) << "KnownNetworksOf: unexpected coin " << static_cast<int>(coin);
  return nullptr;
}

const std::string* EntryChainId(const base::Value& entry) {
  // Stored entries may have any shape, so one that is not a dictionary or lacks a string id gives
  // null instead of failing. The pointer refers into `entry` and must not outlive it.
  return entry.is_dict() ? entry.GetDict().FindString("chainId") : nullptr;
}

// Where older stored data named a network by word instead of chain id.
std::optional<std::string_view> TabledNetworkId(CoinType coin, std::string_view lower_chain_id) {
  struct NetworkIdRow {
    CoinType coin;
    std::string_view chain_id;
    std::string_view network_id;
  };
  static constexpr NetworkIdRow kRows[] = {
      {CoinType::kEth, "0x1", "mainnet"},
      {CoinType::kEth, "0x5", "goerli"},
      {CoinType::kEth, "0xaa36a7", "sepolia"},
      {CoinType::kSol, "0x65", "mainnet"},
      {CoinType::kSol, "0x66", "testnet"},
      {CoinType::kSol, "0x67", "devnet"},
      {CoinType::kFil, "f", "mainnet"},
      {CoinType::kFil, "t", "testnet"},
      {CoinType::kBtc, "bitcoin_mainnet", "mainnet"},
      {CoinType::kBtc, "bitcoin_testnet", "testnet"},
      {CoinType::kZec, "zcash_mainnet", "mainnet"},
      {CoinType::kZec, "zcash_testnet", "testnet"},
  };
  for (const NetworkIdRow& row : kRows) {
    // The id is compared exactly, so the caller must lower it first: "0xAA36A7" finds "sepolia"
    // only as "0xaa36a7". The coin has to match as well, because a result such as "mainnet" is
    // shared by several coins.
    if (row.coin == coin && row.chain_id == lower_chain_id) {
      return row.network_id;
    }
  }
  return std::nullopt;
}

// The canonical text of the first endpoint of the coin's built-in local chain.
std::string LocalNodeNetworkId(CoinType coin) {
  mojom::NetworkInfoPtr local = GetKnownChain(nullptr, kLocalhostChainId, coin);
  if (!local || local->rpc_endpoints.empty()) {
    return "";
  }
  return local->rpc_endpoints.front().spec();
}

GURL ZCashRpcUrl(const char* switch_name, const char* fallback) {
  std::string value;
  // The process command line may not be set up yet, for instance in a small test, and reading it
  // then would fail. In that case, as with a missing or malformed switch value, the fallback is
  // used.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    value = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switch_name);
  }
  GURL url(value);
  return url.is_valid() ? url : GURL(fallback);
}

base::Value::Dict CoinDict(std::initializer_list<std::pair<const char*, base::Value>> items) {
  base::Value::Dict dict;
  for (const auto& [key, value] : items) {
    // Elements of an initializer list are const and base::Value cannot be copied implicitly, so
    // the value is cloned rather than moved.
    dict.Set(key, value.Clone());
  }
  return dict;
}

base::Value::List Ids(std::initializer_list<const char*> ids) {
  base::Value::List list;
  for (const char* id : ids) {
    list.Append(id);
  }
  return list;
}

}  // namespace

const base::Value::List* GetCustomNetworksList(const PrefService* prefs, CoinType coin) {
  // Null when nothing was stored for the coin. The list belongs to the preference store, so the
  // pointer should not be kept across a change to that preference.
  return prefs->GetDict(kCustomNetworks).FindList(GetPrefKeyForCoinType(coin));
}

bool CustomNetworkMatchesChainId(std::string_view chain_id, const base::Value& entry) {
  const std::string* id = EntryChainId(entry);
  return id && ChainIdsMatch(*id, chain_id);
}

std::string GetGlobalSelectedChainId(const PrefService* prefs, CoinType coin) {
  const std::string* selected =
      prefs->GetDict(kSelectedNetworks).FindString(GetPrefKeyForCoinType(coin));
  // Lowered on reading because SetCurrentChainId stores the id as its caller spelled it. Empty
  // when the coin has no selection.
  return selected ? base::ToLowerASCII(*selected) : std::string();
}

void RegisterNetworkPrefs(PrefRegistrySimple* registry) {
  // Registered without a default, so a coin has no list until AddCustomNetwork creates one;
  // readers have to accept a null list.
  registry->RegisterDictionaryPref(kCustomNetworks);
  // Test and local networks start hidden. The keys must equal the results of
  // GetPrefKeyForCoinType, and the ids must be lower case, because AddHiddenNetwork looks for an
  // existing entry by exact lower-case text and would add a second one otherwise.
  registry->RegisterDictionaryPref(
      kHiddenNetworks,
      CoinDict({{"ethereum", base::Value(Ids({"0x5", "0xaa36a7", "0x539", "0x4cb2f"}))},
                {"filecoin", base::Value(Ids({"t", "0x539"}))},
                {"solana", base::Value(Ids({"0x67", "0x66", "0x539"}))},
                {"bitcoin", base::Value(Ids({"bitcoin_testnet"}))},
                {"zcash", base::Value(Ids({"zcash_testnet"}))}}));
  registry->RegisterDictionaryPref(kSelectedNetworks,
                                   CoinDict({{"ethereum", base::Value("0x1")},
                                             {"solana", base::Value("0x65")},
                                             {"filecoin", base::Value("f")},
                                             {"bitcoin", base::Value("bitcoin_mainnet")},
                                             {"zcash", base::Value("zcash_mainnet")}}));
  registry->RegisterDictionaryPref(
      kSelectedNetworksOrigin,
      CoinDict({{"ethereum", base::Value(base::Value::Dict())},
                {"solana", base::Value(base::Value::Dict())},
                {"filecoin", base::Value(base::Value::Dict())},
                {"bitcoin", base::Value(base::Value::Dict())},
                {"zcash", base::Value(base::Value::Dict())}}));
  registry->RegisterBooleanPref(kSupportEip1559OnLocalhostChain, false);
}

const std::vector<mojom::NetworkInfoPtr>& GetKnownEthNetworks() {
  // Built on the first call and deliberately never freed, so references stay valid until the
  // process ends and no destructor runs at exit. The entries are shared, so code that wants to
  // change one works on a clone, as GetKnownChain does. Row order is the order in which networks
  // are listed.
  static const auto* const networks = new std::vector<mojom::NetworkInfoPtr>(MakeNetworks(
      {
          {"0x1", "Ethereum Mainnet", "ETH", "Ethereum", 18, true, "https://etherscan.io", ""},
          {"0x38", "BNB Smart Chain", "BNB", "BNB", 18, false, "https://bscscan.com", ""},
          {"0x89", "Polygon Mainnet", "MATIC", "MATIC", 18, true, "https://polygonscan.com",
           ""},
          {"0x58", "Viction Chain", "VIC", "Viction", 18, true, "https://vicscan.xyz",
           "https://rpc.viction.xyz/"},
          {"0xa4b1", "Arbitrum One Mainnet", "ETH", "Ether", 18, false, "https://arbiscan.io",
           "https://arb1.arbitrum.io/rpc"},
          {"0xa", "Optimism", "ETH", "Ether", 18, true, "https://optimistic.etherscan.io", ""},
          {"0x144", "ZkSync Era Mainnet", "ETH", "Ether", 18, false,
           "https://explorer.zksync.io", "https://mainnet.era.zksync.io/"},
          {"0xa86a", "Avalanche C-Chain", "AVAX", "Avalanche", 18, true, "https://snowtrace.io",
           "https://api.avax.network/ext/bc/C/rpc"},
          {"0x2105", "Base Mainnet", "ETH", "Ether", 18, false, "https://basescan.org",
           "https://mainnet.base.org/"},
          {"0x13a", "Filecoin EVM Mainnet", "FIL", "Filecoin", 18, true,
           "https://filfox.info/en/message", "https://api.node.glif.io/rpc/v1"},
          {"0xe9ac0d6", "Neon EVM", "NEON", "Neon", 18, false, "https://neonscan.org",
           "https://neon-proxy-mainnet.solana.p2p.org/"},
          {"0x14A33", "Base Goerli Testnet", "ETH", "Ether", 18, false,
           "https://goerli.basescan.org", "https://goerli.base.org/"},
          {"0x5", "Goerli Test Network", "ETH", "Ethereum", 18, true,
           "https://goerli.etherscan.io", kGoerliNode},
          {"0xaa36a7", "Sepolia Test Network", "ETH", "Ethereum", 18, true,
           "https://sepolia.etherscan.io", ""},
          {"0x4cb2f", "Filecoin EVM Testnet", "FIL", "Filecoin", 18, true,
           "https://calibration.filfox.info/en/message",
           "https://api.calibration.node.glif.io/rpc/v1"},
          {"0x539", "Localhost", "ETH", "Ethereum", 18, false, "http://localhost:7545/",
           "http://localhost:7545/"},
      },
      CoinType::kEth));
  return *networks;
}

const std::vector<mojom::NetworkInfoPtr>& GetKnownSolNetworks() {
  static const auto* const networks = new std::vector<mojom::NetworkInfoPtr>(MakeNetworks(
      {
          {"0x65", "Solana Mainnet Beta", "SOL", "Solana", 9, false,
           "https://explorer.solana.com/", ""},
          {"0x66", "Solana Testnet", "SOL", "Solana", 9, false,
           "https://explorer.solana.com/?cluster=testnet", "https://api.testnet.solana.com/"},
          {"0x67", "Solana Devnet", "SOL", "Solana", 9, false,
           "https://explorer.solana.com/?cluster=devnet", "https://api.devnet.solana.com/"},
          {"0x539", "Solana Localhost", "SOL", "Solana", 9, false,
           "https://explorer.solana.com/?cluster=custom&customUrl=http%3A%2F%2Flocalhost%3A8899",
           "http://localhost:8899/"},
      },
      CoinType::kSol));
  return *networks;
}

const std::vector<mojom::NetworkInfoPtr>& GetKnownFilNetworks() {
  static const auto* const networks = new std::vector<mojom::NetworkInfoPtr>(MakeNetworks(
      {
          {"f", "Filecoin Mainnet", "FIL", "Filecoin", 18, false,
           "https://filscan.io/tipset/message-detail", "https://api.node.glif.io/rpc/v0"},
          {"t", "Filecoin Testnet", "FIL", "Filecoin", 18, false,
           "https://calibration.filscan.io/tipset/message-detail",
           "https://api.calibration.node.glif.io/rpc/v0"},
          {"0x539", "Filecoin Localhost", "FIL", "Filecoin", 18, false,
           "http://localhost:1234/rpc/v0", "http://localhost:1234/rpc/v0"},
      },
      CoinType::kFil));
  return *networks;
}

const std::vector<mojom::NetworkInfoPtr>& GetKnownBitcoinNetworks() {
  static const auto* const networks = new std::vector<mojom::NetworkInfoPtr>(MakeNetworks(
      {
          {"bitcoin_mainnet", "Bitcoin Mainnet", "BTC", "Bitcoin", 8, false,
           "https://www.blockchain.com/explorer", ""},
          {"bitcoin_testnet", "Bitcoin Testnet", "BTC", "Bitcoin", 8, false,
           "https://blockstream.info/testnet", "https://blockstream.info/testnet/api/"},
      },
      CoinType::kBtc));
  return *networks;
}

const std::vector<mojom::NetworkInfoPtr>& GetKnownZCashNetworks() {
  // The endpoints are taken from the command line when this table is first built; a switch changed
  // later affects GetZCashMainnetRpcUrl and GetZCashTestnetRpcUrl but not these rows.
  static const auto* const networks = new std::vector<mojom::NetworkInfoPtr>(MakeNetworks(
      {
          {"zcash_mainnet", "Zcash Mainnet", "ZEC", "Zcash", 8, false,
           "https://3xpl.com/zcash/transaction", GetZCashMainnetRpcUrl().spec()},
          {"zcash_testnet", "Zcash Testnet", "ZEC", "Zcash", 8, false,
           "https://blockexplorer.one/zcash/testnet/tx", GetZCashTestnetRpcUrl().spec()},
      },
      CoinType::kZec));
  return *networks;
}

std::optional<GURL> GetWalletProxyUrl(std::string_view chain_id) {
  // The ids must be in lower case, since the argument is lowered and then compared exactly. A
  // label may exist for a chain whose row names its own endpoint, as with "0xa86a"; MakeNetwork
  // then uses the row's endpoint.
  static const auto* const labels = new std::vector<std::pair<std::string, std::string>>({
          {"0x1", "ethereum-mainnet"},     {"0xaa36a7", "ethereum-sepolia"},
          {"0x89", "polygon-mainnet"},     {"0xa", "optimism-mainnet"},
          {"0x4e454152", "aurora-mainnet"}, {"0xa86a", "avalanche-mainnet"},
          {"0x38", "bsc-mainnet"},         {"0x65", "solana-mainnet"},
          {"bitcoin_mainnet", "bitcoin-mainnet"}});
  const std::string key = base::ToLowerASCII(chain_id);
  for (const auto& [id, label] : *labels) {
    if (id == key && !label.empty()) {
      return GURL(GetWalletProxyServiceBaseUrl(label));
    }
  }
  return std::nullopt;
}

std::string GetWalletProxyServiceBaseUrl(std::string_view label) {
  return "https://" + std::string(label) + "." + kWalletProxyDomain;
}

bool IsWalletProxyUrl(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs("https")) {
    return false;
  }
  const std::string host = base::ToLowerASCII(url.host());
  const std::string_view domain = kWalletProxyDomain;
  // Accepts the domain itself or a subdomain of it. The dot test makes the match end at a label
  // boundary: "x." plus the domain passes, while "x" joined directly to it does not. The size test
  // comes first so that the index below cannot wrap around.
  return host == domain ||
         (host.size() > domain.size() && host.ends_with(domain) &&
          host[host.size() - domain.size() - 1] == '.');
}

GURL GetEnsRpcUrl() {
  std::optional<GURL> url = GetWalletProxyUrl("0x1");
  // Holds as long as "0x1" keeps its label in GetWalletProxyUrl; dropping that label would crash
  // here.
  CHECK(url);
  return *url;
}

GURL GetAnkrBalancesUrl() {
  return GURL(GetWalletProxyServiceBaseUrl("ankr-multichain") + "/");
}

GURL GetSimpleHashBaseUrl() {
  return GURL(GetWalletProxyServiceBaseUrl("simplehash"));
}

std::string GetNftImageCdnHost() {
  return std::string("nft-images.") + kWalletProxyDomain;
}

GURL GetUnstoppableDomainsRpcUrl(std::string_view chain_id) {
  // Only Ethereum and Polygon mainnet are served, and another id gives an empty URL. Both accepted
  // ids have a proxy label, which the CHECK below relies on.
  if (!ChainIdsMatch(chain_id, "0x1") && !ChainIdsMatch(chain_id, "0x89")) {
    LOG(ERROR) << "GetUnstoppableDomainsRpcUrl: unexpected chain " << chain_id;
    return GURL();
  }
  std::optional<GURL> url = GetWalletProxyUrl(chain_id);
  CHECK(url);
  return *url;
}

GURL GetZCashMainnetRpcUrl() {
  return ZCashRpcUrl(kZCashMainnetRpcUrlSwitch, kZCashMainnetDefault);
}

GURL GetZCashTestnetRpcUrl() {
  return ZCashRpcUrl(kZCashTestnetRpcUrlSwitch, kZCashTestnetDefault);
}

std::string GetPrefKeyForCoinType(CoinType coin) {
  // The results are keys in stored preferences, so they must stay stable and distinct. A value
  // outside the enum yields an empty key.
  switch (coin) {
    case CoinType::kBtc:
      return "bitcoin";
    case CoinType::kEth:
      return "ethereum";
    case CoinType::kZec:
      return "zcash";
    case CoinType::kFil:
      return "filecoin";
    case CoinType::kSol:
      return "solana";
  }
  LOG(ERROR) << "GetPrefKeyForCoinType: unexpected coin " << static_cast<int>(coin);
  return "";
}

std::optional<CoinType> GetCoinTypeFromPrefKey(std::string_view key) {
  // Inverts GetPrefKeyForCoinType by trying each coin, so the two directions cannot drift apart in
  // spelling. A new coin has to be added to this list, or its key will be reported as unknown.
  for (CoinType coin :
       {CoinType::kEth, CoinType::kFil, CoinType::kSol, CoinType::kBtc, CoinType::kZec}) {
    if (GetPrefKeyForCoinType(coin) == key) {
      return coin;
    }
  }
  LOG(ERROR) << "GetCoinTypeFromPrefKey: unknown key " << key;
  return std::nullopt;
}

mojom::NetworkInfoPtr GetKnownChain(const PrefService* prefs,
                                    std::string_view chain_id,
                                    CoinType coin) {
  const auto* networks = KnownNetworksOf(coin);
  if (!networks) {
    return nullptr;
  }
  for (const auto& network : *networks) {
    if (!ChainIdsMatch(network->chain_id, chain_id)) {
      continue;
    }
    // The caller gets its own copy, so the flag set below never reaches the shared table.
    auto copy = network.Clone();
    // The local development chain's EIP-1559 support is the user's choice.
    if (coin == CoinType::kEth && prefs && ChainIdsMatch(chain_id, kLocalhostChainId)) {
      copy->is_eip1559 = prefs->GetBoolean(kSupportEip1559OnLocalhostChain);
    }
    return copy;
  }
  return nullptr;
}

bool KnownChainExists(std::string_view chain_id, CoinType coin) {
  const auto* networks = KnownNetworksOf(coin);
  return networks && std::any_of(networks->begin(), networks->end(), [&](const auto& network) {
           return ChainIdsMatch(network->chain_id, chain_id);
         });
}

std::vector<mojom::NetworkInfoPtr> GetAllKnownChains(const PrefService* prefs, CoinType coin) {
  std::vector<mojom::NetworkInfoPtr> result;
  if (const auto* networks = KnownNetworksOf(coin)) {
    for (const auto& network : *networks) {
      // Goes through GetKnownChain instead of cloning directly so that the local chain carries the
      // user's EIP-1559 choice here too.
      result.push_back(GetKnownChain(prefs, network->chain_id, coin));
    }
  }
  return result;
}

mojom::NetworkInfoPtr GetCustomChain(const PrefService* prefs,
                                     std::string_view chain_id,
                                     CoinType coin) {
  const base::Value::List* list = GetCustomNetworksList(prefs, coin);
  if (!list) {
    return nullptr;
  }
  for (const base::Value& entry : *list) {
    if (CustomNetworkMatchesChainId(chain_id, entry)) {
      // The first entry with this id decides. If it cannot be read the result is null, and later
      // entries with the same id are not tried.
      return ValueToNetworkInfo(entry);  // null when it does not read
    }
  }
  return nullptr;
}

bool CustomChainExists(const PrefService* prefs, std::string_view chain_id, CoinType coin) {
  const base::Value::List* list = GetCustomNetworksList(prefs, coin);
  // Looks at the id alone, so this can be true for an entry that GetCustomChain cannot turn into a
  // network.
  return list && std::any_of(list->begin(), list->end(), [&](const base::Value& entry) {
           return CustomNetworkMatchesChainId(chain_id, entry);
         });
}

std::vector<std::string> CustomChainsExist(const PrefService* prefs,
                                           const std::vector<std::string>& chain_ids,
                                           CoinType coin) {
  std::vector<std::string> found;
  const base::Value::List* list = GetCustomNetworksList(prefs, coin);
  if (!list) {
    return found;
  }
  // The result follows the stored order but keeps the caller's spelling: with "0xaa" and "0xbb"
  // stored, asking for "0xBB" and "0xAA" returns "0xAA", "0xBB". The break lets a stored entry add
  // at most one result, even if the caller repeats an id.
  for (const base::Value& entry : *list) {
    const std::string* entry_id = EntryChainId(entry);
    if (!entry_id) {
      continue;
    }
    for (const std::string& asked : chain_ids) {
      if (ChainIdsMatch(*entry_id, asked)) {
        found.push_back(asked);
        break;
      }
    }
  }
  return found;
}

std::vector<mojom::NetworkInfoPtr> GetAllCustomChains(const PrefService* prefs, CoinType coin) {
  std::vector<mojom::NetworkInfoPtr> result;
  if (const base::Value::List* list = GetCustomNetworksList(prefs, coin)) {
    for (const base::Value& entry : *list) {
      // Entries that do not read as a network are left out, so the result can be shorter than the
      // stored list.
      if (auto network = ValueToNetworkInfo(entry)) {
        result.push_back(std::move(network));
      }
    }
  }
  return result;
}

std::vector<mojom::NetworkInfoPtr> GetAllChains(const PrefService* prefs, CoinType coin) {
  std::vector<mojom::NetworkInfoPtr> known = GetAllKnownChains(prefs, coin);
  std::vector<mojom::NetworkInfoPtr> custom = GetAllCustomChains(prefs, coin);
  // Marks custom networks already placed at a built-in position, so that the last loop does not
  // list them a second time.
  std::vector<bool> taken(custom.size(), false);
  std::vector<mojom::NetworkInfoPtr> result;
  for (auto& network : known) {
    auto replacement = std::find_if(custom.begin(), custom.end(), [&](const auto& candidate) {
      // The predicate receives only the element, so its index is worked out from its address,
      // which is valid because a vector is contiguous. With an empty vector the predicate is never
      // called.
      return !taken[&candidate - &custom[0]] &&
             ChainIdsMatch(candidate->chain_id, network->chain_id);
    });
    if (replacement != custom.end()) {
      taken[replacement - custom.begin()] = true;
      // The custom network takes the built-in one's place in the list. With custom "0x89" and
      // "0x999", the first appears at Polygon's position and the second after the last built-in
      // network.
      result.push_back(replacement->Clone());
    } else {
      result.push_back(std::move(network));
    }
  }
  for (size_t i = 0; i < custom.size(); ++i) {
    if (!taken[i]) {
      result.push_back(std::move(custom[i]));
    }
  }
  return result;
}

GURL GetNetworkURL(const PrefService* prefs, std::string_view chain_id, CoinType coin) {
  mojom::NetworkInfoPtr network = GetCustomChain(prefs, chain_id, coin);
  // The custom network wins. The built-in one also serves when the matching custom entry cannot be
  // read, because GetCustomChain returns null for both cases.
  if (!network) {
    network = GetKnownChain(prefs, chain_id, coin);
  }
  if (!network) {
    return GURL();
  }
  const int index = network->active_rpc_endpoint_index;
  // The index of a custom network comes from stored data, so it is checked against the endpoint
  // list; a negative or too large one gives an empty URL. Testing the sign first keeps the cast
  // from turning a negative value into a huge one.
  if (index < 0 || static_cast<size_t>(index) >= network->rpc_endpoints.size()) {
    return GURL();
  }
  return network->rpc_endpoints[index];
}

std::string GetNetworkId(const PrefService* prefs, CoinType coin, std::string_view chain_id) {
  if (chain_id.empty()) {
    return "";
  }
  const std::string lower = base::ToLowerASCII(chain_id);
  // Tabled names come before the rules for each coin: Ethereum "0x5" gives "goerli" here, whereas
  // "0x89" has no row and ends up as its own lower-case id.
  if (std::optional<std::string_view> tabled = TabledNetworkId(coin, lower)) {
    return std::string(*tabled);
  }
  std::string id;
  switch (coin) {
    case CoinType::kEth:
      if (KnownChainExists(chain_id, coin)) {
        // The local chain keeps its built-in node's name even when a custom
        // network of the same chain id points elsewhere.
        id = ChainIdsMatch(chain_id, kLocalhostChainId) ? LocalNodeNetworkId(coin) : lower;
      } else if (prefs) {
        for (const auto& custom : GetAllCustomChains(prefs, coin)) {
          if (ChainIdsMatch(custom->chain_id, chain_id)) {
            id = lower;
            break;
          }
        }
      }
      return id;
    case CoinType::kFil:
    case CoinType::kSol:
      if (ChainIdsMatch(chain_id, kLocalhostChainId) && KnownChainExists(chain_id, coin)) {
        id = LocalNodeNetworkId(coin);
      }
      return id;
    case CoinType::kBtc:
    case CoinType::kZec:
      return id;
  }
  LOG(ERROR) << "GetNetworkId: unexpected coin " << static_cast<int>(coin);
  return id;
}

std::optional<std::string> GetChainIdByNetworkId(const PrefService* prefs,
                                                 CoinType coin,
                                                 std::string_view network_id) {
  // GetNetworkId returns an empty string for networks without an id, so an empty argument would
  // otherwise match the first of them.
  if (network_id.empty()) {
    return std::nullopt;
  }
  // Searches by computing each network's id and comparing, so it follows the rules of GetNetworkId
  // without a second table. The first match is returned in the spelling of its entry: "0x14a33"
  // gives back "0x14A33". Unlike GetNetworkId, this needs non-null preferences, because the custom
  // networks are listed as well.
  for (const auto& network : GetAllChains(prefs, coin)) {
    if (GetNetworkId(prefs, coin, network->chain_id) == network_id) {
      return network->chain_id;
    }
  }
  return std::nullopt;
}

void AddCustomNetwork(PrefService* prefs, const mojom::NetworkInfo& network) {
  {
    // The inner block ends this update, and with it sends the change notification, before the
    // asset preferences are touched.
    ScopedDictPrefUpdate update(prefs, kCustomNetworks);
    const std::string key = GetPrefKeyForCoinType(network.coin);
    base::Value::List* list = update->FindList(key);
    if (!list) {
      list = &update->Set(key, base::Value::List())->GetList();
    }
    // Appends without looking for an entry with the same chain id. With duplicates GetCustomChain
    // uses the earliest, so callers that mean to replace a network have to remove the old one
    // first.
    list->Append(NetworkInfoToValue(network));
  }
  // An Ethereum-compatible network brings exactly one, visible native asset.
  if (network.coin == CoinType::kEth) {
    auto native = GetNetworkNativeToken(network);
    RemoveUserAsset(prefs, *native);
    AddUserAsset(prefs, std::move(native));
  }
}

void RemoveCustomNetwork(PrefService* prefs, std::string_view chain_id, CoinType coin) {
  ScopedDictPrefUpdate update(prefs, kCustomNetworks);
  if (base::Value::List* list = update->FindList(GetPrefKeyForCoinType(coin))) {
    // Removes every entry with this id, duplicates included. Only the custom list changes: a
    // selection or hidden entry with the same id stays.
    list->EraseIf(
        [&](const base::Value& entry) { return CustomNetworkMatchesChainId(chain_id, entry); });
  }
}

std::vector<std::string> GetHiddenNetworks(const PrefService* prefs, CoinType coin) {
  std::vector<std::string> ids;
  if (const base::Value::List* list =
          prefs->GetDict(kHiddenNetworks).FindList(GetPrefKeyForCoinType(coin))) {
    for (const base::Value& id : *list) {
      if (id.is_string()) {
        // Callers can compare against lower-case ids whatever the stored spelling was; values that
        // are not strings are skipped.
        ids.push_back(base::ToLowerASCII(id.GetString()));
      }
    }
  }
  return ids;
}

void AddHiddenNetwork(PrefService* prefs, CoinType coin, std::string_view chain_id) {
  ScopedDictPrefUpdate update(prefs, kHiddenNetworks);
  const std::string key = GetPrefKeyForCoinType(coin);
  base::Value::List* list = update->FindList(key);
  if (!list) {
    list = &update->Set(key, base::Value::List())->GetList();
  }
  // Lowered before both the search and the append, so hiding "0xAA36A7" after "0xaa36a7" adds
  // nothing.
  const std::string lower = base::ToLowerASCII(chain_id);
  const bool present = std::any_of(list->begin(), list->end(), [&](const base::Value& id) {
    return id.is_string() && id.GetString() == lower;
  });
  if (!present) {
    list->Append(lower);
  }
}

void RemoveHiddenNetwork(PrefService* prefs, CoinType coin, std::string_view chain_id) {
  ScopedDictPrefUpdate update(prefs, kHiddenNetworks);
  if (base::Value::List* list = update->FindList(GetPrefKeyForCoinType(coin))) {
    list->EraseIf([&](const base::Value& id) {
      // Ignores case and checks the whole list, so duplicates and differently spelled entries go
      // together. Elements that are not strings are kept.
      return id.is_string() && ChainIdsMatch(id.GetString(), chain_id);
    });
  }
}

std::string GetCurrentChainId(const PrefService* prefs,
                              CoinType coin,
                              const std::optional<url::Origin>& origin) {
  const std::string key = GetPrefKeyForCoinType(coin);
  if (origin) {
    const base::Value::Dict* per_origin = prefs->GetDict(kSelectedNetworksOrigin).FindDict(key);
    const std::string* selected =
        per_origin ? per_origin->FindString(origin->Serialize()) : nullptr;
    // A site without a selection of its own falls through to the wallet-wide one and so follows
    // its later changes, until SetCurrentChainId stores an entry for that site.
    if (selected) {
      return base::ToLowerASCII(*selected);
    }
  }
  return GetGlobalSelectedChainId(prefs, coin);
}

bool SetCurrentChainId(PrefService* prefs,
                       CoinType coin,
                       const std::optional<url::Origin>& origin,
                       std::string_view chain_id) {
  // 1. Only a network the wallet knows.
  if (!KnownChainExists(chain_id, coin) && !CustomChainExists(prefs, chain_id, coin)) {
    return false;
  }
  const std::string key = GetPrefKeyForCoinType(coin);
  // 3.-4. A web site's own selection.
  if (origin && origin->opaque()) {
    return false;
  }
  if (origin && (origin->scheme() == "http" || origin->scheme() == "https")) {
    ScopedDictPrefUpdate update(prefs, kSelectedNetworksOrigin);
    base::Value::Dict* per_origin = update->FindDict(key);
    if (!per_origin) {
      per_origin = &update->Set(key, base::Value::Dict())->GetDict();
    }
    const std::string serialized = origin->Serialize();
    // Keeps the dictionary from growing without limit. An origin that already has an entry
    // overwrites it and evicts nothing; a new one at the limit pushes out the first entry in key
    // order, as the dictionary is sorted by origin text and keeps no record of age.
    if (!per_origin->Find(serialized) && per_origin->size() >= kMaxSelectedNetworkOrigins) {
      per_origin->erase(per_origin->begin());
    }
    // Stored as the caller spelled it; GetCurrentChainId lowers it when reading.
    per_origin->Set(serialized, chain_id);
    return true;
  }
  // 2., 5. The wallet's own selection (also for its own pages).
  ScopedDictPrefUpdate update(prefs, kSelectedNetworks);
  // Reached with no origin or with one whose scheme is neither http nor https. Sites that have
  // their own entry are not affected by this change.
  update->Set(key, chain_id);
  return true;
}

}  // namespace talvex_wallet
