/*
 * Hooks the product into the platform's browser client: most overrides run the platform's step and
 * add or change something around it, while a few answer alone. Requests and WebSockets pass
 * through a product proxy whose per-context record, built once by a helper class in the first
 * anonymous namespace, supplies tab addresses, shields settings, preferences and resolvers.
 * Navigations collect an ordered list of throttles, and renderers get their interfaces, switches
 * and shield rules as they are launched. Shields decisions are read from the profile's
 * content-settings map when they are needed, and several methods choose their own answer for a
 * context without a map. Where the platform's step may write the same value, its place before or
 * after the product's step decides which one wins.
 */
#include "browser/zelko_content_browser_client.h"

#include "browser/ui/sidebar/one_shot_mirvel_panel_tab_helper.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "browser/decentralized_dns/wallet_name_resolver.h"
#include "browser/ipfs/zelko_ipfs_request_support.h"
#include "browser/onboarding/onboarding_tab_helper.h"
#include "base/command_line.h"
#include "components/decentralized_dns/content/decentralized_dns_navigation_throttle.h"
#include "base/strings/string_number_conversions.h"
#include "browser/farbling_session_tokens.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "components/psst/browser/content/psst_tab_helper.h"
#include "components/prefs/pref_service.h"
#include "browser/zelko_features.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/referrer.h"
#include "content/public/common/content_switches.h"
#include "content/public/common/user_agent_metadata.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "content/public/common/url_loader_throttle.h"
#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "browser/adblock_demo/main_job_page_load.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "browser/keyed_services/ad_block_service_factories.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/keyed_services/talvex_unblocker_service_factory.h"
#include "components/talvex_unblocker/talvex_unblocker_service.h"
#include "browser/new_tab/new_tab_shows_navigation_throttle.h"
#include "components/body_sniffer/body_sniffing_throttle.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "components/de_amp/browser/de_amp_body_handler.h"
#include "components/debounce/content/browser/debounce_navigation_throttle.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/ephemeral_storage/ephemeral_storage_service.h"
#include "components/ephemeral_storage/ephemeral_storage_tab_helper.h"
#include "components/request_otr/browser/request_otr_navigation_throttle.h"
#include "components/talvex_shields/content/browser/domain_block_navigation_throttle.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "redoze/browser/browser_process.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "browser/talvex_wallet/wallet_provider_binders.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "browser/net/zelko_proxy_registry.h"
#include "browser/net/zelko_proxying_url_loader_factory.h"
#include "browser/net/zelko_request_info.h"
#include "browser/net/zelko_proxying_web_socket.h"
#include "browser/ipfs/ipfs_url_handler.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ipfs/ipfs_subframe_navigation_throttle.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "components/ipfs/ipfs_navigation_throttle.h"
#include "browser/misc_metrics/page_metrics_tab_helper.h"
#include "browser/page_load_metrics/zelko_page_load_metrics_embedder.h"
#include "components/page_load_metrics/browser/metrics_web_contents_observer.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "redoze/browser/profiles/profile.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/startup_step.h"
#include "browser/zelko_browser_main_extra_parts.h"
#include "browser/zelko_browser_main_parts.h"
#include "browser/zelko_ad_block_hook_delegate.h"
#include "browser/zelko_localhost_access_delegate.h"
#include "browser/zelko_browser_process.h"
#include "browser/zelko_renderer_updater.h"
#include "browser/farbling_session_tokens.h"
#include "browser/shields/renderer_shield_rules_updater.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/ui/tab_helpers.h"
#include "browser/widevine/talvex_drm_tab_helper.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom.h"
#include "browser/ui/webui/new_tab_page/new_tab_page_ui.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "content/public/browser/web_ui_browser_interface_broker_registry.h"
#include "base/command_line.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_shields/core/common/farbling_switches.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_entry.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/cosmetic_filters_resources.h"
#include "components/talvex_shields/core/common/shield_settings_rules.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/site_instance.h"
#include "content/public/common/web_preferences.h"
#include "redoze/browser/extensions/hosted_app_urls.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "components/talvex_shields/content/browser/rozido_sign_in_throttle.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace {

// The URL committed in the tab of a frame: the virtual URL of the tab's last
// committed entry; empty when the frame has no tab or nothing committed.
GURL TabURLOfFrame(int frame_tree_node_id) {
  content::WebContents* web_contents =
      content::WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  if (!web_contents) {
    return GURL();
  }
  // The virtual address is used because URL handlers such as the ones added in
  // BrowserURLHandlerCreated may load a different address from the one the tab shows.
  content::NavigationEntry* entry = web_contents->GetController().GetLastCommittedEntry();
  return entry ? entry->GetVirtualURL() : GURL();
}

