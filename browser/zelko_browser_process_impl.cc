/*
 * Owns the product's process-wide services and fixes when they are made and released. The
 * constructor publishes the global pointer and makes the referral, usage-statistics, ping and
 * metrics objects; the other getters build on first use, and StartServices calls many of them
 * after browser start. Rule-list consumers hang on a chain made on demand: the component updater,
 * its delegate, then the local-data updater. Shutdown runs in stages: StartTearDown drops the ping
 * and referral service, PostDestroyThreads the ad-block service, and the destructor and member
 * destruction the rest.
 */
#include "browser/zelko_browser_process_impl.h"

#include "browser/ui/toolbar/zelko_app_menu.h"
#include "browser/ui/webui/shields/zelko_web_ui_controller_factory.h"
#include "content/public/browser/web_ui_controller_factory.h"

#include <cstdlib>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/debug/dump_without_crashing.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/functional/bind.h"
#include "base/mac/mac_util.h"
#include "components/ntp_background_images/browser/ntp_background_images_service.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/common/pref_names.h"
#include "browser/extensions/zelko_extensions_browser_client.h"
#include "browser/farbling_session_tokens.h"
#include "browser/themes/zelko_theme_type.h"
#include "browser/keyed_services/ad_block_service_factories.h"
#include "redoze/browser/net/extra_request_callback.h"
#include "browser/net/zelko_static_redirect_network_delegate_helper.h"
#include "services/network/public/cpp/resource_request.h"
#include "browser/referrals/talvex_referrals_service_delegate.h"
#include "browser/safe_browsing/talvex_safe_browsing_service_factory.h"
#include "browser/zelko_stats/zelko_stats_updater.h"
#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/psst/browser/core/psst_component_installer.h"
#include "components/psst/browser/core/psst_features.h"
#include "components/psst/browser/core/psst_rule_registry.h"
#include "components/localhost_permission/localhost_permission_allowlist.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "browser/misc_metrics/process_misc_metrics.h"
#include "components/p3a/histogram_re_emitter.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/p3a_service.h"
#include "components/zelko_referrals/zelko_referrals_service.h"
#include "content/public/browser/child_process_security_policy.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "browser/startup_step.h"
#include "browser/zelko_local_state_prefs.h"
#include "browser/zelko_features.h"
#include "browser/ui/webui/talvex_wallet/wallet_untrusted_ui.h"
#include "components/talvex_shields/browser/ad_block_engine_image_store.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"
#include "components/component_updater/component_updater_service.h"
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_component_updater/zelko_component_updater_delegate.h"
#include "components/zelko_component_updater/zelko_component_updater_service_factory.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"
#include "services/network/network_url_loader_factory.h"

// Set by the constructor and cleared at the end of the destructor's body. Code that may run
// outside that span has to check for null.
ZelkoBrowserProcess* g_zelko_browser_process = nullptr;

namespace {

// Asks the updater for a component as soon as it is registered.
void RequestComponentUpdate(base::WeakPtr<component_updater::ComponentUpdateService> cus,
                            const std::string& component_id) {
  // Registration may finish after the update service is gone; the weak pointer is then null and
  // the request is dropped.
  if (cus) {
    cus->GetOnDemandUpdater().OnDemandUpdate(
        component_id, component_updater::OnDemandUpdater::Priority::FOREGROUND, {});
  }
}

}  // namespace

