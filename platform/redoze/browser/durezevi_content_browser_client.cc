/*
 * Answers the content layer's questions for the browser: which start-up parts to use, what to wrap
 * around URL loading, whether a window may open, how pages should look and who handles a login
 * challenge. Most answers are worked out from the call's arguments and the profile behind them,
 * and the client stores nothing between calls. Embedders change the outcome through virtual steps,
 * which are called for the main parts, the keyed-service factories and the login challenge.
 * Several methods hand out callbacks that run later, so what each callback binds has to stay valid
 * until then.
 */
#include "redoze/browser/durezevi_content_browser_client.h"

#include "components/security_interstitials/content/security_interstitial_commands_host.h"
#include "content/public/common/interface_registry.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "content/public/common/web_preferences.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/extensions/extension_url_loader_factory.h"
#include "redoze/browser/extensions/hosted_app_urls.h"
#include "ui/native_theme/native_theme.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/render_frame_host.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/external_protocol/external_protocol_handler.h"
#include "redoze/browser/profiles/profile.h"
#include "extensions/browser/api/web_request/web_request_api.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "redoze/browser/durezevi_browser_main.h"
#include "redoze/browser/login/login_handler.h"
#include "redoze/browser/durezevi_browser_main_extra_parts_profiles.h"

DurezeviContentBrowserClient::DurezeviContentBrowserClient() = default;
DurezeviContentBrowserClient::~DurezeviContentBrowserClient() = default;

std::unique_ptr<content::BrowserMainParts>
DurezeviContentBrowserClient::CreateBrowserMainParts(bool is_integration_test) {
  // The local keeps the derived type because AddParts is not a method of
  // content::BrowserMainParts; the return converts it to the base pointer. Adding the profiles
  // part here, whatever class the virtual step made, means an embedder's own main parts still get
  // the factories built.
  std::unique_ptr<DurezeviBrowserMainParts> main_parts =
      CreateDurezeviBrowserMainParts(is_integration_test);
  // The client lives until the process ends, longer than the parts.
  main_parts->AddParts(std::make_unique<DurezeviBrowserMainExtraPartsProfiles>(
      base::BindRepeating(
          &DurezeviContentBrowserClient::EnsureEmbedderKeyedServiceFactoriesBuilt,
          base::Unretained(this))));
  return main_parts;
}

std::unique_ptr<DurezeviBrowserMainParts>
DurezeviContentBrowserClient::CreateDurezeviBrowserMainParts(
    bool is_integration_test) {
  return std::make_unique<DurezeviBrowserMainParts>(is_integration_test);
}

void DurezeviContentBrowserClient::WillCreateURLLoaderFactory(
    content::BrowserContext* browser_context, content::RenderFrameHost* frame,
    int render_process_id, URLLoaderFactoryType type, const url::Origin& request_initiator,
    std::optional<int64_t> navigation_id, network::URLLoaderFactoryBuilder& factory_builder,
    scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner) {
  // Requests without a frame have no frame tree node id to serve extension files for, so the
  // builder stays as it came.
  if (!frame) {
    return;
  }
  // The builder runs the lambda later, passing as `next` the factory that the new one wraps. The
  // id is read now and bound by value, so the lambda does not need the frame to exist when it
  // runs.
  factory_builder.Append(base::BindOnce(
      [](int frame_tree_node_id, scoped_refptr<network::SharedURLLoaderFactory> next)
          -> scoped_refptr<network::SharedURLLoaderFactory> {
        return base::MakeRefCounted<extensions::ExtensionURLLoaderFactory>(frame_tree_node_id,
                                                                          std::move(next));
      },
      frame->GetFrameTreeNodeId()));
}

void DurezeviContentBrowserClient::WillCreateBrowserProcessURLLoaderFactory(
    content::BrowserContext* browser_context, network::URLLoaderFactoryBuilder& factory_builder) {
  // Only the context is bound here; the builder supplies the factory to wrap. The context is a raw
  // pointer, so it has to be alive when the builder runs this.
  factory_builder.Append(base::BindOnce(&extensions::ProxyBrowserProcessURLLoaderFactory,
                                        browser_context));
}

bool DurezeviContentBrowserClient::CanCreateWindow(content::RenderFrameHost* opener,
                                                   const content::NewWindowRequest& request,
                                                   bool* no_javascript_access) {
  // A gesture wins before the setting is looked up, so a click opens its window even on a site
  // whose pop-ups are blocked.
  if (request.user_gesture) {
    return true;
  }
  Profile* profile = opener ? Profile::FromBrowserContext(opener->GetBrowserContext()) : nullptr;
  HostContentSettingsMap* map =
      profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  // Anything but an explicit allow refuses the window, and so does a missing opener, profile or
  // map. The lookup uses the opener's top-level URL, so a frame embedded in a page is judged by
  // that page's setting and not by its own site's.
  return map && map->GetContentSetting(request.opener_top_level_url, GURL(),
                                       ContentSettingsType::POPUPS) == CONTENT_SETTING_ALLOW;
}