// What the request records of a browser context are built from: the tab of
// the request's frame, and the shields settings of the profile's sites, read
// from its content-settings map each time (the map is looked up when a
// request asks). A context without a map reads as shields up with nothing
// allowed. Attached to the context, so it lives as long as its proxies.
class RequestSourcesOfContext : public base::SupportsUserData::Data,
                                public zelko::ShieldsSiteSettingsReader {
 public:
  // Finds the record attached to the context, or builds and attaches it on the first call. The
  // ad_block argument counts on that first call alone, since later calls return the stored record
  // unchanged. The reference points into the record, so it must not be used after the context is
  // destroyed.
  static const zelko::RequestContextSources& Get(content::BrowserContext* context,
                                                 zelko::AdBlockHookDelegate* ad_block) {
    // The address of this static identifies the entry in the context's user data; its value plays
    // no part. It has to stay a single static object, or a second record would be created beside
    // the first.
    static const char kKey = 0;
    auto* sources = static_cast<RequestSourcesOfContext*>(context->GetUserData(&kKey));
    if (!sources) {
      auto made = std::make_unique<RequestSourcesOfContext>(context, ad_block);
      // The raw pointer is taken before the move, because SetUserData takes ownership and leaves
      // the unique_ptr empty.
      sources = made.get();
      context->SetUserData(&kKey, std::move(made));
    }
    return sources->sources_;
  }

  // The values copied here, such as the off-the-record flag, the Tor flag and the profile kind,
  // are fixed for the life of the record. Shields settings are different: the sources keep a
  // pointer to this object and call back into the getters below, so a changed setting takes effect
  // on the next question without rebuilding anything.
  RequestSourcesOfContext(content::BrowserContext* context, zelko::AdBlockHookDelegate* ad_block)
      : context_(context) {
    sources_.tab_url_for_frame = base::BindRepeating(&TabURLOfFrame);
    // This hands out a pointer to the object under construction, so the object must stay at one
    // address. It does, because Get() creates it on the heap and the context then owns it.
    sources_.shields_settings = this;
    sources_.ad_block = ad_block;
    // IPFS addresses go to the gateway the profile's resolve method picks.
    Profile* profile = Profile::FromBrowserContext(context);
    // Both preference stores may be null: this one without a profile, the local state without a
    // browser process. Code that reads the sources has to allow for that.
    sources_.prefs = profile ? profile->GetPrefs() : nullptr;
    sources_.ipfs = &ipfs::ZelkoIpfsRequestSupport::GetInstance();
    sources_.local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
    sources_.off_the_record = context->IsOffTheRecord();
    sources_.is_tor = zelko::IsTorProfile(profile);
    // Anything but a regular profile gets no IPFS.
    sources_.profile_kind = !profile || profile->IsRegularProfile() ? 0 : 1;
    // Decentralised names resolve through the profile's wallet.
    name_resolver_ = std::make_unique<zelko::WalletNameResolver>(context);
    // The sources hold a plain pointer while the member keeps ownership, as with the localhost
    // delegate below.
    sources_.name_resolver = name_resolver_.get();
    // The delegate needs the browser process and its allowlist component at the moment the record
    // is built. If either is absent then, the field keeps its initial value for the whole life of
    // the record, because the constructor does not run again for this context.
    if (g_zelko_browser_process) {
      if (auto* allowlist = g_zelko_browser_process->GetLocalhostPermissionComponent()) {
        localhost_access_ = std::make_unique<ZelkoLocalhostAccessDelegate>(context, allowlist);
        sources_.localhost_access = localhost_access_.get();
      }
    }
  }

  // The missing map is tested first and counts as shields up, whereas the "allowed" getters below
  // need a map before they can say yes. Together they make a context without settings the
  // protected case.
  bool GetShieldsEnabled(const GURL& url) const override {
    HostContentSettingsMap* map = Map();
    return !map || zelko_shields::GetZelkoShieldsEnabled(map, url);
  }
  bool AreAdsAllowed(const GURL& url) const override {
    HostContentSettingsMap* map = Map();
    return map && zelko_shields::GetAdControlType(map, url) == zelko_shields::ALLOW;
  }
  // True on an explicit BLOCK alone. A third-party-only setting therefore reads as false here, and
  // so does a missing map.
  bool IsCosmeticFilteringBlocking(const GURL& url) const override {
    HostContentSettingsMap* map = Map();
    return map &&
           zelko_shields::GetCosmeticFilteringControlType(map, url) == zelko_shields::BLOCK;
  }
  bool AreReferrersAllowed(const GURL& url) const override {
    HostContentSettingsMap* map = Map();
    return map && zelko_shields::AreReferrersAllowed(map, url);
  }
  // Reduces the setting to three outcomes for the request code: BLOCK stays BLOCK, ALLOW stays
  // ALLOW, and BLOCK_THIRD_PARTY comes back as DEFAULT. A context without a map also gives
  // DEFAULT, so callers need no case of their own for either.
  int GetFingerprintingControlType(const GURL& url) const override {
    HostContentSettingsMap* map = Map();
    if (!map) {
      return zelko_shields::DEFAULT;
    }
    // Third-party blocking is standard protection too.
    const zelko_shields::ControlType type = zelko_shields::GetFingerprintingControlType(map, url);
    return type == zelko_shields::BLOCK_THIRD_PARTY ? zelko_shields::DEFAULT : type;
  }

 private:
  // Looked up on each call instead of being stored, so this object keeps no map pointer that could
  // go stale. Null means no profile or no map, and each getter above handles that itself.
  HostContentSettingsMap* Map() const {
    Profile* profile = Profile::FromBrowserContext(context_);
    return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  }

  // Not owned. The context owns this object through its user data, which keeps the pointer good
  // for the getters.
  content::BrowserContext* const context_;
  std::unique_ptr<ZelkoLocalhostAccessDelegate> localhost_access_;
  std::unique_ptr<zelko::WalletNameResolver> name_resolver_;
  // Declared last so that it is destroyed first: it holds plain pointers to the two delegates
  // above, and those must outlast it.
  zelko::RequestContextSources sources_;
};

}  // namespace

namespace {

// The factory looks services up by name and returns a general type, so the cast is right only
// while the name and the class belong together. Nothing checks that at run time, so change the two
// together. A null context gives a null service, which the callers have to expect.
ephemeral_storage::EphemeralStorageService* EphemeralStorageServiceOf(
    content::BrowserContext* context) {
  return context ? static_cast<ephemeral_storage::EphemeralStorageService*>(
                       zelko::ProductServiceFactory::GetServiceForContext(
                           "EphemeralStorageService", context))
                 : nullptr;
}

}  // namespace

// One delegate serves the request records of all contexts. Each record keeps a plain pointer to
// it, so this client has to outlive any use of those records.
ZelkoContentBrowserClient::ZelkoContentBrowserClient()
    : ad_block_hook_delegate_(std::make_unique<ZelkoAdBlockHookDelegate>()) {}

ZelkoContentBrowserClient::~ZelkoContentBrowserClient() = default;

std::unique_ptr<content::BrowserMainParts>
ZelkoContentBrowserClient::CreateBrowserMainParts(bool is_integration_test) {
  std::unique_ptr<content::BrowserMainParts> main_parts =
      DurezeviContentBrowserClient::CreateBrowserMainParts(is_integration_test);
  // After the platform's extra parts.
  auto* durezevi_parts = static_cast<DurezeviBrowserMainParts*>(main_parts.get());
  // Parts are added in the order they should run, so a new part that the page load depends on
  // belongs before the one added last. The downcast above relies on the platform's step returning
  // its own main-parts class.
  durezevi_parts->AddParts(std::make_unique<ZelkoBrowserMainExtraParts>());
  // Last: the page the command line asks for loads once everything is up.
  durezevi_parts->AddParts(std::make_unique<talvex_demo::MainJobPageLoad>(std::cout));
  return main_parts;
}

// Puts the product's proxy into the factory builder and then lets the platform add its own. A
// navigation passes -1 as its process, because the request comes from the browser and not from the
// given renderer, and a load without a frame passes 0 as its frame. The task runner is copied in
// the first step and moved in the second; moving it earlier would leave the platform with a null
// runner.
void ZelkoContentBrowserClient::WillCreateURLLoaderFactory(
    content::BrowserContext* browser_context, content::RenderFrameHost* frame,
    int render_process_id, URLLoaderFactoryType type, const url::Origin& request_initiator,
    std::optional<int64_t> navigation_id, network::URLLoaderFactoryBuilder& factory_builder,
    scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner) {
  // 1. The product's proxy, in front of everything the platform adds.
  zelko::ZelkoProxyingURLLoaderFactory::AttachProxyingURLLoaderFactory(
      browser_context, type == URLLoaderFactoryType::kNavigation ? -1 : render_process_id,
      frame ? frame->GetFrameTreeNodeId() : 0, factory_builder,
      navigation_response_task_runner,
      RequestSourcesOfContext::Get(browser_context, ad_block_hook_delegate_.get()));
  // 2. The platform's step.
  DurezeviContentBrowserClient::WillCreateURLLoaderFactory(
      browser_context, frame, render_process_id, type, request_initiator, navigation_id,
      factory_builder, std::move(navigation_response_task_runner));
}

