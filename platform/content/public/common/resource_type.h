// What a request loads, as the network hooks and the filter lists see it.
// The numbers travel in network::ResourceRequest::resource_type.
#ifndef CONTENT_PUBLIC_COMMON_RESOURCE_TYPE_H_
#define CONTENT_PUBLIC_COMMON_RESOURCE_TYPE_H_

#include "services/network/public/mojom/request_destination.h"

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

// The Fetch destination of a load of `type`. Media loads are reported as
// video (audio and video count alike everywhere they are read).
constexpr network::mojom::RequestDestination RequestDestinationForResourceType(
    ResourceType type) {
  using network::mojom::RequestDestination;
  switch (type) {
    case ResourceType::kMainFrame:
      return RequestDestination::kDocument;
    case ResourceType::kSubFrame:
      return RequestDestination::kIframe;
    case ResourceType::kStylesheet:
      return RequestDestination::kStyle;
    case ResourceType::kScript:
      return RequestDestination::kScript;
    case ResourceType::kImage:
    case ResourceType::kFavicon:
      return RequestDestination::kImage;
    case ResourceType::kFontResource:
      return RequestDestination::kFont;
    case ResourceType::kObject:
      return RequestDestination::kObject;
    case ResourceType::kMedia:
      return RequestDestination::kVideo;
    case ResourceType::kSubResource:
    case ResourceType::kPrefetch:
    case ResourceType::kXhr:
    case ResourceType::kPing:
      return RequestDestination::kEmpty;
  }
  return RequestDestination::kEmpty;
}

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_RESOURCE_TYPE_H_
