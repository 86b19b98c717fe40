/*
 * Maps a web page to the site of the hosted app that owns it. GetEffectiveURLForHostedApp goes
 * through the profile's enabled extensions, has WebExtentOf read the URL prefixes from the
 * manifest, and tests them with InExtent. The first match ends the search, so with overlapping
 * prefixes the registry's order decides. Nothing is cached: the prefixes are parsed again on every
 * call.
 */
#include "redoze/browser/extensions/hosted_app_urls.h"

#include <string>
#include <vector>

#include "base/values.h"
#include "extensions/common/extension.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "url/origin.h"

namespace extensions {
namespace {

// The application's web URL prefixes; none for an extension that is no
// web application.
std::vector<GURL> WebExtentOf(const Extension& extension) {
  // Entries that are not strings, do not parse or are not http(s) are dropped one by one; the rest
  // still count.
  std::vector<GURL> extent;
  const base::Value::Dict* app = extension.manifest().FindDict("app");
  if (!app) {
    return extent;
  }
  const auto add = [&extent](const std::string* text) {
    if (!text) {
      return;
    }
    GURL prefix(*text);
    if (prefix.is_valid() && prefix.SchemeIsHTTPOrHTTPS()) {
      extent.push_back(prefix);
    }
  };
  if (const base::Value::List* urls = app->FindList("urls")) {
    for (const base::Value& url : *urls) {
      // GetString may be called on a string value only, so other types go in as null, which `add`
      // skips.
      add(url.is_string() ? &url.GetString() : nullptr);
    }
  }
  add(app->FindStringByDottedPath("launch.web_url"));
  return extent;
}

// With the prefix path "/mail/", the path "/mail/inbox" is inside and "/news/" is not.
bool InExtent(const GURL& url, const GURL& prefix) {
  // Same origin, and the path under the prefix's.
  return url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(prefix)) &&
         url.path().starts_with(prefix.path());
}

}  // namespace

GURL GetEffectiveURLForHostedApp(content::BrowserContext* context, const GURL& url) {
  if (!context || !url.SchemeIsHTTPOrHTTPS()) {
    return url;
  }
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(context);
  if (!registry) {
    return url;
  }
  for (const std::string& id : registry->enabled_extensions()) {
    const Extension* extension = registry->GetInstalledExtension(id);
    if (!extension) {
      continue;
    }
    for (const GURL& prefix : WebExtentOf(*extension)) {
      if (InExtent(url, prefix)) {
        return GURL("redoze-extension://" + id + "/");
      }
    }
  }
  return url;
}

}  // namespace extensions
