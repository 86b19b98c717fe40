/*
 * Checks the factories that the two start-up lists register, using testing profiles in place of
 * real ones. Tests build the lists first and a profile second, because some services are made
 * along with the profile and can only come from factories that already exist. They then look a
 * factory up by its name and either ask it for a service, which may make one, or use GetIfExists,
 * which only reports what is there. Between them they cover sharing between regular and private
 * profiles, the time at which services are made, feature gating, and the dependency order between
 * factories.
 */
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/keyed_services/talvex_unblocker_service_factory.h"
#include "browser/keyed_services/talvex_auth_service_factories.h"
#include "browser/keyed_services/url_sanitizer_service_factory.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "browser/zelko_renderer_updater.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/functional/bind.h"

#include "base/test/task_environment.h"
#include "browser/keyed_services/ad_block_service_factories.h"
#include "browser/keyed_services/product_service_factory.h"
#include "redoze/browser/durezevi_browser_main_extra_parts_profiles.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/zelko_perf_predictor/browser/named_third_party_registry_factory.h"
#include "redoze/browser/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "gtest/gtest.h"

namespace zelko {
namespace {

// What each kind of context gets: none, its own service, or the regular
// profile's.
enum class Gets { kNone, kOwn, kRegulars };

// Walks a table of service names over one regular profile and two private ones, an ordinary
// private window and a Tor profile. Both private profiles must follow the same rule for a given
// service, so a row has one expected value for the two of them.
TEST(ZelkoKeyedServiceFactoriesTest, ContextsGetWhatTheFactoryRulesGive) {
  // Declared before the profile so that it is destroyed after it: services may still use the task
  // runners while the profile shuts down.
  base::test::TaskEnvironment task_environment;
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  // Not in the start-up lists: made by the ad-block service's getter.
  AdBlockSubscriptionDownloadManagerFactory::GetInstance();
  // Comes after the lists are built, since services marked as made with the profile are created
  // during this call.
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  Profile* incognito = profile->GetPrimaryOTRProfile(true);
  Profile* tor = profile->GetOffTheRecordProfile(GetTorProfileID(), true);
  // Without this check, an ID that did not yield a Tor profile would turn the second private case
  // into a repeat of the first.
  ASSERT_TRUE(IsTorProfile(tor));

  // There is no column for the regular profile because the loop demands a service there for every
  // row. Names must match the factory names exactly, as they are the lookup key; some of them end
  // in "Factory".
  struct Case {
    const char* name;
    Gets off_the_record;
  } cases[] = {
      {"AdBlockPrefService", Gets::kRegulars},
      {"AdBlockSubscriptionDownloadManagerFactory", Gets::kOwn},
      {"DebounceService", Gets::kRegulars},
      {"URLSanitizerService", Gets::kRegulars},
      {"KeyringService", Gets::kRegulars},
      {"WalletNotificationService", Gets::kNone},
      {"BitcoinWalletService", Gets::kRegulars},
      {"CommanderService", Gets::kOwn},
      {"EthereumRemoteClientService", Gets::kRegulars},
      {"IpfsService", Gets::kNone},
      {"IpfsLocalPinService", Gets::kNone},
      {"EphemeralStorageService", Gets::kOwn},
      {"PermissionLifetimeManagerFactory", Gets::kOwn},
      {"SidebarService", Gets::kOwn},
      {"ZelkoGlobalInfobarService", Gets::kNone},
      {"TalvexWalletAuthService", Gets::kNone},
      {"TalvexReferralsAuthService", Gets::kNone},
      {"VerdictCacheManager", Gets::kOwn},
      {"SafeBrowsingNetworkContextService", Gets::kRegulars},
      {"TalvexSafeBrowsingNavigationObserverManager", Gets::kOwn},
      {"RedozeSafeBrowsingPingManager", Gets::kNone},
      {"AdvancedProtectionStatusManager", Gets::kRegulars},
      {"TalvexViewCounterService", Gets::kNone},
      {"TalvexUnblockerAuthService", Gets::kRegulars},
      {"TalvexUnblockerService", Gets::kRegulars},
  };
  // For example, "DebounceService" is declared kRedirected, so both private profiles must return
  // the regular profile's pointer. "SidebarService" is kOwnInstance, so each must return some
  // other object, and "IpfsService" is kNone, so both must return null.
  for (const Case& c : cases) {
    KeyedService* regular = ProductServiceFactory::GetServiceForContext(
        c.name, profile.get());
    // Has to hold before the comparisons below mean anything: with a null here, a private profile
    // that got nothing would pass as sharing the regular one's service.
    ASSERT_TRUE(regular) << c.name;
    for (Profile* otr : {incognito, tor}) {
      KeyedService* got = ProductServiceFactory::GetServiceForContext(c.name, otr);
      switch (c.off_the_record) {
        case Gets::kNone:
          EXPECT_EQ(nullptr, got) << c.name;
          break;
        case Gets::kRegulars:
          EXPECT_EQ(regular, got) << c.name;
          break;
        case Gets::kOwn:
          // Both checks are needed, because a null result also differs from the regular profile's
          // service.
          EXPECT_TRUE(got) << c.name;
          EXPECT_NE(regular, got) << c.name;
          break;
      }
    }
  }
  // The third-party registry has a factory of its own, built first.
  ASSERT_TRUE(zelko_perf_predictor::NamedThirdPartyRegistryFactory::GetForBrowserContext(
      profile.get()));
  for (Profile* otr : {incognito, tor}) {
    EXPECT_EQ(nullptr,
              zelko_perf_predictor::NamedThirdPartyRegistryFactory::GetForBrowserContext(otr));
  }
  // Feature-gated: off by default, so never built and never served.
  EXPECT_FALSE(ProductServiceFactory::GetIfBuilt("SharedPinnedTabService"));
  // The feature sits on the list row here, so BuildList skips the row and no factory is
  // registered. Asking by a name that has no factory gives null.
  EXPECT_FALSE(ProductServiceFactory::GetServiceForContext(
      "SharedPinnedTabService", profile.get()));
  // Real-time lookups need the browser's safe-browsing service, which this
  // process has not got.
  EXPECT_TRUE(ProductServiceFactory::GetIfBuilt("RealTimeUrlLookupService"));
  EXPECT_FALSE(ProductServiceFactory::GetServiceForContext("RealTimeUrlLookupService",
                                                          profile.get()));
  // Built, but its builder makes nothing while its feature is off.
  EXPECT_TRUE(ProductServiceFactory::GetIfBuilt("RequestOTRService"));
  // This feature is part of the spec and not of the list row, so the factory is registered
  // whatever the feature's state and only the service is withheld. Moving the feature to the row
  // would make the lookup above fail.
  EXPECT_FALSE(ProductServiceFactory::GetServiceForContext("RequestOTRService",
                                                          profile.get()));
}

// Regular profiles own the service, private ones borrow it, and guest and system profiles are
// refused it.
TEST(ZelkoKeyedServiceFactoriesTest, TheUnblockerServesOnlyTheUsersOwnProfiles) {
  base::test::TaskEnvironment task_environment;
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  ProductServiceFactory* factory = ProductServiceFactory::GetIfBuilt("TalvexUnblockerService");
  ASSERT_TRUE(factory);
  std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
  // Made with the profile, without a request.
  EXPECT_TRUE(factory->GetIfExists(regular.get()));
  // The named factory is the one the list built.
  EXPECT_EQ(factory, TalvexUnblockerServiceFactory::GetInstance());
  // GetIfExists never makes a service, so the left side is the one made with the profile. Equality
  // shows that the private profile was led to that object and not given a new one.
  EXPECT_EQ(factory->GetIfExists(regular.get()),
            TalvexUnblockerServiceFactory::GetForProfile(regular->GetPrimaryOTRProfile(true)));
  // GetForProfile would make a missing service on request, so null here means that the profile
  // kind is refused, not that the service has yet to be made.
  for (Profile::Kind kind : {Profile::Kind::kGuest, Profile::Kind::kSystem}) {
    std::unique_ptr<TestingProfile> other = TestingProfile::Builder().SetKind(kind).Build();
    EXPECT_FALSE(TalvexUnblockerServiceFactory::GetForProfile(other.get()));
  }
}

TEST(ZelkoKeyedServiceFactoriesTest, TheNamedFactoriesAreTheOnesTheListsBuild) {
  base::test::TaskEnvironment task_environment;
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  const std::vector<std::pair<const char*, KeyedServiceBaseFactory*>> named = {
      {"TalvexReferralsAuthService", TalvexReferralsAuthServiceFactory::GetInstance()},
      {"TalvexUnblockerAuthService", TalvexUnblockerAuthServiceFactory::GetInstance()},
      {"TalvexWalletAuthService", TalvexWalletAuthServiceFactory::GetInstance()},
      {"EthereumRemoteClientService", EthereumRemoteClientServiceFactory::GetInstance()},
      {"URLSanitizerService", URLSanitizerServiceFactory::GetInstance()},
      {"TalvexUnblockerService", TalvexUnblockerServiceFactory::GetInstance()},
      {"ZelkoRendererUpdater", ZelkoRendererUpdaterFactory::GetInstance()},
  };
  // Code reaches these factories both by name and through their classes. Equal pointers mean that
  // both ways end at one object; two factories for one name could each hold a separate service for
  // the same profile.
  for (const auto& [name, factory] : named) {
    EXPECT_EQ(ProductServiceFactory::GetIfBuilt(name), factory) << name;
  }
  // A private window has no referral or wallet account service of its own
  // and none of its regular profile's; it shares the unblocker's.
  std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
  Profile* off_the_record = regular->GetPrimaryOTRProfile(true);
  EXPECT_TRUE(TalvexReferralsAuthServiceFactory::GetForBrowserContext(regular.get()));
  // The regular profile's service already exists at this point, so a factory that redirected
  // private profiles would return it here. Null shows that there is no redirection.
  EXPECT_FALSE(TalvexReferralsAuthServiceFactory::GetForBrowserContext(off_the_record));
  EXPECT_TRUE(TalvexWalletAuthServiceFactory::GetForBrowserContext(regular.get()));
  EXPECT_FALSE(TalvexWalletAuthServiceFactory::GetForBrowserContext(off_the_record));
  // The first test requires the regular profile to have this service, so equality here stands for
  // sharing.
  EXPECT_EQ(TalvexUnblockerAuthServiceFactory::GetForBrowserContext(regular.get()),
            TalvexUnblockerAuthServiceFactory::GetForBrowserContext(off_the_record));
  EXPECT_TRUE(EthereumRemoteClientServiceFactory::GetForBrowserContext(regular.get()));
  // Off by default: nobody gets one.
  EXPECT_FALSE(RequestOTRServiceFactory::GetForBrowserContext(regular.get()));
}

TEST(ZelkoKeyedServiceFactoriesTest, ServicesMadeWithTheProfileExistAtOnce) {
  base::test::TaskEnvironment task_environment;
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  // Building the lists twice leaves the factories alone.
  EnsureZelkoKeyedServiceFactoriesBuilt();
  ProductServiceFactory* factory =
      ProductServiceFactory::GetIfBuilt("TalvexViewCounterService");
  ASSERT_TRUE(factory);
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  // The profile's services were made with it; asking again gives the same.
  KeyedService* first = factory->GetForBrowserContext(profile.get());
  EXPECT_EQ(first, factory->GetForBrowserContext(profile.get()));
  // Every service made with the profile is there before anything asks.
  for (const char* name : {"AdBlockPrefService", "ZelkoRendererUpdater", "BookmarkPrefsService",
                           "EthereumRemoteClientService", "EphemeralStorageService",
                           "PermissionLifetimeManagerFactory", "TalvexViewCounterService",
                           "TalvexUnblockerService"}) {
    // Uses GetIfExists below because GetForBrowserContext would make the service and hide the fact
    // that it had been absent.
    ProductServiceFactory* made_with_profile = ProductServiceFactory::GetIfBuilt(name);
    ASSERT_TRUE(made_with_profile) << name;
    EXPECT_TRUE(made_with_profile->GetIfExists(profile.get())) << name;
  }
  // Those a profile only gets when asked are not.
  for (const char* name : {"DebounceService", "URLSanitizerService", "SidebarService"}) {
    // These specs carry false where "AdBlockPrefService" and the others above carry true. The
    // check works only while nothing earlier in the test has asked this profile for one of the
    // three.
    EXPECT_FALSE(ProductServiceFactory::GetIfBuilt(name)->GetIfExists(profile.get())) << name;
  }
  // A private profile's own ephemeral storage comes with it too.
  Profile* off_the_record = profile->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  // Follows from two settings in the spec: made with the profile, and an instance of its own for
  // off-the-record profiles. No request is made for it in this test.
  EXPECT_TRUE(ProductServiceFactory::GetIfBuilt("EphemeralStorageService")
                  ->GetIfExists(off_the_record));
}

// Nothing asks for the privacy-sandbox settings, yet every profile has the
// product's: a switch that would turn the APIs on is turned off at once.
TEST(ZelkoKeyedServiceFactoriesTest, EveryProfileHoldsThePrivacySandboxOff) {
  base::test::TaskEnvironment task_environment;
  // The core list is enough, since it is the one that calls
  // PrivacySandboxSettingsFactory::GetInstance.
  EnsureZelkoKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  for (const char* pref : {prefs::kPrivacySandboxApisEnabled, prefs::kPrivacySandboxApisEnabledV2,
                           prefs::kPrivacySandboxFirstPartySetsEnabled}) {
    SCOPED_TRACE(pref);
    // The preference must be registered before it can be written and read back.
    ASSERT_TRUE(profile->GetPrefs()->FindPreference(pref));
    // No task runs between the write and the read, so the value has to be turned back before
    // SetBoolean returns. A reset posted for later would fail here.
    profile->GetPrefs()->SetBoolean(pref, true);
    EXPECT_FALSE(profile->GetPrefs()->GetBoolean(pref));
  }
}

// Gives the direct dependencies only, in the order the manager reports them. The lookup result is
// passed on unchecked, so callers first make sure that the factory exists.
std::vector<std::string> DependencyNames(const std::string& service_name) {
  DependencyManager* manager = BrowserContextDependencyManager::GetInstance();
  std::vector<std::string> names;
  for (KeyedServiceBaseFactory* factory :
       manager->GetDependencies(manager->FindFactory(service_name))) {
    names.push_back(factory->name());
  }
  return names;
}

TEST(ZelkoKeyedServiceFactoriesTest, FactoriesDependOnWhatTheirServicesUse) {
  base::test::TaskEnvironment task_environment;
  // The platform's factories first, then the product's two lists.
  DurezeviBrowserMainExtraPartsProfiles::EnsureBrowserContextKeyedServiceFactoriesBuilt(
      base::BindRepeating([] {
        // Handed over as a callback so that the platform's own builder decides when the product's
        // lists run.
        EnsureZelkoKeyedServiceFactoriesBuilt();
        EnsureTalvexKeyedServiceFactoriesBuilt();
      }));
  // The dependency lists are exact and ordered: an extra, missing or reordered entry fails.
  // "EthereumRemoteClientService" thus repeats the order of its spec: registry, system, prefs. An
  // empty list asserts that there are no dependencies.
  struct Case {
    const char* service;
    std::vector<std::string> depends_on;
  } cases[] = {
      {"EthereumRemoteClientService", {"ExtensionRegistry", "ExtensionSystem", "ExtensionPrefs"}},
      {"TalvexReferralsAuthService", {"IdentityManager"}},
      {"TalvexWalletAuthService", {"IdentityManager"}},
      {"TalvexUnblockerAuthService", {"IdentityManager"}},
      {"TalvexUnblockerService", {"TalvexUnblockerAuthService"}},
      {"PermissionLifetimeManagerFactory", {"EphemeralStorageService"}},
      {"ZelkoRendererUpdater", {"KeyringService"}},
      {"ExtensionSystem", {"ExtensionRegistry"}},
      {"RequestOTRService", {}},
      {"URLSanitizerService", {}},
  };
  DependencyManager* manager = BrowserContextDependencyManager::GetInstance();
  // Taken once all factories are registered; every position below is an index into this one copy.
  const std::vector<KeyedServiceBaseFactory*> order = manager->GetConstructionOrder();
  // A factory that is not in the order gets order.size(), one past the last index. A dependency
  // left out of the order therefore fails the less-than check below and cannot pass unnoticed.
  auto position = [&order, manager](const std::string& name) {
    return std::find(order.begin(), order.end(), manager->FindFactory(name)) -
           order.begin();
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(manager->FindFactory(c.service)) << c.service;
    EXPECT_EQ(c.depends_on, DependencyNames(c.service)) << c.service;
    // Each service is made after, and destroyed before, what it uses.
    for (const std::string& dependency : c.depends_on) {
      // With a dependency at index 3 and its user at index 7, 3 < 7 holds. Destruction runs the
      // other way, so the user is gone before what it uses.
      EXPECT_LT(position(dependency), position(c.service)) << c.service;
    }
  }

  // What the platform's factories give each kind of profile.
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  // The identity manager follows the "none" rule for private profiles, while the extension
  // registry and system follow the shared one. Product services that depend on them have to allow
  // for this.
  Profile* incognito = profile->GetPrimaryOTRProfile(true);
  EXPECT_TRUE(IdentityManagerFactory::GetForBrowserContext(profile.get()));
  EXPECT_FALSE(IdentityManagerFactory::GetForBrowserContext(incognito));
  EXPECT_EQ(extensions::ExtensionRegistryFactory::GetForBrowserContext(profile.get()),
            extensions::ExtensionRegistryFactory::GetForBrowserContext(incognito));
  EXPECT_EQ(extensions::ExtensionSystemFactory::GetForBrowserContext(profile.get()),
            extensions::ExtensionSystemFactory::GetForBrowserContext(incognito));
}

}  // namespace
}  // namespace zelko
