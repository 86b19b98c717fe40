#include "components/p3a/p3a_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace p3a {

const char* const kCollectedMetrics[5] = {
    "Zelko.Core.CrashReportsEnabled",  "Zelko.Importer.ImporterSource.2",
    "Zelko.NTP.SponsoredImagesEnabled", "Zelko.Shields.UsageStatus",
    "Talvex.NTP.CustomizeUsageStatus",
};

P3AService::P3AService(PrefService& local_state, std::string channel,
                       std::string week_of_installation, P3AConfig config)
    : local_state_(local_state),
      channel_(std::move(channel)),
      week_of_installation_(std::move(week_of_installation)),
      config_(std::move(config)) {}

P3AService::~P3AService() = default;

void P3AService::InitCallbacks() {
  if (!observers_.empty()) {
    return;
  }
  for (const char* metric : kCollectedMetrics) {
    // Made on the UI sequence: samples recorded elsewhere arrive here, and
    // none arrives once the service is gone.
    observers_.push_back(
        std::make_unique<base::StatisticsRecorder::ScopedHistogramSampleObserver>(
            metric, base::BindRepeating(&P3AService::OnSample,
                                        weak_factory_.GetWeakPtr())));
  }
}

void P3AService::Init(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory) {
  DCHECK(!url_loader_factory_);
  url_loader_factory_ = std::move(url_loader_factory);
  VLOG(1) << "P3A: started; uploads "
          << (IsEnabled() ? "to " + config_.p3a_json_upload_url_.spec() : "off");
}

std::optional<int> P3AService::GetLatestSample(std::string_view metric) const {
  auto it = latest_samples_.find(metric);
  if (it == latest_samples_.end()) {
    return std::nullopt;
  }
  return it->second;
}

bool P3AService::IsEnabled() const {
  return local_state_.GetBoolean(kP3AEnabled);
}

void P3AService::OnSample(std::string_view metric, uint64_t name_hash,
                          base::HistogramBase::Sample sample) {
  latest_samples_[std::string(metric)] = sample;
}

}  // namespace p3a
