// The usage-statistics service: watches the product's metrics and keeps the
// latest answer of each, ready for the weekly reports. Statistics leave the
// browser only once Init has given the service a loader and only while the
// user keeps them on ("zelko.p3a.enabled").
//
// Created and used on the UI thread; other threads may hold references.
#ifndef COMPONENTS_P3A_P3A_SERVICE_H_
#define COMPONENTS_P3A_P3A_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/metrics/statistics_recorder.h"
#include "components/p3a/p3a_config.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace p3a {

inline constexpr char kP3AEnabled[] = "zelko.p3a.enabled";
inline constexpr char kP3ANoticeAcknowledged[] = "zelko.p3a.notice_acknowledged";

// The metrics the service collects.
extern const char* const kCollectedMetrics[5];

class P3AService : public base::RefCountedThreadSafe<P3AService> {
 public:
  // `local_state` must outlive the service.
  P3AService(PrefService& local_state, std::string channel,
             std::string week_of_installation, P3AConfig config);
  P3AService(const P3AService&) = delete;
  P3AService& operator=(const P3AService&) = delete;

  // Starts watching every collected metric; samples recorded from now on
  // are kept. Calling it again changes nothing.
  void InitCallbacks();
  // Starts message handling and uploads with `url_loader_factory`. Once.
  void Init(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);

  // The latest sample of `metric` since InitCallbacks, if any.
  std::optional<int> GetLatestSample(std::string_view metric) const;
  bool IsEnabled() const;
  bool started() const { return !!url_loader_factory_; }

  const std::string& channel() const { return channel_; }
  const std::string& week_of_installation() const { return week_of_installation_; }
  const P3AConfig& config() const { return config_; }

 private:
  friend class base::RefCountedThreadSafe<P3AService>;
  ~P3AService();

  void OnSample(std::string_view metric, uint64_t name_hash,
                base::HistogramBase::Sample sample);

  PrefService& local_state_;
  const std::string channel_;
  const std::string week_of_installation_;
  const P3AConfig config_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::vector<std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver>>
      observers_;
  std::map<std::string, int, std::less<>> latest_samples_;
  base::WeakPtrFactory<P3AService> weak_factory_{this};
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_P3A_SERVICE_H_
