/*
 * Keeps page wrappers in a map keyed by URL and lends them out as raw pointers while the map stays
 * the owner. A lookup that misses returns null and makes nothing, so storing a wrapper is a
 * separate step. The factory builds one such service per profile, and Shutdown empties the map.
 */
#include "redoze/browser/ui/views/bubble/webui_contents_wrapper_service.h"

#include <utility>

#include "redoze/browser/profiles/profile.h"

namespace features {
BASE_FEATURE(kWebUIBubblePerProfilePersistence, "WebUIBubblePerProfilePersistence",
             base::FEATURE_DISABLED_BY_DEFAULT);
}  // namespace features

WebUIContentsWrapperService::WebUIContentsWrapperService() = default;

WebUIContentsWrapperService::~WebUIContentsWrapperService() = default;

// The pointer is good only until the wrapper for `url` is replaced or Shutdown clears the map.
WebUIContentsWrapper* WebUIContentsWrapperService::GetWebUIContentsWrapperFromURL(
    const GURL& url) const {
  auto it = wrappers_.find(url);
  return it == wrappers_.end() ? nullptr : it->second.get();
}

void WebUIContentsWrapperService::SetWebUIContentsWrapperForURL(
    const GURL& url, std::unique_ptr<WebUIContentsWrapper> wrapper) {
  wrappers_[url] = std::move(wrapper);
}

void WebUIContentsWrapperService::Shutdown() {
  wrappers_.clear();
}

// static
WebUIContentsWrapperServiceFactory* WebUIContentsWrapperServiceFactory::GetInstance() {
  // Allocated once and never deleted, so no destructor runs for it at process exit.
  static WebUIContentsWrapperServiceFactory* const instance =
      new WebUIContentsWrapperServiceFactory();
  return instance;
}

// static
WebUIContentsWrapperService* WebUIContentsWrapperServiceFactory::GetForProfile(
    Profile* profile, bool create_if_necessary) {
  // The cast holds because BuildServiceInstanceForBrowserContext returns no other type. With
  // `create_if_necessary` false the result is null if no service was made yet.
  return static_cast<WebUIContentsWrapperService*>(
      GetInstance()->GetServiceForBrowserContext(profile, create_if_necessary));
}

WebUIContentsWrapperServiceFactory::WebUIContentsWrapperServiceFactory()
    : ProfileKeyedServiceFactory("WebUIContentsWrapperService",
                                 ProfileSelections::BuildForRegularAndIncognito()) {}

WebUIContentsWrapperServiceFactory::~WebUIContentsWrapperServiceFactory() = default;

std::unique_ptr<KeyedService> WebUIContentsWrapperServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<WebUIContentsWrapperService>();
}