// Gives the storage token for an origin in the frame's tab. The result is nullopt when the frame
// has no tab, when the tab carries no ephemeral-storage helper, or when its context has no such
// service, so callers must treat a missing token as a normal answer.
std::optional<base::UnguessableToken> ZelkoContentBrowserClient::GetEphemeralStorageToken(
    content::RenderFrameHost* frame, const url::Origin& origin) {
  content::WebContents* web_contents = content::WebContents::FromRenderFrameHost(frame);
  // The helper is only tested for presence: it marks tabs that take part in ephemeral storage,
  // while the token itself comes from the context's service.
  if (!web_contents ||
      !ephemeral_storage::EphemeralStorageTabHelper::FromWebContents(web_contents)) {
    return std::nullopt;
  }
  ephemeral_storage::EphemeralStorageService* service =
      EphemeralStorageServiceOf(web_contents->GetBrowserContext());
  return service ? service->Get1PESToken(origin) : std::nullopt;
}

// The feature switch is asked first and overrides everything else. After that the shields setting
// of the top-level page decides, not that of the third party: a frame from b.com inside a.com gets
// ephemeral storage when shields are up for a.com.
bool ZelkoContentBrowserClient::IsEphemeralStorageEnabledForThirdParty(
    content::BrowserContext* context, const GURL& top_frame_url, const GURL& url) {
  if (!base::FeatureList::IsEnabled(ephemeral_storage::features::kEphemeralStorage)) {
    return false;
  }
  Profile* profile = Profile::FromBrowserContext(context);
  HostContentSettingsMap* map =
      profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  // A context without a map counts as shields up and so gets ephemeral storage, the same reading
  // the request sources use.
  return !map || zelko_shields::GetZelkoShieldsEnabled(map, top_frame_url);
}

