// The per-profile services of safe browsing, each a keyed service of the
// profile with its own factory: the verdict cache, the network context, the
// navigation observer manager, the ping manager (reports go out only with
// the user's extended-reporting consent, never from private profiles), the
// real-time URL lookup service, the OHTTP key and hash-prefix real-time
// services and the advanced-protection status manager. Plus the small
// per-profile functions the services are given as callbacks.
//
// UI thread.
#ifndef BROWSER_SAFE_BROWSING_SAFE_BROWSING_KEYED_SERVICES_H_
#define BROWSER_SAFE_BROWSING_SAFE_BROWSING_KEYED_SERVICES_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"

class GURL;
class Profile;

namespace content {
class BrowserContext;
}

namespace network {
class NetworkContext;
struct NetworkContextParams;
class SharedURLLoaderFactory;
}

namespace talvex_safe_browsing {
class DownloadProtectionService;
class HashRealTimeService;
class OhttpKeyService;
class PingManager;
class SafeBrowsingMetricsCollector;
class SafeBrowsingNavigationObserverManager;
class SafeBrowsingNetworkContext;
class VerdictCacheManager;
}  // namespace talvex_safe_browsing

namespace enterprise_connectors {
class ConnectorsService;
class RealtimeReportingClient;
}  // namespace enterprise_connectors

namespace safe_browsing {

class AdvancedProtectionStatusManager;
class RealTimeUrlLookupService;
class RedozeEnterpriseRealTimeUrlLookupService;
class SafeBrowsingPrivateEventRouter;

// The profile's network context for safe browsing, its files under the
// profile's directory (private profiles share their regular profile's).
class SafeBrowsingNetworkContextService : public KeyedService {
 public:
  explicit SafeBrowsingNetworkContextService(const base::FilePath& profile_dir);
  ~SafeBrowsingNetworkContextService() override;

  // The browser's default parameters of a network context.
  static network::NetworkContextParams DefaultNetworkContextParams();

  // The raw context in the network service (made on first use, again after
  // the service went away); null while no service runs.
  network::NetworkContext* GetNetworkContext() const;
  // The factory of every safe-browsing load of the profile; after Shutdown
  // it connects again only when used again.
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() const;

  // KeyedService: drops both connections.
  void Shutdown() override;

 private:
  const std::unique_ptr<talvex_safe_browsing::SafeBrowsingNetworkContext> network_context_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
};

// The OHTTP gateway's key endpoint (a setting).
inline constexpr char kOhttpKeyUrlSwitch[] = "safe-browsing-ohttp-key-url";
inline constexpr char kDefaultOhttpKeyUrl[] =
    "https://safebrowsing.talvex.app/v1/ohttp/hpkekeyconfig";
// The OHTTP relay and the hash-search endpoint behind the gateway.
inline constexpr char kOhttpRelayUrlSwitch[] = "safe-browsing-ohttp-relay-url";
inline constexpr char kDefaultOhttpRelayUrl[] = "https://ohttp-relay.talvex.app/";
inline constexpr char kHashSearchUrlSwitch[] = "safe-browsing-hash-search-url";
inline constexpr char kDefaultHashSearchUrl[] =
    "https://safebrowsing.talvex.app/v5/hashes:search";

// Makes the factories (in dependency order); the product's factory list
// calls it at start, every getter below too.
void EnsureSafeBrowsingKeyedServiceFactoriesBuilt();

// The context's services, made on first request; null where the context
// gets none.
talvex_safe_browsing::VerdictCacheManager* GetVerdictCacheManager(content::BrowserContext* context);
SafeBrowsingNetworkContextService* GetNetworkContextService(content::BrowserContext* context);
talvex_safe_browsing::SafeBrowsingNavigationObserverManager* GetNavigationObserverManager(
    content::BrowserContext* context);
talvex_safe_browsing::PingManager* GetPingManager(content::BrowserContext* context);
RealTimeUrlLookupService* GetRealTimeUrlLookupService(content::BrowserContext* context);
talvex_safe_browsing::OhttpKeyService* GetOhttpKeyService(content::BrowserContext* context);
talvex_safe_browsing::HashRealTimeService* GetHashRealTimeService(
    content::BrowserContext* context);
AdvancedProtectionStatusManager* GetAdvancedProtectionStatusManager(
    content::BrowserContext* context);
talvex_safe_browsing::SafeBrowsingMetricsCollector* GetMetricsCollector(
    content::BrowserContext* context);
// The organisation's side: the profile's connectors, its reporting client,
// the enterprise real-time lookups and the URL-filter event router.
enterprise_connectors::ConnectorsService* GetConnectorsService(content::BrowserContext* context);
enterprise_connectors::RealtimeReportingClient* GetRealtimeReportingClient(
    content::BrowserContext* context);
RedozeEnterpriseRealTimeUrlLookupService* GetEnterpriseRealTimeUrlLookupService(
    content::BrowserContext* context);
SafeBrowsingPrivateEventRouter* GetSafeBrowsingPrivateEventRouter(
    content::BrowserContext* context);

// What lookups and reports say of the user and the profile.
talvex_safe_browsing::RedozeUserPopulation GetUserPopulationForProfile(Profile* profile);

// The download check of `profile`'s files: verdicts from the report
// server's download endpoint, through the profile's safe-browsing network
// context, with its population and referrer chains.
std::unique_ptr<talvex_safe_browsing::DownloadProtectionService> MakeDownloadProtectionService(
    Profile* profile);
// The host's unexpired page-load token, or a new one; empty without a
// verdict cache.
talvex_safe_browsing::RedozeUserPopulation::PageLoadToken GetPageLoadTokenForUrl(
    Profile* profile, const GURL& url);
// Reports carry the user's access token only with enhanced protection and
// a signed-in account.
bool ShouldFetchAccessTokenForReport(Profile* profile);

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_SAFE_BROWSING_KEYED_SERVICES_H_
