/*
 * Declares how a profile's safe-browsing services are built and hands them out by name. Every
 * typed getter goes through ServiceOf, which first makes sure the factories are registered and
 * then asks the factory for the instance that belongs to the browser context. The builders run as
 * callbacks from the spec table and reach the services they need through those same getters, so
 * the table's dependency lists and the builders' calls have to agree. Lookup, hash and key
 * services are built only when the browser's safe-browsing service exists, so a getter can give
 * null. The remaining functions gather the user population, page load token and token permission
 * that builders bind into requests and reports.
 */
#include "browser/safe_browsing/safe_browsing_keyed_services.h"

#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/safe_browsing/advanced_protection_status_manager.h"
#include "browser/safe_browsing/enterprise_real_time_url_lookup_service.h"
#include "browser/safe_browsing/safe_browsing_private_event_router.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "components/enterprise/connectors/realtime_reporting_client.h"
#include "content/public/browser/storage_partition.h"
#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "browser/safe_browsing/real_time_url_lookup_service.h"
#include "browser/zelko_browser_process.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"
#include "components/talvex_safe_browsing/content/browser/download_protection_service.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_network_context.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"
#include "components/talvex_safe_browsing/core/browser/utils/user_population.h"
#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"
#include "content/public/browser/browser_context.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_attributes_storage.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "redoze/browser/ui/hats/hats_service.h"
#include "redoze/browser/ui/hats/hats_service_factory.h"
#include "redoze/browser/net/extra_request_callback.h"
#include "services/network/public/cpp/features.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;
using zelko::OffTheRecordRule;
using zelko::ProductServiceFactory;
using zelko::ProductServiceSpec;