// Decides from the top-level page's settings whether a script may use cookies for the given
// address. The tests run from general to specific: shields down or no settings allows, a full
// block refuses, an allow setting or an ephemeral jar allows, and what is left allows cookies of
// the same site. The full block has to come before the jar test, because blocking holds for
// ephemeral cookies too.
bool ZelkoContentBrowserClient::AllowScriptCookieAccess(content::RenderFrameHost* frame,
                                                        const GURL& url,
                                                        const GURL& top_frame_url,
                                                        bool ephemeral_jar) {
  Profile* profile = frame ? Profile::FromBrowserContext(frame->GetBrowserContext()) : nullptr;
  HostContentSettingsMap* map =
      profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  if (!map || !zelko_shields::GetZelkoShieldsEnabled(map, top_frame_url)) {
    return true;
  }
  // The profile can be used without a check here: the map comes from it, and a null map has
  // already returned above.
  content_settings::CookieSettings cookie_settings(map, profile->GetPrefs(),
                                                   profile->IsOffTheRecord());
  const zelko_shields::ControlType control =
      zelko_shields::GetCookieControlType(map, &cookie_settings, top_frame_url);
  if (control == zelko_shields::ControlType::BLOCK) {
    return false;
  }
  // An ephemeral jar passes for third parties as well, since its cookies are kept apart from the
  // lasting ones.
  if (control == zelko_shields::ControlType::ALLOW || ephemeral_jar) {
    return true;
  }
  return net::registry_controlled_domains::SameDomainOrHost(
      url, top_frame_url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
}

// Offers a login challenge to the unblocker's service and returns whether it was taken. Without a
// tab, a profile or a service the result is false and the continuation is not run, so the caller
// has to go on with its usual login handling.
bool ZelkoContentBrowserClient::TakeLoginChallenge(
    const net::AuthChallengeInfo& auth_info, content::WebContents* web_contents,
    int64_t request_id, content::LoginAuthRequiredCallback continuation) {
  Profile* profile =
      web_contents ? Profile::FromBrowserContext(web_contents->GetBrowserContext()) : nullptr;
  talvex_unblocker::TalvexUnblockerService* unblocker =
      profile ? zelko::TalvexUnblockerServiceFactory::GetForProfile(profile) : nullptr;
  // The order of the two operands matters: the continuation is moved only once a service is known
  // to exist.
  return unblocker &&
         unblocker->HandleProxyAuthChallenge(auth_info, request_id, std::move(continuation));
}

// The platform's helpers are attached first, so the product's helpers can find them on the tab.
void ZelkoContentBrowserClient::AttachTabHelpers(content::WebContents* web_contents) {
  DurezeviContentBrowserClient::AttachTabHelpers(web_contents);
  // The platform's page-load metrics, reporting to the product.
  page_load_metrics::MetricsWebContentsObserver::CreateForWebContents(
      web_contents, std::make_unique<ZelkoPageLoadMetricsEmbedder>(web_contents));
  zelko::AttachZelkoTabHelpers(web_contents);
  TalvexDrmTabHelper::CreateForWebContents(web_contents);
}


// Builds the throttles in the order in which they are asked about a navigation, so the position in
// the list is part of the behaviour: an earlier throttle can stop or redirect a navigation before
// a later one sees it. Most factories return null when their feature does not apply, and such a
// result is left out of the list.
std::vector<std::unique_ptr<content::NavigationThrottle>>
ZelkoContentBrowserClient::CreateThrottlesForNavigation(content::NavigationHandle* handle) {
  // 1. Failed ipfs:// loads of embedded frames stay silent (first of all),
  // then the platform's own.
  std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
  // Added without a null test, unlike the optional throttles further down.
  throttles.push_back(ipfs::IpfsSubframeNavigationThrottle::CreateThrottleFor(handle));
  for (auto& throttle : DurezeviContentBrowserClient::CreateThrottlesForNavigation(handle)) {
    throttles.push_back(std::move(throttle));
  }
  content::WebContents* web_contents = handle->GetWebContents();
  content::BrowserContext* context = web_contents ? web_contents->GetBrowserContext() : nullptr;
  // Without a tab or context there are no services or preferences to build on, so such a
  // navigation gets the IPFS subframe throttle and the platform's own and nothing more.
  if (!context) {
    return throttles;
  }
  // 2. The new tab page's.
  if (auto throttle = NewTabShowsNavigationThrottle::MaybeCreateThrottleFor(handle)) {
    throttles.push_back(std::move(throttle));
  }
  Profile* profile = Profile::FromBrowserContext(context);
  // May be null when the context has no profile. It is passed on as it is, so the factories below
  // receive that null.
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  // The locale is worked out once and shared by the throttles that take one; without a browser
  // process it falls back to en-US.
  const std::string locale =
      g_browser_process ? g_browser_process->GetApplicationLocale() : std::string("en-US");
  // 3. IPFS: onboarding, waiting for the local node, the gateway fallback.
  if (auto throttle = ipfs::IpfsNavigationThrottle::MaybeCreateThrottleFor(
          handle, ipfs::IpfsServiceFactory::GetForContext(context), prefs, locale)) {
    throttles.push_back(std::move(throttle));
  }
  // 4. Decentralised names: asked about before their first use (not off
  // the record).
  if (auto throttle = decentralized_dns::DecentralizedDnsNavigationThrottle::MaybeCreateThrottleFor(
          handle, g_browser_process ? g_browser_process->local_state() : nullptr, locale)) {
    throttles.push_back(std::move(throttle));
  }
  // 5. Debouncing.
  auto* debounce_service = static_cast<debounce::DebounceService*>(
      zelko::ProductServiceFactory::GetServiceForContext("DebounceService", context));
  // The service pointer may be null, and the null is passed on for the factory to decide about.
  if (auto throttle = debounce::DebounceNavigationThrottle::MaybeCreate(handle, debounce_service)) {
    throttles.push_back(std::move(throttle));
  }
  // The throttles that take first-party ephemeral storage tokens share the
  // context's ephemeral-storage service.
  ephemeral_storage::EphemeralStorageService* ephemeral_storage_service =
      EphemeralStorageServiceOf(context);
  // 6. Domain blocking (main frames only, behind its feature).
  talvex_shields::AdBlockService* ad_block_service =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
  // Both the service and its custom-filters provider are needed, because the throttle receives
  // each of them. If one is missing, the navigation simply goes on without domain blocking.
  if (ad_block_service && ad_block_service->custom_filters_provider()) {
    if (auto throttle = talvex_shields::DomainBlockNavigationThrottle::MaybeCreate(
            handle, ad_block_service, ad_block_service->custom_filters_provider(),
            ephemeral_storage_service,
            profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr, prefs,
            locale)) {
      throttles.push_back(std::move(throttle));
    }
  }
  // 7. Request-off-the-record.
  auto* request_otr_service = static_cast<request_otr::RequestOTRService*>(
      zelko::ProductServiceFactory::GetServiceForContext("RequestOTRService", context));
  // Uses the same ephemeral-storage service as domain blocking, so both work with one set of
  // tokens for the context.
  if (auto throttle = request_otr::RequestOTRNavigationThrottle::MaybeCreate(
          handle, request_otr_service, ephemeral_storage_service, prefs, locale)) {
    throttles.push_back(std::move(throttle));
  }
  return throttles;
}

// Combines three answers. The platform speaks first and may write no_javascript_access; a tab in
// off-the-record mode then forces that flag to true, even when the window is refused; and the
// sign-in check has the last word on windows the platform allowed.
bool ZelkoContentBrowserClient::CanCreateWindow(content::RenderFrameHost* opener,
                                                const content::NewWindowRequest& request,
                                                bool* no_javascript_access) {
  const bool allowed =
      DurezeviContentBrowserClient::CanCreateWindow(opener, request, no_javascript_access);
  // 2. A tab in request-off-the-record mode: whatever the platform said.
  content::WebContents* tab = content::WebContents::FromRenderFrameHost(opener);
  // The tab storage exists only on some tabs, so both a missing tab and a missing storage leave
  // the platform's flag untouched. This must follow the platform's call, which could otherwise
  // overwrite the forced value.
  if (auto* storage = tab ? request_otr::RequestOTRTabStorage::FromWebContents(tab) : nullptr;
      storage && storage->requested_otr) {
    *no_javascript_access = true;
  }
  // A refusal by the platform is final: the sign-in check can turn a yes into a no, but not the
  // reverse.
  if (!allowed) {
    return false;
  }
  return talvex_shields::CanCreateWindowForRozidoSignIn(opener, request.opener_url,
                                                        request.target_url);
}

// Maps an address to its hosted app's address where there is one. System profiles and contexts
// without a profile get the address back unchanged and skip the lookup.
GURL ZelkoContentBrowserClient::GetEffectiveURL(content::BrowserContext* browser_context,
                                                const GURL& url) {
  Profile* profile = browser_context ? Profile::FromBrowserContext(browser_context) : nullptr;
  if (!profile || profile->GetKind() == Profile::Kind::kSystem) {
    return url;
  }
  return extensions::GetEffectiveURLForHostedApp(browser_context, url);
}

namespace {

// Strict fingerprinting protection (shields up) shows the tab's site the
// light colour scheme: a dark preference is one more bit to tell users
// apart. True when it changed `prefs`.
bool ApplyDarkModeBlock(content::WebContents* web_contents, content::WebPreferences* prefs) {
  // The feature switch is tested before the profile and its settings are looked up, so with the
  // feature off this costs next to nothing.
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoDarkModeBlock)) {
    return false;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents->GetBrowserContext());
  HostContentSettingsMap* map =
      profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  const GURL& url = web_contents->GetLastCommittedURL();
  // The conditions must hold together: a map, shields up, strict fingerprinting protection, and a
  // scheme that is not light yet. The last one keeps the return value honest: a page that is light
  // already reports no change, so its preferences are not sent again for nothing.
  if (!map || !zelko_shields::GetZelkoShieldsEnabled(map, url) ||
      zelko_shields::GetFingerprintingControlType(map, url) != zelko_shields::BLOCK ||
      prefs->preferred_color_scheme == content::WebPreferences::PreferredColorScheme::kLight) {
    return false;
  }
  prefs->preferred_color_scheme = content::WebPreferences::PreferredColorScheme::kLight;
  return true;
}

}  // namespace

// The platform fills in the preferences first, including the user's colour scheme, and the
// dark-mode block then replaces that scheme where it applies. In the other order the platform
// could bring the dark preference back. The result of the block is ignored because the caller uses
// the preferences either way.
void ZelkoContentBrowserClient::OverrideWebPreferences(
    content::WebContents* web_contents, const content::SiteInstance& main_frame_site,
    content::WebPreferences* prefs) {
  DurezeviContentBrowserClient::OverrideWebPreferences(web_contents, main_frame_site, prefs);
  ApplyDarkModeBlock(web_contents, prefs);
  // Set for each page, whatever its shields settings are.
  prefs->allow_non_empty_navigator_plugins = true;
}

// Runs again after a navigation because the new site may have other shields settings. The return
// value tells the caller whether the preferences have changed and need to be applied.
bool ZelkoContentBrowserClient::OverrideWebPreferencesAfterNavigation(
    content::WebContents* web_contents, const content::SiteInstance& main_frame_site,
    content::WebPreferences* prefs) {
  const bool platform_changed = DurezeviContentBrowserClient::OverrideWebPreferencesAfterNavigation(
      web_contents, main_frame_site, prefs);
  // Kept in a variable of its own on purpose: written as "platform_changed ||
  // ApplyDarkModeBlock(...)", the block would be skipped whenever the platform had already changed
  // something.
  const bool blocked = ApplyDarkModeBlock(web_contents, prefs);
  return platform_changed || blocked;
}

