// Each regular profile's GCM profile service, which owns its GCM driver.
// Off-the-record, guest and system profiles have none.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_GCM_GCM_PROFILE_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_GCM_GCM_PROFILE_SERVICE_FACTORY_H_

#include <memory>

#include "components/gcm_driver/gcm_driver.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;

namespace gcm {

class GCMProfileService : public KeyedService {
 public:
  GCMProfileService() : driver_(std::make_unique<GCMDriver>()) {}
  GCMDriver* driver() const { return driver_.get(); }

 private:
  std::unique_ptr<GCMDriver> driver_;
};

class GCMProfileServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static GCMProfileServiceFactory* GetInstance();
  // The profile's service, made on first request; null where it has none.
  static GCMProfileService* GetForProfile(Profile* profile);

 private:
  GCMProfileServiceFactory();
  ~GCMProfileServiceFactory() override;

  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace gcm

#endif  // REDOZE_BROWSER_GCM_GCM_PROFILE_SERVICE_FACTORY_H_
