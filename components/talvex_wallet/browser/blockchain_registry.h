// BlockchainRegistry: the process-wide lists that the wallet data
// component brings: token lists per chain, market-data ids, the networks
// offered for adding, the top dapps, the on-ramp and off-ramp token lists,
// the on-ramp currencies and the sanctioned addresses. Every list is empty
// until a component version has been parsed; each parse reads all files on
// a thread-pool worker and swaps every list in at once on the UI sequence,
// so no lookup sees a mix of two versions. Answers are copies.
//
// The wallet pages bind zelko_wallet.mojom.BlockchainRegistry; in-process
// callers use the direct methods. Used on the UI sequence only. It is never
// destroyed and outlives every task environment of a test process, so it
// binds no sequence checker.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_REGISTRY_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_REGISTRY_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "components/talvex_wallet/browser/blockchain_list_parser.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace talvex_wallet {

// The result of reading one component directory. The sanctioned addresses
// are still in file order here, repeats kept.
struct ParsedLists {
  ParsedLists();
  ParsedLists(ParsedLists&&);
  ParsedLists& operator=(ParsedLists&&);
  ~ParsedLists();

  CoingeckoIdsMap coingecko_ids;
  TokenListMap token_lists;
  std::vector<zelko_wallet::mojom::NetworkInfoPtr> chain_list;
  DappListMap dapp_lists;
  OnRampTokenListMap on_ramp_token_lists;
  OffRampTokenListMap off_ramp_token_lists;
  std::vector<zelko_wallet::mojom::OnRampCurrencyPtr> on_ramp_currencies;
  std::vector<std::string> ofac_addresses;
};

// Reads every file of the component directory `dir`; files that are
// missing or do not read leave their list empty. Blocks: thread pool only.
ParsedLists ParseListsFromDirectory(const base::FilePath& dir);

class BlockchainRegistry : public zelko_wallet::mojom::BlockchainRegistry {
 public:
  static BlockchainRegistry* GetInstance();

  BlockchainRegistry(const BlockchainRegistry&) = delete;
  BlockchainRegistry& operator=(const BlockchainRegistry&) = delete;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::BlockchainRegistry> receiver);

  // Reads the lists of `install_dir` off the UI sequence and swaps them in;
  // `done` runs after the swap (at once, lists untouched, for an empty
  // path).
  void ParseLists(const base::FilePath& install_dir, base::OnceClosure done);
  // Replaces every list with `lists`.
  void UpdateParsedLists(ParsedLists lists);

  // Direct lookups for in-process callers.
  zelko_wallet::mojom::BlockchainTokenPtr GetTokenByAddress(std::string_view chain_id,
                                                            zelko_wallet::mojom::CoinType coin,
                                                            std::string_view address) const;
  std::optional<std::string> GetCoingeckoId(std::string_view chain_id,
                                            std::string_view contract_address) const;
  std::vector<zelko_wallet::mojom::NetworkInfoPtr> GetPrepopulatedNetworks() const;
  // Chain id -> copies of its Ethereum token list; chains without one are
  // left out.
  std::map<std::string, std::vector<zelko_wallet::mojom::BlockchainTokenPtr>> GetEthTokenListMap(
      const std::vector<std::string>& chain_ids) const;
  // Whether the registry lists any token of (chain, coin).
  bool HasTokenList(std::string_view chain_id, zelko_wallet::mojom::CoinType coin) const;
  // Whether `address`, in any letter case, is sanctioned.
  bool IsOfacAddress(std::string_view address) const;
  // Replaces the sanctioned set alone (any letter case).
  void SetOfacAddresses(std::vector<std::string> addresses);

  // zelko_wallet::mojom::BlockchainRegistry:
  void GetTokenByAddress(const std::string& chain_id,
                         zelko_wallet::mojom::CoinType coin,
                         const std::string& address,
                         GetTokenByAddressCallback callback) override;
  void GetTokenBySymbol(const std::string& chain_id,
                        zelko_wallet::mojom::CoinType coin,
                        const std::string& symbol,
                        GetTokenBySymbolCallback callback) override;
  void GetAllTokens(const std::string& chain_id,
                    zelko_wallet::mojom::CoinType coin,
                    GetAllTokensCallback callback) override;
  void GetBuyTokens(zelko_wallet::mojom::OnRampProvider provider,
                    const std::string& chain_id,
                    GetBuyTokensCallback callback) override;
  void GetProvidersBuyTokens(const std::vector<zelko_wallet::mojom::OnRampProvider>& providers,
                             const std::string& chain_id,
                             GetProvidersBuyTokensCallback callback) override;
  void GetSellTokens(zelko_wallet::mojom::OffRampProvider provider,
                     const std::string& chain_id,
                     GetSellTokensCallback callback) override;
  void GetOnRampCurrencies(GetOnRampCurrenciesCallback callback) override;
  void GetPrefilledEthereumChains(GetPrefilledEthereumChainsCallback callback) override;
  void GetTopDapps(const std::string& chain_id,
                   zelko_wallet::mojom::CoinType coin,
                   GetTopDappsCallback callback) override;
  void GetCoingeckoId(const std::string& chain_id,
                      const std::string& contract_address,
                      GetCoingeckoIdCallback callback) override;

 private:
  BlockchainRegistry();
  ~BlockchainRegistry() override;

  void OnListsParsed(base::OnceClosure done, ParsedLists lists);

  CoingeckoIdsMap coingecko_ids_;
  TokenListMap token_lists_;
  std::vector<zelko_wallet::mojom::NetworkInfoPtr> chain_list_;
  DappListMap dapp_lists_;
  OnRampTokenListMap on_ramp_token_lists_;
  OffRampTokenListMap off_ramp_token_lists_;
  std::vector<zelko_wallet::mojom::OnRampCurrencyPtr> on_ramp_currencies_;
  // Sorted, unique, lower-case.
  std::vector<std::string> ofac_addresses_;
  mojo::ReceiverSet<zelko_wallet::mojom::BlockchainRegistry> receivers_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_REGISTRY_H_
