// What a request loads, as the network hooks and the filter lists see it.
// The numbers travel in network::ResourceRequest::resource_type.
#ifndef CONTENT_PUBLIC_COMMON_RESOURCE_TYPE_H_
#define CONTENT_PUBLIC_COMMON_RESOURCE_TYPE_H_

namespace content {

enum class ResourceType {
  kMainFrame = 0,
  kSubFrame = 1,
  kStylesheet = 2,
  kScript = 3,
  kImage = 4,
  kFontResource = 5,
  kSubResource = 6,
  kObject = 7,
  kMedia = 8,
  kPrefetch = 11,
  kFavicon = 12,
  kXhr = 13,
  kPing = 14,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_RESOURCE_TYPE_H_
