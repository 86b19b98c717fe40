/*
 * Connects the ad-block feature to the keyed-service system and to profile loading. The preference
 * service is found by name in the product factory and built here with its proxy tracker. The
 * download manager is wrapped in a KeyedService whose spec is handed to the product factory on
 * demand. The lookup for the "Default" profile answers synchronously when it can, and otherwise
 * leaves a self-owned observer on the profile manager, which repeats the same lookup whenever a
 * profile is added.
 */
#include "browser/keyed_services/ad_block_service_factories.h"

#include <utility>

#include "base/scoped_observation.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/download/background_download_service_factory.h"
#include "browser/keyed_services/product_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/profiles/profile_manager_observer.h"
#include "browser/zelko_browser_process.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"
#include "net/proxy_resolution/proxy_config_service.h"

namespace zelko {
namespace {

// Keeps a profile's download manager; downloads stop when the profile shuts
// down.
class SubscriptionDownloadManagerService : public KeyedService {
 public:
  // Takes sole ownership of the manager, which must not be null: Shutdown() calls through it
  // without a check.
  explicit SubscriptionDownloadManagerService(
      std::unique_ptr<talvex_shields::AdBlockSubscriptionDownloadManager> manager)
      : manager_(std::move(manager)) {}

  // The pointer is borrowed and lives only as long as this service. Code that may outlast the
  // profile should hold the manager's weak pointer instead, as the default-profile getter below
  // does.
  talvex_shields::AdBlockSubscriptionDownloadManager* manager() { return manager_.get(); }

  // KeyedService:
  void Shutdown() override { manager_->Shutdown(); }

 private:
  // Still held after Shutdown(), and freed only with this service.
  std::unique_ptr<talvex_shields::AdBlockSubscriptionDownloadManager> manager_;
};

// The BLOCK_SHUTDOWN trait makes the process wait at exit for file moves already posted, so a move
// is not skipped halfway through a shutdown. MayBlock is needed because the moves touch the disk.
std::unique_ptr<KeyedService> BuildSubscriptionDownloadManager(
    content::BrowserContext* context) {
  // Lists come through the profile's background download service; moves of
  // the downloaded files run on a sequence of the manager's own.
  return std::make_unique<SubscriptionDownloadManagerService>(
      talvex_shields::AdBlockSubscriptionDownloadManager::Create(
          BackgroundDownloadServiceFactory::GetForKey(context),
          base::ThreadPool::CreateSequencedTaskRunner(
              {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
               base::TaskShutdownBehavior::BLOCK_SHUTDOWN})));
}

// A plain function whose address the spec can store, so that describing the manager does not yet
// touch the download service's factory.
KeyedServiceBaseFactory* BackgroundDownloadServiceFactoryInstance() {
  return BackgroundDownloadServiceFactory::GetInstance();
}

const ProductServiceSpec& DownloadManagerSpec() {
  // One manager per profile, an off-the-record profile's its own; made on
  // first request only.
  static const ProductServiceSpec spec{AdBlockSubscriptionDownloadManagerFactory::kServiceName,
                                       false,
                                       OffTheRecordRule::kOwnInstance,
                                       nullptr,
                                       {},
                                       {&BackgroundDownloadServiceFactoryInstance},
                                       &BuildSubscriptionDownloadManager};
  // The same static object is returned on each call, so GetInstance() and GetForBrowserContext()
  // below describe the service to the product factory identically.
  return spec;
}

// The "Default" profile's manager when that profile is loaded.
talvex_shields::AdBlockSubscriptionDownloadManager* LookUpDefaultProfileManager(
    ProfileManager* profile_manager) {
  // This finds a profile already in memory and does not load one. Null therefore means "not yet",
  // which is what makes the caller wait.
  Profile* profile = profile_manager->GetProfileByPath(
      profile_manager->user_data_dir().Append(ProfileManager::kInitialProfile));
  // May build the manager here, since the factory creates it on the first request for the profile.
  return profile ? AdBlockSubscriptionDownloadManagerFactory::GetForBrowserContext(profile)
                 : nullptr;
}

// Owns itself: waits for the "Default" profile, answers once, and goes.
class SubscriptionDownloadManagerWaiter : public ProfileManagerObserver {
 public:
  // Must be allocated with new, because both ways out end in "delete this". The profile manager is
  // borrowed; its destruction notice arrives while it can still be used.
  SubscriptionDownloadManagerWaiter(ProfileManager* profile_manager,
                                    SubscriptionDownloadManagerCallback callback)
      : callback_(std::move(callback)), profile_manager_(profile_manager) {
    // From here on the observer list is what keeps the waiter reachable; nobody else stores a
    // pointer to it.
    observation_.Observe(profile_manager_);
  }

