// Keeps the latest answer of every collected metric of one cadence, which of
// them were sent in the current reporting period, and hands out one unsent
// answer at a time, serialised by the delegate, for sending. Everything is
// mirrored in one local-state dictionary, so answers and sent marks survive
// restarts.
//
// A JSON store's staged text is a JSON report; a preparation store's is the
// layer text of a threshold-aggregation measurement.
//
// Lives on the UI thread.
#ifndef COMPONENTS_P3A_METRIC_LOG_STORE_H_
#define COMPONENTS_P3A_METRIC_LOG_STORE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/metrics/log_store.h"
#include "components/p3a/metric_cadence.h"

class PrefRegistrySimple;
class PrefService;

namespace p3a {

class MetricLogStoreDelegate {
 public:
  virtual ~MetricLogStoreDelegate() = default;
  // The text to send for an answer.
  virtual std::string SerializeAnswer(std::string_view histogram_name, uint64_t value,
                                      MetricCadence cadence, bool is_constellation,
                                      std::string_view upload_type) = 0;
  // Names the store may keep; others are dropped at the next load.
  virtual bool IsCollectedMetric(std::string_view histogram_name) const = 0;
  // Answers forgotten once sent in a period.
  virtual bool IsTransientMetric(std::string_view histogram_name) const = 0;
};

class MetricLogStore : public metrics::LogStore {
 public:
  // The store's preference name.
  static const char* PrefName(MetricCadence cadence, bool is_constellation);
  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

  // `delegate` and `local_state` must outlive the store.
  MetricLogStore(MetricLogStoreDelegate& delegate, PrefService& local_state,
                 bool is_constellation, MetricCadence cadence);
  MetricLogStore(const MetricLogStore&) = delete;
  MetricLogStore& operator=(const MetricLogStore&) = delete;
  ~MetricLogStore() override;

  void SetAnswer(std::string_view histogram_name, uint64_t value);
  void EraseAnswer(std::string_view histogram_name);
  // Sent answers become unsent again (transient ones are forgotten).
  void BeginNewPeriod();
  // Forgets every answer, sent or not, and its preference entries.
  void ClearAll();
  // Valid only while an answer is staged.
  std::string_view StagedUploadType() const;
  const std::string& staged_histogram_name() const { return staged_name_; }
  size_t answer_count() const { return answers_.size(); }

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
  struct AnswerEntry {
    uint64_t value = 0;
    bool sent = false;
    base::Time sent_time;
  };

  const char* pref_name() const { return PrefName(cadence_, is_constellation_); }

  MetricLogStoreDelegate& delegate_;
  PrefService& local_state_;
  const MetricCadence cadence_;
  std::map<std::string, AnswerEntry, std::less<>> answers_;
  std::set<std::string, std::less<>> unsent_;
  std::string staged_name_;
  std::string staged_log_;
  const std::string staged_log_hash_;
  const std::string staged_log_signature_;
  const bool is_constellation_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// An index below `size` (> 0) drawn uniformly from the platform's random
// source, rejecting the draws that would bias it.
size_t UniformRandomIndex(size_t size);

}  // namespace p3a

#endif  // COMPONENTS_P3A_METRIC_LOG_STORE_H_