bool ZelkoContentBrowserClient::HandleExternalProtocol(const ExternalProtocolRequest& request) {
  // The getter is copied into the request the platform step holds.
  return DurezeviContentBrowserClient::HandleExternalProtocol(request);
}

// The two IPFS schemes are answered here before the platform is asked, and they need to stay in
// step with the IPFS handler pair added in BrowserURLHandlerCreated.
bool ZelkoContentBrowserClient::IsHandledURL(const GURL& url) {
  return url.SchemeIs("ipfs") || url.SchemeIs("ipns") ||
         DurezeviContentBrowserClient::IsHandledURL(url);
}

// Starts from the platform's throttles and adds the product's for loads that belong to a tab. The
// body-sniffing throttle is added to each of these loads, even when it ends up without a handler.
std::vector<std::unique_ptr<content::URLLoaderThrottle>>
ZelkoContentBrowserClient::CreateURLLoaderThrottles(
    const network::ResourceRequest& request, content::BrowserContext* browser_context,
    const base::RepeatingCallback<content::WebContents*()>& wc_getter,
    content::NavigationUIData* navigation_ui_data, int frame_tree_node_id,
    std::optional<int64_t> navigation_id) {
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> throttles =
      DurezeviContentBrowserClient::CreateURLLoaderThrottles(
          request, browser_context, wc_getter, navigation_ui_data, frame_tree_node_id,
          navigation_id);
  // 2. Loads for something other than a tab get only the platform's.
  if (!wc_getter || !wc_getter.Run()) {
    return throttles;
  }
  // 3.-5. The body handlers: the AMP bypass for a main frame's document.
  auto body_sniffing = std::make_unique<body_sniffer::BodySniffingThrottle>(
      base::SequencedTaskRunner::GetCurrentDefault());
  // The request carries its resource type as a plain integer, hence the cast. Subframes, scripts
  // and images therefore get no AMP handler.
  if (request.resource_type == static_cast<int>(content::ResourceType::kMainFrame)) {
    Profile* profile = browser_context ? Profile::FromBrowserContext(browser_context) : nullptr;
    body_sniffing->AddHandler(de_amp::DeAmpBodyHandler::Create(
        request, wc_getter, profile ? profile->GetPrefs() : nullptr));
  }
  // Handlers have to be added before this line, as the local pointer is empty after the move.
  throttles.push_back(std::move(body_sniffing));
  // 6.
  if (auto throttle = talvex_shields::RozidoSignInPermissionThrottle::MaybeCreate(request,
                                                                                   wc_getter)) {
    throttles.push_back(std::move(throttle));
  }
  return throttles;
}

// Says yes for any real frame without asking the platform, so CreateWebSocket has to ask the
// platform's question itself before it chooses its path.
bool ZelkoContentBrowserClient::WillInterceptWebSocket(content::RenderFrameHost* frame) {
  // Every frame's WebSockets go through the product's proxy.
  return frame != nullptr;
}

// Builds the product's proxy around the network's factory and then picks one of two ways to start
// it. The frame must not be null, which WillInterceptWebSocket has established for callers that
// ask it first.
void ZelkoContentBrowserClient::CreateWebSocket(
    content::RenderFrameHost* frame, network::WebSocketFactory factory, const GURL& url,
    const GURL& site_for_cookies, const std::optional<std::string>& user_agent,
    network::mojom::WebSocketHandshakeClient* handshake_client) {
  content::BrowserContext* context = frame->GetBrowserContext();
  // 1. The product's proxy takes over the network's factory.
  zelko::ZelkoProxyingWebSocket* proxy = zelko::ZelkoProxyingWebSocket::StartWebSocketProxy(
      zelko::ZelkoProxyRegistry::GetOrCreate(context), context, frame->GetFrameTreeNodeId(),
      frame->GetLastCommittedOrigin(), std::move(factory), url, site_for_cookies, user_agent,
      handshake_client,
      RequestSourcesOfContext::Get(context, ad_block_hook_delegate_.get()));
  // 2. A platform interceptor runs first and hands the connection on to the
  // product's proxy.
  if (DurezeviContentBrowserClient::WillInterceptWebSocket(frame)) {
    // The platform receives the proxy's factory instead of the original, which was moved into the
    // proxy above, and also the proxy itself as handshake client. The connection and its handshake
    // events thus both pass through the product. Start() is left out on this path, because the
    // connection begins when the platform's interceptor uses the factory it was given.
    DurezeviContentBrowserClient::CreateWebSocket(frame, proxy->TakeWebSocketFactory(), url,
                                                  site_for_cookies, user_agent, proxy);
    return;
  }
  // 3. Otherwise the product's proxy alone.
  proxy->Start();
}

std::unique_ptr<DurezeviBrowserMainParts>
ZelkoContentBrowserClient::CreateDurezeviBrowserMainParts(
    bool is_integration_test) {
  return std::make_unique<ZelkoBrowserMainParts>(is_integration_test);
}

void ZelkoContentBrowserClient::EnsureEmbedderKeyedServiceFactoriesBuilt() {
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
  // Marks the step after both groups of factories have been built, so the mark covers the two
  // calls above.
  ZELKO_STARTUP_STEP("keyed-service factories built");
}

