/*
 * Keeps finished messages in memory and mirrors them in a local state dictionary for the cadence,
 * laid out as epoch text, then histogram name, then message. StoreMessage writes both copies,
 * StageNextLog picks one unsent message, and MarkStagedLogAsSent removes it from both.
 * LoadPersistedUnsentLogs rebuilds the memory copy from the dictionary and drops epochs outside
 * the window, so set_current_epoch has to be called before it.
 */
#include "components/p3a/constellation_log_store.h"

#include <vector>

#include "base/debug/dump_without_crashing.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "components/p3a/metric_log_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace p3a {
namespace {

// Still registered although no message is written to it, because the constructor can only clear a
// preference that is registered.
constexpr char kObsoleteExpressPref[] = "p3a.constellation_logs_express";

// Leaves a log line and a dump but lets the process go on, so the callers still have to return
// some value.
void ReportUnsupported(const char* operation) {
  LOG(ERROR) << "ConstellationLogStore: " << operation << " is not supported";
  base::debug::DumpWithoutCrashing();
}

}  // namespace

// static
const char* ConstellationLogStore::PrefName(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return "p3a.constellation_logs_slow";
    case MetricCadence::kTypical:
      return "p3a.constellation_logs";
    case MetricCadence::kExpress:
      return "p3a.constellation_logs_express_v2";
  }
  return "";
}

// static
uint64_t ConstellationLogStore::KeptEpochs(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return 2;
    case MetricCadence::kTypical:
      return 4;
    case MetricCadence::kExpress:
      return 21;
  }
  // With zero epochs kept, a load treats any age as expired.
  return 0;
}

// static
void ConstellationLogStore::RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref("p3a.constellation_logs");
  registry->RegisterDictionaryPref("p3a.constellation_logs_slow");
  registry->RegisterDictionaryPref("p3a.constellation_logs_express_v2");
  registry->RegisterDictionaryPref(kObsoleteExpressPref);
}

ConstellationLogStore::ConstellationLogStore(PrefService& local_state, MetricCadence cadence)
    : local_state_(local_state), cadence_(cadence) {
  // RegisterLocalStatePrefs has to run before a store is built; otherwise this lookup fails and
  // the problem is reported instead of cleared.
  if (local_state_.FindPreference(kObsoleteExpressPref)) {
    local_state_.ClearPref(kObsoleteExpressPref);
  } else {
    LOG(ERROR) << "ConstellationLogStore: " << kObsoleteExpressPref << " is not registered";
    base::debug::DumpWithoutCrashing();
  }
}

ConstellationLogStore::~ConstellationLogStore() = default;

void ConstellationLogStore::StoreMessage(std::string_view histogram_name, uint8_t epoch,
                                         std::string message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  {
    // The message is copied into the preference here because it is moved into the map below. The
    // epoch becomes a decimal text key, so epoch 7 is stored under "7".
    ScopedDictPrefUpdate update(&local_state_, PrefName(cadence_));
    update->EnsureDict(base::NumberToString(epoch))->Set(histogram_name, message);
  }
  // 2.-3.
  EpochMetricKey key{epoch, std::string(histogram_name)};
  // The map copies the key and the set then takes it by move. In the opposite order the map would
  // be indexed with a moved-from key.
  messages_[key] = std::move(message);
  unsent_.insert(std::move(key));
}

void ConstellationLogStore::ClearAll() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  messages_.clear();
  unsent_.clear();
  // Staging is dropped too, so that a later MarkStagedLogAsSent returns early instead of acting on
  // a forgotten message. The current epoch is kept.
  staged_key_.reset();
  staged_log_.clear();
  local_state_.ClearPref(PrefName(cadence_));
}

bool ConstellationLogStore::has_unsent_logs() const {
  return !unsent_.empty();
}

bool ConstellationLogStore::has_staged_log() const {
  return staged_key_.has_value();
}

const std::string& ConstellationLogStore::staged_log() const {
  DCHECK(has_staged_log());
  return staged_log_;
}

