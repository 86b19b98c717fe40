// An ENS name's content hash as an address: the multicodec namespace
// (ipfs-ns or ipns-ns) followed by a content id. Shared by the request
// hooks, which follow a name to its content, and the wallet's IPFS service.
#ifndef COMPONENTS_IPFS_CONTENT_HASH_H_
#define COMPONENTS_IPFS_CONTENT_HASH_H_

#include <cstdint>
#include <span>

#include "url/gurl.h"

namespace ipfs {

// "ipfs://b..." or "ipns://b..." (the content id as a version-1 CID in
// lower-case base32; a version-0 id, a bare SHA-256 multihash, becomes its
// dag-pb version-1 form). An invalid URL when the namespace is another one
// or what follows it is not exactly one content id.
GURL ContentHashToIpfsUrl(std::span<const uint8_t> content_hash);

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_CONTENT_HASH_H_
