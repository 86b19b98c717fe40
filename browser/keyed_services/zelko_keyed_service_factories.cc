#include "browser/ui/tabs/shared_pinned_tab_service.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"

#include "browser/browsing_data/zelko_browsing_data_remover_delegate.h"
#include "browser/privacy_sandbox/privacy_sandbox_settings_factory.h"
#include "browser/ui/autofill/zelko_autofill_client.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/hid/zelko_hid_chooser_title.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/ui/safety_hub/zelko_safety_hub.h"
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"
#include "browser/extensions/api/zelko_theme_event_router.h"
#include "browser/extensions/zelko_component_loader.h"
#include "browser/extensions/zelko_extension_management.h"
#include "browser/misc_metrics/profile_misc_metrics_service.h"
#include "browser/permissions/permission_lifetime_manager_factory.h"
#include "browser/permissions/zelko_permission_manager.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "redoze/browser/saved_tab_groups/saved_tab_group_model_factory.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "redoze/browser/autofill/personal_data_manager_factory.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "browser/infobars/zelko_global_infobar_service.h"
#include "browser/ipfs/ipfs_local_pin_service_factory.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/ipfs/pin/ipfs_local_pin_service.h"
#include "browser/keyed_services/ad_block_service_factories.h"
#include "browser/keyed_services/asset_ratio_service_factory.h"
#include "browser/keyed_services/bitcoin_wallet_service_factory.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/talvex_auth_service_factories.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/keyed_services/rule_list_service.h"
#include "browser/keyed_services/simulation_service_factory.h"
#include "browser/keyed_services/swap_service_factory.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/wallet_pin_service_factories.h"
#include "browser/keyed_services/zcash_wallet_service_factory.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/commander/commander_service.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "browser/zelko_browser_process.h"
#include "browser/shields/renderer_shield_rules_updater.h"
#include "browser/zelko_renderer_updater.h"
#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "browser/keyed_services/talvex_unblocker_service_factory.h"
#include "browser/keyed_services/url_sanitizer_service_factory.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/ephemeral_storage/ephemeral_storage_service.h"
#include "components/talvex_shields/browser/features.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "components/zelko_perf_predictor/browser/named_third_party_registry_factory.h"
#include "browser/zelko_features.h"
#include "components/talvex_wallet/common/features.h"

namespace zelko {
namespace {

using R = OffTheRecordRule;

// Every profile debounces with the one browser-wide rule holder.
std::unique_ptr<KeyedService> BuildDebounceService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  return std::make_unique<debounce::DebounceService>(
      g_zelko_browser_process ? g_zelko_browser_process->GetDebounceComponent() : nullptr,
      profile ? profile->GetPrefs() : nullptr);
}

std::unique_ptr<KeyedService> BuildRequestOTRService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  return std::make_unique<request_otr::RequestOTRService>(
      profile ? profile->GetPrefs() : nullptr,
      g_zelko_browser_process ? g_zelko_browser_process->GetRequestOTRComponent()
                              : nullptr);
}

// One of the three features and a content-settings map are needed.
std::unique_ptr<KeyedService> BuildEphemeralStorageService(content::BrowserContext* context) {
  if (!base::FeatureList::IsEnabled(ephemeral_storage::features::kEphemeralStorage) &&
      !base::FeatureList::IsEnabled(zelko_shields::features::kZelkoFirstPartyEphemeralStorage) &&
      !base::FeatureList::IsEnabled(zelko_shields::features::kZelkoForgetFirstPartyStorage)) {
    return nullptr;
  }
  Profile* profile = Profile::FromBrowserContext(context);
  HostContentSettingsMap* map =
      profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  if (!map) {
    return nullptr;
  }
  auto cookie_settings = std::make_unique<content_settings::CookieSettings>(
      map, profile->GetPrefs(), profile->IsOffTheRecord());
  return std::make_unique<ephemeral_storage::EphemeralStorageService>(
      context, map, profile->GetPrefs(),
      std::make_unique<ephemeral_storage::EphemeralStorageServiceDelegate>(
          context, map, nullptr, std::move(cookie_settings)));
}

std::unique_ptr<KeyedService> BuildZelkoComponentLoader(content::BrowserContext* context) {
  return std::make_unique<zelko_extensions::ZelkoComponentLoader>(
      Profile::FromBrowserContext(context),
      g_zelko_browser_process ? g_zelko_browser_process->component_updater() : nullptr);
}

std::unique_ptr<KeyedService> BuildEthereumRemoteClientService(
    content::BrowserContext* context) {
  return std::make_unique<EthereumRemoteClientService>(
      Profile::FromBrowserContext(context)->GetPrefs(), context);
}

// Every profile's node program comes from the one browser-wide component.
std::unique_ptr<KeyedService> BuildIpfsService(content::BrowserContext* context) {
  return ipfs::IpfsServiceFactory::BuildServiceInstance(
      context, g_zelko_browser_process ? g_zelko_browser_process->GetIpfsClientUpdater() : nullptr);
}

