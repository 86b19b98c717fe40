/*
 * Keeps a map of log filters by subscription id and, on each timer tick, sends one request per
 * entry. The id is bound into the reply callback, so OnGetLogs can tell observers whose logs
 * arrived. Timer and replies both hold weak pointers to the tracker.
 */
#include "components/talvex_wallet/browser/eth_logs_tracker.h"

#include <utility>

#include "base/logging.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

namespace talvex_wallet {

EthLogsTracker::EthLogsTracker(JsonRpcService* json_rpc_service)
    : json_rpc_service_(json_rpc_service) {}

// Replies still pending become no-ops from here on.
EthLogsTracker::~EthLogsTracker() { weak_factory_.InvalidateWeakPtrs(); }

void EthLogsTracker::Start(const std::string& chain_id, base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The chain is bound into the repeating task, so changing it takes a new Start.
  timer_.Start(FROM_HERE, interval,
               base::BindRepeating(&EthLogsTracker::GetLogs, weak_factory_.GetWeakPtr(),
                                   chain_id));
}

void EthLogsTracker::Stop() { timer_.Stop(); }

bool EthLogsTracker::IsRunning() const { return timer_.IsRunning(); }

void EthLogsTracker::AddLogsSubscription(const std::string& subscription_id,
                                         base::Value::Dict filter) {
  subscriptions_.emplace(subscription_id, std::move(filter));
}

bool EthLogsTracker::RemoveLogsSubscription(const std::string& subscription_id) {
  return subscriptions_.erase(subscription_id) > 0;
}

void EthLogsTracker::GetLogs(const std::string& chain_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Each request gets a clone, as the stored filter is needed again on the next tick.
  for (const auto& [id, filter] : subscriptions_) {
    json_rpc_service_->EthGetLogs(
        chain_id, filter.Clone(),
        base::BindOnce(&EthLogsTracker::OnGetLogs, weak_factory_.GetWeakPtr(), id));
  }
}

void EthLogsTracker::OnGetLogs(const std::string& subscription_id,
                               const std::vector<EthLog>& logs, base::Value reply,
                               zelko_wallet::mojom::ProviderError error,
                               const std::string& error_message) {
  // GetDict below requires a dictionary. A failed poll drops only this reply; the timer runs on.
  if (error != zelko_wallet::mojom::ProviderError::kSuccess || !reply.is_dict()) {
    LOG(ERROR) << "OnGetLogs failed";
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnSubscriptionLogs(subscription_id, reply.GetDict());
  }
}

void EthLogsTracker::AddObserver(Observer* observer) {
  // An observer list must not be given the same observer twice, so a repeated add is ignored.
  if (!observers_.HasObserver(observer)) observers_.AddObserver(observer);
}

void EthLogsTracker::RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

}  // namespace talvex_wallet
