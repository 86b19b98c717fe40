// The page a frame shows in place of a document that failed to load (the
// network's error, or a refusal that gave no page of its own): the host it
// tried to reach and the error's name, in markup of its own (the host is
// escaped; nothing of the failed response is in it).
#ifndef CONTENT_BROWSER_RENDERER_HOST_NET_ERROR_PAGE_H_
#define CONTENT_BROWSER_RENDERER_HOST_NET_ERROR_PAGE_H_

#include <string>

#include "mojo/public/cpp/system/message_pipe.h"

class GURL;

namespace content {

class RenderFrameHost;

// Its reload button calls the page's errorPageController.
std::string NetErrorPageHtml(const GURL& url, int net_error);

inline constexpr char kNetErrorPageCommandsName[] = "content.mojom.NetErrorPageCommands";

// Binds `pipe` (kNetErrorPageCommandsName) for `frame`: what the
// page's errorPageController asks. A command counts only while the frame is
// the tab's primary main frame and shows an error page; a reload loads the
// failed page again.
void BindNetErrorPageCommands(RenderFrameHost* frame, mojo::ScopedMessagePipeHandle pipe);

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NET_ERROR_PAGE_H_
