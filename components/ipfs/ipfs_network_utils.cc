#include "components/ipfs/ipfs_network_utils.h"

#include <utility>

#include "url/origin.h"

namespace ipfs {

std::map<std::string, std::string> NodeRequestHeaders(const GURL& url) {
  return {{"Origin", url::Origin::Create(url).Serialize()}};
}

void PostToNode(api_request_helper::APIRequestHelper& helper, const GURL& url,
                const std::string& payload, const std::string& content_type,
                api_request_helper::APIRequestHelper::ResultCallback callback,
                api_request_helper::APIRequestHelper::ResponseConversionCallback conversion) {
  api_request_helper::APIRequestOptions options;
  options.timeout = kNodeRequestTimeout;
  options.max_body_size = kMaxNodeReplySize;
  helper.Request("POST", url, payload, content_type, std::move(callback),
                 NodeRequestHeaders(url), options,
                 std::move(conversion));
}

}  // namespace ipfs