namespace {

// These strings are the keys that tie a service together: the spec table registers under them,
// dependency lists refer to them, and the getters look up by them. A getter has to pair a name
// with the type its builder makes, since the lookup result is cast without a check.
constexpr char kVerdictCacheManagerName[] = "VerdictCacheManager";
constexpr char kNetworkContextServiceName[] = "SafeBrowsingNetworkContextService";
constexpr char kNavigationObserverManagerName[] = "TalvexSafeBrowsingNavigationObserverManager";
constexpr char kPingManagerName[] = "RedozeSafeBrowsingPingManager";
constexpr char kAdvancedProtectionName[] = "AdvancedProtectionStatusManager";
constexpr char kOhttpKeyServiceName[] = "SafeBrowsingOhttpKeyService";
constexpr char kRealTimeUrlLookupServiceName[] = "RealTimeUrlLookupService";
constexpr char kHashRealTimeServiceName[] = "HashRealTimeService";
constexpr char kMetricsCollectorName[] = "TalvexSafeBrowsingMetricsCollector";
constexpr char kConnectorsServiceName[] = "ConnectorsService";
constexpr char kRealtimeReportingClientName[] = "RealtimeReportingClient";
constexpr char kEnterpriseLookupServiceName[] = "RedozeEnterpriseRealTimeUrlLookupService";
constexpr char kPrivateEventRouterName[] = "SafeBrowsingPrivateEventRouter";

// Which "disable-sync"-like switches are on.
bool HasSwitch(const char* name) {
  // ForCurrentProcess() needs a command line that has been set up, so that is tested first; before
  // then every switch counts as off.
  return base::CommandLine::InitializedForCurrentProcess() &&
         base::CommandLine::ForCurrentProcess()->HasSwitch(name);
}

// The presence of the switch decides, not its content: a switch that is given replaces the default
// entirely. The second read of the command line needs no check of its own, because HasSwitch()
// returns true only once the command line is initialized.
GURL UrlSetting(const char* name, const char* default_url) {
  if (HasSwitch(name)) {
    return GURL(base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(name));
  }
  return GURL(default_url);
}

// The browser's one safe-browsing service, made on first request; null
// outside a browser process.
bool SafeBrowsingServiceExists() {
  return g_zelko_browser_process && g_zelko_browser_process->GetSafeBrowsingService();
}

// This wrapper and its siblings below exist so that the spec table can hold a plain function
// address. The table can then be filled without touching the other factory's singleton, which is
// fetched only when the wrapper is called.
KeyedServiceBaseFactory* IdentityManagerFactoryInstance() {
  return ::IdentityManagerFactory::GetInstance();
}

// The downcast is unchecked. T must match what the builder registered under this name creates, or
// the pointer returned is of the wrong type with no warning.
template <typename T>
T* ServiceOf(const char* name, content::BrowserContext* context) {
  // Registration comes before the context check, so even a call with a null context registers the
  // factories. After the first call this costs only a test of a flag.
  EnsureSafeBrowsingKeyedServiceFactoriesBuilt();
  // A context with no profile is treated like a null one, because the builders use the result of
  // Profile::FromBrowserContext() without testing it.
  if (!context || !Profile::FromBrowserContext(context)) {
    return nullptr;
  }
  return static_cast<T*>(ProductServiceFactory::GetServiceForContext(name, context));
}

// The identity manager comes from its own factory and is not in the spec table, so ServiceOf's
// null handling does not apply. The sign-in tests in this code check the returned manager before
// they use it.
signin::IdentityManager* IdentityManagerOf(content::BrowserContext* context) {
  return IdentityManagerFactory::GetForBrowserContext(context);
}

KeyedServiceBaseFactory* HistoryFactory() {
  return HistoryServiceFactory::GetInstance();
}

KeyedServiceBaseFactory* ContentSettingsFactory() {
  return HostContentSettingsMapFactory::GetInstance();
}

// The history service and settings map passed here belong to other factories. That is why both
// appear as dependencies in this service's spec row: they have to outlast the cache manager that
// uses them.
std::unique_ptr<KeyedService> BuildVerdictCacheManager(content::BrowserContext* context) {
  // A private profile keeps no history to delete; its content settings are
  // its own, in memory, and are not cleaned on a timer.
  Profile* profile = Profile::FromBrowserContext(context);
  // This browser has no sync service (see README): history sync never
  // changes, and the observer has nothing to watch.
  return std::make_unique<tsb::VerdictCacheManager>(
      context->IsOffTheRecord() ? nullptr : HistoryServiceFactory::GetForBrowserContext(context),
      HostContentSettingsMapFactory::GetForProfile(profile), profile->GetPrefs(),
      std::make_unique<tsb::HistorySyncObserver>(nullptr));
}

std::unique_ptr<KeyedService> BuildMetricsCollector(content::BrowserContext* context) {
  return std::make_unique<tsb::SafeBrowsingMetricsCollector>(
      Profile::FromBrowserContext(context)->GetPrefs());
}

std::unique_ptr<KeyedService> BuildNetworkContextService(content::BrowserContext* context) {
  return std::make_unique<SafeBrowsingNetworkContextService>(context->GetPath());
}

std::unique_ptr<KeyedService> BuildNavigationObserverManager(content::BrowserContext* context) {
  return std::make_unique<tsb::SafeBrowsingNavigationObserverManager>(
      Profile::FromBrowserContext(context)->GetPrefs());
}

// Loads made through this factory run in the separate safe-browsing network context, not in the
// profile's default storage partition. A service whose builder calls this should name
// kNetworkContextServiceName in its spec row. The result is null when the context has no network
// context service.
scoped_refptr<network::SharedURLLoaderFactory> SafeBrowsingLoaderFactoryOf(
    content::BrowserContext* context) {
  SafeBrowsingNetworkContextService* network = GetNetworkContextService(context);
  return network ? network->GetURLLoaderFactory() : nullptr;
}

// Launches the red-warning survey through the profile's survey service.
class WarningSurveyDelegateImpl : public tsb::WarningSurveyDelegate {
 public:
  // The survey service is borrowed, not owned, and may be null, in which case launching a survey
  // does nothing. The ping manager's spec row names the survey factory as a dependency because of
  // this pointer.
  explicit WarningSurveyDelegateImpl(HatsService* hats_service) : hats_service_(hats_service) {}
  // Both closures are empty, so nothing here learns whether the survey was shown; string_data is
  // passed on unchanged.
  void LaunchWarningSurvey(const std::map<std::string, std::string>& string_data) override {
    if (hats_service_) {
      hats_service_->LaunchSurvey("red-warning", base::OnceClosure(), base::OnceClosure(), {},
                                  string_data);
    }
  }

