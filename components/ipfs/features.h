// Feature switches of IPFS support.
#ifndef COMPONENTS_IPFS_FEATURES_H_
#define COMPONENTS_IPFS_FEATURES_H_

#include "base/feature_list.h"

namespace ipfs::features {

// IPFS support as a whole; on by default.
BASE_DECLARE_FEATURE(kIpfs);

}  // namespace ipfs::features

#endif  // COMPONENTS_IPFS_FEATURES_H_
