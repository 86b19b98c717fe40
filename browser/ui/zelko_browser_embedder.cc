/*
 * Supplies the product's variants wherever the platform asks its embedder for a part of the
 * browser. Most methods build a product class and return it as a unique_ptr to the platform type,
 * so the caller owns the result and need not know the product's classes. The others adjust a list,
 * a string or a decision, and those that return an optional leave it empty when the product has no
 * answer of its own. The methods store nothing in the object between calls, so one shared instance
 * is enough.
 */
#include "browser/ui/zelko_browser_embedder.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "browser/mac/version_updater_mac.h"
#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/views/bookmarks/zelko_bookmark_context_menu.h"

#include "browser/ui/startup/zelko_startup_tab_provider.h"
#include "browser/ui/views/zelko_layout_constants.h"
#include "browser/ui/tabs/zelko_tab_strip_model.h"

#include "browser/ui/toolbar/zelko_app_menu.h"
#include "browser/ui/toolbar/zelko_app_menu_model.h"
#include "browser/ui/toolbar/zelko_location_bar_model_delegate.h"
#include "browser/ui/views/page_info/zelko_page_info_ipfs_rows.h"

#include "browser/profiles/zelko_profile_util.h"
#include "components/prefs/pref_service.h"

#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"
#include "browser/renderer_context_menu/zelko_render_view_context_menu.h"
#include "browser/ui/content_settings/zelko_content_setting_image_models.h"
#include "browser/ui/omnibox/zelko_omnibox_client.h"
#include "browser/ui/views/crash_report_permission_ask_dialog_view.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/webui/redoze_urls_page.h"
#include "browser/ui/webui/side_panel/reading_list/zelko_reading_list_page_handler.h"
#include "browser/ui/webui/zelko_toolbar_strings.h"
#include "redoze/browser/profiles/profile.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/zelko_browser_command_controller.h"

ZelkoBrowserEmbedder* ZelkoBrowserEmbedder::GetInstance() {
  // Created on the first call and never deleted, so no destructor runs at exit while other code
  // might still use the instance. The language runs the initialiser once even if several threads
  // arrive together.
  static ZelkoBrowserEmbedder* instance = new ZelkoBrowserEmbedder();
  return instance;
}

std::optional<int> ZelkoBrowserEmbedder::GetLayoutConstantOverride(int constant) {
  return GetProductLayoutConstant(constant);
}

std::unique_ptr<Browser> ZelkoBrowserEmbedder::CreateBrowser(const Browser::CreateParams& params) {
  return std::make_unique<ZelkoBrowser>(params);
}

std::unique_ptr<BrowserCommandController> ZelkoBrowserEmbedder::CreateCommandController(
    Browser* browser) {
  // The controller's constructor reads the browser's profile, type and tab strip to set its
  // command states, so all three must exist before this is called.
  return std::make_unique<ZelkoBrowserCommandController>(browser);
}

std::unique_ptr<BrowserTabStripModelDelegate> ZelkoBrowserEmbedder::CreateTabStripModelDelegate(
    Browser* browser) {
  return std::make_unique<ZelkoTabStripWindowDelegate>(browser);
}

std::unique_ptr<TabStripModel> ZelkoBrowserEmbedder::CreateTabStripModel(
    TabStripModelDelegate* delegate, Profile* profile) {
  // The delegate comes in as a raw pointer, so this call does not take ownership of it; the
  // unique_ptr returned covers only the model.
  return std::make_unique<ZelkoTabStripModel>(delegate, profile);
}

std::unique_ptr<ContentSettingBubbleModelDelegate>
ZelkoBrowserEmbedder::CreateContentSettingBubbleDelegate(Browser* browser) {
  return std::make_unique<ZelkoContentSettingBubbleDelegate>(browser);
}

std::unique_ptr<StartupTabProvider> ZelkoBrowserEmbedder::CreateStartupTabProvider() {
  return std::make_unique<ZelkoStartupTabProvider>();
}