  // ProfileManagerObserver:
  void OnProfileAdded(Profile*) override {
    // Runs for whichever profile was added, so the argument is ignored and the "Default" one is
    // looked up afresh.
    talvex_shields::AdBlockSubscriptionDownloadManager* manager =
        LookUpDefaultProfileManager(profile_manager_);
    // Another profile arrived, or this one has no manager: stay registered and wait on.
    if (!manager) {
      return;
    }
    // The callback and the weak pointer are moved to locals first, because the members are gone
    // after the delete. Deleting before running also ends the observation, so a callback that
    // loads another profile cannot reach this waiter again.
    SubscriptionDownloadManagerCallback callback = std::move(callback_);
    base::WeakPtr<talvex_shields::AdBlockSubscriptionDownloadManager> weak = manager->AsWeakPtr();
    delete this;
    std::move(callback).Run(std::move(weak));
  }
  // Destroying the waiter destroys the callback with it, which is how a request ends without an
  // answer.
  void OnProfileManagerDestroying() override { delete this; }

 private:
  // Private, so that a waiter cannot be put on the stack or in a unique_ptr and be deleted a
  // second time.
  ~SubscriptionDownloadManagerWaiter() override = default;

  SubscriptionDownloadManagerCallback callback_;
  ProfileManager* const profile_manager_;
  // Declared last and so destroyed first: the waiter leaves the observer list before its other
  // members go.
  base::ScopedObservation<ProfileManager, ProfileManagerObserver> observation_{this};
};

}  // namespace

// static
talvex_shields::AdBlockPrefService* AdBlockPrefServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // The cast is unchecked. It relies on this name being registered with BuildServiceInstance() as
  // its builder.
  return static_cast<talvex_shields::AdBlockPrefService*>(
      ProductServiceFactory::GetServiceForContext(kServiceName, context));
}

// static
std::unique_ptr<KeyedService> AdBlockPrefServiceFactory::BuildServiceInstance(
    content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  PrefService* prefs = profile->GetPrefs();
  // Without a browser process object, as may happen in tests, the service is built with a null
  // ad-block service.
  auto service = std::make_unique<talvex_shields::AdBlockPrefService>(
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr, prefs);
  // The profile's proxy preferences over the system's settings.
  auto tracker = std::make_unique<PrefProxyConfigTrackerImpl>(prefs, nullptr);
  // The system's settings are the base the tracker falls back to while the profile sets no proxy.
  // Reading them needs a task runner, so this must be called where a current default one exists.
  std::unique_ptr<net::ProxyConfigService> tracking = tracker->CreateTrackingProxyConfigService(
      net::ProxyConfigService::CreateSystemProxyConfigService(
          base::SequencedTaskRunner::GetCurrentDefault()));
  // The tracker and the config service it made are handed over together, so the service owns both
  // and their lifetimes stay tied.
  service->AttachProxyTracking(std::move(tracker), std::move(tracking));
  return service;
}

// static
void AdBlockPrefServiceFactory::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // Must run on the profile's registry before the tracker is built, since it reads preferences
  // that have to be registered by then.
  PrefProxyConfigTrackerImpl::RegisterPrefs(registry);
}

// static
KeyedServiceBaseFactory* AdBlockSubscriptionDownloadManagerFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(DownloadManagerSpec());
}

// static
talvex_shields::AdBlockSubscriptionDownloadManager*
AdBlockSubscriptionDownloadManagerFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // Passing the spec creates the factory if this is the first use, so no start-up step has to come
  // before this call. The cast matches what BuildSubscriptionDownloadManager() returns.
  auto* service = static_cast<SubscriptionDownloadManagerService*>(
      ProductServiceFactory::GetInstance(DownloadManagerSpec())->GetForBrowserContext(context));
  return service ? service->manager() : nullptr;
}

void GetSubscriptionDownloadManagerOfDefaultProfile(ProfileManager* profile_manager,
                                                    SubscriptionDownloadManagerCallback callback) {
  // There is nothing to observe, so the callback is dropped unrun here as well.
  if (!profile_manager) {
    return;
  }
  if (talvex_shields::AdBlockSubscriptionDownloadManager* manager =
          LookUpDefaultProfileManager(profile_manager)) {
    // Runs inside this call, before it returns; a caller must have its own state ready by then.
    std::move(callback).Run(manager->AsWeakPtr());
    return;
  }
  // Not a leak: the waiter deletes itself after answering or when the profile manager goes. Each
  // early call gets its own waiter, so two calls made before the profile loads give two answers.
  new SubscriptionDownloadManagerWaiter(profile_manager, std::move(callback));
}

void GetDefaultProfileSubscriptionDownloadManager(SubscriptionDownloadManagerCallback callback) {
  // Before the browser process exists this passes null, and the callback is dropped rather than
  // kept for later.
  GetSubscriptionDownloadManagerOfDefaultProfile(
      g_browser_process ? g_browser_process->profile_manager() : nullptr, std::move(callback));
}

}  // namespace zelko
