// The process-wide usage-statistics service: watches the catalogue's
// histograms and the metrics features register at run time, turns every
// recorded sample into an answer (the histogram's bucket index) and hands
// it to the message manager, which stores, rotates and uploads the answers.
// Samples that arrive before Init are kept in memory (the newest per name)
// and applied at Init.
//
// Nothing is recorded or sent while the user keeps statistics off
// ("zelko.p3a.enabled"): answers arriving then are dropped, and the stores'
// reports are dropped at the next upload tick.
//
// Lives on the UI thread; reference counted because the browser process
// shares it with the features that register metrics.
#ifndef COMPONENTS_P3A_P3A_SERVICE_H_
#define COMPONENTS_P3A_P3A_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/callback_list.h"
#include "base/memory/ref_counted.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/statistics_recorder.h"
#include "base/sequence_checker.h"
#include "components/p3a/message_manager.h"
#include "components/p3a/metric_cadence.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/pref_names.h"

class PrefRegistrySimple;
class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace p3a {

// A sample of this value withdraws the metric's stored answer.
inline constexpr int kSuspendedMetricValue = 2147483646;
inline constexpr uint64_t kSuspendedMetricBucket = 2147483646;

// Randomised response with epsilon 2.1 over the answers 0 to m - 1.
uint64_t PerturbBucket(uint64_t answer_count, uint64_t true_bucket);

class P3AService : public base::RefCountedThreadSafe<P3AService>,
                   public MessageManagerClient {
 public:
  using RotationCallback = base::RepeatingCallback<void(MetricCadence, bool)>;
  using MetricCycledCallback = base::RepeatingCallback<void(const std::string&, bool)>;

  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry, bool first_run);

  // `local_state` must outlive the service.
  P3AService(PrefService& local_state, std::string channel, std::string week_of_install,
             P3AConfig config);
  P3AService(const P3AService&) = delete;
  P3AService& operator=(const P3AService&) = delete;

  // Installs every sample observer. Once, right after construction.
  void ObserveCollectedHistograms();
  // Starts reporting. Once.
  void Init(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);

  void RegisterDynamicMetric(const std::string& histogram_name, MetricCadence cadence,
                             bool unused = false);
  void RemoveDynamicMetric(const std::string& histogram_name);

  base::CallbackListSubscription AddRotationObserver(RotationCallback callback);
  base::CallbackListSubscription AddMetricCycledObserver(MetricCycledCallback callback);

  // MessageManagerClient:
  std::optional<MetricCadence> DynamicMetricCadence(std::string_view name) const override;
  void NotifyRotation(MetricCadence cadence, bool is_constellation) override;
  void NotifyMetricCycled(const std::string& histogram_name, bool is_constellation) override;

  bool IsEnabled() const;
  bool initialized() const { return initialized_; }
  const P3AConfig& config() const { return config_; }
  MessageManager* message_manager() { return message_manager_.get(); }

 private:
  friend class base::RefCountedThreadSafe<P3AService>;
  ~P3AService() override;

  void OnHistogramChanged(std::string_view histogram_name, uint64_t name_hash,
                          base::HistogramBase::Sample sample);
  void OnSampleOnMainThread(const std::string& histogram_name,
                            base::HistogramBase::Sample sample, uint64_t bucket);
  void ApplyBucket(std::string_view histogram_name, uint64_t bucket);
  std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver> Observe(
      const std::string& histogram_name);

  bool initialized_ = false;
  PrefService& local_state_;
  const P3AConfig config_;
  std::map<std::string, MetricCadence, std::less<>> dynamic_metric_cadences_;
  std::map<std::string,
           std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver>,
           std::less<>>
      dynamic_metric_observers_;
  std::unique_ptr<MessageManager> message_manager_;
  std::map<std::string, uint64_t, std::less<>> histogram_values_;
  std::vector<std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver>>
      histogram_sample_callbacks_;
  base::RepeatingCallbackList<void(MetricCadence, bool)> rotation_callbacks_;
  base::RepeatingCallbackList<void(const std::string&, bool)> metric_cycled_callbacks_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_P3A_SERVICE_H_