std::unique_ptr<BrowserWindow> ZelkoBrowserEmbedder::CreateBrowserWindow(Browser* browser) {
  // The product's view and frame, through the platform's window creation.
  ZelkoBrowserWindowFactory factory;
  // The factory is a local object, so its address is good only during this call. Window creation
  // must be finished with it when it returns.
  return BrowserWindow::CreateBrowserWindow(browser, /*user_gesture=*/false,
                                            /*in_tab_dragging=*/false, &factory);
}

void ZelkoBrowserEmbedder::AddPageInfoSecurityRows(const GURL& site_url,
                                                   PageInfoUiDelegate* ui_delegate,
                                                   views::View* container) {
  page_info::AddIpfsRows(site_url, ui_delegate, container);
}

std::unique_ptr<BrowserLocationBarModelDelegate>
ZelkoBrowserEmbedder::CreateLocationBarModelDelegate(Browser* browser) {
  return std::make_unique<ZelkoLocationBarModelDelegate>(browser);
}

std::unique_ptr<OmniboxClient> ZelkoBrowserEmbedder::CreateOmniboxClient(LocationBar* location_bar,
                                                                         Browser* browser) {
  // Takes the profile from the browser, so the browser must not be null here.
  return std::make_unique<ZelkoOmniboxClient>(location_bar, browser, browser->profile());
}

std::optional<std::string> ZelkoBrowserEmbedder::GetContentSettingsGroupName(
    ContentSettingsType type) {
  // Covers only the types for which the product supplies a name; any other type gives an empty
  // optional. The literals are copied into a std::string, so the caller gets its own value.
  switch (type) {
    case ContentSettingsType::AUTOPLAY:
      return "autoplay";
    case ContentSettingsType::ZELKO_SHIELDS:
      return "zelkoShields";
    case ContentSettingsType::ZELKO_ETHEREUM:
      return "ethereum";
    case ContentSettingsType::ZELKO_SOLANA:
      return "solana";
    case ContentSettingsType::ZELKO_ROZIDO_SIGN_IN:
      return "rozidoSignIn";
    case ContentSettingsType::ZELKO_LOCALHOST_ACCESS:
      return "localhostAccess";
    default:
      return std::nullopt;
  }
}

void ZelkoBrowserEmbedder::AddInternalPageHosts(std::vector<std::string>& hosts) {
  // Inserts the added names, in their given order, right behind the first entry equal to the
  // anchor, or at the end if the anchor is missing. With hosts {"a", "histograms", "z"}, adding
  // "wallet" after "histograms" gives {"a", "histograms", "wallet", "z"}. The list is captured by
  // reference, so the caller's vector changes.
  auto after = [&hosts](std::string_view anchor, std::initializer_list<const char*> added) {
    // Searched afresh on each call, because an insertion may move the vector's storage and make
    // older iterators invalid.
    auto it = std::find(hosts.begin(), hosts.end(), anchor);
    // The end is tested apart because end() + 1 is not a valid position. An anchor in last place
    // needs no special care, as it + 1 is then end().
    hosts.insert(it == hosts.end() ? it : it + 1, added.begin(), added.end());
  };
  after("attribution-internals",
        {"adblock", "adblock-internals", "rewards", "rewards-internals", "welcome", "wallet",
         "tor-internals", "skus-internals", "ipfs-internals"});
  after("histograms", {"wallet"});
}

bool ZelkoBrowserEmbedder::ServesInternalPage(std::string_view host) {
  // Compares the whole host, so "adblock-internals" does not match although it begins with
  // "adblock".
  return host == "adblock" || host == "wallet";
}

std::string ZelkoBrowserEmbedder::AdjustRedozeURLsPage(std::string page) {
  return talvex_webui::RewriteRedozeURLsPage(page);
}

std::unique_ptr<VersionUpdater> ZelkoBrowserEmbedder::CreateVersionUpdater(
    content::WebContents* web_contents) {
  return std::make_unique<zelko_update::VersionUpdaterMac>();
}

// The leading :: in the call reaches the free function of the same name. Without it the name would
// find this method, which takes a Profile and not its preferences.
bool ZelkoBrowserEmbedder::ToggleBookmarkBarMode(Profile* profile) {
  ::ToggleBookmarkBarMode(profile->GetPrefs());
  return true;
}

