// Whether a text is a well-formed IPFS content identifier (CID) in any
// multibase text form. Checks form only: no codec table, no hashing.
#ifndef COMPONENTS_IPFS_IPFS_CID_H_
#define COMPONENTS_IPFS_IPFS_CID_H_

#include <string_view>

namespace ipfs {

// A text that holds "/ipfs/" is judged by what follows its first "/ipfs/".
bool IsValidCID(std::string_view text);

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_CID_H_