// Reports the request as handled only for kDontBlock; every other state comes back as false.
bool DurezeviContentBrowserClient::HandleExternalProtocol(const ExternalProtocolRequest& request) {
  return ExternalProtocolHandler::LaunchUrl(request.url, request.web_contents_getter,
                                            request.page_transition, request.has_user_gesture,
                                            request.initiating_origin) ==
         ExternalProtocolHandler::BlockState::kDontBlock;
}

namespace {

// Asks the native theme on each call and caches nothing, which is what lets the check after a
// navigation notice a change.
content::WebPreferences::PreferredColorScheme SystemColorScheme() {
  return ui::NativeTheme::GetInstanceForNativeUi()->ShouldUseDarkColors()
             ? content::WebPreferences::PreferredColorScheme::kDark
             : content::WebPreferences::PreferredColorScheme::kLight;
}

}  // namespace

void DurezeviContentBrowserClient::OverrideWebPreferences(
    content::WebContents* web_contents, const content::SiteInstance& main_frame_site,
    content::WebPreferences* prefs) {
  prefs->preferred_color_scheme = SystemColorScheme();
  prefs->allow_non_empty_navigator_plugins =
      base::CommandLine::ForCurrentProcess()->HasSwitch("enable-nacl");
}

// Returns true only when it changed `prefs`, so an unchanged look causes no needless update. If
// the page has kLight and the system has turned dark, the first call writes kDark and returns
// true; the next finds both equal and returns false.
bool DurezeviContentBrowserClient::OverrideWebPreferencesAfterNavigation(
    content::WebContents* web_contents, const content::SiteInstance& main_frame_site,
    content::WebPreferences* prefs) {
  const content::WebPreferences::PreferredColorScheme scheme = SystemColorScheme();
  if (prefs->preferred_color_scheme == scheme) {
    return false;
  }
  prefs->preferred_color_scheme = scheme;
  return true;
}

GURL DurezeviContentBrowserClient::GetEffectiveURL(content::BrowserContext* browser_context,
                                                   const GURL& url) {
  // Each step passes a null on to the next, so a missing context, profile or preference just skips
  // the new-tab test.
  Profile* profile = browser_context ? Profile::FromBrowserContext(browser_context) : nullptr;
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  const PrefService::Preference* search =
      prefs ? prefs->FindPreference(prefs::kDefaultSearchProviderData) : nullptr;
  // The type is tested first because GetDict on a value that is not a dictionary would crash.
  if (search && search->GetValue()->is_dict()) {
    const std::string* new_tab = search->GetValue()->GetDict().FindString("new_tab_url");
    const GURL new_tab_url = new_tab ? GURL(*new_tab) : GURL();
    // Compares the origin part and the path, leaving out query and fragment. With a stored path of
    // /newtab, a visit to /newtab?x=1 matches, while /newtab/ does not. An absent or malformed
    // new_tab_url gives an invalid GURL and never matches.
    if (new_tab_url.is_valid() && url.is_valid() &&
        url.GetWithEmptyPath() == new_tab_url.GetWithEmptyPath() &&
        url.path() == new_tab_url.path()) {
      return GURL("redoze-search://local-ntp/");
    }
  }
  // Reached only when the new-tab test fails, so the search page takes precedence over a hosted
  // application that covers the same URL.
  return extensions::GetEffectiveURLForHostedApp(browser_context, url);
}

void DurezeviContentBrowserClient::RegisterAssociatedInterfaceBindersForRenderFrameHost(
    content::RenderFrameHost& frame, content::InterfaceRegistry& associated_registry) {
  // The binder holds an unowned pointer to the frame, so the registry must not run it once the
  // frame is gone.
  associated_registry.AddInterface<security_interstitials::mojom::InterstitialCommands>(
      base::BindRepeating(
          [](content::RenderFrameHost* frame,
             mojo::PendingReceiver<security_interstitials::mojom::InterstitialCommands> receiver) {
            security_interstitials::SecurityInterstitialCommandsHost::BindInterstitialCommands(
                std::move(receiver), frame);
          },
          base::Unretained(&frame)));
}

std::unique_ptr<content::LoginDelegate> DurezeviContentBrowserClient::CreateLoginDelegate(
    const net::AuthChallengeInfo& auth_info, content::WebContents* web_contents,
    int64_t request_id, bool is_request_for_primary_main_frame, const GURL& url,
    scoped_refptr<net::HttpResponseHeaders> response_headers, bool first_auth_attempt,
    content::LoginAuthRequiredCallback auth_required_callback) {
  // The handler is built around a web contents. Without one the caller gets no delegate, and the
  // callback is dropped without being run.
  if (!web_contents) {
    return nullptr;
  }
  auto handler = std::make_unique<LoginHandler>(auth_info, web_contents, url,
                                                is_request_for_primary_main_frame,
                                                first_auth_attempt,
                                                std::move(auth_required_callback));
  // The callback already went to the handler's constructor, so Start receives only the embedder's
  // step. That step is bound without its last argument, the continuation, which is supplied when
  // it runs. TakeLoginChallenge is virtual, so an embedder's override is the one called.
  handler->Start(base::BindOnce(&DurezeviContentBrowserClient::TakeLoginChallenge,
                                base::Unretained(this), auth_info, web_contents, request_id));
  return handler;
}
