// Finds the ERC-20 allowances the user's Ethereum accounts granted, from
// the chains' Approval logs of the registry's token contracts, scanning
// each chain and account only from the block after the last one scanned:
// the scanned blocks and the allowances found are kept in the profile
// ("zelko.wallet.eth_allowances_cache"). One scan at a time; callers that
// ask during a scan get its result. Lives on the UI thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ALLOWANCE_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ALLOWANCE_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_wallet/browser/eth_receipt.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

class PrefService;

namespace talvex_wallet {

class JsonRpcService;
class KeyringService;

class EthAllowanceManager {
 public:
  using ResultCallback =
      base::OnceCallback<void(std::vector<zelko_wallet::mojom::AllowanceInfoPtr>)>;

  EthAllowanceManager(JsonRpcService* json_rpc_service,
                      KeyringService* keyring_service,
                      PrefService* prefs);
  EthAllowanceManager(const EthAllowanceManager&) = delete;
  EthAllowanceManager& operator=(const EthAllowanceManager&) = delete;
  ~EthAllowanceManager();

  // "0x1", "0x89", "0xa86a", "0xa4ec", "0xa4b1", "0xa".
  static const std::vector<std::string>& SupportedChainIds();

  void DiscoverEthAllowancesOnAllSupportedChains(ResultCallback callback);
  // Drops the running scan (late replies are ignored) and answers every
  // waiting caller with an empty list.
  void Reset();

 private:
  struct LogQuery {
    std::vector<zelko_wallet::mojom::AllowanceInfoPtr> results;
    std::string approver_topic;
    Uint256 block_number;
    std::string chain_id;
    bool done = false;
    // The log read failed: the range is read again next time.
    bool failed = false;
  };

  void OnGetCurrentBlock(const std::string& chain_id,
                         const std::vector<std::string>& contracts,
                         const std::vector<std::string>& accounts,
                         Uint256 block_number,
                         zelko_wallet::mojom::ProviderError error,
                         const std::string& message);
  void OnGetApprovalLogs(int32_t query_id,
                         const std::vector<EthLog>& logs,
                         zelko_wallet::mojom::ProviderError error);
  void MergeAllowancesIntoCache();
  void ReplyToPendingCallbacks(std::vector<zelko_wallet::mojom::AllowanceInfoPtr> result);

  SEQUENCE_CHECKER(sequence_checker_);
  int32_t outstanding_chains_ = 0;
  std::map<int32_t, std::unique_ptr<LogQuery>> queries_;
  std::vector<ResultCallback> waiting_;
  const raw_ptr<JsonRpcService> json_rpc_service_;
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<PrefService> prefs_;
  base::WeakPtrFactory<EthAllowanceManager> weak_ptr_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ALLOWANCE_MANAGER_H_
