// The product's browser-process object: the platform's, plus the product's
// process-wide services. Made by the main parts' early initialisation in
// place of the platform's; both g_browser_process and g_zelko_browser_process
// point at it from the start of its construction.
#ifndef BROWSER_ZELKO_BROWSER_PROCESS_IMPL_H_
#define BROWSER_ZELKO_BROWSER_PROCESS_IMPL_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "redoze/browser/browser_process_impl.h"
#include "browser/zelko_browser_process.h"
#include "components/prefs/pref_change_registrar.h"

namespace talvex_shields {
}

namespace zelko_extensions {
class ZelkoExtensionsClients;
}

namespace zelko {
class FarblingSessionTokens;
}

namespace zelko_component_updater {
class ZelkoComponentUpdaterDelegate;
}

namespace p3a {
class HistogramReEmitter;
}

class ZelkoBrowserProcessImpl : public ZelkoBrowserProcess,
                                public BrowserProcessImpl {
 public:
  explicit ZelkoBrowserProcessImpl(StartupData* startup_data);
  ~ZelkoBrowserProcessImpl() override;

  // BrowserProcessImpl:
  void Init() override;
  void StartTearDown() override;
  void PostDestroyThreads() override;
  ProfileManager* profile_manager() override;

  // ZelkoBrowserProcess:
  ntp_background_images::TalvexNTPBackgroundImagesService* GetNtpBackgroundImagesService()
      override;
  safe_browsing::SafeBrowsingService* GetSafeBrowsingService() override;
  void StartServices() override;
  zelko::FarblingSessionTokens& GetFarblingSessionTokens() override;
  const std::string& GetReferralsApiKey() const override;
  component_updater::ComponentUpdateService* component_updater() override;
  https_upgrade_exceptions::LocalDataUpdaterService* GetLocalDataUpdater() override;
  https_upgrade_exceptions::HttpsUpgradeExceptionsService* GetHttpsUpgradeExceptionsService()
      override;
  talvex_shields::AdBlockService* GetAdBlockService() override;
  p3a::P3AService* GetP3AService() override;
  zelko_referrals::ZelkoReferralsService* GetReferralsService() override;
  zelko_stats::ZelkoStatsUpdater* GetStatsUpdater() override;
  misc_metrics::ProcessMiscMetrics* GetProcessMiscMetrics() override;
  localhost_permission::LocalhostPermissionAllowlist* GetLocalhostPermissionComponent()
      override;
  debounce::DebounceComponentInstaller* GetDebounceComponent() override;
  request_otr::RequestOTRComponent* GetRequestOTRComponent() override;
  url_sanitizer::URLSanitizerComponent* GetURLSanitizerComponent() override;
  psst::PsstRuleRegistry* GetPsstRuleRegistry() override;
  ipfs::ZelkoIpfsClientUpdater* GetIpfsClientUpdater() override;

  bool services_started() const { return services_started_; }

 private:
  void OnThemeTypeChanged();
  void CreateComponentUpdaterDelegateIfNeeded();

  std::string referrals_api_key_;
  bool services_started_ = false;
  PrefChangeRegistrar local_state_change_registrar_;
  std::unique_ptr<zelko::FarblingSessionTokens> farbling_session_tokens_;
  // The extension system's clients, for the life of the browser process.
  std::unique_ptr<zelko_extensions::ZelkoExtensionsClients> extensions_clients_;
  // Declared in the order of their dependencies: each is destroyed before
  // what it uses.
  std::unique_ptr<component_updater::ComponentUpdateService> component_update_service_;
  // The service's making named the process-wide components directory (it
  // was not named before): the destructor drops the name.
  bool names_components_dir_ = false;
  std::unique_ptr<ntp_background_images::TalvexNTPBackgroundImagesService>
      ntp_background_images_service_;
  std::unique_ptr<zelko_component_updater::ZelkoComponentUpdaterDelegate>
      component_updater_delegate_;
  std::unique_ptr<https_upgrade_exceptions::LocalDataUpdaterService> local_data_updater_;
  std::unique_ptr<https_upgrade_exceptions::HttpsUpgradeExceptionsService>
      https_upgrade_exceptions_service_;
  std::unique_ptr<talvex_shields::AdBlockService> ad_block_service_;
  // Made by the constructor in this order; destroyed in the reverse one
  // (the usage ping and the referral service already at teardown).
  bool created_safe_browsing_service_ = false;
  scoped_refptr<safe_browsing::SafeBrowsingService> safe_browsing_service_;
  std::unique_ptr<zelko_stats::ZelkoStatsUpdater> stats_updater_;
  std::unique_ptr<zelko_referrals::ZelkoReferralsService> referrals_service_;
  scoped_refptr<p3a::P3AService> p3a_service_;
  scoped_refptr<p3a::HistogramReEmitter> histogram_re_emitter_;
  std::unique_ptr<misc_metrics::ProcessMiscMetrics> process_misc_metrics_;
  // Observers of the local-data updater: destroyed before it.
  std::unique_ptr<localhost_permission::LocalhostPermissionAllowlist>
      localhost_permission_component_;
  std::unique_ptr<debounce::DebounceComponentInstaller> debounce_component_;
  std::unique_ptr<request_otr::RequestOTRComponent> request_otr_component_;
  std::unique_ptr<url_sanitizer::URLSanitizerComponent> url_sanitizer_component_;
  std::unique_ptr<psst::PsstRuleRegistry> psst_rule_registry_;
  std::unique_ptr<ipfs::ZelkoIpfsClientUpdater> ipfs_client_updater_;
};

#endif  // BROWSER_ZELKO_BROWSER_PROCESS_IMPL_H_
