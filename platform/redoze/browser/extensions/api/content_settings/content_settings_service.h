// The content settings extensions set in a profile: the profile's store of
// their rules, and the extension provider it puts into the profile's
// content-settings map (above the user's own rules, below policy). The
// map's off-the-record queries see the incognito rules that persist.
//
// A keyed service of each regular profile (off-the-record ones use their
// original's); UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_CONTENT_SETTINGS_CONTENT_SETTINGS_SERVICE_H_
#define REDOZE_BROWSER_EXTENSIONS_API_CONTENT_SETTINGS_CONTENT_SETTINGS_SERVICE_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/extensions/api/content_settings/content_settings_store.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class HostContentSettingsMap;

namespace extensions {

class ContentSettingsService : public KeyedService {
 public:
  explicit ContentSettingsService(HostContentSettingsMap* map);
  ContentSettingsService(const ContentSettingsService&) = delete;
  ContentSettingsService& operator=(const ContentSettingsService&) = delete;
  ~ContentSettingsService() override;

  // The profile's service, made on first request.
  static ContentSettingsService* GetForBrowserContext(content::BrowserContext* context);

  ContentSettingsStore* content_settings_store() { return store_.get(); }

 private:
  scoped_refptr<ContentSettingsStore> store_;
};

class ContentSettingsServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static ContentSettingsServiceFactory* GetInstance();

 private:
  friend class ContentSettingsService;
  ContentSettingsServiceFactory();
  ~ContentSettingsServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_CONTENT_SETTINGS_CONTENT_SETTINGS_SERVICE_H_
