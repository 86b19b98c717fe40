// The per-tab owner of the bandwidth savings predictor: it watches the
// tab's navigations and loads, and when a page is finished (the next
// main-frame page starts, or the tab closes) adds the page's predicted
// saving to the profile's total ("zelko.stats.bandwidth_saved_bytes") and,
// outside private profiles, to the seven-day savings statistics.
//
// Tab user data; lives on the UI thread.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_TAB_HELPER_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_TAB_HELPER_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/sequence_checker.h"
#include "components/page_load_metrics/browser/page_load_timing.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace zelko_perf_predictor {

class BandwidthSavingsPredictor;
class BandwidthSavingsStatistics;

inline constexpr char kBandwidthSavedBytesPref[] = "zelko.stats.bandwidth_saved_bytes";

class PerfPredictorTabHelper : public content::WebContentsObserver,
                               public content::WebContentsUserData<PerfPredictorTabHelper> {
 public:
  PerfPredictorTabHelper(const PerfPredictorTabHelper&) = delete;
  PerfPredictorTabHelper& operator=(const PerfPredictorTabHelper&) = delete;
  ~PerfPredictorTabHelper() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // The profile's total of predicted savings.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
  // Declares nothing: despite its name it is a step of the profile's
  // registration, which the total above is already part of.
  static void RegisterLocalStatePrefs(user_prefs::PrefRegistrySyncable* registry) {}

  // From the page metrics observer.
  void OnTimingUpdated(const page_load_metrics::mojom::PageLoadTiming& timing);
  // From the shields' per-tab record of blocked resources.
  void OnSubresourceBlocked(std::string_view url);

  const BandwidthSavingsPredictor& predictor() const { return *predictor_; }

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* navigation_handle) override;
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void ResourceLoadComplete(content::RenderFrameHost* frame,
                            const content::ResourceLoadInfo& info) override;
  void WebContentsDestroyed() override;

 private:
  friend class content::WebContentsUserData<PerfPredictorTabHelper>;
  explicit PerfPredictorTabHelper(content::WebContents* web_contents);

  void RecordPredictedSavings();

  SEQUENCE_CHECKER(sequence_checker_);
  // The last committed main-frame, cross-document navigation; -1 before one.
  int64_t navigation_id_ = -1;
  std::unique_ptr<BandwidthSavingsPredictor> predictor_;
  // Only for tabs of profiles that are not off the record.
  std::unique_ptr<BandwidthSavingsStatistics> statistics_;
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_TAB_HELPER_H_
