// Helpers of the utility-process IPFS service that need no process.
#ifndef COMPONENTS_SERVICES_IPFS_IPFS_SERVICE_UTILS_H_
#define COMPONENTS_SERVICES_IPFS_IPFS_SERVICE_UTILS_H_

#include <optional>
#include <string>
#include <string_view>

#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"

namespace ipfs {

// Rewrites the node's JSON configuration so that the node listens where the
// browser expects it (API and gateway on 127.0.0.1, swarm on the given
// port), serves the local gateway in subdomain form, keeps its datastore
// within the limit, resolves DNS through the browser's DNS-over-HTTPS
// resolver and accepts API calls from the allowed origins. Everything else
// stays as the node wrote it. Absent when the text is not a JSON dictionary
// (the text itself, which holds the node's private key, is never logged).
std::optional<std::string> PatchNodeConfig(std::string_view config_text,
                                           const mojom::IpfsNodeConfig& config);

// The three-part version in a node program file name such as
// "go-ipfs_v0.10.0-rc1_darwin-amd64" ("0.10.0"); empty when the name does
// not have that form.
std::string ExtractNodeVersionFromFileName(std::string_view file_name);

// Whether the daemon is started with the product's agent-version suffix:
// node programs from version 0.10.0 on know the flag.
bool NodeVersionTakesAgentSuffix(std::string_view file_name);

}  // namespace ipfs

#endif  // COMPONENTS_SERVICES_IPFS_IPFS_SERVICE_UTILS_H_
