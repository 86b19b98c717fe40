/*
 * Turns histogram samples into answers and passes them to the message manager. A sample reaches
 * OnHistogramChanged, which reads the bucket index from the histogram's delta and randomises it
 * for P2A names; OnSampleOnMainThread then either holds the answer until Init or lets ApplyBucket
 * record or withdraw it. The calls must come in the order construction,
 * ObserveCollectedHistograms, Init. Metrics registered at run time are kept both in memory and in
 * a preference, so the next start observes them again.
 */
#include "components/p3a/p3a_service.h"

#include <limits>
#include <utility>
#include <vector>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_samples.h"
#include "base/rand_util.h"
#include "base/values.h"
#include "components/p3a/constellation_log_store.h"
#include "components/p3a/metric_log_store.h"
#include "components/p3a/metric_names.h"
#include "components/p3a/rotation_scheduler.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace p3a {
namespace {

// e raised to epsilon = 2.1.
constexpr double kExpEpsilon = 8.166169912567652;

}  // namespace

// Keeps the true answer with probability e^2.1 / (m + e^2.1 - 1) and otherwise picks one of the
// others evenly. For m = 10 that is 8.166 / 17.166 = 0.4757 for the true answer and 0.0583 for
// each other one, a ratio of e^2.1. true_bucket must be below answer_count.
uint64_t PerturbBucket(uint64_t answer_count, uint64_t true_bucket) {
  const double m = static_cast<double>(answer_count);
  // 1.-3.
  const double keep = kExpEpsilon / (m + kExpEpsilon - 1);
  // A double holds 53 bits exactly, so x is an even draw from 0 up to but not including 1.
  const double x = static_cast<double>(base::RandUint64() & ((uint64_t{1} << 53) - 1)) /
                   static_cast<double>(uint64_t{1} << 53);
  // With one answer or none there is nothing to swap to, and others below would be 0 or wrap
  // around.
  if (x < keep || answer_count <= 1) {
    return true_bucket;
  }
  // 4. Uniform over the other m - 1 answers.
  const uint64_t others = answer_count - 1;
  // The largest multiple of others that fits. Draws at or above it are repeated, since a plain
  // remainder would favour the low indexes. With others = 9 the top seven 64-bit values are
  // redrawn.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() -
                         std::numeric_limits<uint64_t>::max() % others;
  uint64_t draw;
  do {
    draw = base::RandUint64();
  } while (draw >= limit);
  const uint64_t index = draw % others;
  // Steps over the true answer: for true bucket 4 of 10, index 3 stays 3, 4 becomes 5 and 8
  // becomes 9.
  return index < true_bucket ? index : index + 1;
}

// static
void P3AService::RegisterLocalStatePrefs(PrefRegistrySimple* registry, bool first_run) {
  // 1.
  MetricLogStore::RegisterLocalStatePrefs(registry);
  ConstellationLogStore::RegisterLocalStatePrefs(registry);
  StarRandomnessMeta::RegisterServerInfoPrefs(registry);
  RotationScheduler::RegisterLocalStatePrefs(registry);
  // 2.-4.
  registry->RegisterBooleanPref(kP3AEnabled, true);
  // first_run is only the default here; a value the user's profile already stores wins over it.
  registry->RegisterBooleanPref(kP3ANoticeAcknowledged, first_run);
  registry->RegisterDictionaryPref(kDynamicMetricsDictPref);
}

