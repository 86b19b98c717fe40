#include "content/browser/renderer_host/net_error_page.h"

#include "base/strings/escape.h"
#include "net/base/net_errors.h"
#include "url/gurl.h"

namespace content {

std::string NetErrorPageHtml(const GURL& url, int net_error) {
  const std::string host =
      base::EscapeForHTML(url.has_host() ? url.host() : url.possibly_invalid_spec());
  const std::string error = base::EscapeForHTML(net::ErrorToString(net_error));
  const bool blocked = net_error == net::ERR_BLOCKED_BY_CLIENT ||
                       net_error == net::ERR_BLOCKED_BY_ADMINISTRATOR ||
                       net_error == net::ERR_BLOCKED_BY_RESPONSE;
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + host +
         "</title></head><body><h1 id=\"heading\">" +
         (blocked ? std::string("This page has been blocked") + "</h1><p>" + host +
                        " was blocked.</p>"
                  : "This site can\xE2\x80\x99t be reached</h1><p>" + host +
                        " could not be loaded.</p>") +
         "<p id=\"error-code\">" + error + "</p></body></html>";
}

}  // namespace content