ZelkoBrowserProcessImpl::ZelkoBrowserProcessImpl(StartupData* startup_data)
    : BrowserProcessImpl(startup_data) {
  // 2. Both pointers before any service exists (the base set the platform's).
  g_zelko_browser_process = this;
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl constructed");
  // The extension system's clients: feature rows, schemas and functions.
  extensions_clients_ = std::make_unique<zelko_extensions::ZelkoExtensionsClients>();
  // 3. The referral service, with its key from the environment.
  if (const char* key = std::getenv("ZELKO_STATS_API_KEY")) {
    // Read before the referral service is made, because that service receives the key in its
    // constructor. getenv returns null for an unset variable, which must not reach a std::string,
    // so the key then stays empty.
    referrals_api_key_ = key;
  }
  // Called for its effect, as is the statistics getter below. Inside a constructor a virtual call
  // runs this class's version, so an override in a subclass would not be used here.
  GetReferralsService();
  // 4.-5. Usage statistics watch their metrics from now on.
  GetP3AService();
  histogram_re_emitter_ = p3a::HistogramReEmitter::Create();
  ZELKO_STARTUP_STEP("usage statistics created");
  // 6. The usage ping is built with the profile manager: it exists from now.
  stats_updater_ =
      std::make_unique<zelko_stats::ZelkoStatsUpdater>(local_state(), profile_manager());
  ZELKO_STARTUP_STEP("usage ping created");
  GetProcessMiscMetrics();
  // Every opening of a window's main menu counts into the menu metrics.
  ZelkoAppMenu::SetMenuMetricsSource([]() -> misc_metrics::MenuMetrics* {
    // The source captures nothing and reads the global when it is called, so it yields null once
    // the global is cleared.
    return g_zelko_browser_process
               ? g_zelko_browser_process->GetProcessMiscMetrics()->menu_metrics()
               : nullptr;
  });
  // The untrusted pages' configurations: the wallet's frames.
  talvex_wallet::RegisterWalletUntrustedWebUIConfigs();
  // The product's internal pages (the shields panel) over the platform's.
  if (!content::WebUIControllerFactory::Get()) {
    // A factory registered earlier is left in place here; ZelkoBrowserMainParts::PostBrowserStart
    // later registers this one without asking.
    content::WebUIControllerFactory::RegisterFactory(ZelkoWebUIControllerFactory::GetInstance());
  }
}

// Hooks that lead back into this object are unset first, then services are released, with the
// local-data consumers going before the updater they were built on. Members not reset by name,
// such as the local-data updater and its delegate, are destroyed after the body, in reverse order
// of declaration.
ZelkoBrowserProcessImpl::~ZelkoBrowserProcessImpl() {
  // Must precede the reset of the metrics: the source calls GetProcessMiscMetrics, which would
  // build a new object if a menu opened after it.
  ZelkoAppMenu::SetMenuMetricsSource(nullptr);
  // Unregisters only the product's own instance; a different factory set in the meantime stays.
  if (content::WebUIControllerFactory::Get() == ZelkoWebUIControllerFactory::GetInstance()) {
    content::WebUIControllerFactory::RegisterFactory(nullptr);
  }
  // StartTearDown has normally done this already, along with the ping and referral resets.
  // Repeating them covers a process destroyed without that step.
  local_state_change_registrar_.RemoveAll();
  ipfs_client_updater_.reset();
  url_sanitizer_component_.reset();
  request_otr_component_.reset();
  debounce_component_.reset();
  localhost_permission_component_.reset();
  process_misc_metrics_.reset();
  histogram_re_emitter_.reset();
  p3a_service_.reset();
  referrals_service_.reset();
  stats_updater_.reset();
  safe_browsing_service_.reset();
  // Without an update service of its own, this object leaves the process-wide updater untouched.
  if (component_update_service_) {
    // The process-wide on-demand updater must not outlive the service.
    component_updater::OnDemandUpdater* previous =
        zelko_component_updater::SetGlobalComponentUpdateService(nullptr);
    // Setting null returns the updater that was set before. If that one belongs to another
    // service, it is put back, so only this service's updater is cleared.
    if (previous != &component_update_service_->GetOnDemandUpdater()) {
      zelko_component_updater::SetGlobalComponentUpdateService(previous);
    }
  }
  // The components directory it named under its user-data directory goes
  // with it: a later browser process of the same program (tests make one
  // after another) installs under its own, not into a removed one.
  if (names_components_dir_) {
    (void)base::PathService::RemoveOverrideForTests(component_updater::DIR_COMPONENT_USER);
  }
  // An empty callback replaces the request rewriter that Init installed.
  durezevi::SetExtraRequestCallback(durezevi::ExtraRequestCallback());
  // Cleared last, so that services released above can still reach the global while they are
  // destroyed. Members destroyed after the body find it null.
  g_zelko_browser_process = nullptr;
}

