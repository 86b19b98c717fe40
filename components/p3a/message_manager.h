// Sits between the statistics service and the network: files every answer
// into the stores of its cadence (JSON, threshold-aggregation preparation),
// stages one stored answer at a time for upload, hands it to the uploader
// and reacts to upload results and rotations. Owns per cadence the stores,
// the upload schedulers, the rotation scheduler and the uploader.
//
// Nothing is sent while "zelko.p3a.enabled" is off: a tick that finds it off
// drops what its store holds and leaves its scheduler idle until the next
// browser start.
//
// Lives on the UI thread; owned by the service.
#ifndef COMPONENTS_P3A_MESSAGE_MANAGER_H_
#define COMPONENTS_P3A_MESSAGE_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "base/feature_list.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/p3a/metric_cadence.h"
#include "components/p3a/metric_log_store.h"
#include "components/p3a/p3a_message.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace p3a {

class ConstellationHelper;
class ConstellationLogStore;
class P3AUploader;
class RotationScheduler;
class UploadScheduler;
struct P3AConfig;
struct RandomnessServerInfo;

BASE_DECLARE_FEATURE(kConstellation);
BASE_DECLARE_FEATURE(kTypicalJSONDeprecation);
BASE_DECLARE_FEATURE(kOtherJSONDeprecation);

// How the manager calls back into the service.
class MessageManagerClient {
 public:
  virtual ~MessageManagerClient() = default;
  virtual std::optional<MetricCadence> DynamicMetricCadence(std::string_view name) const = 0;
  virtual void NotifyRotation(MetricCadence cadence, bool is_constellation) = 0;
  virtual void NotifyMetricCycled(const std::string& histogram_name, bool is_constellation) = 0;
};

class MessageManager : public MetricLogStoreDelegate {
 public:
  // `local_state`, `config` and `client` must outlive the manager.
  MessageManager(PrefService& local_state, const P3AConfig* config,
                 MessageManagerClient& client, std::string channel,
                 std::string week_of_install);
  MessageManager(const MessageManager&) = delete;
  MessageManager& operator=(const MessageManager&) = delete;
  ~MessageManager() override;

  void Start(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);

  void RecordMetricValue(std::string_view histogram_name, uint64_t bucket,
                         std::optional<bool> only_for_constellation = std::nullopt);
  void DropMetricValue(std::string_view histogram_name,
                       std::optional<bool> only_for_constellation = std::nullopt);

  MetricCadence CadenceOfMetric(std::string_view histogram_name) const;

  // MetricLogStoreDelegate:
  std::string SerializeAnswer(std::string_view histogram_name, uint64_t value,
                              MetricCadence cadence, bool is_constellation,
                              std::string_view upload_type) override;
  bool IsCollectedMetric(std::string_view histogram_name) const override;
  bool IsTransientMetric(std::string_view histogram_name) const override;

  // For tests and the browser's diagnostics.
  const ReportMeta& message_meta() const { return message_meta_; }
  P3AUploader* uploader() { return uploader_.get(); }
  MetricLogStore* json_store(MetricCadence cadence);
  MetricLogStore* constellation_prep_store(MetricCadence cadence);
  ConstellationLogStore* constellation_send_store(MetricCadence cadence);
  RotationScheduler* rotation_scheduler() { return rotation_scheduler_.get(); }
  ConstellationHelper* constellation_helper() { return constellation_helper_.get(); }

 private:
  void StartScheduledUpload(bool is_constellation, MetricCadence cadence);
  void StartScheduledConstellationPrep(MetricCadence cadence);
  void UploadFinished(bool ok, int response_code, bool is_constellation,
                      MetricCadence cadence);
  void OnNewConstellationMessage(const std::string& histogram_name, MetricCadence cadence,
                                 uint8_t epoch, std::optional<std::string> message);
  void OnRandomnessServerInfoReady(MetricCadence cadence,
                                   const RandomnessServerInfo* server_info);
  void RotateJson(MetricCadence cadence);
  void RotateConstellation(MetricCadence cadence);
  bool IsConsentGiven() const;

  PrefService& local_state_;
  ReportMeta message_meta_;
  const P3AConfig* const config_;
  std::map<MetricCadence, std::unique_ptr<MetricLogStore>> json_log_stores_;
  std::map<MetricCadence, std::unique_ptr<MetricLogStore>> constellation_prep_log_stores_;
  std::map<MetricCadence, std::unique_ptr<ConstellationLogStore>> constellation_send_log_stores_;
  std::unique_ptr<P3AUploader> uploader_;
  std::map<MetricCadence, std::unique_ptr<UploadScheduler>> json_upload_schedulers_;
  std::map<MetricCadence, std::unique_ptr<UploadScheduler>> constellation_prep_schedulers_;
  std::map<MetricCadence, std::unique_ptr<UploadScheduler>> constellation_upload_schedulers_;
  std::unique_ptr<ConstellationHelper> constellation_helper_;
  std::unique_ptr<RotationScheduler> rotation_scheduler_;
  MessageManagerClient& client_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<MessageManager> weak_factory_{this};
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_MESSAGE_MANAGER_H_
