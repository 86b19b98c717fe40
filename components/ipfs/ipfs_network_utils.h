// How IPFS support calls the local node's HTTP API: POST with the "Origin"
// header of the request's own URL, the IPFS traffic annotation, and the
// time and size limits of every node call.
#ifndef COMPONENTS_IPFS_IPFS_NETWORK_UTILS_H_
#define COMPONENTS_IPFS_IPFS_NETWORK_UTILS_H_

#include <map>
#include <string>

#include "components/api_request_helper/api_request_helper.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace ipfs {

inline constexpr base::TimeDelta kNodeRequestTimeout = base::Seconds(60);
inline constexpr uint64_t kMaxNodeReplySize = 8 * 1024 * 1024;

inline constexpr net::NetworkTrafficAnnotationTag kIpfsServiceTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("ipfs_service", R"(
      semantics { sender: "IPFS support"
        description: "Calls to the profile's own IPFS node on the loopback interface:
          launch checks, peers, pins, keys and imports." }
      policy { setting: "IPFS settings: the resolve method and the IPFS switch." })");

// The headers every node request carries: "Origin", the serialized origin
// of `url`.
std::map<std::string, std::string> NodeRequestHeaders(const GURL& url);

void PostToNode(api_request_helper::APIRequestHelper& helper, const GURL& url,
                const std::string& payload, const std::string& content_type,
                api_request_helper::APIRequestHelper::ResultCallback callback,
                api_request_helper::APIRequestHelper::ResponseConversionCallback conversion =
                    api_request_helper::APIRequestHelper::ResponseConversionCallback());

// Uploads `body` (file ranges read as it is sent) with `content_type`; the
// time limit grows with the body (NodeUploadTimeout).
void PostBodyToNode(api_request_helper::APIRequestHelper& helper, const GURL& url,
                    scoped_refptr<network::ResourceRequestBody> body,
                    const std::string& content_type,
                    api_request_helper::APIRequestHelper::ResultCallback callback,
                    api_request_helper::APIRequestHelper::ResponseConversionCallback conversion);

// The node's time for a call that uploads `body_size` bytes: the time of any
// call, and a second more for every 4 MiB.
base::TimeDelta NodeUploadTimeout(uint64_t body_size);

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_NETWORK_UTILS_H_
