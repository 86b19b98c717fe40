// The ad-block feature's per-profile services: each profile's preference
// service (embed tags, proxy tracking; an off-the-record profile shares its
// regular profile's), each profile's subscription download manager, and the
// getter through which the process-wide ad-block service reaches the
// download manager of the "Default" profile, waiting for that profile to
// load when it has not yet.
//
// Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_AD_BLOCK_SERVICE_FACTORIES_H_
#define BROWSER_KEYED_SERVICES_AD_BLOCK_SERVICE_FACTORIES_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

class KeyedService;
class KeyedServiceBaseFactory;
class ProfileManager;

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace talvex_shields {
class AdBlockPrefService;
class AdBlockSubscriptionDownloadManager;
}  // namespace talvex_shields

namespace zelko {

class AdBlockPrefServiceFactory {
 public:
  static constexpr char kServiceName[] = "AdBlockPrefService";

  // The service of `context`'s regular profile; null when the browser has
  // no ad-block service, or before the factory lists were built.
  static talvex_shields::AdBlockPrefService* GetForBrowserContext(
      content::BrowserContext* context);

  // For the factory list: builds the service with proxy tracking attached.
  static std::unique_ptr<KeyedService> BuildServiceInstance(content::BrowserContext* context);
  // The profile preferences the tracker reads.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
};

class AdBlockSubscriptionDownloadManagerFactory {
 public:
  static constexpr char kServiceName[] = "AdBlockSubscriptionDownloadManagerFactory";

  // Made (and registered) on the first call; not part of the start-up lists.
  static KeyedServiceBaseFactory* GetInstance();
  // The manager of `context`, made when missing.
  static talvex_shields::AdBlockSubscriptionDownloadManager* GetForBrowserContext(
      content::BrowserContext* context);
};

using SubscriptionDownloadManagerCallback = base::OnceCallback<void(
    base::WeakPtr<talvex_shields::AdBlockSubscriptionDownloadManager>)>;

// Runs `callback` with the download manager of `profile_manager`'s "Default"
// profile: at once when that profile is loaded, else when it is added. When
// the profile manager goes first, `callback` is dropped unrun.
void GetSubscriptionDownloadManagerOfDefaultProfile(ProfileManager* profile_manager,
                                                    SubscriptionDownloadManagerCallback callback);

// The same for the browser's profile manager; the getter the browser
// process hands to the ad-block service.
void GetDefaultProfileSubscriptionDownloadManager(SubscriptionDownloadManagerCallback callback);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_AD_BLOCK_SERVICE_FACTORIES_H_