const std::string& ConstellationLogStore::staged_log_hash() const {
  ReportUnsupported("staged_log_hash");
  return staged_log_hash_;
}

const std::string& ConstellationLogStore::staged_log_signature() const {
  ReportUnsupported("staged_log_signature");
  return staged_log_signature_;
}

std::optional<uint64_t> ConstellationLogStore::staged_log_user_id() const {
  ReportUnsupported("staged_log_user_id");
  return std::nullopt;
}

metrics::LogMetadata ConstellationLogStore::staged_log_metadata() const {
  return {};
}

void ConstellationLogStore::StageNextLog() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With an empty set, begin() would equal end() and could not be dereferenced, so callers check
  // has_unsent_logs() first.
  CHECK(has_unsent_logs());
  auto it = unsent_.begin();
  std::advance(it, UniformRandomIndex(unsent_.size()));
  staged_key_ = *it;
  // The text is copied, so staged_log() does not depend on the map entry staying in place.
  staged_log_ = messages_[*it];
  VLOG(2) << "ConstellationLogStore::StageNextLog: staged epoch = "
          << static_cast<int>(staged_key_->epoch)
          << ", histogram_name = " << staged_key_->histogram_name;
}

void ConstellationLogStore::DiscardStagedLog(std::string_view reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the staging is undone. The message stays in messages_, unsent_ and the preference, so a
  // later StageNextLog can pick it again.
  staged_key_.reset();
  staged_log_.clear();
}

void ConstellationLogStore::MarkStagedLogAsSent() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!staged_key_) {
    return;
  }
  messages_.erase(*staged_key_);
  unsent_.erase(*staged_key_);
  {
    ScopedDictPrefUpdate update(&local_state_, PrefName(cadence_));
    update->EnsureDict(base::NumberToString(staged_key_->epoch))
        ->Remove(staged_key_->histogram_name);
  }
  // The key is reset last because the removals above all read it. The epoch's dictionary stays in
  // the preference even when this was its last message.
  staged_key_.reset();
  staged_log_.clear();
}

void ConstellationLogStore::TrimAndPersistUnsentLogs(bool overwrite_in_memory_store) {
  ReportUnsupported("TrimAndPersistUnsentLogs");
}

void ConstellationLogStore::LoadPersistedUnsentLogs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  messages_.clear();
  unsent_.clear();
  // 2.
  std::vector<std::string> expired;
  for (const auto [epoch_text, epoch_value] : local_state_.GetDict(PrefName(cadence_))) {
    uint64_t number = 0;
    if (!base::StringToUint64(epoch_text, &number)) {
      continue;
    }
    const uint8_t epoch = static_cast<uint8_t>(number & 0xff);
    // The subtraction is unsigned in 64 bits, so an epoch above the current one gets a huge age
    // and expires like an old one: current 10 and epoch 11 give 2^64 - 1. For kTypical at 10,
    // epoch 7 has age 3 and stays, while epoch 6 has age 4 and goes.
    const uint64_t age = static_cast<uint64_t>(current_epoch_) - static_cast<uint64_t>(epoch);
    if (age >= KeptEpochs(cadence_)) {
      // Only noted here, because removing the entry now would change the dictionary while it is
      // being iterated.
      expired.push_back(epoch_text);
      continue;
    }
    const base::Value::Dict* epoch_dict = epoch_value.GetIfDict();
    if (!epoch_dict) {
      continue;
    }
    for (const auto [name, message] : *epoch_dict) {
      if (!message.is_string()) {
        continue;
      }
      EpochMetricKey key{epoch, name};
      messages_[key] = message.GetString();
      unsent_.insert(std::move(key));
    }
  }
  // 3.
  if (!expired.empty()) {
    // The update is opened only when something expired, so a load that drops nothing leaves the
    // preference untouched.
    ScopedDictPrefUpdate update(&local_state_, PrefName(cadence_));
    for (const std::string& epoch_text : expired) {
      update->Remove(epoch_text);
    }
  }
}

}  // namespace p3a
