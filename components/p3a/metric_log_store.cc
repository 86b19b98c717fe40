/*
 * Holds the answers of one cadence in memory and mirrors their changes into a local-state
 * dictionary. SetAnswer files a value under its name, StageNextLog picks an unsent name at random
 * and keeps its serialised text, and DiscardStagedLog marks that answer as sent, which rests it
 * until BeginNewPeriod. Between calls, unsent_ holds exactly the names in answers_ whose sent flag
 * is false, so code that changes one must keep the other in step. LoadPersistedUnsentLogs has to
 * run after construction to bring back what an earlier run stored.
 */
#include "components/p3a/metric_log_store.h"

#include <limits>
#include <utility>
#include <vector>

#include "base/debug/dump_without_crashing.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "components/p3a/metric_names.h"
#include "components/p3a/p3a_message.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace p3a {
namespace {

constexpr char kValueKey[] = "value";
constexpr char kSentKey[] = "sent";
constexpr char kTimestampKey[] = "timestamp";
// metric_names.cc lists this same name among the typical metrics, so the two spellings must change
// together.
constexpr char kSentAnswersCountHistogram[] = "Zelko.P3A.SentAnswersCount";

// Serves the parts of metrics::LogStore this store has no data for: the call is logged and a dump
// is taken, but the browser keeps running.
void ReportUnsupported(const char* operation) {
  LOG(ERROR) << "MetricLogStore: " << operation << " is not supported";
  base::debug::DumpWithoutCrashing();
}

// 0 gives 0, 1 to 4 give 1, 5 to 9 give 2, and 10 or more give 3, hence the exclusive maximum of 4
// where it is recorded.
int SentAnswersCountClass(size_t count) {
  if (count == 0) return 0;
  if (count < 5) return 1;
  if (count < 10) return 2;
  return 3;
}

}  // namespace

size_t UniformRandomIndex(size_t size) {
  CHECK_GT(size, 0u);
  const uint64_t n = size;
  // A plain remainder would favour small indices whenever 2^64 is not a multiple of n. limit is
  // the last draw of the final full run of n values: for n = 7, 2^64 leaves remainder 2, so the
  // top two draws are repeated. For a power of two the outer % n gives 0 and nothing is rejected.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() -
                         (std::numeric_limits<uint64_t>::max() % n + 1) % n;
  uint64_t draw;
  do {
    draw = base::RandUint64();
  } while (draw > limit);
  return static_cast<size_t>(draw % n);
}

// static
const char* MetricLogStore::PrefName(MetricCadence cadence, bool is_constellation) {
  // These are keys in stored preferences: renaming one would leave earlier answers behind unread.
  // The typical cadence carries no suffix.
  switch (cadence) {
    case MetricCadence::kSlow:
      return is_constellation ? "p3a.logs_constellation_prep_slow" : "p3a.logs_slow";
    case MetricCadence::kTypical:
      return is_constellation ? "p3a.logs_constellation_prep" : "p3a.logs";
    case MetricCadence::kExpress:
      return is_constellation ? "p3a.logs_constellation_prep_express" : "p3a.logs_express";
  }
  return "";
}

// static
void MetricLogStore::RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  // Must match the six names PrefName returns for the three cadences, and must run before a store
  // touches them, since PrefService needs a preference registered first.
  for (const char* name :
       {"p3a.logs", "p3a.logs_express", "p3a.logs_slow", "p3a.logs_constellation_prep",
        "p3a.logs_constellation_prep_express", "p3a.logs_constellation_prep_slow"}) {
    registry->RegisterDictionaryPref(name);
  }
}

MetricLogStore::MetricLogStore(MetricLogStoreDelegate& delegate, PrefService& local_state,
                               bool is_constellation, MetricCadence cadence)
    : delegate_(delegate),
      local_state_(local_state),
      cadence_(cadence),
      is_constellation_(is_constellation) {}

MetricLogStore::~MetricLogStore() = default;

