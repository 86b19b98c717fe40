// Which answers to a navigation are saved rather than shown: those the
// server marks as attachments and those whose type the renderer cannot
// show (an archive, a PDF, a program), when the server answered with
// success.
#ifndef CONTENT_BROWSER_DOWNLOAD_DOWNLOAD_RESPONSE_H_
#define CONTENT_BROWSER_DOWNLOAD_DOWNLOAD_RESPONSE_H_

#include <string_view>

namespace network::mojom {
struct URLResponseHead;
}

namespace content {

// `mime_type` lower-case without parameters; an empty type is shown (the
// document decides what it is).
bool CanRendererShowMimeType(std::string_view mime_type);

bool IsDownloadResponse(const network::mojom::URLResponseHead& head);

}  // namespace content

#endif  // CONTENT_BROWSER_DOWNLOAD_DOWNLOAD_RESPONSE_H_
