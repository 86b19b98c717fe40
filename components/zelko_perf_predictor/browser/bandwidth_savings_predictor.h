// Gathers the features of the page loading in one tab (finished resources,
// blocked sub-resources, document timings) and turns them into the bytes
// the shields saved on it, through the bandwidth model and a few guards.
//
// Owned by the tab's PerfPredictorTabHelper; lives on the UI thread.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_SAVINGS_PREDICTOR_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_SAVINGS_PREDICTOR_H_

#include <string_view>

#include "base/sequence_checker.h"
#include "components/page_load_metrics/browser/page_load_timing.h"
#include "components/zelko_perf_predictor/browser/feature_map.h"
#include "url/gurl.h"

namespace content {
struct ResourceLoadInfo;
}

namespace zelko_perf_predictor {

class NamedThirdPartyRegistry;

class BandwidthSavingsPredictor {
 public:
  // `registry` (may be null: no third-party flags then) must outlive the
  // predictor.
  explicit BandwidthSavingsPredictor(const NamedThirdPartyRegistry* registry);
  BandwidthSavingsPredictor(const BandwidthSavingsPredictor&) = delete;
  BandwidthSavingsPredictor& operator=(const BandwidthSavingsPredictor&) = delete;
  ~BandwidthSavingsPredictor();

  // Sets the timing features the record knows; the others stay.
  void OnTimingUpdated(const page_load_metrics::mojom::PageLoadTiming& timing);
  // One finished load of the tab showing `main_frame_url`; ignored unless
  // that is an http(s) page with a host.
  void OnResourceLoaded(const GURL& main_frame_url, const content::ResourceLoadInfo& info);
  // One sub-resource the shields blocked.
  void OnSubresourceBlocked(std::string_view url);

  // The predicted saving in bytes, or 0: no http(s) page, nothing
  // transferred, nothing blocked, an outlier, or a prediction over 20 MiB
  // that is more than six times what the page transferred.
  [[nodiscard]] double PredictSavedBytes() const;
  void Reset();

  const FeatureMap& features() const { return features_; }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const NamedThirdPartyRegistry* const registry_;
  GURL main_frame_url_;
  FeatureMap features_;
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_SAVINGS_PREDICTOR_H_
