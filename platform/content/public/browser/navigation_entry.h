// What a tab's history remembers of one committed main-frame navigation.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_

#include "url/gurl.h"

namespace content {

class NavigationEntry {
 public:
  NavigationEntry(const GURL& url, const GURL& virtual_url, int http_status_code)
      : url_(url), virtual_url_(virtual_url), http_status_code_(http_status_code) {}

  // The URL the document was loaded from (after redirects).
  const GURL& GetURL() const { return url_; }
  // The URL shown for the entry: the one the user asked for.
  const GURL& GetVirtualURL() const { return virtual_url_; }
  int GetHttpStatusCode() const { return http_status_code_; }

 private:
  GURL url_;
  GURL virtual_url_;
  int http_status_code_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