KeyedServiceBaseFactory* ContentSettingsMapFactory() {
  return HostContentSettingsMapFactory::GetInstance();
}

KeyedServiceBaseFactory* ExtensionPrefsFactory() {
  return extensions::ExtensionPrefsFactory::GetInstance();
}

KeyedServiceBaseFactory* ExtensionRegistryFactory() {
  return extensions::ExtensionRegistryFactory::GetInstance();
}

KeyedServiceBaseFactory* ExtensionSystemFactory() {
  return extensions::ExtensionSystemFactory::GetInstance();
}

KeyedServiceBaseFactory* HistoryServiceFactory() {
  return ::HistoryServiceFactory::GetInstance();
}

KeyedServiceBaseFactory* BookmarkModelFactory() {
  return ::BookmarkModelFactory::GetInstance();
}

KeyedServiceBaseFactory* PersonalDataManagerFactory() {
  return ::PersonalDataManagerFactory::GetInstance();
}

struct Row {
  ProductServiceSpec spec;
  // Built only while this feature is on (null: always).
  const base::Feature* list_feature = nullptr;
};

void BuildList(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (row.list_feature && !base::FeatureList::IsEnabled(*row.list_feature)) {
      continue;
    }
    ProductServiceFactory::GetInstance(row.spec);
  }
}

}  // namespace

const ProductServiceSpec& EthereumRemoteClientServiceSpec() {
  static const ProductServiceSpec spec{
      "EthereumRemoteClientService", true, R::kRedirected, nullptr, {},
      {&ExtensionRegistryFactory, &ExtensionSystemFactory, &ExtensionPrefsFactory},
      &BuildEthereumRemoteClientService, &EthereumRemoteClientService::RegisterProfilePrefs};
  return spec;
}

const ProductServiceSpec& RequestOTRServiceSpec() {
  static const ProductServiceSpec spec{"RequestOTRService", false, R::kRedirected,
                                       &features::kZelkoRequestOTRTab, {}, {},
                                       &BuildRequestOTRService};
  return spec;
}

// static
ProductServiceFactory* EthereumRemoteClientServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(EthereumRemoteClientServiceSpec());
}

// static
EthereumRemoteClientService* EthereumRemoteClientServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // The builder above is the factory's only maker.
  return static_cast<EthereumRemoteClientService*>(GetInstance()->GetForBrowserContext(context));
}

// static
ProductServiceFactory* RequestOTRServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(RequestOTRServiceSpec());
}

// static
request_otr::RequestOTRService* RequestOTRServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<request_otr::RequestOTRService*>(
      GetInstance()->GetForBrowserContext(context));
}