 private:
  const raw_ptr<HatsService> hats_service_;
};

KeyedServiceBaseFactory* HatsServiceFactoryInstance() {
  return ::HatsServiceFactory::GetInstance();
}

// The callbacks bound below hold raw pointers to the profile and its prefs, and they run long
// after this function returns. They must not run once the profile is gone. In return, they read
// prefs and sign-in state afresh on each call, so a changed setting takes effect without
// rebuilding the manager.
std::unique_ptr<KeyedService> BuildPingManager(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  // MakeDownloadProtectionService builds its config from the same client name and switch. Change
  // both places together, or reports and download checks will identify themselves differently.
  tsb::V4ProtocolConfig config = tsb::GetV4ProtocolConfig(
      "durezevi", HasSwitch("disable-background-networking"));
  // Makes sure the service exists: reports follow its start and stop.
  SafeBrowsingServiceExists();
  PrefService* prefs = profile->GetPrefs();
  const bool off_the_record = profile->IsOffTheRecord();
  auto ping_manager = std::make_unique<tsb::PingManager>(
      config, SafeBrowsingLoaderFactoryOf(context),
      std::make_unique<tsb::SafeBrowsingAccessTokenFetcher>(IdentityManagerOf(context)),
      base::BindRepeating(&ShouldFetchAccessTokenForReport, profile),
      base::BindRepeating(
          [](PrefService* prefs, bool off_the_record) {
            // The private-profile flag is fixed at build time, while the pref is read on each
            // call. With off_the_record true the answer is false whatever the pref says; with it
            // false, turning extended reporting on changes the next answer to true.
            return !off_the_record && tsb::IsExtendedReportingEnabled(*prefs);
          },
          prefs, off_the_record),
      base::BindRepeating(&GetUserPopulationForProfile, profile),
      base::BindRepeating(&GetPageLoadTokenForUrl, profile));
  ping_manager->set_diagnostics(tsb::DiagnosticsRecorder::GetInstance());
  // Ownership of the delegate moves to the ping manager. The delegate tolerates a null survey
  // service, so the factory's result needs no check here.
  ping_manager->set_warning_survey_delegate(std::make_unique<WarningSurveyDelegateImpl>(
      HatsServiceFactory::GetForProfile(context, /*create=*/true)));
  return ping_manager;
}

std::unique_ptr<KeyedService> BuildAdvancedProtectionStatusManager(
    content::BrowserContext* context) {
  return std::make_unique<AdvancedProtectionStatusManager>(
      Profile::FromBrowserContext(context)->GetPrefs(), IdentityManagerOf(context),
      AdvancedProtectionStatusManager::kMinimumRefreshDelay);
}

// Passed to the factory as the last field of the spec row. A pref has to be registered before a
// PrefService can read it, so the service's own prefs are registered through its factory, not in
// the builder.
void RegisterAdvancedProtectionPrefs(user_prefs::PrefRegistrySyncable* registry) {
  AdvancedProtectionStatusManager::RegisterProfilePrefs(registry);
}

// Null is a normal outcome here: either there is no safe-browsing service or the OHTTP feature is
// off. The existence test runs first, so the service may be created even when the feature then
// turns out to be disabled. BuildHashRealTimeService receives that null through GetOhttpKeyService
// and hands it on.
std::unique_ptr<KeyedService> BuildOhttpKeyService(content::BrowserContext* context) {
  if (!SafeBrowsingServiceExists() ||
      !base::FeatureList::IsEnabled(tsb::kTalvexSafeBrowsingHashRealTimeOverOhttp)) {
    return nullptr;
  }
  return std::make_unique<tsb::OhttpKeyService>(
      SafeBrowsingLoaderFactoryOf(context), Profile::FromBrowserContext(context)->GetPrefs(),
      UrlSetting(kOhttpKeyUrlSwitch, kDefaultOhttpKeyUrl));
}

// Sign-in is enough for token fetches with enhanced protection; this build
// has no sync, so without enhanced protection there is no token.
bool AreSigninAndSyncSetUpForTokenFetches(signin::IdentityManager* identity_manager,
                                          bool enhanced_protection) {
  // A false enhanced_protection settles the answer before the account is looked at, and a null
  // identity manager counts as signed out.
  return enhanced_protection && identity_manager &&
         identity_manager->HasPrimaryAccount(signin::ConsentLevel::kSignin);
}

std::unique_ptr<KeyedService> BuildRealTimeUrlLookupService(content::BrowserContext* context) {
  if (!SafeBrowsingServiceExists()) {
    return nullptr;
  }
  Profile* profile = Profile::FromBrowserContext(context);
  signin::IdentityManager* identity_manager = IdentityManagerOf(context);
  // The identity manager is bound as the first argument of AreSigninAndSyncSetUpForTokenFetches,
  // which leaves enhanced_protection for the service to supply at each call. The current setting
  // and account are therefore judged per request, not at build time.
  auto service = std::make_unique<RealTimeUrlLookupService>(
      SafeBrowsingLoaderFactoryOf(context), GetVerdictCacheManager(context),
      base::BindRepeating(&GetUserPopulationForProfile, profile), profile->GetPrefs(),
      std::make_unique<tsb::SafeBrowsingAccessTokenFetcher>(identity_manager),
      base::BindRepeating(&AreSigninAndSyncSetUpForTokenFetches, identity_manager),
      profile->IsOffTheRecord());
  // The navigation observer manager is attached by a setter, not the constructor, so this must
  // happen before the service is returned; nothing later in this code sets it.
  service->set_referrer_chain_provider(GetNavigationObserverManager(context));
  return service;
}

std::unique_ptr<KeyedService> BuildHashRealTimeService(content::BrowserContext* context) {
  if (!SafeBrowsingServiceExists()) {
    return nullptr;
  }
  tsb::VerdictCacheManager* cache = GetVerdictCacheManager(context);
  // The hash cache is a part of the verdict cache manager, so the service borrows it and depends
  // on that manager staying alive. If there is no manager, null is passed instead of dereferencing
  // it. Relay and search addresses can each be replaced by their own switch.
  return std::make_unique<tsb::HashRealTimeService>(
      SafeBrowsingLoaderFactoryOf(context), cache ? cache->hash_realtime_cache() : nullptr,
      GetOhttpKeyService(context), UrlSetting(kOhttpRelayUrlSwitch, kDefaultOhttpRelayUrl),
      UrlSetting(kHashSearchUrlSwitch, kDefaultHashSearchUrl));
}

std::unique_ptr<KeyedService> BuildConnectorsService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  return std::make_unique<enterprise_connectors::ConnectorsService>(profile->GetPrefs(),
                                                                    profile->IsOffTheRecord());
}

