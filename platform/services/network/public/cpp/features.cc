/*
 * Defines the feature switch, which stays off unless something enables it.
 */
#include "services/network/public/cpp/features.h"

namespace network::features {

BASE_FEATURE(kTriggerNetworkDataMigration, "TriggerNetworkDataMigration",
             base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace network::features
