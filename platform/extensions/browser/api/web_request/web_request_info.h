// One network request as the web request API sees it: where it goes, how,
// and who made it. A request the browser process makes for itself (not a
// page's or an extension's) is browser-initiated.
//
// Value type; UI thread.
#ifndef EXTENSIONS_BROWSER_API_WEB_REQUEST_WEB_REQUEST_INFO_H_
#define EXTENSIONS_BROWSER_API_WEB_REQUEST_WEB_REQUEST_INFO_H_

#include <cstdint>
#include <string>

#include "url/gurl.h"

namespace extensions {

struct WebRequestInfo {
  uint64_t id = 0;
  GURL url;
  std::string method = "GET";
  bool is_browser_initiated = false;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_WEB_REQUEST_WEB_REQUEST_INFO_H_