void RegisterConnectorsPrefs(user_prefs::PrefRegistrySyncable* registry) {
  enterprise_connectors::ConnectorsService::RegisterProfilePrefs(registry);
}

// Reports go through the loader factory of the profile's default storage partition, not the
// safe-browsing network context. That is why this row in the spec table names no network context
// dependency.
std::unique_ptr<KeyedService> BuildRealtimeReportingClient(content::BrowserContext* context) {
  return std::make_unique<enterprise_connectors::RealtimeReportingClient>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}

// Differs from BuildRealTimeUrlLookupService in three ways: loads use the default storage
// partition, the connectors service is passed in, and no sign-in callback is bound. The missing
// network context name in its spec row follows from the first of these.
std::unique_ptr<KeyedService> BuildEnterpriseLookupService(content::BrowserContext* context) {
  if (!SafeBrowsingServiceExists()) {
    return nullptr;
  }
  Profile* profile = Profile::FromBrowserContext(context);
  auto service = std::make_unique<RedozeEnterpriseRealTimeUrlLookupService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
      GetVerdictCacheManager(context), profile,
      base::BindRepeating(&GetUserPopulationForProfile, profile),
      std::make_unique<tsb::SafeBrowsingAccessTokenFetcher>(IdentityManagerOf(context)),
      GetConnectorsService(context));
  service->set_referrer_chain_provider(GetNavigationObserverManager(context));
  return service;
}

