// The site a tab's document belongs to, as the browser groups documents
// into renderers: the scheme and registrable domain (or host) of the
// document's effective URL, which the content browser client may map
// (GetEffectiveURL) — an installed web application's pages, for one, count
// as the application's.
//
// A value; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_SITE_INSTANCE_H_
#define CONTENT_PUBLIC_BROWSER_SITE_INSTANCE_H_

#include <utility>

#include "url/gurl.h"

namespace content {

class BrowserContext;

class SiteInstance {
 public:
  // The site of `url` in `context`: empty for a URL without a host.
  static GURL GetSiteForURL(BrowserContext* context, const GURL& url);
  static SiteInstance CreateForURL(BrowserContext* context, const GURL& url);

  SiteInstance() = default;

  BrowserContext* GetBrowserContext() const { return browser_context_; }
  // Empty before a document commits.
  const GURL& GetSiteURL() const { return site_url_; }
  bool IsSameSiteWith(const SiteInstance& other) const {
    return browser_context_ == other.browser_context_ && !site_url_.is_empty() &&
           site_url_ == other.site_url_;
  }

 private:
  SiteInstance(BrowserContext* context, GURL site_url)
      : browser_context_(context), site_url_(std::move(site_url)) {}

  BrowserContext* browser_context_ = nullptr;
  GURL site_url_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SITE_INSTANCE_H_
