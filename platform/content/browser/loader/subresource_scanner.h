// Finds what a document makes the browser load: images, scripts, style
// sheets and icons, sub-frames, and the fetch()/XMLHttpRequest URLs written
// as literals in its inline scripts. A stand-in for the renderer's own
// parser: it runs no script and applies no style.
//
// Pure function; the input is page content and may be anything.
#ifndef CONTENT_BROWSER_LOADER_SUBRESOURCE_SCANNER_H_
#define CONTENT_BROWSER_LOADER_SUBRESOURCE_SCANNER_H_

#include <string_view>
#include <vector>

#include "content/public/common/resource_type.h"
#include "url/gurl.h"

namespace content {

struct SubresourceReference {
  GURL url;
  ResourceType type = ResourceType::kSubResource;

  bool operator==(const SubresourceReference&) const = default;
};

// The references of `html` in document order, resolved against
// `document_url` (or the document's <base href>). Only http(s) URLs are
// kept; a document may name at most kMaxSubresourceReferences of them.
inline constexpr size_t kMaxSubresourceReferences = 512;
std::vector<SubresourceReference> FindSubresourceReferences(std::string_view html,
                                                            const GURL& document_url);

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_SUBRESOURCE_SCANNER_H_