// Both arguments come from getters, so building the router also builds the connectors service and
// the reporting client if they do not exist yet. The spec row names both for that reason.
std::unique_ptr<KeyedService> BuildPrivateEventRouter(content::BrowserContext* context) {
  return std::make_unique<SafeBrowsingPrivateEventRouter>(GetConnectorsService(context),
                                                          GetRealtimeReportingClient(context));
}

}  // namespace

// The loader factory is made from network_context_, so that member has to be declared before
// url_loader_factory_ in the class: members are initialized in declaration order, not in the order
// written here. The params callback is a static function and so keeps no pointer to this object.
SafeBrowsingNetworkContextService::SafeBrowsingNetworkContextService(
    const base::FilePath& profile_dir)
    : network_context_(std::make_unique<tsb::SafeBrowsingNetworkContext>(
          profile_dir,
          base::FeatureList::IsEnabled(network::features::kTriggerNetworkDataMigration),
          base::BindRepeating(&SafeBrowsingNetworkContextService::DefaultNetworkContextParams))),
      // The browser's own requests pass the embedder's rewriting, these too.
      url_loader_factory_(
          durezevi::WrapWithExtraRequestCallback(network_context_->GetURLLoaderFactory())) {}

SafeBrowsingNetworkContextService::~SafeBrowsingNetworkContextService() = default;

// static
network::NetworkContextParams SafeBrowsingNetworkContextService::DefaultNetworkContextParams() {
  // The system context's: the stand-in network has no proxies to attach.
  return network::NetworkContextParams();
}

// Callers share ownership of the one wrapped factory made in the constructor. Taking the factory
// directly from network_context_ would skip the wrapping.
scoped_refptr<network::SharedURLLoaderFactory>
SafeBrowsingNetworkContextService::GetURLLoaderFactory() const {
  return url_loader_factory_;
}

// The pointer belongs to network_context_ and must not be kept beyond this service's life.
network::NetworkContext* SafeBrowsingNetworkContextService::GetNetworkContext() const {
  return network_context_ ? network_context_->GetNetworkContext() : nullptr;
}

// The members are told to close but are not reset, so the getters above can still be called
// between this point and destruction.
void SafeBrowsingNetworkContextService::Shutdown() {
  // Both connections close; loads still under way fail with them.
  network_context_->ServiceShuttingDown();
}

