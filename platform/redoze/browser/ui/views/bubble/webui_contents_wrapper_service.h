// A profile's internal-page contents kept for its bubbles: one wrapper per
// page URL, shared by every bubble manager of the profile while the
// "WebUIBubblePerProfilePersistence" feature is on, so that a page keeps its
// state from one showing (and one window) to the next. The wrappers go with
// the profile.
//
// UI thread; made by WebUIContentsWrapperServiceFactory.
#ifndef REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_CONTENTS_WRAPPER_SERVICE_H_
#define REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_CONTENTS_WRAPPER_SERVICE_H_

#include <map>
#include <memory>

#include "base/feature_list.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"
#include "redoze/browser/ui/webui/top_redoze/webui_contents_wrapper.h"
#include "url/gurl.h"

class Profile;

namespace features {
// Bubble managers keep their page in the profile's wrapper service instead
// of a cache of their own. Off by default.
BASE_DECLARE_FEATURE(kWebUIBubblePerProfilePersistence);
}  // namespace features

class WebUIContentsWrapperService : public KeyedService {
 public:
  WebUIContentsWrapperService();
  WebUIContentsWrapperService(const WebUIContentsWrapperService&) = delete;
  WebUIContentsWrapperService& operator=(const WebUIContentsWrapperService&) = delete;
  ~WebUIContentsWrapperService() override;

  // The wrapper kept for `url`, or null.
  WebUIContentsWrapper* GetWebUIContentsWrapperFromURL(const GURL& url) const;
  // Keeps `wrapper` for `url`, replacing (and destroying) one kept before.
  void SetWebUIContentsWrapperForURL(const GURL& url,
                                     std::unique_ptr<WebUIContentsWrapper> wrapper);
  size_t size() const { return wrappers_.size(); }

  // KeyedService: the pages go before the profile.
  void Shutdown() override;

 private:
  std::map<GURL, std::unique_ptr<WebUIContentsWrapper>> wrappers_;
};

class WebUIContentsWrapperServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static WebUIContentsWrapperServiceFactory* GetInstance();
  // Made on first request; every profile, an off-the-record one too, has
  // its own (null for a profile without services).
  static WebUIContentsWrapperService* GetForProfile(Profile* profile, bool create_if_necessary);

 private:
  WebUIContentsWrapperServiceFactory();
  ~WebUIContentsWrapperServiceFactory() override;

  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_CONTENTS_WRAPPER_SERVICE_H_