void ZelkoBrowserProcessImpl::Init() {
  BrowserProcessImpl::Init();
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::Init");
  // Every renderer may request and commit IPFS addresses.
  for (const char* scheme : {"ipfs", "ipns"}) {
    content::ChildProcessSecurityPolicy::GetInstance()->RegisterWebSafeScheme(scheme);
  }
  ZELKO_STARTUP_STEP("web-safe schemes ipfs, ipns");
  // Apply the theme type now and on every change of it.
  OnThemeTypeChanged();
  // The registrar needs its preference service before Add. Passing `this` unretained holds because
  // the registrar is a member and is emptied in StartTearDown and in the destructor.
  local_state_change_registrar_.Init(local_state());
  local_state_change_registrar_.Add(
      zelko::kDarkMode,
      base::BindRepeating(&ZelkoBrowserProcessImpl::OnThemeTypeChanged,
                          base::Unretained(this)));
  // The browser's own requests get the product's static redirects and the
  // services key.
  durezevi::SetExtraRequestCallback(base::BindRepeating(&zelko::RewriteBrowserRequest));
  // The unsupported-system warning only concerns releases before macOS 11; a
  // choice to silence it made there must not hide a later warning.
  if (base::mac::MacOSVersion() >= 110000) {
    // The version is one decimal number with two digits each for minor and patch: 11.0.0 is
    // 110000, while 10.15.7 is 101507 and skips this block. Clearing removes the stored choice, so
    // the preference falls back to its default.
    if (local_state()->FindPreference(prefs::kSuppressUnsupportedOSWarning)) {
      local_state()->ClearPref(prefs::kSuppressUnsupportedOSWarning);
    } else {
      // Not reached with the platform's registrations; report it, go on.
      LOG(ERROR) << prefs::kSuppressUnsupportedOSWarning << " is not registered";
      // Writes a crash report while the browser keeps running.
      base::debug::DumpWithoutCrashing();
    }
  }
}

void ZelkoBrowserProcessImpl::OnThemeTypeChanged() {
  zelko_theme::SetAppAppearance(zelko_theme::GetThemeTypeFromPrefs(local_state()));
}

void ZelkoBrowserProcessImpl::StartServices() {
  if (services_started_) {
    return;
  }
  // Set before the first service is made, so a call that comes back in from one of them returns at
  // once.
  services_started_ = true;
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::StartServices");
  CreateComponentUpdaterDelegateIfNeeded();
  // Consumers of the local-data component first, so that each hears the
  // first ready version.
  if (base::FeatureList::IsEnabled(zelko_shields::features::kHttpsByDefault)) {
    // The feature is checked here and not in the getter, so another caller gets the service even
    // while the feature is off.
    GetHttpsUpgradeExceptionsService();
  }
  // The results of these four calls are dropped; they are made so that the consumers exist before
  // Start below. The first three make nothing while their features are off.
  GetLocalhostPermissionComponent();
  GetDebounceComponent();
  GetRequestOTRComponent();
  GetURLSanitizerComponent();
  GetLocalDataUpdater()->Start();
  // PSST's rules come in a component of their own, asked for at once.
  if (psst::PsstRuleRegistry* registry = GetPsstRuleRegistry()) {
    component_updater::ComponentUpdateService* cus = component_updater();
    // The registry goes in as a weak pointer and so does the update service in the callback,
    // because registration may finish when either is gone.
    psst::RegisterPsstComponent(cus, registry->GetWeakPtr(),
                                base::BindOnce(&RequestComponentUpdate, cus->AsWeakPtr()));
  }
  // The wallet's token and chain lists, for wallets unlocked before.
  talvex_wallet::RegisterWalletDataComponentOnStartup(
      component_updater(), local_state(),
      base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet));
  // The new tab page's images, ready before the first new tab.
  GetNtpBackgroundImagesService();
  // The local threat database loads from the user-data directory.
  GetSafeBrowsingService();
  // The returned tracker is not used; the call makes sure it exists from here on.
  network_time_tracker();
  ZELKO_STARTUP_STEP("network-time tracker ready");
}