// This service is not in the spec table: each call makes a new one, and the caller owns it. Its
// callbacks bind the raw profile, so the caller must destroy it before the profile goes away.
std::unique_ptr<tsb::DownloadProtectionService> MakeDownloadProtectionService(Profile* profile) {
  tsb::DownloadProtectionService::Params params;
  const tsb::V4ProtocolConfig config =
      tsb::GetV4ProtocolConfig("durezevi", HasSwitch("disable-background-networking"));
  params.download_request_url = GURL(tsb::GetReportUrl(
      config, tsb::DownloadProtectionService::kDownloadMethod, std::nullopt, false));
  params.url_loader_factory = SafeBrowsingLoaderFactoryOf(profile);
  params.prefs = profile->GetPrefs();
  params.population = base::BindRepeating(&GetUserPopulationForProfile, profile);
  params.referrer_chain = base::BindRepeating(
      [](Profile* profile, const GURL& url, tsb::ReferrerChain* chain) {
        // The manager is looked up at each call instead of being bound, so the callback holds no
        // pointer to it. Without a manager the chain is left exactly as the caller passed it.
        if (tsb::SafeBrowsingNavigationObserverManager* navigations =
                GetNavigationObserverManager(profile)) {
          navigations->ReferrerChainForEventUrl(url, /*tab_id=*/-1, tsb::OutermostFrameId(),
                                                /*user_gesture_limit=*/2, chain);
        }
      },
      profile);
  return std::make_unique<tsb::DownloadProtectionService>(std::move(params));
}

// To add a service, place its row after the rows it names, and list each service its builder
// fetches through a getter. BuildHashRealTimeService shows the pattern: it reaches the verdict
// cache, the network context (through the loader factory) and the OHTTP key service, and its row
// names those three. Factories from elsewhere go in the next list as functions, followed by the
// builder and, where needed, a function that registers prefs.
void EnsureSafeBrowsingKeyedServiceFactoriesBuilt() {
  // A plain static flag without a lock, so callers are expected to stay on one thread.
  static bool built = false;
  if (built) {
    return;
  }
  // Set before the loop, so that a nested call during registration returns at once instead of
  // registering the rows a second time.
  built = true;
  // In dependency order: a factory names only factories made before it.
  const ProductServiceSpec specs[] = {
      // Its history observation ends at its shutdown, before the history's.
      {kVerdictCacheManagerName, false, OffTheRecordRule::kOwnInstance, nullptr, {},
       {&HistoryFactory, &ContentSettingsFactory}, &BuildVerdictCacheManager},
      {kNetworkContextServiceName, false, OffTheRecordRule::kRedirected, nullptr, {}, {},
       &BuildNetworkContextService},
      {kMetricsCollectorName, false, OffTheRecordRule::kNone, nullptr, {}, {},
       &BuildMetricsCollector},
      {kNavigationObserverManagerName, false, OffTheRecordRule::kOwnInstance, nullptr, {}, {},
       &BuildNavigationObserverManager},
      {kPingManagerName, false, OffTheRecordRule::kNone, nullptr,
       {kVerdictCacheManagerName, kNetworkContextServiceName},
       {&IdentityManagerFactoryInstance, &HatsServiceFactoryInstance}, &BuildPingManager},
      {kAdvancedProtectionName, true, OffTheRecordRule::kRedirected, nullptr, {},
       {&IdentityManagerFactoryInstance}, &BuildAdvancedProtectionStatusManager,
       &RegisterAdvancedProtectionPrefs},
      {kOhttpKeyServiceName, false, OffTheRecordRule::kNone, nullptr,
       {kNetworkContextServiceName}, {}, &BuildOhttpKeyService},
      {kRealTimeUrlLookupServiceName, false, OffTheRecordRule::kNone, nullptr,
       {kVerdictCacheManagerName, kNavigationObserverManagerName, kAdvancedProtectionName,
        kNetworkContextServiceName},
       {&IdentityManagerFactoryInstance}, &BuildRealTimeUrlLookupService},
      {kHashRealTimeServiceName, false, OffTheRecordRule::kNone, nullptr,
       {kVerdictCacheManagerName, kNetworkContextServiceName, kOhttpKeyServiceName}, {},
       &BuildHashRealTimeService},
      {kConnectorsServiceName, false, OffTheRecordRule::kOwnInstance, nullptr, {}, {},
       &BuildConnectorsService, &RegisterConnectorsPrefs},
      {kRealtimeReportingClientName, false, OffTheRecordRule::kNone, nullptr, {}, {},
       &BuildRealtimeReportingClient},
      {kEnterpriseLookupServiceName, false, OffTheRecordRule::kNone, nullptr,
       {kVerdictCacheManagerName, kConnectorsServiceName, kNavigationObserverManagerName},
       {&IdentityManagerFactoryInstance}, &BuildEnterpriseLookupService},
      {kPrivateEventRouterName, false, OffTheRecordRule::kNone, nullptr,
       {kConnectorsServiceName, kRealtimeReportingClientName}, {&IdentityManagerFactoryInstance},
       &BuildPrivateEventRouter},
  };
  // Walks the rows in table order, so each name in a dependency list already has its factory when
  // the row that uses it is registered.
  for (const ProductServiceSpec& spec : specs) {
    ProductServiceFactory::GetInstance(spec);
  }
}

