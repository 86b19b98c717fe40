// The interface of a store of metrics logs waiting for upload: it stages one
// log at a time, hands out its text, and forgets it once it was sent.
// Implementations say which operations they do not support.
#ifndef COMPONENTS_METRICS_LOG_STORE_H_
#define COMPONENTS_METRICS_LOG_STORE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace metrics {

// What a log says about itself beside its text; no store here fills it.
struct LogMetadata {
  std::optional<int> samples_count;
  std::optional<uint64_t> user_id;
};

class LogStore {
 public:
  virtual ~LogStore() = default;

  virtual bool has_unsent_logs() const = 0;
  virtual bool has_staged_log() const = 0;
  // Valid only while a log is staged.
  virtual const std::string& staged_log() const = 0;
  virtual const std::string& staged_log_hash() const = 0;
  virtual const std::string& staged_log_signature() const = 0;
  virtual std::optional<uint64_t> staged_log_user_id() const = 0;
  virtual LogMetadata staged_log_metadata() const = 0;

  // Requires has_unsent_logs().
  virtual void StageNextLog() = 0;
  virtual void DiscardStagedLog(std::string_view reason = "") = 0;
  virtual void MarkStagedLogAsSent() = 0;
  virtual void TrimAndPersistUnsentLogs(bool overwrite_in_memory_store) = 0;
  virtual void LoadPersistedUnsentLogs() = 0;
};

}  // namespace metrics

#endif  // COMPONENTS_METRICS_LOG_STORE_H_
