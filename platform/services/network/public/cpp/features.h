// The network service's features.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_FEATURES_H_
#define SERVICES_NETWORK_PUBLIC_CPP_FEATURES_H_

#include "base/feature_list.h"

namespace network::features {

// Contexts move their data from their unsandboxed path into their own
// directory (off by default).
BASE_DECLARE_FEATURE(kTriggerNetworkDataMigration);

}  // namespace network::features

#endif  // SERVICES_NETWORK_PUBLIC_CPP_FEATURES_H_