std::unique_ptr<BookmarkContextMenu> ZelkoBrowserEmbedder::CreateBookmarkContextMenu(
    views::Widget* parent, Browser* browser, Profile* profile,
    BookmarkContextMenuController::Location location) {
  return std::make_unique<ZelkoBookmarkContextMenu>(parent, browser, profile, location);
}

std::unique_ptr<AppMenuModel> ZelkoBrowserEmbedder::CreateAppMenuModel(Browser* browser) {
  return std::make_unique<ZelkoAppMenuModel>(browser);
}

std::unique_ptr<AppMenu> ZelkoBrowserEmbedder::CreateAppMenu(Browser* browser, AppMenuModel* model,
                                                             int run_types) {
  return std::make_unique<ZelkoAppMenu>(browser, model, run_types);
}

std::unique_ptr<RenderViewContextMenu> ZelkoBrowserEmbedder::CreateRenderViewContextMenu(
    content::RenderFrameHost& render_frame_host, const content::ContextMenuParams& params) {
  return std::make_unique<ZelkoRenderViewContextMenu>(render_frame_host, params);
}

std::unique_ptr<AutocompleteSchemeClassifier>
ZelkoBrowserEmbedder::CreateAutocompleteSchemeClassifier(Profile* profile) {
  return std::make_unique<ZelkoAutocompleteSchemeClassifier>(profile);
}

void ZelkoBrowserEmbedder::ShowSessionCrashedPrompt(Browser* browser, bool skip_tab_checking) {
  ShowSessionCrashedBubbleOrCrashReportAsk(browser, skip_tab_checking);
}

// The leading :: matters here too: this method has the same name and takes the same list, so a
// plain call would call itself without end.
void ZelkoBrowserEmbedder::PatchContentSettingImageModels(
    std::vector<std::unique_ptr<ContentSettingImageModel>>& models) {
  ::PatchContentSettingImageModels(models);
}

std::unique_ptr<ReadingListPageHandler> ZelkoBrowserEmbedder::CreateReadingListPageHandler(
    mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
    mojo::PendingRemote<reading_list::mojom::Page> page, ReadingListUI* reading_list_ui,
    content::WebUI* web_ui) {
  // Both message pipe ends can only be moved, so they pass into the handler and the parameters are
  // empty afterwards. The two UI pointers are handed over raw, without ownership.
  return std::make_unique<ZelkoReadingListPageHandler>(std::move(receiver), std::move(page),
                                                       reading_list_ui, web_ui);
}

// Has three answers: false refuses the address, true allows it, and an empty optional means there
// is no product rule for it. Only redoze addresses get a rule; a web page, for example, leaves at
// the first check.
std::optional<bool> ZelkoBrowserEmbedder::IsURLAllowedInIncognito(
    const GURL& url, content::BrowserContext* context) {
  if (!url.SchemeIs("redoze")) {
    return std::nullopt;
  }
  // A reference into the url's own string, so it is valid only as long as url is.
  const std::string& host = url.host();
  // These hosts are refused whatever the context or the preferences say.
  if (host == "sync" || host == "sync-internals" || host == "rewards" || host == "adblock" ||
      host == "welcome") {
    return false;
  }
  if (host == "wallet" || host == "wallet-panel.top-redoze") {
    // Each step passes a null on to the next, so without a context, a profile or its preferences
    // the answer is false.
    const Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
    const PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
    // An unregistered preference also refuses the wallet and its panel, so they open only where
    // the preference exists and reads true. The lookup must come before GetBoolean, which is meant
    // for registered preferences.
    return prefs && prefs->FindPreference(zelko::kWalletPrivateWindowsEnabled) &&
           prefs->GetBoolean(zelko::kWalletPrivateWindowsEnabled);
  }
  // Reached by the remaining redoze hosts, for which there is no rule here.
  return std::nullopt;
}

void ZelkoBrowserEmbedder::AddPlatformPageStrings(content::WebUIDataSource* source,
                                                  Profile* profile) {
  AddZelkoToolbarStrings(source, profile);
}
