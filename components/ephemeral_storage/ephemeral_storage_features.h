// The switches of ephemeral storage.
#ifndef COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_FEATURES_H_
#define COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_FEATURES_H_

#include "base/feature_list.h"
#include "base/metrics/field_trial_params.h"

namespace ephemeral_storage::features {

// Cross-site frames get per-top-level-site storage; tabs get the helper.
BASE_DECLARE_FEATURE(kEphemeralStorage);
// Areas are cleaned after a keep-alive period rather than at once.
BASE_DECLARE_FEATURE(kZelkoEphemeralStorageKeepAlive);
extern const base::FeatureParam<int> kZelkoEphemeralStorageKeepAliveTimeInSeconds;
// The platform's partitioning of third-party storage.
BASE_DECLARE_FEATURE(kThirdPartyStoragePartitioning);
extern const base::FeatureParam<int> kZelkoForgetFirstPartyStorageStartupCleanupDelayInSeconds;

}  // namespace ephemeral_storage::features

#endif  // COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_FEATURES_H_
