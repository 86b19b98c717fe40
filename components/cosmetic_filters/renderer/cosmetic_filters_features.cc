/*
 * Defines the switches of cosmetic filtering and their defaults, with three tuning parameters
 * attached to kCosmeticFilteringJsPerformance.
 */
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"

namespace cosmetic_filters::features {

BASE_FEATURE(kZelkoAdblockCosmeticFiltering, "ZelkoAdblockCosmeticFiltering",
             base::FEATURE_ENABLED_BY_DEFAULT);
// Chooses how ReadyToCommitNavigation() in the frame observer gets its rules: enabled, it uses the
// fetch's return value at once; disabled, it waits for a callback.
BASE_FEATURE(kCosmeticFilterSyncLoad, "CosmeticFilterSyncLoad", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoAdblockScriptletDebugLogs, "ZelkoAdblockScriptletDebugLogs",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kCosmeticFilteringJsPerformance, "CosmeticFilteringJsPerformance",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kCosmeticFilteringExtraPerfMetrics, "CosmeticFilteringExtraPerfMetrics",
             base::FEATURE_DISABLED_BY_DEFAULT);

// The default given here also applies when the feature is disabled or the parameter is not set.
const base::FeatureParam<std::string> kSubframesFirstQueryDelayMs{
    &kCosmeticFilteringJsPerformance, "subframes_first_query_delay_ms", "1000"};
const base::FeatureParam<std::string> kSwitchToPollingThreshold{
    &kCosmeticFilteringJsPerformance, "switch_to_polling_threshold", "1000"};
const base::FeatureParam<std::string> kFetchThrottlingMs{&kCosmeticFilteringJsPerformance,
                                                         "fetch_throttling_ms", "100"};

}  // namespace cosmetic_filters::features