// This getter and those below differ only in name and type. All return null for a null context,
// and the service stays owned by its factory, so callers must not delete it.
tsb::VerdictCacheManager* GetVerdictCacheManager(content::BrowserContext* context) {
  return ServiceOf<tsb::VerdictCacheManager>(kVerdictCacheManagerName, context);
}

SafeBrowsingNetworkContextService* GetNetworkContextService(content::BrowserContext* context) {
  return ServiceOf<SafeBrowsingNetworkContextService>(kNetworkContextServiceName, context);
}

tsb::SafeBrowsingNavigationObserverManager* GetNavigationObserverManager(
    content::BrowserContext* context) {
  return ServiceOf<tsb::SafeBrowsingNavigationObserverManager>(kNavigationObserverManagerName,
                                                               context);
}

tsb::PingManager* GetPingManager(content::BrowserContext* context) {
  return ServiceOf<tsb::PingManager>(kPingManagerName, context);
}

RealTimeUrlLookupService* GetRealTimeUrlLookupService(content::BrowserContext* context) {
  return ServiceOf<RealTimeUrlLookupService>(kRealTimeUrlLookupServiceName, context);
}

// Also null when the OHTTP feature is disabled, even for an ordinary profile, because the builder
// declines to make the service.
tsb::OhttpKeyService* GetOhttpKeyService(content::BrowserContext* context) {
  return ServiceOf<tsb::OhttpKeyService>(kOhttpKeyServiceName, context);
}

tsb::HashRealTimeService* GetHashRealTimeService(content::BrowserContext* context) {
  return ServiceOf<tsb::HashRealTimeService>(kHashRealTimeServiceName, context);
}

enterprise_connectors::ConnectorsService* GetConnectorsService(content::BrowserContext* context) {
  return ServiceOf<enterprise_connectors::ConnectorsService>(kConnectorsServiceName, context);
}

enterprise_connectors::RealtimeReportingClient* GetRealtimeReportingClient(
    content::BrowserContext* context) {
  return ServiceOf<enterprise_connectors::RealtimeReportingClient>(kRealtimeReportingClientName,
                                                                   context);
}

RedozeEnterpriseRealTimeUrlLookupService* GetEnterpriseRealTimeUrlLookupService(
    content::BrowserContext* context) {
  return ServiceOf<RedozeEnterpriseRealTimeUrlLookupService>(kEnterpriseLookupServiceName,
                                                             context);
}

SafeBrowsingPrivateEventRouter* GetSafeBrowsingPrivateEventRouter(
    content::BrowserContext* context) {
  return ServiceOf<SafeBrowsingPrivateEventRouter>(kPrivateEventRouterName, context);
}

tsb::SafeBrowsingMetricsCollector* GetMetricsCollector(content::BrowserContext* context) {
  return ServiceOf<tsb::SafeBrowsingMetricsCollector>(kMetricsCollectorName, context);
}

