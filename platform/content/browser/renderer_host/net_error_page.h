// The page a frame shows in place of a document that failed to load (the
// network's error, or a refusal that gave no page of its own): the host it
// tried to reach and the error's name, in markup of its own (the host is
// escaped; nothing of the failed response is in it).
#ifndef CONTENT_BROWSER_RENDERER_HOST_NET_ERROR_PAGE_H_
#define CONTENT_BROWSER_RENDERER_HOST_NET_ERROR_PAGE_H_

#include <string>

class GURL;

namespace content {

std::string NetErrorPageHtml(const GURL& url, int net_error);

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NET_ERROR_PAGE_H_