ntp_background_images::TalvexNTPBackgroundImagesService*
ZelkoBrowserProcessImpl::GetNtpBackgroundImagesService() {
  if (!ntp_background_images_service_) {
    ntp_background_images_service_ =
        std::make_unique<ntp_background_images::TalvexNTPBackgroundImagesService>(
            component_updater(), local_state());
    // Runs after the member is set, so a getter call made during Init returns this same object
    // instead of building another.
    ntp_background_images_service_->Init();
  }
  return ntp_background_images_service_.get();
}

safe_browsing::SafeBrowsingService* ZelkoBrowserProcessImpl::GetSafeBrowsingService() {
  if (created_safe_browsing_service_) {
    return safe_browsing_service_.get();
  }
  // Set first: a creation that fails is not tried again.
  created_safe_browsing_service_ = true;
  // A factory registered earlier is kept and makes the service below. The directory and loader are
  // still set on the product's factory, before creation, so that they are there when it is the one
  // in use.
  if (!safe_browsing::SafeBrowsingService::GetRegisteredFactory()) {
    safe_browsing::SafeBrowsingService::RegisterFactory(
        safe_browsing::TalvexSafeBrowsingServiceFactory::GetInstance());
  }
  safe_browsing::TalvexSafeBrowsingServiceFactory::GetInstance()->SetUserDataDir(user_data_dir());
  safe_browsing::TalvexSafeBrowsingServiceFactory::GetInstance()->SetURLLoaderFactory(
      system_shared_url_loader_factory());
  safe_browsing_service_ =
      safe_browsing::SafeBrowsingService::GetRegisteredFactory()->CreateSafeBrowsingService();
  // Creation may yield null, which is then the lasting answer, as the flag above blocks another
  // attempt.
  if (safe_browsing_service_) {
    safe_browsing_service_->Initialize();
  }
  return safe_browsing_service_.get();
}

p3a::P3AService* ZelkoBrowserProcessImpl::GetP3AService() {
  if (!p3a_service_) {
    std::string channel = durezevi::GetChannelName();
    if (channel.empty()) {
      // An empty channel name is reported as "release"; a name such as "beta" passes unchanged.
      channel = "release";
    }
    p3a_service_ = base::MakeRefCounted<p3a::P3AService>(
        *local_state(), std::move(channel),
        local_state()->GetString(zelko_stats::kWeekOfInstallation),
        p3a::P3AConfig::LoadFromCommandLine());
    // Watching starts at creation, well before ZelkoBrowserMainExtraParts::PreMainMessageLoopRun
    // calls Init with a loader, so early metrics are not missed. The service is reference-counted,
    // so a holder elsewhere can keep it alive after the reset in the destructor.
    p3a_service_->ObserveCollectedHistograms();
  }
  return p3a_service_.get();
}

zelko_referrals::ZelkoReferralsService* ZelkoBrowserProcessImpl::GetReferralsService() {
  if (!referrals_service_) {
    referrals_service_ = std::make_unique<zelko_referrals::ZelkoReferralsService>(
        *local_state(), referrals_api_key_, "osx-kv");
    // The service owns the delegate, and the delegate gets a plain pointer back to the service.
    // The member is therefore filled first, and the two are destroyed together.
    referrals_service_->SetDelegate(
        std::make_unique<TalvexReferralsServiceDelegate>(referrals_service_.get()));
    ZELKO_STARTUP_STEP("referral service created");
  }
  return referrals_service_.get();
}

localhost_permission::LocalhostPermissionAllowlist*
ZelkoBrowserProcessImpl::GetLocalhostPermissionComponent() {
  // Checked before the member on every call, so while the feature is off the answer is null and
  // neither the allowlist nor the local-data updater is made on its account. The debounce and
  // request-OTR getters work the same way.
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoLocalhostAccessPermission)) {
    return nullptr;
  }
  if (!localhost_permission_component_) {
    localhost_permission_component_ =
        std::make_unique<localhost_permission::LocalhostPermissionAllowlist>(
            GetLocalDataUpdater());
  }
  return localhost_permission_component_.get();
}

debounce::DebounceComponentInstaller* ZelkoBrowserProcessImpl::GetDebounceComponent() {
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoDebounce)) {
    return nullptr;
  }
  if (!debounce_component_) {
    debounce_component_ =
        std::make_unique<debounce::DebounceComponentInstaller>(GetLocalDataUpdater());
  }
  return debounce_component_.get();
}

