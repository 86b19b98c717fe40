/*
 * Defines the ephemeral storage switches, on by default, and two delays in seconds that the
 * service turns into timers.
 */
#include "components/ephemeral_storage/ephemeral_storage_features.h"

#include "components/talvex_shields/browser/features.h"

namespace ephemeral_storage::features {

BASE_FEATURE(kEphemeralStorage, "EphemeralStorage", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoEphemeralStorageKeepAlive, "ZelkoEphemeralStorageKeepAlive",
             base::FEATURE_ENABLED_BY_DEFAULT);
// Read once when a service is constructed, so a running service keeps its period.
const base::FeatureParam<int> kZelkoEphemeralStorageKeepAliveTimeInSeconds{
    &kZelkoEphemeralStorageKeepAlive, "ZelkoEphemeralStorageKeepAliveTimeInSeconds", 30};
BASE_FEATURE(kThirdPartyStoragePartitioning, "ThirdPartyStoragePartitioning",
             base::FEATURE_ENABLED_BY_DEFAULT);
// Belongs to a feature of the shields component, so it is configured together with that feature.
const base::FeatureParam<int> kZelkoForgetFirstPartyStorageStartupCleanupDelayInSeconds{
    &zelko_shields::features::kZelkoForgetFirstPartyStorage,
    "ZelkoForgetFirstPartyStorageStartupCleanupDelayInSeconds", 5};

}  // namespace ephemeral_storage::features