namespace {

// Serves the renderer's cosmetic-filter questions for a frame, on the
// ad-block service's sequence.
void BindCosmeticFiltersResources(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources> receiver) {
  // Returning here destroys the receiver, which closes the pipe, so the renderer sees a disconnect
  // and does not wait for an answer that will not come.
  if (!g_zelko_browser_process) {
    return;
  }
  talvex_shields::CosmeticFiltersResourcesImpl::Bind(g_zelko_browser_process->GetAdBlockService(),
                                                 std::move(receiver));
}

// Extension function calls of a frame's documents, which the browser names
// as the caller at each call: an enabled extension's pages are that
// extension's, the product's pages web UI, any other document a web page
// (which no row of the product admits).
void BindExtensionFunctionDispatcher(
    content::RenderFrameHost* frame,
    mojo::PendingReceiver<extensions::mojom::ExtensionFunctionDispatcher> receiver) {
  // The dispatcher belongs to the context, but the binding is made for this frame, which is how
  // calls from different documents stay apart.
  extensions::ExtensionFunctionDispatcher::ForBrowserContext(frame->GetBrowserContext())
      ->BindForFrame(std::move(receiver), frame);
}

// The DRM interface of the older layer, which the core layer closes.
constexpr char kZelkoDrmInterfaceName[] = "talvex.mojom.ZelkoDRM";

// The bad-message reason of a frame asking for another page's web UI
// interface.
constexpr int kInvalidWebUIControllerReason = 221;

// An internal page's own handlers are served by its controller before the
// frame's map is asked (see RenderFrameHost::GetInterface), so only a frame
// that is not that page reaches this binder: a renderer that asks for
// another page's handlers is misbehaving, and it ends.
void EndRendererAskingForWebUIInterface(content::RenderFrameHost* frame,
                                        mojo::ScopedMessagePipeHandle pipe) {
  // Closes the pipe at once, so the request is not served while the shutdown is still waiting to
  // run.
  pipe.reset();
  // Records one sample with the value 221 under the browser's histogram for renderers ended by a
  // bad message.
  base::UmaHistogramSparse("Stability.BadMessageTerminated.Content",
                           kInvalidWebUIControllerReason);
  // Shutdown joins the renderer's thread, so it runs from a task of its own.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](int process_id) {
                       // The task carries a process id and not a pointer, because the host may be
                       // gone by the time it runs. In that case the lookup gives null and nothing
                       // is left to do.
                       if (content::RenderProcessHost* host =
                               content::RenderProcessHost::FromID(process_id)) {
                         host->Shutdown();
                       }
                     },
                     frame->GetProcessId()));
}

}  // namespace

// Keeps a fixed order around the launch: the renderer updater prepares the host, then the platform
// takes its step, then the shield rules are sent. Either updater may be missing for a context, in
// which case its part is skipped and the launch goes on.
void ZelkoContentBrowserClient::RenderProcessWillLaunch(content::RenderProcessHost* host) {
  if (ZelkoRendererUpdater* updater =
          ZelkoRendererUpdater::GetForBrowserContext(host->GetBrowserContext())) {
    updater->InitializeRenderer(host);
  }
  DurezeviContentBrowserClient::RenderProcessWillLaunch(host);
  if (RendererShieldRulesUpdater* rules =
          RendererShieldRulesUpdater::GetForBrowserContext(host->GetBrowserContext())) {
    rules->SendRules(host);
  }
}

// Adds the farbling session token to the command line of renderers; other child processes return
// early without one. Renderers of one kind of session share a token, so their farbled values agree
// within that session.
void ZelkoContentBrowserClient::AppendExtraCommandLineSwitches(base::CommandLine* command_line,
                                                               int child_process_id) {
  DurezeviContentBrowserClient::AppendExtraCommandLineSwitches(command_line, child_process_id);
  if (command_line->GetSwitchValueASCII("type") != "renderer") {
    return;
  }
  uint64_t token = zelko_shields::kTestSessionToken;
  // Looks at the browser's own command line, not the child's that is being built. With the test
  // switch present, renderers get the fixed test token and no session tokens are read, which makes
  // farbled results repeatable.
  if (!base::CommandLine::ForCurrentProcess()->HasSwitch(zelko_shields::kTestTypeSwitch)) {
    content::RenderProcessHost* host = content::RenderProcessHost::FromID(child_process_id);
    content::BrowserContext* context = host ? host->GetBrowserContext() : nullptr;
    // Without the browser process there are no session tokens, so the renderer starts without the
    // token switch instead of receiving a made-up value.
    if (!g_zelko_browser_process) {
      return;
    }
    zelko::FarblingSessionTokens& tokens = g_zelko_browser_process->GetFarblingSessionTokens();
    // Off-the-record renderers take the first token and regular ones the second, so a site cannot
    // link the two sessions by equal farbled values. A process whose host or context cannot be
    // found is treated as off the record.
    token = !context || context->IsOffTheRecord() ? tokens.first() : tokens.second();
    // The switch can only be taken out after the platform's step at the top, which may have added
    // it.
    command_line->RemoveSwitch("enable-isolated-web-apps-in-renderer");
  }
  // Written as a decimal number: a token of 255 becomes the text "255", and the renderer has to
  // read it back in the same form.
  command_line->AppendSwitchASCII(zelko_shields::kSessionTokenSwitch, base::NumberToString(token));
}

void ZelkoContentBrowserClient::RegisterAssociatedInterfaceBindersForRenderFrameHost(
    content::RenderFrameHost& frame, content::InterfaceRegistry& associated_registry) {
  // The old DRM interface is closed: the product layer binds its own under
  // another name.
  associated_registry.AddInterface(
      kZelkoDrmInterfaceName,
      base::BindRepeating([](mojo::ScopedMessagePipeHandle pipe) { pipe.reset(); }));
  // The binders here hold the frame through base::Unretained, which does not keep it alive, so
  // they must not run after the frame is gone. The same goes for the shields binder below.
  associated_registry.AddInterface<geolocation::mojom::ZelkoGeolocationPermission>(
      base::BindRepeating(
          [](content::RenderFrameHost* frame,
             mojo::PendingReceiver<geolocation::mojom::ZelkoGeolocationPermission> receiver) {
            GeolocationAccuracyTabHelper::BindGeolocationPermission(std::move(receiver), frame);
          },
          base::Unretained(&frame)));
  associated_registry.AddInterface<zelko_shields::mojom::ZelkoShieldsHost>(base::BindRepeating(
      [](content::RenderFrameHost* frame,
         mojo::PendingReceiver<zelko_shields::mojom::ZelkoShieldsHost> receiver) {
        ShieldsTabObserver::BindShieldsHost(std::move(receiver), frame);
      },
      base::Unretained(&frame)));
  DurezeviContentBrowserClient::RegisterAssociatedInterfaceBindersForRenderFrameHost(
      frame, associated_registry);
}

void ZelkoContentBrowserClient::RegisterWebUIInterfaceBrokers(
    content::WebUIBrowserInterfaceBrokerRegistry& registry) {
  DurezeviContentBrowserClient::RegisterWebUIInterfaceBrokers(registry);
  // Ties the page-handler factory to the new tab page's controller, so other web UI pages do not
  // obtain it through this registry.
  registry.ForWebUI<talvex_new_tab::NewTabPageUI>()
      .Add<talvex_new_tab_page::mojom::PageHandlerFactory>();
}

void ZelkoContentBrowserClient::ExposeInterfacesToRenderer(
    content::InterfaceRegistry* registry, content::InterfaceRegistry* associated_registry,
    content::RenderProcessHost* render_process_host) {
  DurezeviContentBrowserClient::ExposeInterfacesToRenderer(registry, associated_registry,
                                                           render_process_host);
}