void EnsureZelkoKeyedServiceFactoriesBuilt() {
  // Before any profile: the sidebar's rollout decision and preferences.
  sidebar::SidebarServiceFactory::GetInstance();
  namespace f = features;
  // Every profile's browsing-data removal runs the product's steps too.
  ZelkoBrowsingDataRemoverDelegate::InstallForAllProfiles();
  // And every profile's permissions have the product's contexts.
  ZelkoPermissionManager::InstallForAllProfiles();
  zelko_perf_predictor::NamedThirdPartyRegistryFactory::GetInstance();
  // The platform's privacy-sandbox settings are the product's: none allowed.
  PrivacySandboxSettingsFactory::GetInstance();
  // The bookmark bar's saved tab groups.
  SavedTabGroupModelFactory::GetInstance();
  // The review of unused permissions, which leaves some shields alone.
  InstallSafetyHubRules();
  // Every tab's autofill keeps out of private windows unless allowed.
  autofill::ZelkoRedozeAutofillClient::InstallForAllTabs();
  // The HID chooser names the wallet over the wallet's pages.
  InstallHidChooserTitle();
  // The wallet panel commands open and close the panel through the tab's
  // wallet helper.
  SetWalletPanelActions({
      [](content::WebContents* tab) {
        if (WalletTabHelper* helper = WalletTabHelper::FromWebContents(tab)) {
          helper->ShowWalletPanelBubble();
        }
      },
      [](content::WebContents* tab) {
        if (WalletTabHelper* helper = WalletTabHelper::FromWebContents(tab)) {
          helper->CloseWalletPanelBubble();
        }
      }});
  BuildList({
      {{AdBlockPrefServiceFactory::kServiceName, true, R::kRedirected, nullptr, {}, {},
        &AdBlockPrefServiceFactory::BuildServiceInstance,
        &AdBlockPrefServiceFactory::RegisterProfilePrefs}},
      {{"DebounceService", false, R::kRedirected, &f::kZelkoDebounce, {}, {},
        &BuildDebounceService}},
      {URLSanitizerServiceSpec()},
      // Reads the wallet's keyrings for the renderers' configuration.
      {ZelkoRendererUpdaterFactory::Spec()},
      // Each profile's renderers hold its shield rules (made with the
      // profile's first renderer).
      {{"RendererShieldRulesUpdater", false, R::kOwnInstance, nullptr, {},
        {&ContentSettingsMapFactory}, &RendererShieldRulesUpdater::Build}},
      {{"ProfileMiscMetricsService", false, R::kNone, nullptr, {},
        {&ExtensionRegistryFactory, &HistoryServiceFactory, &ContentSettingsMapFactory,
         &PersonalDataManagerFactory, &BookmarkModelFactory},
        &misc_metrics::ProfileMiscMetricsService::Build}},
      {{"BookmarkPrefsService", true, R::kRedirected, nullptr, {}, {},
        &BuildBookmarkPrefsService, &RegisterBookmarkPrefsServicePrefs}},
      {AssetRatioServiceSpec()},
      {KeyringServiceSpec()},  // Made above already.
      {JsonRpcServiceSpec()},
      {SwapServiceSpec()},
      {SimulationServiceSpec()},
      {TxServiceSpec()},
      {WalletNotificationServiceSpec()},
      {ZelkoWalletServiceSpec()},
      {BitcoinWalletServiceSpec(), &talvex_wallet::features::kZelkoWalletBitcoinFeature},
      {ZCashWalletServiceSpec(), &talvex_wallet::features::kZelkoWalletZCashFeature},
      {{"AcceleratorServiceFactory", false, R::kRedirected, nullptr, {}, {},
        &commands::BuildAcceleratorService, &commands::RegisterAcceleratorPrefs},
       &f::kZelkoCommands},
      {{"CommanderService", false, R::kOwnInstance, nullptr, {}, {},
        &commander::BuildCommanderService, &commander::CommanderService::RegisterProfilePrefs},
       &f::kZelkoCommander},
      // Tells each profile's theme listeners of theme type updates.
      {{"ZelkoThemeEventRouter", true, R::kOwnInstance, nullptr, {}, {},
        &extensions::ZelkoThemeEventRouter::Build}},
      // The product's part of extension management: the companion's
      // preference and the core extension kept installed.
      {{"ZelkoExtensionManagement", true, R::kNone, nullptr, {}, {&ExtensionRegistryFactory},
        &zelko_extensions::TalvexExtensionManagement::Build}},
      // The built-in extensions a profile loads beyond the platform's.
      {{"ZelkoComponentLoader", false, R::kNone, nullptr, {},
        {&ExtensionRegistryFactory, &ExtensionPrefsFactory}, &BuildZelkoComponentLoader}},
      {EthereumRemoteClientServiceSpec()},
      {{ipfs::kIpfsServiceName, false, R::kNone, nullptr, {}, {},
        &BuildIpfsService,
        &ipfs::IpfsServiceFactory::RegisterProfilePrefs}},
      // The wallet's NFT pins on the local node.
      {{ipfs::kIpfsLocalPinServiceName, false, R::kNone, nullptr, {ipfs::kIpfsServiceName}, {},
        &ipfs::IpfsLocalPinServiceFactory::BuildServiceInstance}},
      {ZelkoWalletIpfsServiceSpec()},
      {WalletPinServiceSpec()},
      {WalletAutoPinServiceSpec()},
      // Made with the profile, after its start-up steps (the profile
      // manager makes services once those have run).
      {{"EphemeralStorageService", true, R::kOwnInstance, nullptr, {},
        {&ContentSettingsMapFactory}, &BuildEphemeralStorageService,
        &ephemeral_storage::EphemeralStorageService::RegisterProfilePrefs}},
      // Undoes time-limited permission decisions; made with the profile, so
      // that decisions that ran out while the browser was closed end at
      // start. It shuts down before the content settings it observes are
      // destroyed, whatever the order.
      {{PermissionLifetimeManagerFactory::kServiceName, true, R::kOwnInstance,
        &f::kPermissionLifetime, {"EphemeralStorageService"}, {},
        &PermissionLifetimeManagerFactory::BuildServiceInstance,
        &PermissionLifetimeManagerFactory::RegisterProfilePrefs}},
      {RequestOTRServiceSpec()},
      // Made on first request; private and guest profiles share among
      // their own windows.
      {{"SharedPinnedTabService", false, R::kOwnInstance, nullptr, {}, {},
        &SharedPinnedTabService::Build},
       &f::kZelkoSharedPinnedTabs},
      {{"SidebarService", false, R::kOwnInstance}},
      // Browser-wide infobars of regular profiles (the IPFS always-start one).
      {{kZelkoGlobalInfobarServiceName, false, R::kNone, nullptr, {}, {},
        &ZelkoGlobalInfobarService::Build}},
  });
}

void EnsureTalvexKeyedServiceFactoriesBuilt() {
  BuildList({
      {TalvexWalletAuthServiceSpec()},  // Made with the keyring factory already.
      {TalvexReferralsAuthServiceSpec()},
  });
  // The per-profile services of safe browsing, in their own order.
  safe_browsing::EnsureSafeBrowsingKeyedServiceFactoriesBuilt();
  BuildList({
      {{"TalvexViewCounterService", true, R::kNone}},
      {TalvexUnblockerAuthServiceSpec()},
      {TalvexUnblockerServiceSpec()},
  });
}

}  // namespace zelko
