// The web request API as far as extensions observe the browser's own
// requests: every request of a browser context's browser-process factory
// is reported to the listeners of "webRequest.onBeforeRequest" that the
// rows admit (extensions holding the "webRequest" permission) and that may
// reach every host, before it goes on, unless the process's extensions API
// client hides it. Reports
// never hold a request back.
//
// The proxy may be used on any sequence; reports are made on the UI thread.
#ifndef EXTENSIONS_BROWSER_API_WEB_REQUEST_WEB_REQUEST_API_H_
#define EXTENSIONS_BROWSER_API_WEB_REQUEST_WEB_REQUEST_API_H_

#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class FeatureProvider;
struct WebRequestInfo;

inline constexpr char kOnBeforeRequestEvent[] = "webRequest.onBeforeRequest";

// `next` behind a proxy that reports each request of `context`.
scoped_refptr<network::SharedURLLoaderFactory> ProxyBrowserProcessURLLoaderFactory(
    content::BrowserContext* context, scoped_refptr<network::SharedURLLoaderFactory> next);

// Reports `request` of `context` to its listeners unless it is hidden;
// answers how many heard of it. UI thread.
size_t DispatchOnBeforeRequest(content::BrowserContext* context, const WebRequestInfo& request);

const char* WebRequestAPISchema();
void AddWebRequestAPIFeatures(FeatureProvider* provider);
void AddWebRequestPermissionFeatures(FeatureProvider* provider);

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_WEB_REQUEST_WEB_REQUEST_API_H_
