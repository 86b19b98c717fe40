#include "renderer/zelko_content_renderer_client.h"

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "components/page_graph/renderer/page_graph.h"
#include "components/page_graph/renderer/page_graph_devtools_agent.h"
#include "components/script_injector/renderer/script_injector_frame_agent.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_js_render_frame_observer.h"
#include "components/talvex_safe_browsing/content/renderer/interstitial_page_controller.h"
#include "components/talvex_safe_browsing/content/renderer/renderer_url_loader_throttle.h"
#include "components/talvex_shields/renderer/shield_settings_agent.h"
#include "components/talvex_shields/renderer/shields_panel_page_bindings.h"
#include "browser/ui/webui/new_tab_page/new_tab_page.mojom-webui.h"
#include "browser/ui/webui/new_tab_page/private_new_tab.mojom-webui.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom-webui.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter.mojom-webui.h"
#include "browser/ui/webui/settings/extensions_manifest_v2.mojom-webui.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom-webui.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-webui.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list.mojom-webui.h"
#include "extensions/renderer/extension_frame_bindings.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_runtime_features.h"
#include "renderer/frame/web_security_policy.h"
#include "renderer/frame/web_ui_bridge.h"
#include "renderer/renderer_configuration_observer.h"
#include "renderer/safe_builtins.h"
#include "renderer/talvex_navigator.h"
#include "renderer/wallet_render_frame_observer.h"
#include "browser/zelko_features.h"

BASE_FEATURE(kFileSystemAccessAPI, "FileSystemAccessAPI", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoWebSerialAPI, "ZelkoWebSerialAPI", base::FEATURE_DISABLED_BY_DEFAULT);
// Spelled so: the name is what switches it.
BASE_FEATURE(kMiddelButtonClickAutoscroll, "MiddelButtonClickAutoscroll",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

// A document's connection to the browser's safe-browsing host.
struct SafeBrowsingConnection : base::SupportsUserData::Data {
  mojo::Remote<talvex_safe_browsing::mojom::SafeBrowsing> remote;
  // Where the requests of extensions' documents are reported.
  mojo::Remote<talvex_safe_browsing::mojom::ExtensionWebRequestReporter> reporter;
};
const char kSafeBrowsingConnectionKey = 0;

// The renderer configuration's AMP-bypass setting, read at each call.
bool DeAmpEnabled() {
  return RendererConfigurationObserver::GetDynamicConfig().de_amp_enabled;
}

}  // namespace

ZelkoContentRendererClient::ZelkoContentRendererClient() = default;
ZelkoContentRendererClient::~ZelkoContentRendererClient() = default;

// static
std::vector<std::string> ZelkoContentRendererClient::FilterWidevineKeySystem(
    std::vector<std::string> key_systems) {
  if (!RendererConfigurationObserver::GetDynamicConfig().widevine_opted_in) {
    std::erase(key_systems, content::kWidevineKeySystem);
  }
  return key_systems;
}

void ZelkoContentRendererClient::GetSupportedKeySystems(KeySystemsReply reply) {
  content::ContentRendererClient::GetSupportedKeySystems(base::BindRepeating(
      [](const KeySystemsReply& reply, std::vector<std::string> key_systems) {
        reply.Run(FilterWidevineKeySystem(std::move(key_systems)));
      },
      std::move(reply)));
}

void ZelkoContentRendererClient::SetRuntimeFeaturesDefaultsBeforeBlinkInitialization() {
  content::ContentRendererClient::SetRuntimeFeaturesDefaultsBeforeBlinkInitialization();
  using content::WebRuntimeFeatures;
  WebRuntimeFeatures::EnableFeatureFromString("Fledge", false);
  WebRuntimeFeatures::EnableFeatureFromString("WebGPUExperimentalFeatures", false);
  WebRuntimeFeatures::EnableFeatureFromString("WebNFC", false);
  WebRuntimeFeatures::EnableFeatureFromString("AdTagging", false);
  WebRuntimeFeatures::EnableFeatureFromString("DigitalGoods", false);
  if (!base::FeatureList::IsEnabled(kFileSystemAccessAPI)) {
    WebRuntimeFeatures::EnableFeatureFromString("FileSystemAccessLocal", false);
    WebRuntimeFeatures::EnableFeatureFromString("FileSystemAccessAPIExperimental", false);
  }
  WebRuntimeFeatures::EnableFeatureFromString("FledgeMultiBid", false);
  if (!base::FeatureList::IsEnabled(kZelkoWebSerialAPI)) {
    WebRuntimeFeatures::EnableFeatureFromString("Serial", false);
  }
  if (base::FeatureList::IsEnabled(kMiddelButtonClickAutoscroll)) {
    WebRuntimeFeatures::EnableFeatureFromString("MiddleClickAutoscroll", true);
  }
}

void ZelkoContentRendererClient::RegisterWebSecurityPolicySchemes() {
  using content::WebSecurityPolicy;
  WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated("talvex");
  WebSecurityPolicy::RegisterURLSchemeAsNotAllowingJavascriptURLs("talvex");
  WebSecurityPolicy::RegisterURLSchemeAsSupportingFetchAPI("ipfs");
  WebSecurityPolicy::RegisterURLSchemeAsSupportingFetchAPI("ipns");
}

