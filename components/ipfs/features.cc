/*
 * Defines the kIpfs switch once; the header only declares it.
 */
#include "components/ipfs/features.h"

namespace ipfs::features {

BASE_FEATURE(kIpfs, "Ipfs", base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace ipfs::features
