/*
 * Keeps metric answers in stores per cadence and moves them to the uploader along two paths. On
 * the JSON path a scheduler tick stages an answer and uploads it. On the Constellation path a prep
 * tick first has the helper turn the answer into a message, which goes to a send store, and a
 * second scheduler uploads it from there. Upload results and helper answers come back as callbacks
 * whose cadence picks the store and scheduler from the maps. The stores exist from construction
 * on, so values can be recorded before Start, but nothing moves until Start has made the
 * schedulers.
 */
#include "components/p3a/message_manager.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "components/p3a/constellation_helper.h"
#include "components/p3a/constellation_log_store.h"
#include "components/p3a/metric_names.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/p3a_uploader.h"
#include "components/p3a/pref_names.h"
#include "components/p3a/rotation_scheduler.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/p3a/upload_scheduler.h"
#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace p3a {

// With the defaults below, Constellation is on and neither JSON deprecation is, so an answer takes
// both paths.
BASE_FEATURE(kConstellation, "ZelkoP3AConstellation", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kTypicalJSONDeprecation, "ZelkoP3ATypicalJSONDeprecation",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kOtherJSONDeprecation, "ZelkoP3AOtherJSONDeprecation",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

// Ticks this soon after a rotation of their kind find nothing worth sending.
constexpr base::TimeDelta kPostRotationPause = base::Microseconds(29'999'999);

bool ConstellationEnabled() {
  return base::FeatureList::IsEnabled(kConstellation);
}

// The typical cadence has a switch of its own; the express and slow ones share the other.
bool JsonEnabled(MetricCadence cadence) {
  if (cadence == MetricCadence::kTypical) {
    return !base::FeatureList::IsEnabled(kTypicalJSONDeprecation);
  }
  return !base::FeatureList::IsEnabled(kOtherJSONDeprecation);
}

// Returns a borrowed pointer, or null when the cadence has no entry. Null is how callers learn
// that a path is switched off or that its scheduler has not been made yet.
template <typename T>
T* Find(const std::map<MetricCadence, std::unique_ptr<T>>& map, MetricCadence cadence) {
  auto it = map.find(cadence);
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

// Builds the stores for the enabled paths. The message meta is filled first because
// SerializeAnswer builds reports from it, and the stores are given this object to call.
MessageManager::MessageManager(PrefService& local_state, const P3AConfig* config,
                               MessageManagerClient& client, std::string channel,
                               std::string week_of_install)
    : local_state_(local_state), config_(config), client_(client) {
  // 1.
  message_meta_.Fill(local_state_, std::move(channel), week_of_install);
  // 2.
  for (MetricCadence cadence : kAllMetricCadences) {
    if (JsonEnabled(cadence)) {
      auto store = std::make_unique<MetricLogStore>(*this, local_state_, false, cadence);
      store->LoadPersistedUnsentLogs();
      json_log_stores_[cadence] = std::move(store);
    }
    if (ConstellationEnabled()) {
      auto prep = std::make_unique<MetricLogStore>(*this, local_state_, true, cadence);
      prep->LoadPersistedUnsentLogs();
      constellation_prep_log_stores_[cadence] = std::move(prep);
      // Unlike the two stores above, this one is not loaded here: OnRandomnessServerInfoReady does
      // that once it can tell the store the current epoch.
      constellation_send_log_stores_[cadence] =
          std::make_unique<ConstellationLogStore>(local_state_, cadence);
    }
  }
}

MessageManager::~MessageManager() = default;

// The order counts: the uploader and helper must exist before a tick can use them, and the server
// info is requested last, when the objects its answer touches are in place.
void MessageManager::Start(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-2. Bound weakly: these objects are owned and destroyed first, but a
  // weak pointer costs nothing and survives reordering.
  uploader_ = std::make_unique<P3AUploader>(
      url_loader_factory,
      base::BindRepeating(&MessageManager::UploadFinished, weak_factory_.GetWeakPtr()), config_);
  if (ConstellationEnabled()) {
    constellation_helper_ = std::make_unique<ConstellationHelper>(
        local_state_, url_loader_factory,
        base::BindRepeating(&MessageManager::OnNewConstellationMessage,
                            weak_factory_.GetWeakPtr()),
        base::BindRepeating(&MessageManager::OnRandomnessServerInfoReady,
                            weak_factory_.GetWeakPtr()),
        config_);
  }
  // 3.
  for (const auto& [cadence, store] : json_log_stores_) {
    auto scheduler = std::make_unique<UploadScheduler>(
        base::BindRepeating(&MessageManager::StartScheduledUpload, weak_factory_.GetWeakPtr(),
                            false, cadence),
        config_->randomize_upload_interval_, config_->average_upload_interval_);
    scheduler->Start();
    json_upload_schedulers_[cadence] = std::move(scheduler);
  }
  // 4. May rotate (and so call RotateJson) before it returns.
  rotation_scheduler_ = std::make_unique<RotationScheduler>(
      local_state_, config_,
      base::BindRepeating(&MessageManager::RotateJson, weak_factory_.GetWeakPtr()),
      base::BindRepeating(&MessageManager::RotateConstellation, weak_factory_.GetWeakPtr()));
  // 5.
  if (!ConstellationEnabled()) {
    return;
  }
  for (MetricCadence cadence : kAllMetricCadences) {
    // Made but not started. OnRandomnessServerInfoReady starts it when the epoch is known, so it
    // has to be in the map before the RequestServerInfo call at the end of this loop.
    constellation_prep_schedulers_[cadence] = std::make_unique<UploadScheduler>(
        base::BindRepeating(&MessageManager::StartScheduledConstellationPrep,
                            weak_factory_.GetWeakPtr(), cadence),
        config_->randomize_upload_interval_, config_->average_upload_interval_);
    auto upload = std::make_unique<UploadScheduler>(
        base::BindRepeating(&MessageManager::StartScheduledUpload, weak_factory_.GetWeakPtr(),
                            true, cadence),
        config_->randomize_upload_interval_, config_->average_upload_interval_);
    // Uploading needs no server info, so this scheduler starts at once; until the send store has
    // something to send, its ticks end with nothing to stage.
    upload->Start();
    constellation_upload_schedulers_[cadence] = std::move(upload);
    constellation_helper_->star_randomness_meta()->RequestServerInfo(cadence);
  }
}

// Reads the preference on each call, so a change takes effect at the next tick.
bool MessageManager::IsConsentGiven() const {
  return local_state_.GetBoolean(kP3AEnabled);
}

// `only_for_constellation` has three states: unset records on both paths, true on Constellation
// alone, false on JSON alone. That is why the two tests below use opposite defaults. With true and
// the Constellation feature off, nothing is recorded.
void MessageManager::RecordMetricValue(std::string_view histogram_name, uint64_t bucket,
                                       std::optional<bool> only_for_constellation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const MetricCadence cadence = CadenceOfMetric(histogram_name);
  if (ConstellationEnabled() && only_for_constellation.value_or(true)) {
    if (MetricLogStore* prep = Find(constellation_prep_log_stores_, cadence)) {
      prep->SetAnswer(histogram_name, bucket);
    }
  }
  if (!only_for_constellation.value_or(false)) {
    if (MetricLogStore* json = Find(json_log_stores_, cadence)) {
      json->SetAnswer(histogram_name, bucket);
    }
  }
}

// Goes through all cadences instead of asking CadenceOfMetric, whose result depends on the client
// and may differ from the one under which the answer was recorded. `only_for_constellation`
// selects the paths as in RecordMetricValue.
void MessageManager::DropMetricValue(std::string_view histogram_name,
                                     std::optional<bool> only_for_constellation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (MetricCadence cadence : kAllMetricCadences) {
    if (!only_for_constellation.value_or(false)) {
      if (MetricLogStore* json = Find(json_log_stores_, cadence)) {
        json->EraseAnswer(histogram_name);
      }
    }
    if (ConstellationEnabled() && only_for_constellation.value_or(true)) {
      if (MetricLogStore* prep = Find(constellation_prep_log_stores_, cadence)) {
        prep->EraseAnswer(histogram_name);
      }
    }
  }
}

// One upload tick for one path and cadence. Apart from the consent exit, a tick that found its
// store and scheduler must end in the scheduler's UploadFinished, either here or through the
// uploader's callback, or the scheduler idles. A JSON tick also reads rotation_scheduler_
// unchecked, so it must not run before Start has set that member.
void MessageManager::StartScheduledUpload(bool is_constellation, MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The two store types share just the LogStore base, so one branch is cast to give the
  // conditional expression a common type.
  metrics::LogStore* store = is_constellation
                                 ? static_cast<metrics::LogStore*>(
                                       Find(constellation_send_log_stores_, cadence))
                                 : Find(json_log_stores_, cadence);
  UploadScheduler* scheduler = is_constellation ? Find(constellation_upload_schedulers_, cadence)
                                                : Find(json_upload_schedulers_, cadence);
  if (!store || !scheduler) {
    return;
  }
  // 1. Without consent nothing leaves, and nothing kept for later either:
  // what the store holds is dropped; the scheduler idles until restart.
  if (!IsConsentGiven()) {
    if (is_constellation) {
      Find(constellation_send_log_stores_, cadence)->ClearAll();
    } else {
      Find(json_log_stores_, cadence)->ClearAll();
    }
    VLOG(2) << "MessageManager: statistics are off; dropped the stored reports";
    return;
  }
  // 2.
  const std::string prefix = std::string("MessageManager::StartScheduledUpload (") +
                             (is_constellation ? "Constellation" : "JSON") + ", " +
                             std::string(MetricCadenceName(cadence)) + ")";
  // 4.
  if (!is_constellation &&
      base::Time::Now() - rotation_scheduler_->LastJsonRotation(cadence) <= kPostRotationPause) {
    // Times are in whole microseconds, so at most 29,999,999 of them means less than 30 seconds: a
    // tick 29.9 seconds after the rotation stops here, one at exactly 30 goes on. Reporting true
    // keeps the skipped tick from counting as a failure.
    scheduler->UploadFinished(true);
    return;
  }
  // 5.-6.
  VLOG(2) << prefix << " at " << base::Time::Now();
  if (!store->has_unsent_logs()) {
    scheduler->UploadFinished(true);
    VLOG(2) << prefix << " - Nothing to stage.";
    return;
  }
  // 7.
  if (!store->has_staged_log()) {
    // A log still staged from a failed upload is not replaced, so the same report is sent again
    // before another is taken.
    store->StageNextLog();
  }
  const std::string log = store->staged_log();
  std::string upload_type;
  if (is_constellation) {
    // The upload type is looked up from the metric name in the staged key, so a log has to be
    // staged by now.
    upload_type = std::string(UploadTypeForMetric(
        Find(constellation_send_log_stores_, cadence)->staged_key()->histogram_name));
  } else {
    upload_type = std::string(Find(json_log_stores_, cadence)->StagedUploadType());
  }
  // 8.
  VLOG(2) << prefix << " - Uploading " << log.size() << " bytes";
  // The result comes back to UploadFinished with the same path and cadence, which finds this store
  // and scheduler again.
  uploader_->UploadLog(log, upload_type, is_constellation, cadence);
}

// Settles the upload that StartScheduledUpload began. On success the staged log is discarded, on
// failure it stays; either way the scheduler is told last, when the store is up to date.
void MessageManager::UploadFinished(bool ok, int response_code, bool is_constellation,
                                    MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  VLOG(2) << "MessageManager::UploadFinished ok = " << ok
          << " HTTP response = " << response_code;
  // A collector that answered with an error status did not take the report:
  // it stays staged and is sent again after the back-off.
  ok = ok && response_code >= 200 && response_code < 300;
  // 2.
  if (config_->ignore_server_errors_) {
    // Placed after the status check so that it overrides that too: a 503 would keep the report
    // staged, but with this setting it counts as sent and the report is discarded.
    ok = true;
  }
  UploadScheduler* scheduler = is_constellation ? Find(constellation_upload_schedulers_, cadence)
                                                : Find(json_upload_schedulers_, cadence);
  if (!scheduler) {
    return;
  }
  // 3.-4.
  if (ok) {
    if (is_constellation) {
      // The client is not notified on this path, because OnNewConstellationMessage did so when the
      // message was made.
      ConstellationLogStore* store = Find(constellation_send_log_stores_, cadence);
      store->MarkStagedLogAsSent();
      store->DiscardStagedLog();
    } else {
      MetricLogStore* store = Find(json_log_stores_, cadence);
      // The name belongs to the staged log, so it has to be read before the discard below. With
      // nothing staged there is no metric to announce.
      if (store->has_staged_log()) {
        client_.NotifyMetricCycled(store->staged_histogram_name(), false);
      }
      store->MarkStagedLogAsSent();
      store->DiscardStagedLog();
    }
  }
  // 5.
  scheduler->UploadFinished(ok);
}

// One prep tick: stages an answer and asks the helper to make a message of it. The outcome arrives
// in OnNewConstellationMessage, and the answer stays staged until then.
void MessageManager::StartScheduledConstellationPrep(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MetricLogStore* store = Find(constellation_prep_log_stores_, cadence);
  UploadScheduler* scheduler = Find(constellation_prep_schedulers_, cadence);
  if (!store || !scheduler || !constellation_helper_) {
    return;
  }
  // 1.
  if (!IsConsentGiven()) {
    // As with uploads, the scheduler is not told anything, so it idles after the stored answers
    // are dropped.
    store->ClearAll();
    return;
  }
  // 2.
  if (base::Time::Now() - rotation_scheduler_->LastConstellationRotation(cadence) <=
      kPostRotationPause) {
    // The same pause of just under 30 seconds as for JSON, but measured from this cadence's last
    // Constellation rotation.
    scheduler->UploadFinished(true);
    return;
  }
  // 3.-4.
  VLOG(2) << "MessageManager::StartScheduledConstellationPrep - starting";
  if (!store->has_unsent_logs()) {
    scheduler->UploadFinished(true);
    VLOG(2) << "MessageManager::StartScheduledConstellationPrep - Nothing to stage.";
    return;
  }
  // 5.
  if (!store->has_staged_log()) {
    store->StageNextLog();
  }
  const std::string log = store->staged_log();
  const std::string name = store->staged_histogram_name();
  VLOG(2) << "MessageManager::StartScheduledConstellationPrep - Requesting randomness for "
             "histogram: "
          << name;
  // 6.
  if (!constellation_helper_->PrepareMessage(name, cadence, log)) {
    // The request was not started, so the failure is reported here instead of in
    // OnNewConstellationMessage.
    scheduler->UploadFinished(false);
  }
}

// Ends a prep tick: moves a finished message into the send store, or reports the failure and
// leaves the answer staged for another try.
void MessageManager::OnNewConstellationMessage(const std::string& histogram_name,
                                               MetricCadence cadence, uint8_t epoch,
                                               std::optional<std::string> message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  VLOG(2) << "MessageManager::OnNewConstellationMessage: has val? " << message.has_value();
  UploadScheduler* scheduler = Find(constellation_prep_schedulers_, cadence);
  if (!scheduler) {
    return;
  }
  // 3.
  if (!message) {
    scheduler->UploadFinished(false);
    return;
  }
  // 2.
  Find(constellation_send_log_stores_, cadence)
      ->StoreMessage(histogram_name, epoch, std::move(*message));
  // The answer is given up only after its message is in the send store. From here on the upload
  // scheduler for this cadence takes over.
  Find(constellation_prep_log_stores_, cadence)->DiscardStagedLog();
  scheduler->UploadFinished(true);
  // For Constellation a metric has cycled once its message is made, before any upload; JSON
  // announces it after the upload.
  client_.NotifyMetricCycled(histogram_name, true);
}

// Brings the Constellation path in line with the server's epoch, both at start and after each
// rotation. New period, send store and epoch are dealt with before the prep scheduler starts, so
// that no tick runs against the previous state.
void MessageManager::OnRandomnessServerInfoReady(MetricCadence cadence,
                                                 const RandomnessServerInfo* server_info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (!server_info || !ConstellationEnabled()) {
    // Without info there is no epoch to prepare messages for, so prep is not started here.
    return;
  }
  // 2.
  VLOG(2) << "MessageManager::OnRandomnessServerInfoReady; epoch change = "
          << server_info->epoch_changed;
  // 3.
  if (server_info->epoch_changed) {
    // Tied to a change of epoch, not to the arrival of info: a repeated answer for the same epoch
    // leaves the current period alone.
    Find(constellation_prep_log_stores_, cadence)->BeginNewPeriod();
    client_.NotifyRotation(cadence, true);
  }
  // 4.
  ConstellationLogStore* send = Find(constellation_send_log_stores_, cadence);
  // The store learns the epoch before it loads what was persisted. Keep this order.
  send->set_current_epoch(server_info->current_epoch);
  send->LoadPersistedUnsentLogs();
  // 5. The scheduler exists unless the info came from the cache while the
  // manager was still starting; then step 5 of Start starts it.
  if (UploadScheduler* prep = Find(constellation_prep_schedulers_, cadence)) {
    prep->Start();
  }
  // 6.
  if (rotation_scheduler_) {
    // Arms the timer for the next epoch, whose RotateConstellation asks for info again and so
    // leads back here. The member is still null while Start is constructing the scheduler, hence
    // the check.
    rotation_scheduler_->InitConstellationTimer(cadence, server_info->next_epoch_time);
  }
}

// May run inside the rotation scheduler's constructor, before rotation_scheduler_ is assigned, so
// it must not use that member. The client is told even when this cadence has no JSON store.
void MessageManager::RotateJson(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(2) << "MessageManager doing json rotation at " << base::Time::Now();
  if (MetricLogStore* store = Find(json_log_stores_, cadence)) {
    store->BeginNewPeriod();
  }
  client_.NotifyRotation(cadence, false);
}

// Only begins the rotation. The new period starts in OnRandomnessServerInfoReady, once the server
// confirms that the epoch has changed.
void MessageManager::RotateConstellation(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ConstellationEnabled() || !constellation_helper_) {
    return;
  }
  if (UploadScheduler* prep = Find(constellation_prep_schedulers_, cadence)) {
    // Holds back new prep ticks while the info is on its way; the answer starts the scheduler
    // again. The upload scheduler keeps running, so messages already made can still go out.
    prep->Stop();
  }
  VLOG(2) << "MessageManager doing Constellation rotation at " << base::Time::Now();
  constellation_helper_->star_randomness_meta()->RequestServerInfo(cadence);
}

// Express is tested before slow, and the built-in lists count as much as the client's dynamic
// cadence. A metric listed as slow but dynamically express is express, and a name known to neither
// falls back to typical.
MetricCadence MessageManager::CadenceOfMetric(std::string_view histogram_name) const {
  const std::optional<MetricCadence> dynamic = client_.DynamicMetricCadence(histogram_name);
  if (IsExpressMetric(histogram_name) || dynamic == MetricCadence::kExpress) {
    return MetricCadence::kExpress;
  }
  if (IsSlowMetric(histogram_name) || dynamic == MetricCadence::kSlow) {
    return MetricCadence::kSlow;
  }
  return MetricCadence::kTypical;
}

// Stamps the shared message meta with the current time on each call, so the survey date is that of
// serialization, not of recording. The cadence matters to JSON alone, and a JSON write that fails
// gives an empty string.
std::string MessageManager::SerializeAnswer(std::string_view histogram_name, uint64_t value,
                                            MetricCadence cadence, bool is_constellation,
                                            std::string_view upload_type) {
  message_meta_.survey_date = base::Time::Now();
  if (is_constellation) {
    return BuildConstellationLayers(histogram_name, value, message_meta_, upload_type);
  }
  return base::WriteJson(
             BuildJsonReport(histogram_name, value, cadence, message_meta_, upload_type))
      .value_or("");
}

// A metric counts as collected if it is in one of the three lists or if the client gives it a
// dynamic cadence, whichever that is.
bool MessageManager::IsCollectedMetric(std::string_view histogram_name) const {
  return IsTypicalMetric(histogram_name) || IsExpressMetric(histogram_name) ||
         IsSlowMetric(histogram_name) || client_.DynamicMetricCadence(histogram_name);
}

// Any metric with a dynamic cadence is transient, even if its name is not on the transient list.
bool MessageManager::IsTransientMetric(std::string_view histogram_name) const {
  return IsTransientMetricName(histogram_name) ||
         client_.DynamicMetricCadence(histogram_name).has_value();
}

// Null when JSON is switched off for this cadence. The manager keeps ownership, here and in the
// two getters below.
MetricLogStore* MessageManager::json_store(MetricCadence cadence) {
  return Find(json_log_stores_, cadence);
}

MetricLogStore* MessageManager::constellation_prep_store(MetricCadence cadence) {
  return Find(constellation_prep_log_stores_, cadence);
}

// Null when Constellation is off. Until the first server info arrives, the store has not loaded
// its persisted messages.
ConstellationLogStore* MessageManager::constellation_send_store(MetricCadence cadence) {
  return Find(constellation_send_log_stores_, cadence);
}

}  // namespace p3a
