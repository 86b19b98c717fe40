// Polls "eth_getLogs" for pages' log subscriptions: one request per
// subscription on each tick of a single timer, each reply handed whole to
// the observers with its subscription id. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_LOGS_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_LOGS_TRACKER_H_

#include <map>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class JsonRpcService;
struct EthLog;

class EthLogsTracker {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // `reply` is the whole JSON-RPC reply object; the result is in it.
    virtual void OnSubscriptionLogs(const std::string& subscription_id,
                                    const base::Value::Dict& reply) = 0;
  };

  explicit EthLogsTracker(JsonRpcService* json_rpc_service);
  EthLogsTracker(const EthLogsTracker&) = delete;
  EthLogsTracker& operator=(const EthLogsTracker&) = delete;
  ~EthLogsTracker();

  // (Re)starts the one timer for `chain_id`; a later start for another
  // chain replaces chain and interval.
  void Start(const std::string& chain_id, base::TimeDelta interval);
  // Stops polling; the subscriptions stay.
  void Stop();
  bool IsRunning() const;

  // An id already present keeps its first filter.
  void AddLogsSubscription(const std::string& subscription_id, base::Value::Dict filter);
  bool RemoveLogsSubscription(const std::string& subscription_id);

  // One poll now (the timer's task).
  void GetLogs(const std::string& chain_id);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void OnGetLogs(const std::string& subscription_id, const std::vector<EthLog>& logs,
                 base::Value reply, zelko_wallet::mojom::ProviderError error,
                 const std::string& error_message);

  SEQUENCE_CHECKER(sequence_checker_);
  base::RepeatingTimer timer_;
  raw_ptr<JsonRpcService> json_rpc_service_;
  std::map<std::string, base::Value::Dict> subscriptions_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<EthLogsTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_LOGS_TRACKER_H_
