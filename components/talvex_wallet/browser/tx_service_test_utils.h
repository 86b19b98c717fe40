// What the transaction service's end-to-end tests share: a profile's
// preferences as JSON files on disk (so a test can restart the browser) and
// an observer that records what the service tells its pages. Test-only.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TX_SERVICE_TEST_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TX_SERVICE_TEST_UTILS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "url/gurl.h"

namespace talvex_wallet {
class JsonRpcService;
}  // namespace talvex_wallet

namespace talvex_wallet::test {

// The wallet's profile preferences (`profile`) or its local state, in the
// JSON file `name` of `directory`, read now.
std::unique_ptr<PrefService> OpenWalletTestPrefs(const base::FilePath& directory,
                                                 const std::string& name, bool profile);

// Adds the chain `chain_id` of `coin` whose one node is `rpc_url` (a
// loopback peer) and waits for the service's answer; a refusal fails with
// the service's message.
testing::AssertionResult AddTestChain(JsonRpcService& json_rpc,
                                      const std::string& chain_id,
                                      const std::string& chain_name,
                                      const GURL& rpc_url,
                                      const std::string& symbol,
                                      int32_t decimals,
                                      zelko_wallet::mojom::CoinType coin);

class RecordingTxObserver : public zelko_wallet::mojom::TxServiceObserver {
 public:
  RecordingTxObserver();
  ~RecordingTxObserver() override;

  void OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTxServiceReset() override;

  std::vector<std::string> added;
  std::vector<zelko_wallet::mojom::TransactionStatus> statuses;
  int updated = 0;
  int resets = 0;
  mojo::Receiver<zelko_wallet::mojom::TxServiceObserver> receiver{this};
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TX_SERVICE_TEST_UTILS_H_