void ZelkoContentRendererClient::RenderThreadStarted() {
  // Before any frame: every Web API of this renderer asks them.
  ZelkoWebApiHooks::InstallOn(content::RenderThread::Get());
  RendererConfigurationObserver::CreateForCurrentRenderThread();
  // The interfaces the wallet pages' script speaks over the bridge.
  content::RegisterWebUIBridgeInterfaces(zelko_wallet::mojom::ZelkoWalletWebUIBridgeDescriptor());
  content::RegisterWebUIBridgeInterfaces(zelko_shields::mojom::ZelkoShieldsWebUIBridgeDescriptor());
  content::RegisterWebUIBridgeInterfaces(
      talvex_new_tab_page::mojom::NewTabPageWebUIBridgeDescriptor());
  content::RegisterWebUIBridgeInterfaces(
      talvex_private_new_tab::mojom::PrivateNewTabWebUIBridgeDescriptor());
  content::RegisterWebUIBridgeInterfaces(reading_list::mojom::ReadingListWebUIBridgeDescriptor());
  // The settings page's keyboard-shortcuts section.
  content::RegisterWebUIBridgeInterfaces(commands::mojom::CommandsWebUIBridgeDescriptor());
  content::RegisterWebUIBridgeInterfaces(
      settings::mojom::ExtensionsManifestV2WebUIBridgeDescriptor());
  // The report-a-broken-site form.
  content::RegisterWebUIBridgeInterfaces(
      webcompat_reporter::mojom::WebcompatReporterWebUIBridgeDescriptor());
  // The shield rules can arrive before the first frame.
  talvex_shields::ShieldSettingsRulesHolder::GetOrCreate(content::RenderThread::Get());
}

void ZelkoContentRendererClient::RenderFrameCreated(content::RenderFrame* render_frame) {
  // 0. The page graph's recorder (behind its feature) first, so that it sees
  // everything the frame's pages do; its DevTools-style commands always.
  page_graph::PageGraph::ProvideToFrame(render_frame);
  new page_graph::PageGraphDevToolsAgent(render_frame);
  // 1. The frame's view of the shield settings.
  new talvex_shields::ShieldSettingsAgent(render_frame);
  if (base::FeatureList::IsEnabled(
          cosmetic_filters::features::kZelkoAdblockCosmeticFiltering)) {
    new cosmetic_filters::CosmeticFiltersJsRenderFrameObserver(
        render_frame, kCosmeticFiltersWorldId, base::BindRepeating(&DeAmpEnabled));
  }
  new TalvexNavigator(render_frame);
  new SafeBuiltinsInstaller(render_frame);
  // 3. The wallet's providers (they run with the safe builtins).
  if (base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet)) {
    new WalletRenderFrameObserver(render_frame,
                                  base::BindRepeating(&RendererConfigurationObserver::GetDynamicConfig));
  }
  // Always: the browser's way to run a script in the frame's worlds.
  new script_injector::ScriptInjectorFrameAgent(render_frame);
  // The extension APIs of extensions' and the browser's own documents.
  new extensions::ExtensionFrameBindings(render_frame);
}

std::vector<std::unique_ptr<content::URLLoaderThrottle>>
ZelkoContentRendererClient::CreateURLLoaderThrottles(content::RenderFrame* render_frame,
                                                     const network::ResourceRequest& request) {
  // Documents of frames are the browser's to check.
  if (talvex_safe_browsing::RendererURLLoaderThrottle::IsFrameLike(request.resource_type)) {
    return {};
  }
  // The document's connection to the browser's safe-browsing host, made at
  // its first resource; each resource's check asks over a clone of it. A
  // browser without safe browsing for this profile closes it, and no
  // resource of the document is held.
  auto& connection = render_frame->GetOrCreateDocumentData<SafeBrowsingConnection>(
      &kSafeBrowsingConnectionKey);
  if (!connection.remote.is_bound()) {
    render_frame->GetBrowserInterface(connection.remote.BindNewPipeAndPassReceiver());
  }
  if (!connection.reporter.is_bound()) {
    render_frame->GetBrowserInterface(connection.reporter.BindNewPipeAndPassReceiver());
  }
  mojo::PendingRemote<talvex_safe_browsing::mojom::SafeBrowsing> safe_browsing;
  connection.remote->Clone(safe_browsing.InitWithNewPipeAndPassReceiver());
  mojo::PendingRemote<talvex_safe_browsing::mojom::ExtensionWebRequestReporter> reporter;
  connection.reporter->Clone(reporter.InitWithNewPipeAndPassReceiver());
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> throttles;
  throttles.push_back(std::make_unique<talvex_safe_browsing::RendererURLLoaderThrottle>(
      std::move(safe_browsing), render_frame->frame_token(), std::move(reporter)));
  return throttles;
}

void ZelkoContentRendererClient::InstallErrorPageControllers(content::RenderFrame* render_frame) {
  // The warning pages' buttons call the product's controller.
  talvex_safe_browsing::InterstitialPageController::Install(render_frame);
}

void ZelkoContentRendererClient::RunScriptsAtDocumentStart(content::RenderFrame* render_frame) {
  if (auto* observer =
          cosmetic_filters::CosmeticFiltersJsRenderFrameObserver::Get(render_frame)) {
    observer->RunScriptsAtDocumentStart();
  }
  // The shields panel's page speaks to its controller in the browser.
  talvex_shields::ShieldsPanelPageBindings::MaybeInstall(render_frame);
}