// Restores only the cadences of the stored dynamic metrics; their observers come with
// ObserveCollectedHistograms. The message manager receives the address of config_ and a reference
// to this service, and config_ is declared before it so that it is destroyed after it.
P3AService::P3AService(PrefService& local_state, std::string channel,
                       std::string week_of_install, P3AConfig config)
    : local_state_(local_state), config_(std::move(config)) {
  // 2.
  for (const auto [name, value] : local_state_.GetDict(kDynamicMetricsDictPref)) {
    std::optional<MetricCadence> cadence =
        value.is_int() ? MetricCadenceFromInt(value.GetInt()) : std::nullopt;
    if (!cadence) {
      // Only this service writes the dictionary, and only 0 to 2.
      LOG(ERROR) << "P3AService: ignoring dynamic metric " << name << " of unknown cadence";
      // The entry stays in the preference until the same name is registered again and overwrites
      // it.
      continue;
    }
    dynamic_metric_cadences_[name] = *cadence;
  }
  // 3.
  message_manager_ = std::make_unique<MessageManager>(local_state_, &config_, *this,
                                                      std::move(channel),
                                                      std::move(week_of_install));
}

P3AService::~P3AService() = default;

// Whoever holds the returned observer decides how long the histogram is watched: releasing it ends
// the watch.
std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver> P3AService::Observe(
    const std::string& histogram_name) {
  // Made on this sequence, so samples recorded anywhere arrive here, and
  // never once the observer (owned by the service) is gone.
  return std::make_unique<base::StatisticsRecorder::ScopedHistogramSampleObserver>(
      histogram_name,
      base::BindRepeating(&P3AService::OnHistogramChanged, base::Unretained(this)));
}

void P3AService::ObserveCollectedHistograms() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  for (auto list : {TypicalMetricNames(), ExpressMetricNames(), SlowMetricNames()}) {
    for (std::string_view name : list) {
      histogram_sample_callbacks_.push_back(Observe(std::string(name)));
    }
  }
  // 2.
  const auto dynamic = dynamic_metric_cadences_;
  // RegisterDynamicMetric refills the map from the copy. It returns early for a name that already
  // has an observer, so this must run before features register metrics, or their cleared cadences
  // would not come back.
  dynamic_metric_cadences_.clear();
  for (const auto& [name, cadence] : dynamic) {
    RegisterDynamicMetric(name, cadence);
  }
}

// Start may notify rotation observers before it returns, so those who want the first rotations
// must subscribe before this call.
void P3AService::Init(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(!initialized_);
  // 1.-3.
  message_manager_->Start(std::move(url_loader_factory));
  initialized_ = true;
  VLOG(2) << "P3AService::Init() Done!";
  // 4.
  for (const auto& [name, bucket] : histogram_values_) {
    // The enabled preference is checked now, at replay, and a held suspended bucket becomes a
    // withdrawal.
    ApplyBucket(name, bucket);
  }
  histogram_values_.clear();
}

// The first registration wins: a repeat with another cadence changes neither the map nor the
// preference. The last parameter is ignored.
void P3AService::RegisterDynamicMetric(const std::string& histogram_name,
                                       MetricCadence cadence, bool unused) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (dynamic_metric_observers_.contains(histogram_name)) {
    return;
  }
  // 2.-4.
  dynamic_metric_cadences_[histogram_name] = cadence;
  dynamic_metric_observers_[histogram_name] = Observe(histogram_name);
  ScopedDictPrefUpdate update(&local_state_, kDynamicMetricsDictPref);
  // Stored as a number, which the constructor turns back into a cadence at the next start.
  update->Set(histogram_name, static_cast<int>(cadence));
}

void P3AService::RemoveDynamicMetric(const std::string& histogram_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (!dynamic_metric_cadences_.contains(histogram_name)) {
    return;
  }
  // 2.-4.
  message_manager_->DropMetricValue(histogram_name);
  // Done after the drop above, so DynamicMetricCadence still knows the name while the manager
  // withdraws its answer.
  dynamic_metric_observers_.erase(histogram_name);
  dynamic_metric_cadences_.erase(histogram_name);
  ScopedDictPrefUpdate update(&local_state_, kDynamicMetricsDictPref);
  update->Remove(histogram_name);
}

// The callback stays registered as long as the caller keeps the returned subscription.
base::CallbackListSubscription P3AService::AddRotationObserver(RotationCallback callback) {
  return rotation_callbacks_.Add(std::move(callback));
}