request_otr::RequestOTRComponent* ZelkoBrowserProcessImpl::GetRequestOTRComponent() {
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoRequestOTRTab)) {
    return nullptr;
  }
  if (!request_otr_component_) {
    request_otr_component_ =
        std::make_unique<request_otr::RequestOTRComponent>(GetLocalDataUpdater());
  }
  return request_otr_component_.get();
}

ipfs::ZelkoIpfsClientUpdater* ZelkoBrowserProcessImpl::GetIpfsClientUpdater() {
  if (!ipfs_client_updater_) {
    const base::FilePath user_data = user_data_dir();
    // Must run before the delegate is read below, which would otherwise be null on a first call.
    // The IPFS program takes the delegate directly and does not need the local-data updater.
    CreateComponentUpdaterDelegateIfNeeded();
    ipfs_client_updater_ = std::make_unique<ipfs::ZelkoIpfsClientUpdater>(
        component_updater_delegate_.get(), user_data);
  }
  return ipfs_client_updater_.get();
}

url_sanitizer::URLSanitizerComponent* ZelkoBrowserProcessImpl::GetURLSanitizerComponent() {
  // No feature gate here, unlike the three rule-list getters above, so the result is not null.
  if (!url_sanitizer_component_) {
    url_sanitizer_component_ =
        std::make_unique<url_sanitizer::URLSanitizerComponent>(GetLocalDataUpdater());
  }
  return url_sanitizer_component_.get();
}

psst::PsstRuleRegistry* ZelkoBrowserProcessImpl::GetPsstRuleRegistry() {
  // The feature decides only whether the registry is made; once made, it is returned whatever the
  // feature says. While it is off, the empty pointer gives null.
  if (!psst_rule_registry_ && base::FeatureList::IsEnabled(psst::features::kZelkoPsst)) {
    psst_rule_registry_ = std::make_unique<psst::PsstRuleRegistry>();
  }
  return psst_rule_registry_.get();
}

zelko_stats::ZelkoStatsUpdater* ZelkoBrowserProcessImpl::GetStatsUpdater() {
  // Nothing is built here: the constructor made the ping, and from StartTearDown on the result is
  // null. GetReferralsService, by contrast, would make a new service if called after that.
  return stats_updater_.get();
}

misc_metrics::ProcessMiscMetrics* ZelkoBrowserProcessImpl::GetProcessMiscMetrics() {
  if (!process_misc_metrics_) {
    process_misc_metrics_ = std::make_unique<misc_metrics::ProcessMiscMetrics>(local_state());
    ZELKO_STARTUP_STEP("process metrics created");
  }
  return process_misc_metrics_.get();
}

void ZelkoBrowserProcessImpl::StartTearDown() {
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::StartTearDown");
  // Theme callbacks stop and the ping, which was given local state and the profile manager, is
  // released before the base class begins its own teardown.
  local_state_change_registrar_.RemoveAll();
  stats_updater_.reset();
  referrals_service_.reset();
  ZELKO_STARTUP_STEP("usage ping and referral service destroyed");
  if (safe_browsing_service_) {
    // The service is shut down here but stays allocated until the destructor, so pointers handed
    // out earlier do not dangle in between.
    safe_browsing::ShutDownSafeBrowsingService(safe_browsing_service_.get());
  }
  BrowserProcessImpl::StartTearDown();
}

void ZelkoBrowserProcessImpl::PostDestroyThreads() {
  // The base goes first, the reverse of StartTearDown. Were the ad-block service released while
  // its sequence could still run, a task might lose the engines it is using.
  BrowserProcessImpl::PostDestroyThreads();
  ZELKO_STARTUP_STEP("ZelkoBrowserProcessImpl::PostDestroyThreads");
  // Its sequence no longer runs anything: the engines go with it now.
  ad_block_service_.reset();
}

ProfileManager* ZelkoBrowserProcessImpl::profile_manager() {
  // The flag decides, not the pointer: once the manager has been released, later calls return null
  // and do not build a second one. The first call comes from the constructor, which passes the
  // manager to the usage ping.
  if (!created_profile_manager_) {
    created_profile_manager_ = true;
    profile_manager_ = std::make_unique<TalvexProfileManager>(user_data_dir());
  }
  return profile_manager_.get();
}

