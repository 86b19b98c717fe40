// The product's browser-process interface: its process-wide services. The
// one implementation is ZelkoBrowserProcessImpl; code reaches it through
// g_zelko_browser_process. Lives on the UI thread.
#ifndef BROWSER_ZELKO_BROWSER_PROCESS_H_
#define BROWSER_ZELKO_BROWSER_PROCESS_H_

#include <string>

namespace component_updater {
class ComponentUpdateService;
}

namespace debounce {
class DebounceComponentInstaller;
}

namespace ipfs {
class ZelkoIpfsClientUpdater;
}

namespace localhost_permission {
class LocalhostPermissionAllowlist;
}

namespace psst {
class PsstRuleRegistry;
}

namespace request_otr {
class RequestOTRComponent;
}

namespace url_sanitizer {
class URLSanitizerComponent;
}

namespace misc_metrics {
class ProcessMiscMetrics;
}

namespace p3a {
class P3AService;
}

namespace ntp_background_images {
class TalvexNTPBackgroundImagesService;
}

namespace safe_browsing {
class SafeBrowsingService;
}

namespace zelko_referrals {
class ZelkoReferralsService;
}

namespace zelko_stats {
class ZelkoStatsUpdater;
}

namespace https_upgrade_exceptions {
class HttpsUpgradeExceptionsService;
class LocalDataUpdaterService;
}

namespace talvex_shields {
class AdBlockService;
}

namespace zelko {
class FarblingSessionTokens;
}

class ZelkoBrowserProcess {
 public:
  ZelkoBrowserProcess() = default;
  ZelkoBrowserProcess(const ZelkoBrowserProcess&) = delete;
  ZelkoBrowserProcess& operator=(const ZelkoBrowserProcess&) = delete;
  virtual ~ZelkoBrowserProcess() = default;

  // Made on first use, its data component registered then.
  virtual ntp_background_images::TalvexNTPBackgroundImagesService*
  GetNtpBackgroundImagesService() = 0;
  // Made on the first call only; null when it could not be made.
  virtual safe_browsing::SafeBrowsingService* GetSafeBrowsingService() = 0;
  // Starts the services that run from browser start on (once).
  virtual void StartServices() = 0;
  // Made on first use; the same pair for the rest of the run.
  virtual zelko::FarblingSessionTokens& GetFarblingSessionTokens() = 0;
  // The referral service's API key: "ZELKO_STATS_API_KEY", empty when unset.
  virtual const std::string& GetReferralsApiKey() const = 0;
  // The component update service, made on first use.
  virtual component_updater::ComponentUpdateService* component_updater() = 0;
  // The shared local-data component, made on first use (with the
  // component-updater delegate).
  virtual https_upgrade_exceptions::LocalDataUpdaterService* GetLocalDataUpdater() = 0;
  // Made on first use, observing the local-data component.
  virtual https_upgrade_exceptions::HttpsUpgradeExceptionsService*
  GetHttpsUpgradeExceptionsService() = 0;
  // Made on first use, on a sequence of its own; the same service until the
  // threads are gone.
  virtual talvex_shields::AdBlockService* GetAdBlockService() = 0;
  // The usage-statistics service, the referral service, the usage ping and
  // the browser-wide miscellaneous metrics: made by the constructor.
  virtual p3a::P3AService* GetP3AService() = 0;
  virtual zelko_referrals::ZelkoReferralsService* GetReferralsService() = 0;
  virtual zelko_stats::ZelkoStatsUpdater* GetStatsUpdater() = 0;
  virtual misc_metrics::ProcessMiscMetrics* GetProcessMiscMetrics() = 0;
  // The rule-list consumers of the local-data component, made on first use
  // (and by StartServices, in this order); the first three are null while
  // their features are off.
  virtual localhost_permission::LocalhostPermissionAllowlist*
  GetLocalhostPermissionComponent() = 0;
  virtual debounce::DebounceComponentInstaller* GetDebounceComponent() = 0;
  virtual request_otr::RequestOTRComponent* GetRequestOTRComponent() = 0;
  virtual url_sanitizer::URLSanitizerComponent* GetURLSanitizerComponent() = 0;
  // The PSST rules, from their own data component (registered by
  // StartServices while PSST is on); null while PSST is off.
  virtual psst::PsstRuleRegistry* GetPsstRuleRegistry() = 0;
  // The IPFS node program component, made on first use (by the first IPFS
  // service).
  virtual ipfs::ZelkoIpfsClientUpdater* GetIpfsClientUpdater() = 0;
};

extern ZelkoBrowserProcess* g_zelko_browser_process;

#endif  // BROWSER_ZELKO_BROWSER_PROCESS_H_
