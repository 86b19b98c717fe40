/*
 * Decides whether a navigation's response is saved as a file or shown. IsDownloadResponse() looks
 * at the status first, then at Content-Disposition, and leaves the rest to
 * CanRendererShowMimeType(), which sorts types by exact lists, prefixes and the "+xml" suffix.
 */
#include "content/browser/download/download_response.h"

#include <optional>
#include <string>

#include "components/download/public/common/download_file_name.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/url_response_head.h"

namespace content {
namespace {

// Text types that are data for another program, not pages to read.
constexpr std::string_view kTextTypesSaved[] = {
    "text/calendar", "text/x-calendar", "text/vcard", "text/x-vcard", "text/directory",
    "text/csv", "text/x-csv", "text/comma-separated-values", "text/tab-separated-values",
    "text/tsv", "text/rtf", "text/ldif", "text/x-vcf",
};

constexpr std::string_view kApplicationTypesShown[] = {
    "application/xhtml+xml", "application/xml", "application/json", "application/javascript",
    "application/ecmascript", "application/x-javascript", "application/rss+xml",
    "application/atom+xml", "application/manifest+json",
};

// substr() stops at the end of the text, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool CanRendererShowMimeType(std::string_view mime_type) {
  if (mime_type.empty()) {
    return true;
  }
  // Text is shown unless listed, while application types further down are saved unless listed.
  if (StartsWith(mime_type, "text/")) {
    for (std::string_view saved : kTextTypesSaved) {
      if (mime_type == saved) {
        return false;
      }
    }
    return true;
  }
  // Pictures, sound and video open as documents of their own.
  if (StartsWith(mime_type, "image/") || StartsWith(mime_type, "audio/") ||
      StartsWith(mime_type, "video/")) {
    return true;
  }
  for (std::string_view shown : kApplicationTypesShown) {
    if (mime_type == shown) {
      return true;
    }
  }
  // Other XML formats, such as "application/mathml+xml", are shown. The size check keeps the
  // subtraction from wrapping and rules out a bare "+xml".
  return mime_type.size() > 4 && mime_type.substr(mime_type.size() - 4) == "+xml";
}

bool IsDownloadResponse(const network::mojom::URLResponseHead& head) {
  // Without headers there is no status or disposition to go by, and the type alone decides.
  if (head.headers) {
    const int code = head.headers->response_code();
    // An error page, or "no content", is never a file.
    if (code < 200 || code > 299 || code == 204 || code == 205) {
      return false;
    }
    const std::optional<std::string> disposition =
        head.headers->GetNormalizedHeader("Content-Disposition");
    // Comes after the status check, so a 404 marked as an attachment is still not a download,
    // while a 200 "text/html" so marked is.
    if (disposition && download::ParseContentDisposition(*disposition).is_attachment) {
      return true;
    }
  }
  return !CanRendererShowMimeType(head.mime_type);
}

}  // namespace content
