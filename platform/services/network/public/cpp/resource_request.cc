#include "services/network/public/cpp/resource_request.h"

namespace network {

scoped_refptr<ResourceRequestBody> ResourceRequestBody::CreateFromBytes(std::string_view bytes) {
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendBytes(bytes);
  return body;
}

ResourceRequestBody::ResourceRequestBody() = default;
ResourceRequestBody::~ResourceRequestBody() = default;

ResourceRequest::ResourceRequest() = default;
ResourceRequest::ResourceRequest(const ResourceRequest&) = default;
ResourceRequest& ResourceRequest::operator=(const ResourceRequest&) = default;
ResourceRequest::~ResourceRequest() = default;

}  // namespace network