void MetricLogStore::SetAnswer(std::string_view histogram_name, uint64_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. P2A answers are only ever sent as JSON.
  if (is_constellation_ && histogram_name.starts_with(kP2AMetricPrefix)) {
    return;
  }
  // 2.-3.
  auto [it, inserted] = answers_.try_emplace(std::string(histogram_name));
  AnswerEntry& entry = it->second;
  entry.value = value;
  if (!entry.sent) {
    unsent_.insert(it->first);
  }
  // 4.
  ScopedDictPrefUpdate update(&local_state_, pref_name());
  // EnsureDict reuses the stored entry, so a sent answer keeps its timestamp beside the sent mark.
  base::Value::Dict* dict = update->EnsureDict(histogram_name);
  // Stored as decimal text because base::Value has no 64-bit integer and a double loses precision
  // above 2^53.
  dict->Set(kValueKey, base::NumberToString(value));
  dict->Set(kSentKey, entry.sent);
}

void MetricLogStore::EraseAnswer(std::string_view histogram_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (auto it = answers_.find(histogram_name); it != answers_.end()) {
    answers_.erase(it);
  }
  if (auto it = unsent_.find(histogram_name); it != unsent_.end()) {
    unsent_.erase(it);
  }
  if (local_state_.GetDict(pref_name()).contains(histogram_name)) {
    ScopedDictPrefUpdate update(&local_state_, pref_name());
    update->Remove(histogram_name);
  }
  // Otherwise a later DiscardStagedLog would recreate the erased answer through answers_[].
  if (staged_name_ == histogram_name) {
    staged_name_.clear();
    staged_log_.clear();
  }
}

void MetricLogStore::ClearAll() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  answers_.clear();
  unsent_.clear();
  staged_name_.clear();
  staged_log_.clear();
  local_state_.ClearPref(pref_name());
}

void MetricLogStore::BeginNewPeriod() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ScopedDictPrefUpdate update(&local_state_, pref_name());
  // 1.
  for (auto it = answers_.begin(); it != answers_.end();) {
    AnswerEntry& entry = it->second;
    // An answer not sent yet carries over with its value, transient or not.
    if (!entry.sent) {
      ++it;
      continue;
    }
    if (delegate_.IsTransientMetric(it->first)) {
      // The preference entry goes first, because it->first dies with the erased node.
      update->Remove(it->first);
      it = answers_.erase(it);
      continue;
    }
    entry.sent = false;
    entry.sent_time = base::Time();
    base::Value::Dict* dict = update->EnsureDict(it->first);
    dict->Set(kSentKey, false);
    dict->Set(kTimestampKey, 0.0);
    ++it;
  }
  // 2. The kept answers that were sent in the ending period.
  if (cadence_ == MetricCadence::kTypical) {
    // unsent_ still describes the ending period here, so it may be rebuilt only afterwards. Sent
    // transient answers are already gone: 5 plain and 2 transient answers, all sent, count as 5 -
    // 0 = 5, class 2.
    const size_t sent = answers_.size() - unsent_.size();
    base::UmaHistogramExactLinear(kSentAnswersCountHistogram, SentAnswersCountClass(sent), 4);
  }
  // 3.
  unsent_.clear();
  for (const auto& [name, entry] : answers_) {
    unsent_.insert(name);
  }
}

std::string_view MetricLogStore::StagedUploadType() const {
  DCHECK(has_staged_log());
  return UploadTypeForMetric(staged_name_);
}

bool MetricLogStore::has_unsent_logs() const {
  return !unsent_.empty();
}

bool MetricLogStore::has_staged_log() const {
  return !staged_name_.empty();
}

const std::string& MetricLogStore::staged_log() const {
  DCHECK(has_staged_log());
  return staged_log_;
}

const std::string& MetricLogStore::staged_log_hash() const {
  ReportUnsupported("staged_log_hash");
  return staged_log_hash_;
}

const std::string& MetricLogStore::staged_log_signature() const {
  ReportUnsupported("staged_log_signature");
  return staged_log_signature_;
}

std::optional<uint64_t> MetricLogStore::staged_log_user_id() const {
  ReportUnsupported("staged_log_user_id");
  return std::nullopt;
}

metrics::LogMetadata MetricLogStore::staged_log_metadata() const {
  return {};
}