AdvancedProtectionStatusManager* GetAdvancedProtectionStatusManager(
    content::BrowserContext* context) {
  return ServiceOf<AdvancedProtectionStatusManager>(kAdvancedProtectionName, context);
}

// Computed anew on each call, so every request carries the current account, prefs and profile
// counts. A null profile gives a default-constructed message instead of a crash.
tsb::RedozeUserPopulation GetUserPopulationForProfile(Profile* profile) {
  if (!profile) {
    return tsb::RedozeUserPopulation();
  }
  PrefService* prefs = profile->GetPrefs();
  // No sync in this build: history sync is never active.
  const bool history_sync = false;
  signin::IdentityManager* identity_manager = IdentityManagerOf(profile);
  const bool signed_in =
      identity_manager && identity_manager->HasPrimaryAccount(signin::ConsentLevel::kSignin);
  bool advanced_protection = false;
  AdvancedProtectionStatusManager* ap = GetAdvancedProtectionStatusManager(profile);
  // The pref gates everything inside, the switch included. With the pref off, or with no status
  // manager, the result stays false even if the switch is given; with both present, either the
  // switch or the manager's own status is enough.
  if (ap && tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingAdvancedProtectionAllowed)) {
    advanced_protection =
        HasSwitch("safe-browsing-treat-user-as-advanced-protection") ||
        ap->IsUnderAdvancedProtection();
  }
  tsb::ProfileCounts counts;
  // A non-null manager proves that g_browser_process is set, which is why the block below uses it
  // without another test. Without a manager, counts keeps its initial values.
  if (ProfileManager* manager = g_browser_process ? g_browser_process->profile_manager() : nullptr) {
    counts.number_of_profiles =
        static_cast<int>(manager->GetProfileAttributesStorage().GetNumberOfProfiles());
    counts.number_of_loaded_profiles = static_cast<int>(manager->GetLoadedProfiles().size());
    PrefService* local_state = g_browser_process->local_state();
    // FindPreference() returns null for a pref that was never registered, so both the local state
    // and the result are checked before use.
    const PrefService::Preference* open =
        local_state ? local_state->FindPreference("profile.last_active_profiles") : nullptr;
    // The type is checked before GetList() because that call is valid only on a list value. The
    // size is the count: two entries in the list give number_of_open_profiles = 2.
    if (open && open->GetValue()->is_list()) {
      counts.number_of_open_profiles = static_cast<int>(open->GetValue()->GetList().size());
    }
  }
  return tsb::BuildUserPopulation(prefs, profile->IsOffTheRecord(), history_sync, signed_in,
                                  advanced_protection, counts);
}

tsb::RedozeUserPopulation::PageLoadToken GetPageLoadTokenForUrl(Profile* profile,
                                                                const GURL& url) {
  // Like the population above, this accepts a null profile and then returns an empty token.
  tsb::VerdictCacheManager* cache = profile ? GetVerdictCacheManager(profile) : nullptr;
  if (!cache) {
    return tsb::RedozeUserPopulation::PageLoadToken();
  }
  tsb::RedozeUserPopulation::PageLoadToken token = cache->FindPageLoadToken(url);
  // A lookup that finds nothing shows up as a token without a value, and only then is a new one
  // minted. Reusing the cached token lets separate reports about the same page load carry the same
  // one.
  return token.has_token_value() ? token : cache->MintPageLoadToken(url);
}

// Unlike the two functions above, this one requires a non-null profile. It is bound into the ping
// manager, so both prefs and the account are checked at the time of the call; with either pref off
// the answer is false even for a signed-in user.
bool ShouldFetchAccessTokenForReport(Profile* profile) {
  PrefService* prefs = profile->GetPrefs();
  if (!tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnhanced) ||
      !tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnabled)) {
    return false;
  }
  signin::IdentityManager* identity_manager = IdentityManagerOf(profile);
  return identity_manager && identity_manager->HasPrimaryAccount(signin::ConsentLevel::kSignin);
}

}  // namespace safe_browsing
