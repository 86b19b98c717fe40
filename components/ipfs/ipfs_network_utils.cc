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

void PostBodyToNode(api_request_helper::APIRequestHelper& helper, const GURL& url,
                    scoped_refptr<network::ResourceRequestBody> body,
                    const std::string& content_type,
                    api_request_helper::APIRequestHelper::ResultCallback callback,
                    api_request_helper::APIRequestHelper::ResponseConversionCallback conversion) {
  api_request_helper::APIRequestOptions options;
  options.timeout = NodeUploadTimeout(body ? body->size() : 0);
  options.max_body_size = kMaxNodeReplySize;
  options.upload_body = std::move(body);
  helper.Request("POST", url, "", content_type, std::move(callback), NodeRequestHeaders(url),
                 options, std::move(conversion));
}

base::TimeDelta NodeUploadTimeout(uint64_t body_size) {
  return kNodeRequestTimeout + base::Seconds(static_cast<int64_t>(body_size / (4 * 1024 * 1024)));
}

}  // namespace ipfs