void MetricLogStore::StageNextLog() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(has_unsent_logs());
  // 1.
  auto it = unsent_.begin();
  // The set is sorted by name; the random step keeps the sending order from following it.
  std::advance(it, UniformRandomIndex(unsent_.size()));
  staged_name_ = *it;
  // 2.-4.
  const uint64_t value = answers_[staged_name_].value;
  const std::string_view upload_type = UploadTypeForMetric(staged_name_);
  staged_log_ =
      delegate_.SerializeAnswer(staged_name_, value, cadence_, is_constellation_, upload_type);
  // 5.
  VLOG(2) << "MetricLogStore::StageNextLog: staged " << staged_name_;
}

void MetricLogStore::DiscardStagedLog(std::string_view reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (staged_name_.empty()) {
    return;
  }
  // 2.-3.
  AnswerEntry& entry = answers_[staged_name_];
  entry.sent = true;
  entry.sent_time = base::Time::Now();
  {
    ScopedDictPrefUpdate update(&local_state_, pref_name());
    base::Value::Dict* dict = update->EnsureDict(staged_name_);
    // Persisted so that a restart within the period does not send the answer again.
    dict->Set(kSentKey, true);
    dict->Set(kTimestampKey, entry.sent_time.InSecondsFSinceUnixEpoch());
  }
  // 4.-5.
  unsent_.erase(staged_name_);
  staged_name_.clear();
  staged_log_.clear();
}

// Does nothing, because DiscardStagedLog sets the sent mark; until that call the answer stays
// unsent.
void MetricLogStore::MarkStagedLogAsSent() {}

void MetricLogStore::TrimAndPersistUnsentLogs(bool overwrite_in_memory_store) {
  ReportUnsupported("TrimAndPersistUnsentLogs");
}

void MetricLogStore::LoadPersistedUnsentLogs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Removed only after the loop, since removing entries from the dictionary being iterated would
  // invalidate the iteration.
  std::vector<std::string> obsolete;
  const base::Value::Dict& stored = local_state_.GetDict(pref_name());
  for (const auto [name, value] : stored) {
    // 1.
    if (!delegate_.IsCollectedMetric(name)) {
      obsolete.push_back(name);
      continue;
    }
    const base::Value::Dict* dict = value.GetIfDict();
    if (!dict) {
      LOG(ERROR) << "MetricLogStore: entry of " << name << " is not a dictionary";
      // A malformed entry ends the load: entries before it stay loaded, later ones are not read,
      // and obsolete names remain stored.
      return;
    }
    // 2.
    const std::string* value_text = dict->FindString(kValueKey);
    uint64_t answer = 0;
    if (!value_text || !base::StringToUint64(*value_text, &answer)) {
      LOG(ERROR) << "MetricLogStore: bad value of " << name;
      return;
    }
    // 3.
    const std::optional<bool> sent = dict->FindBool(kSentKey);
    if (!sent) {
      LOG(ERROR) << "MetricLogStore: bad sent mark of " << name;
      return;
    }
    // 4.
    base::Time sent_time;
    if (const base::Value* timestamp = dict->Find(kTimestampKey)) {
      if (timestamp->is_int() || timestamp->is_double()) {
        sent_time = base::Time::FromSecondsSinceUnixEpoch(timestamp->GetDouble());
      }
      // Sent needs a real time and unsent a null one. A stored 0 becomes the null time, so 0
      // passes for an unsent answer and fails for a sent one. Entries without a timestamp skip
      // this test.
      if (*sent == sent_time.is_null()) {
        LOG(ERROR) << "MetricLogStore: sent mark and time of " << name << " disagree";
        return;
      }
    }
    // 5.
    answers_[name] = AnswerEntry{answer, *sent, sent_time};
    if (!*sent) {
      unsent_.insert(name);
    } else {
      // Matters when the name is already in memory as unsent: the set must follow the loaded mark.
      unsent_.erase(name);
    }
  }
  if (!obsolete.empty()) {
    ScopedDictPrefUpdate update(&local_state_, pref_name());
    for (const std::string& name : obsolete) {
      update->Remove(name);
    }
  }
}

}  // namespace p3a