zelko::FarblingSessionTokens& ZelkoBrowserProcessImpl::GetFarblingSessionTokens() {
  // Made once and not reset by name, so the reference stays valid for as long as this object
  // lives.
  if (!farbling_session_tokens_) {
    farbling_session_tokens_ = std::make_unique<zelko::FarblingSessionTokens>();
  }
  return *farbling_session_tokens_;
}

const std::string& ZelkoBrowserProcessImpl::GetReferralsApiKey() const {
  return referrals_api_key_;
}

component_updater::ComponentUpdateService* ZelkoBrowserProcessImpl::component_updater() {
  if (!component_update_service_) {
    // The stand-in network reaches only the loopback interface until the
    // browser's own network context is wired here.
    base::FilePath components_dir;
    // Asked before the update service is created, because creation may name this directory itself.
    const bool named_before =
        base::PathService::Get(component_updater::DIR_COMPONENT_USER, &components_dir);
    component_update_service_ = zelko_component_updater::CreateComponentUpdateService(
        base::CommandLine::ForCurrentProcess(), local_state(),
        network::NetworkURLLoaderFactory::Create(), user_data_dir());
    // True only if the directory was unnamed before and is named now, which means the creation
    // above did it and the destructor must undo it. A directory named earlier gives false and is
    // left alone.
    names_components_dir_ =
        !named_before &&
        base::PathService::Get(component_updater::DIR_COMPONENT_USER, &components_dir);
  }
  return component_update_service_.get();
}

void ZelkoBrowserProcessImpl::CreateComponentUpdaterDelegateIfNeeded() {
  // Making the delegate also makes the component update service when this is its first use,
  // through the argument below.
  if (!component_updater_delegate_) {
    component_updater_delegate_ =
        std::make_unique<zelko_component_updater::ZelkoComponentUpdaterDelegate>(
            component_updater(), local_state(), GetApplicationLocale());
  }
}

https_upgrade_exceptions::LocalDataUpdaterService* ZelkoBrowserProcessImpl::GetLocalDataUpdater() {
  if (!local_data_updater_) {
    // Fills the delegate that is read on the next statement; the updater keeps no other way to
    // reach the component service here.
    CreateComponentUpdaterDelegateIfNeeded();
    local_data_updater_ = std::make_unique<https_upgrade_exceptions::LocalDataUpdaterService>(
        component_updater_delegate_.get());
  }
  return local_data_updater_.get();
}

https_upgrade_exceptions::HttpsUpgradeExceptionsService*
ZelkoBrowserProcessImpl::GetHttpsUpgradeExceptionsService() {
  if (!https_upgrade_exceptions_service_) {
    https_upgrade_exceptions_service_ =
        std::make_unique<https_upgrade_exceptions::HttpsUpgradeExceptionsService>(
            GetLocalDataUpdater());
  }
  return https_upgrade_exceptions_service_.get();
}

talvex_shields::AdBlockService* ZelkoBrowserProcessImpl::GetAdBlockService() {
  // The first call also makes the component update service if needed. The download manager is
  // passed as a callback because the profile it belongs to may not be loaded yet. The "Default"
  // directory is fixed, whichever profile is in use.
  if (!ad_block_service_) {
    // The engines load lists from disk and answer every request check, so
    // they get a blocking-capable, user-blocking sequence of their own.
    ad_block_service_ = std::make_unique<talvex_shields::AdBlockService>(
        local_state(), GetApplicationLocale(), component_updater(),
        base::ThreadPool::CreateSequencedTaskRunner(
            {base::MayBlock(), base::TaskPriority::USER_BLOCKING,
             base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN}),
        // The "Default" profile's download manager, once that profile loads.
        base::BindRepeating(&zelko::GetDefaultProfileSubscriptionDownloadManager),
        user_data_dir().Append("Default"),
        user_data_dir().Append(talvex_shields::kAdBlockEngineImageDirName));
  }
  return ad_block_service_.get();
}