// Fills the frame's interface map in three groups: services offered to the frame, wallet providers
// behind their feature, and names that are there only to catch a misbehaving renderer. The binders
// keep an unretained frame pointer, so the map must not be used after the frame is destroyed.
void ZelkoContentBrowserClient::RegisterBrowserInterfaceBindersForFrame(
    content::RenderFrameHost* frame, content::InterfaceRegistry* map) {
  DurezeviContentBrowserClient::RegisterBrowserInterfaceBindersForFrame(frame, map);
  map->AddInterface<cosmetic_filters::mojom::CosmeticFiltersResources>(
      base::BindRepeating(&BindCosmeticFiltersResources, base::Unretained(frame)));
  map->AddInterface<extensions::mojom::ExtensionFunctionDispatcher>(
      base::BindRepeating(&BindExtensionFunctionDispatcher, base::Unretained(frame)));
  // The wallet hub, for the wallet's own pages only.
  map->AddInterface<zelko_wallet::mojom::ZelkoWalletService>(
      base::BindRepeating(&zelko::BindZelkoWalletServiceForFrame, base::Unretained(frame)));
  map->AddInterface<zelko_wallet::mojom::ZelkoWalletP3A>(
      base::BindRepeating(&zelko::BindZelkoWalletP3AForFrame, base::Unretained(frame)));
  map->AddInterface<zelko_wallet::mojom::IpfsService>(
      base::BindRepeating(&zelko::BindZelkoWalletIpfsServiceForFrame, base::Unretained(frame)));
  // The page providers, where the wallet is allowed for the frame's profile.
  if (base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet)) {
    zelko::RegisterWalletProviderBinders(frame, map);
  }
  // The product pages' handlers, asked for by a frame that is not the page
  // (each page's controller serves its own before this map is asked).
  std::vector<std::string> guarded_web_ui_interfaces = {
      zelko_wallet::mojom::PageHandlerFactory::Name_,
      zelko_wallet::mojom::PanelHandlerFactory::Name_,
      talvex_private_new_tab::mojom::PageHandler::Name_,
      zelko_shields::mojom::PanelHandlerFactory::Name_};
  // Names that belong to optional pages are guarded only while their feature is on. A new product
  // page with a handler of its own needs its name in this list, or a stray request for it will not
  // end the renderer.
  if (base::FeatureList::IsEnabled(zelko_shields::features::kZelkoAdblockCookieListOptIn)) {
    guarded_web_ui_interfaces.push_back(
        zelko_shields::mojom::CookieListOptInPageHandlerFactory::Name_);
  }
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoCommands)) {
    guarded_web_ui_interfaces.push_back(commands::mojom::CommandsService::Name_);
  }
  for (const std::string& name : guarded_web_ui_interfaces) {
    // Registered by name with a raw message pipe, since no implementation is ever bound here: one
    // binder serves each guarded name.
    map->AddInterface(name, base::BindRepeating(&EndRendererAskingForWebUIInterface,
                                                base::Unretained(frame)));
  }
}

namespace {

// The value of the default-wallet preference that keeps the legacy extension wallet in use even
// while the native wallet feature is on.
constexpr int kDefaultWalletExtension = 2;

// Accepts a null context and returns null when the context, its profile or the map is missing, so
// the methods below need a single null test.
HostContentSettingsMap* ContentSettingsOf(content::BrowserContext* context) {
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
}

// The product pages' addresses: "adblock" is the shields' filter settings
// (later handlers still see it), "welcome" the welcome page, and "wallet"
// the legacy extension wallet where the user keeps it.
bool RewriteProductPageURL(GURL* url, content::BrowserContext* context) {
  // The return value steers the chain of URL handlers: true ends it with the address as it now
  // stands, false lets later handlers go on with it. An address may therefore be changed and still
  // return false, as the "adblock" case does. Other schemes leave at once.
  if (!url->SchemeIs("talvex") && !url->SchemeIs("redoze")) {
    return false;
  }
  if (url->host() == "adblock") {
    // Only the scheme, host and path are replaced, so a query or fragment on the original address
    // is kept.
    GURL::Replacements replacements;
    replacements.SetSchemeStr("redoze");
    replacements.SetHostStr("settings");
    replacements.SetPathStr("shields/filters");
    *url = url->ReplaceComponents(replacements);
    return false;
  }
  if (url->host() == "welcome") {
    *url = GURL("redoze://welcome/");
    // True even if the address was the welcome page already, which ends the chain there too.
    return true;
  }
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  const PrefService::Preference* default_wallet =
      prefs ? prefs->FindPreference("zelko.wallet.default_wallet2") : nullptr;
  // A missing preference, or one that is not an integer, becomes -1. That cannot equal the legacy
  // value 2, so it counts as "not the legacy wallet".
  const int wallet = default_wallet && default_wallet->GetValue()->is_int()
                         ? default_wallet->GetValue()->GetInt()
                         : -1;
  // Stops when the native wallet is available and the user has not chosen the legacy one. With a
  // preference of 1 and the feature on it returns here; with 1 and the feature off, or with 2 in
  // either case, the legacy wallet is still considered.
  if (wallet != kDefaultWalletExtension &&
      base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet)) {
    return false;
  }
  // The legacy wallet's own service answers whether its extension is there
  // (an off-the-record window asks its regular profile's).
  if (!context || !IsLegacyWalletExtensionInstalled(
                      zelko::EthereumRemoteClientServiceFactory::GetForBrowserContext(context))) {
    return false;
  }
  const extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context);
  if (url->SchemeIs("redoze") && url->host() == "wallet" && registry &&
      registry->IsEnabled(zelko_extensions::kLegacyWalletExtensionId)) {
    *url = GURL(std::string("redoze-extension://") + zelko_extensions::kLegacyWalletExtensionId +
                "/home.html");
    return true;
  }
  return false;
}

// "126.2.6478.57" becomes "126.0.0.0"; a version that does not parse stays.
std::string ReducedVersion(const std::string& version) {
  const std::string major = version.substr(0, version.find('.'));
  if (major.empty() || major.find_first_not_of("0123456789") != std::string::npos) {
    return version;
  }
  return major + ".0.0.0";
}

}  // namespace

// Shortens a request's referrer in place according to the shields settings of the document that
// sends it. The referrer stays as it is for internal pages, for contexts without settings, and
// when no cap is needed.
void ZelkoContentBrowserClient::MaybeCapRequestReferrer(content::BrowserContext* browser_context,
                                                        const GURL& request_url,
                                                        const GURL& document_url,
                                                        content::Referrer* referrer) {
  // 1. The browser's own pages and extensions keep their referrers.
  for (const GURL* url : {&document_url, &request_url}) {
    // One internal address on either side is enough to leave the referrer alone, whether it is the
    // document or the target.
    if (url->SchemeIs("redoze-extension") || url->SchemeIs("redoze")) {
      return;
    }
  }
  HostContentSettingsMap* map = ContentSettingsOf(browser_context);
  if (!map) {
    return;
  }
  // Both settings are looked up for the document, not for the target: the page the user is on
  // decides what is revealed about it.
  const bool referrers_allowed = zelko_shields::AreReferrersAllowed(map, document_url);
  const bool shields_up = zelko_shields::GetZelkoShieldsEnabled(map, document_url);
  content::Referrer capped;
  // The result goes into a separate object and is copied over only on true, so the caller's
  // referrer is not touched when no cap applies.
  if (zelko_shields::ComputeCappedReferrer(referrers_allowed, shields_up, referrer->url,
                                            request_url, &capped)) {
    *referrer = capped;
  }
}