base::CallbackListSubscription P3AService::AddMetricCycledObserver(
    MetricCycledCallback callback) {
  return metric_cycled_callbacks_.Add(std::move(callback));
}

std::optional<MetricCadence> P3AService::DynamicMetricCadence(std::string_view name) const {
  auto it = dynamic_metric_cadences_.find(name);
  if (it == dynamic_metric_cadences_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void P3AService::NotifyRotation(MetricCadence cadence, bool is_constellation) {
  rotation_callbacks_.Notify(cadence, is_constellation);
}

void P3AService::NotifyMetricCycled(const std::string& histogram_name, bool is_constellation) {
  metric_cycled_callbacks_.Notify(histogram_name, is_constellation);
}

// Read from the preference on each call, so a change by the user takes effect with the next
// sample.
bool P3AService::IsEnabled() const {
  return local_state_.GetBoolean(kP3AEnabled);
}

void P3AService::OnHistogramChanged(std::string_view histogram_name, uint64_t name_hash,
                                    base::HistogramBase::Sample sample) {
  // 1.-2.
  base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(histogram_name);
  if (!histogram) {
    return;
  }
  // Takes everything recorded since the last snapshot and marks it as seen. If samples 6 and 3
  // both arrive before the first callback, that callback gets both and the second finds an empty
  // delta.
  std::unique_ptr<base::HistogramSamples> delta = histogram->SnapshotDelta();
  if (delta->TotalCount() == 0) {
    return;
  }
  const std::string name(histogram_name);
  // 3.
  if (sample == kSuspendedMetricValue) {
    OnSampleOnMainThread(name, sample, kSuspendedMetricBucket);
    return;
  }
  // 4.
  std::optional<size_t> bucket = delta->FirstNonEmptyBucketIndex();
  if (!bucket) {
    LOG(ERROR) << "Only linear histograms are supported at the moment!";
    base::debug::DumpWithoutCrashing();
    return;
  }
  uint64_t answer = *bucket;
  // 5.
  if (histogram_name.starts_with(kP2AMetricPrefix)) {
    // There is one more boundary than buckets, and the last bucket is the overflow. An exact
    // linear histogram with maximum 9 has 11 boundaries and so 9 answers, 0 to 8. Fewer than two
    // boundaries give 0 answers, and the sample is dropped below.
    const size_t boundaries = histogram->ranges().size();
    const uint64_t answer_count = boundaries >= 2 ? boundaries - 2 : 0;
    VLOG(2) << "P2A metric " << name << " has bucket count " << answer_count;
    if (answer >= answer_count) {
      // An overflow sample lies outside the answers the perturbation covers.
      LOG(ERROR) << "P3AService: dropping P2A sample outside its answers: " << name;
      return;
    }
    // Randomised before the answer is held or recorded, so neither histogram_values_ nor the
    // manager gets the true bucket.
    answer = PerturbBucket(answer_count, answer);
  }
  // 6.
  OnSampleOnMainThread(name, sample, answer);
}

void P3AService::OnSampleOnMainThread(const std::string& histogram_name,
                                      base::HistogramBase::Sample sample, uint64_t bucket) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(2) << "P3AService::OnHistogramChanged: histogram_name = " << histogram_name
          << " Sample = " << sample << " bucket = " << bucket;
  if (initialized_) {
    ApplyBucket(histogram_name, bucket);
  } else {
    // A later sample replaces the held one, so Init applies one answer per name.
    histogram_values_[histogram_name] = bucket;
  }
}

void P3AService::ApplyBucket(std::string_view histogram_name, uint64_t bucket) {
  // Comes before the enabled check, so an answer can be withdrawn while statistics are off.
  if (bucket == kSuspendedMetricBucket) {
    message_manager_->DropMetricValue(histogram_name);
    return;
  }
  // What is recorded while statistics are off is never kept for later.
  if (!IsEnabled()) {
    return;
  }
  message_manager_->RecordMetricValue(histogram_name, bucket);
}

}  // namespace p3a
