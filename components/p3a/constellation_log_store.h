// Holds the finished threshold-aggregation messages of one cadence, keyed by
// the collector's epoch and the histogram, until each is uploaded; persisted
// in local state. Messages of epochs that fell out of the kept window are
// dropped at the next load, which happens whenever the current epoch is
// (re)learned.
//
// Lives on the UI thread.
#ifndef COMPONENTS_P3A_CONSTELLATION_LOG_STORE_H_
#define COMPONENTS_P3A_CONSTELLATION_LOG_STORE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/sequence_checker.h"
#include "components/metrics/log_store.h"
#include "components/p3a/metric_cadence.h"

class PrefRegistrySimple;
class PrefService;

namespace p3a {

class ConstellationLogStore : public metrics::LogStore {
 public:
  struct EpochMetricKey {
    uint8_t epoch = 0;
    std::string histogram_name;
    auto operator<=>(const EpochMetricKey&) const = default;
  };

  static const char* PrefName(MetricCadence cadence);
  // How many epochs (the current one included) a cadence keeps.
  static uint64_t KeptEpochs(MetricCadence cadence);
  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

  // `local_state` must outlive the store. Clears the obsolete express store.
  ConstellationLogStore(PrefService& local_state, MetricCadence cadence);
  ConstellationLogStore(const ConstellationLogStore&) = delete;
  ConstellationLogStore& operator=(const ConstellationLogStore&) = delete;
  ~ConstellationLogStore() override;

  void StoreMessage(std::string_view histogram_name, uint8_t epoch, std::string message);
  // Forgets every message and its preference entries.
  void ClearAll();

  void set_current_epoch(uint8_t epoch) { current_epoch_ = epoch; }
  uint8_t current_epoch() const { return current_epoch_; }
  const std::optional<EpochMetricKey>& staged_key() const { return staged_key_; }
  size_t message_count() const { return messages_.size(); }

  // metrics::LogStore:
  bool has_unsent_logs() const override;
  bool has_staged_log() const override;
  const std::string& staged_log() const override;
  const std::string& staged_log_hash() const override;
  const std::string& staged_log_signature() const override;
  std::optional<uint64_t> staged_log_user_id() const override;
  metrics::LogMetadata staged_log_metadata() const override;
  void StageNextLog() override;
  void DiscardStagedLog(std::string_view reason = "") override;
  void MarkStagedLogAsSent() override;
  void TrimAndPersistUnsentLogs(bool overwrite_in_memory_store) override;
  void LoadPersistedUnsentLogs() override;

 private:
  PrefService& local_state_;
  const MetricCadence cadence_;
  std::map<EpochMetricKey, std::string> messages_;
  std::set<EpochMetricKey> unsent_;
  std::optional<EpochMetricKey> staged_key_;
  std::string staged_log_;
  const std::string staged_log_hash_;
  const std::string staged_log_signature_;
  uint8_t current_epoch_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_CONSTELLATION_LOG_STORE_H_