// Chooses how an address is upgraded, testing the strongest reasons first. Strict gives no way
// back to HTTP, while the fallback kind may return to it and is then remembered by
// OnHttpsUpgradeFellBack.
content::ContentBrowserClient::HttpsUpgrade ZelkoContentBrowserClient::GetHttpsUpgrade(
    content::BrowserContext* browser_context, const GURL& url) {
  HostContentSettingsMap* map = ContentSettingsOf(browser_context);
  // Needs the settings map as well as the browser process, since the latter holds the list of
  // exceptions. Without either, no upgrade is tried.
  if (!map || !g_zelko_browser_process) {
    return HttpsUpgrade::kNone;
  }
  if (!zelko_shields::ShouldUpgradeToHttps(
          map, url, g_zelko_browser_process->GetHttpsUpgradeExceptionsService())) {
    return HttpsUpgrade::kNone;
  }
  // Must stay ahead of the remembered-failure test below. Otherwise a host that once fell back
  // would be loaded over HTTP even after the user asked for strict upgrades.
  if (zelko_shields::ShouldForceHttps(map, url)) {
    return HttpsUpgrade::kStrict;
  }
  // A host whose upgrade failed before loads over HTTP until its setting
  // changes (which forgets the decision).
  const base::Value allowed = map->GetWebsiteSetting(GURL("https://" + url.host()), GURL(),
                                                     ContentSettingsType::HTTP_ALLOWED);
  if (allowed.is_bool() && allowed.GetBool()) {
    return HttpsUpgrade::kNone;
  }
  return HttpsUpgrade::kWithFallback;
}

// Remembers that a host could not be upgraded, in the setting that GetHttpsUpgrade reads back.
void ZelkoContentBrowserClient::OnHttpsUpgradeFellBack(content::BrowserContext* browser_context,
                                                       const GURL& http_url) {
  if (HostContentSettingsMap* map = ContentSettingsOf(browser_context)) {
    map->SetWebsiteSettingDefaultScope(GURL("https://" + http_url.host()), GURL(),
                                       ContentSettingsType::HTTP_ALLOWED, base::Value(true));
  }
}

void ZelkoContentBrowserClient::OnHttpsUpgradeCommitted(content::WebContents* web_contents,
                                                        int frame_tree_node_id,
                                                        const GURL& http_url) {
  // A committed upgrade is reported like a blocked resource but under its own kind, together with
  // the original HTTP address, so the shields display can list it apart from blocked requests.
  ShieldsTabObserver::ReportBlockedResource(http_url, frame_tree_node_id,
                                            ZelkoShieldsTabHelper::kHttpUpgradesKind);
}

// Turns the shields settings for an address into the level a worker uses. No map or shields down
// means no farbling. Note that a missing map reads as "off" here, while the request sources at the
// top read it as shields up.
uint8_t ZelkoContentBrowserClient::GetWorkerFarblingLevel(
    const GURL& url, content::BrowserContext* browser_context) {
  // These numbers leave the method as a plain uint8_t, so whoever receives them depends on these
  // exact values, and IsWorkerFingerprintingAllowed compares with one of them.
  constexpr uint8_t kBalanced = 0, kOff = 1, kMaximum = 2;
  HostContentSettingsMap* map = ContentSettingsOf(browser_context);
  if (!map || !zelko_shields::GetZelkoShieldsEnabled(map, url)) {
    return kOff;
  }
  switch (zelko_shields::GetFingerprintingControlType(map, url)) {
    case zelko_shields::BLOCK:
      return kMaximum;
    case zelko_shields::ALLOW:
      return kOff;
    // Covers the default setting as well as third-party blocking, which both count as standard
    // protection.
    default:
      return kBalanced;
  }
}

bool ZelkoContentBrowserClient::IsWorkerFingerprintingAllowed(
    const GURL& url, content::BrowserContext* browser_context) {
  // The 2 is kMaximum of GetWorkerFarblingLevel, which is local to that method, so the two have to
  // be changed together. Workers at the balanced and off levels are allowed.
  return GetWorkerFarblingLevel(url, browser_context) != 2;
}

content::ContentBrowserClient::AllowWebBluetoothResult ZelkoContentBrowserClient::AllowWebBluetooth(
    content::BrowserContext* browser_context, const url::Origin& requesting_origin,
    const url::Origin& embedding_origin) {
  // With the feature off, the platform and its per-site permissions are not consulted at all.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoWebBluetoothAPI)) {
    return DurezeviContentBrowserClient::AllowWebBluetooth(browser_context, requesting_origin,
                                                           embedding_origin);
  }
  return AllowWebBluetoothResult::kBlockGloballyDisabled;
}

bool ZelkoContentBrowserClient::AreIsolatedWebAppsEnabled(content::BrowserContext*) {
  // Renderers never get the isolated-web-apps switch either.
  return false;
}

void ZelkoContentBrowserClient::BrowserURLHandlerCreated(content::BrowserURLHandler* handler) {
  // Handlers are tried in the order they are added, so the product's rewrites come before the
  // platform's. That order is what lets the platform's handlers work on the settings address that
  // the "adblock" rewrite leaves behind.
  handler->AddHandlerPair(&ipfs::RewriteIpfsURL, &ipfs::ReverseRewriteIpfsURL);
  // The same function serves both directions, so it has to cope with addresses that it has already
  // rewritten.
  handler->AddHandlerPair(&RewriteProductPageURL, &RewriteProductPageURL);
  DurezeviContentBrowserClient::BrowserURLHandlerCreated(handler);
}

// Takes the platform's metadata and cuts the detailed versions down to their major number, which
// leaves sites fewer details to tell browsers apart by.
content::UserAgentMetadata ZelkoContentBrowserClient::GetUserAgentMetadata() {
  content::UserAgentMetadata metadata = DurezeviContentBrowserClient::GetUserAgentMetadata();
  // A user agent set on the command line is a deliberate choice, so the platform's metadata is
  // returned uncut in that case.
  if (base::CommandLine::ForCurrentProcess()->HasSwitch("user-agent")) {
    return metadata;
  }
  // 3. The major-version list stays as it is.
  for (content::UserAgentBrandVersion& brand : metadata.brand_full_version_list) {
    brand.version = ReducedVersion(brand.version);
  }
  // Cut in the same way as the brand list above, so that the two do not contradict each other.
  metadata.full_version = ReducedVersion(metadata.full_version);
  return metadata;
}
