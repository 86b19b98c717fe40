// Installed web applications ("hosted apps"): an enabled extension whose
// manifest has an "app" with web URLs ("app.urls", a list of URL prefixes,
// and "app.launch.web_url") owns those pages; they count as the
// application's site, "redoze-extension://<id>/".
//
// UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_HOSTED_APP_URLS_H_
#define REDOZE_BROWSER_EXTENSIONS_HOSTED_APP_URLS_H_

#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace extensions {

// The application's URL for a page of an installed web application in
// `context`; `url` itself for every other page. Only http and https
// prefixes count.
GURL GetEffectiveURLForHostedApp(content::BrowserContext* context, const GURL& url);

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_HOSTED_APP_URLS_H_
