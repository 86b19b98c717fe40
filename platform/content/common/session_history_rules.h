// What a document may do to its tab's history without loading, checked by
// the renderer as the page asks and again by the browser as the message
// arrives.
#ifndef CONTENT_COMMON_SESSION_HISTORY_RULES_H_
#define CONTENT_COMMON_SESSION_HISTORY_RULES_H_

#include <cstddef>

#include "url/gurl.h"

namespace content {

// The largest state a page may keep on a history entry.
inline constexpr size_t kMaxHistoryStateBytes = 16u << 20;
// The most entries a tab's history keeps; the oldest go first.
inline constexpr int kMaxSessionHistoryEntries = 50;

// Whether the document at `document_url` may take `target` as its URL
// without loading (history.pushState(), a fragment): the same scheme,
// credentials, host and port; for http(s) any path and query, for file:
// the same path, for any other scheme only another fragment.
bool CanDocumentRewriteURL(const GURL& document_url, const GURL& target);

}  // namespace content

#endif  // CONTENT_COMMON_SESSION_HISTORY_RULES_H_
