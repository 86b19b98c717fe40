/*
 * Builds an upload body as an ordered list of elements, updating the total size and the file flag
 * with each append so that reading them needs no walk. File ranges are only recorded here, not
 * opened.
 */
#include "services/network/public/cpp/resource_request.h"

namespace network {

scoped_refptr<ResourceRequestBody> ResourceRequestBody::CreateFromBytes(std::string_view bytes) {
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendBytes(bytes);
  return body;
}

ResourceRequestBody::ResourceRequestBody() = default;

void ResourceRequestBody::AppendBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  // A new element starts only after a file range: "ab", "cd", a file, then "ef" gives three
  // elements, the first holding "abcd".
  if (elements_.empty() || elements_.back().type != Element::Type::kBytes) {
    elements_.push_back(Element{});
  }
  elements_.back().bytes.append(bytes);
  size_ += bytes.size();
}

void ResourceRequestBody::AppendFileRange(const base::FilePath& path, uint64_t offset,
                                          uint64_t length, bool follow_link,
                                          const base::FilePath& no_links_below) {
  Element element;
  element.type = Element::Type::kFile;
  element.path = path;
  element.offset = offset;
  element.length = length;
  element.follow_link = follow_link;
  // The folder limit has meaning only when links are refused, so it is dropped otherwise.
  element.no_links_below = follow_link ? base::FilePath() : no_links_below;
  elements_.push_back(std::move(element));
  size_ += length;
  has_file_ranges_ = true;
}

std::string ResourceRequestBody::bytes() const {
  std::string all;
  for (const Element& element : elements_) {
    if (element.type == Element::Type::kBytes) all += element.bytes;
  }
  return all;
}
ResourceRequestBody::~ResourceRequestBody() = default;

// Copies share one request_body through its reference count, so bytes appended through one copy
// show in the others.
ResourceRequest::ResourceRequest() = default;
ResourceRequest::ResourceRequest(const ResourceRequest&) = default;
ResourceRequest& ResourceRequest::operator=(const ResourceRequest&) = default;
ResourceRequest::~ResourceRequest() = default;

}  // namespace network
