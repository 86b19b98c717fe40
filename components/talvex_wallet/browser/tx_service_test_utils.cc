/*
 * Sets up wallet state for tests that run against real services. Preferences are opened from a
 * JSON file, so opening the same directory and name again gives a test the state an earlier run
 * left on disk. A chain is added through the asynchronous RPC service, but the helper blocks until
 * the reply and turns it into a gtest result. The observer only stores what it is told, leaving
 * the assertions to the test.
 */
#include "components/talvex_wallet/browser/tx_service_test_utils.h"

#include "base/test/test_future.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"

namespace talvex_wallet::test {

std::unique_ptr<PrefService> OpenWalletTestPrefs(const base::FilePath& directory,
                                                 const std::string& name, bool profile) {
  // A preference must be registered before it is read, so the two kinds of file get separate
  // registrations, done before the service is built.
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  if (profile) {
    RegisterKeyringServiceProfilePrefs(registry.get());
    RegisterNetworkPrefs(registry.get());
    RegisterUserAssetPrefs(registry.get());
    RegisterTransactionPrefs(registry.get());
  } else {
    RegisterKeyringServiceLocalStatePrefs(registry.get());
    decentralized_dns::RegisterDecentralizedDnsLocalStatePrefs(registry.get());
  }
  auto store = std::make_unique<JsonPrefStore>(directory.AppendASCII(name));
  // Reads synchronously, so stored values are there when the service is built. The result is
  // ignored: a first run has no file yet and starts from the registered defaults.
  store->ReadPrefs();
  return std::make_unique<PrefService>(std::move(registry), std::move(store));
}

testing::AssertionResult AddTestChain(JsonRpcService& json_rpc,
                                      const std::string& chain_id,
                                      const std::string& chain_name,
                                      const GURL& rpc_url,
                                      const std::string& symbol,
                                      int32_t decimals,
                                      zelko_wallet::mojom::CoinType coin) {
  auto network = zelko_wallet::mojom::NetworkInfo::New();
  network->chain_id = chain_id;
  network->chain_name = chain_name;
  network->rpc_endpoints.push_back(rpc_url);
  // Indexes the single endpoint pushed just above.
  network->active_rpc_endpoint_index = 0;
  network->symbol = symbol;
  network->decimals = decimals;
  network->coin = coin;
  base::test::TestFuture<const std::string&, zelko_wallet::mojom::ProviderError, const std::string&>
      added;
  // Ownership of the network moves away here, which is why the failure text below uses the
  // chain_id parameter. Get() then spins a run loop until the callback has run, so the caller
  // needs a task environment.
  json_rpc.AddChain(std::move(network), added.GetCallback());
  if (added.Get<1>() != zelko_wallet::mojom::ProviderError::kSuccess) {
    return testing::AssertionFailure() << "adding " << chain_id << " failed: " << added.Get<2>();
  }
  return testing::AssertionSuccess();
}

// The receiver starts unbound; a test has to bind it before events can arrive, and let the loop
// run before checking the counts.
RecordingTxObserver::RecordingTxObserver() = default;
RecordingTxObserver::~RecordingTxObserver() = default;

void RecordingTxObserver::OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) {
  added.push_back(tx_info->id);
}
void RecordingTxObserver::OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr) {
  ++updated;
}
void RecordingTxObserver::OnTransactionStatusChanged(
    zelko_wallet::mojom::TransactionInfoPtr tx_info) {
  statuses.push_back(tx_info->tx_status);
}
void RecordingTxObserver::OnTxServiceReset() { ++resets; }

}  // namespace talvex_wallet::test
