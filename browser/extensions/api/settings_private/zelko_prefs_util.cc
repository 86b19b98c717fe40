#include "browser/extensions/api/settings_private/zelko_prefs_util.h"

#include <memory>

#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "url/gurl.h"

namespace extensions::settings_private {
namespace {

constexpr char kCookieControlsModePref[] = "profile.cookie_controls_mode";

std::unique_ptr<PrefsUtil> BuildZelkoPrefsUtil(Profile* profile) {
  return std::make_unique<ZelkoPrefsUtil>(profile);
}

}  // namespace

// static
void ZelkoPrefsUtil::InstallFactory() {
  SetFactory(&BuildZelkoPrefsUtil);
}

const PrefsUtil::TypedPrefMap& ZelkoPrefsUtil::GetAllowlistedKeys() {
  static const TypedPrefMap* keys = [this] {
    // 1. The platform's list, then 2. the core keys over it.
    auto* map = new TypedPrefMap(PrefsUtil::GetAllowlistedKeys());
    const std::pair<const char*, PrefType> core[] = {
        {"zelko.default_private_search_provider_guid", PrefType::kNumber},
        {"zelko.new_tab_page.super_referral_themes_option", PrefType::kNumber},
        {"zelko.tabs.hover_mode", PrefType::kNumber},
        {"zelko.sidebar.sidebar_show_option", PrefType::kNumber},
        {"zelko.new_tab_page.shows_options", PrefType::kNumber},
        {"zelko.wallet.default_wallet2", PrefType::kNumber},
        {"zelko.wallet.default_solana_wallet", PrefType::kNumber},
        {"zelko.wallet.auto_lock_minutes", PrefType::kNumber},
        {"zelko.wallet.transaction_simulation_opt_in_status", PrefType::kNumber},
        {"zelko.ipfs.resolve_method", PrefType::kNumber},
        {"zelko.ipfs.storage_max", PrefType::kNumber},
        {"zelko.request_otr.request_otr_action_option", PrefType::kNumber},
        {"zelko.unstoppable_domains.resolve_method", PrefType::kNumber},
        {"zelko.ens.resolve_method", PrefType::kNumber},
        {"zelko.ens.offchain_resolve_method", PrefType::kNumber},
        {"zelko.sns.resolve_method", PrefType::kNumber},
        {"zelko.wallet.default_base_currency", PrefType::kString},
        {"zelko.wallet.default_base_cryptocurrency", PrefType::kString},
        {"zelko.ipfs.public_gateway_address", PrefType::kString},
        {"zelko.ipfs.public_nft_gateway_address", PrefType::kString},
        {"webrtc.ip_handling_policy", PrefType::kString},
        {"zelko.wallet.selected_networks", PrefType::kDictionary},
        {"import_dialog_extensions", PrefType::kBoolean},
        {"import_dialog_payments", PrefType::kBoolean},
        {"zelko.shields.advanced_view_enabled", PrefType::kBoolean},
        {"zelko.shields.stats_badge_visible", PrefType::kBoolean},
        {"zelko.ad_default", PrefType::kBoolean},
        {"zelko.no_script_default", PrefType::kBoolean},
        {"zelko.rozido_login_default", PrefType::kBoolean},
        {"zelko.fb_embed_default", PrefType::kBoolean},
        {"zelko.twitter_embed_default", PrefType::kBoolean},
        {"zelko.linkedin_embed_default", PrefType::kBoolean},
        {"zelko.reduce_language", PrefType::kBoolean},
        {"zelko.rewards.enabled", PrefType::kBoolean},
        {"zelko.rewards.show_zelko_rewards_button_in_location_bar", PrefType::kBoolean},
        {"zelko.other_search_engines_enabled", PrefType::kBoolean},
        {"zelko.autofill_private_windows", PrefType::kBoolean},
        {"zelko.show_bookmarks_button", PrefType::kBoolean},
        {"zelko.show_side_panel_button", PrefType::kBoolean},
        {"zelko.today.should_show_toolbar_button", PrefType::kBoolean},
        {"zelko.location_bar_is_wide", PrefType::kBoolean},
        {"zelko.autocomplete_enabled", PrefType::kBoolean},
        {"zelko.top_site_suggestions_enabled", PrefType::kBoolean},
        {"zelko.omnibox.history_suggestions_enabled", PrefType::kBoolean},
        {"zelko.omnibox.bookmark_suggestions_enabled", PrefType::kBoolean},
        {"zelko.omnibox.commander_suggestions_enabled", PrefType::kBoolean},
        {"zelko.ask_widevine_install", PrefType::kBoolean},
        {"zelko.tabs_search_show", PrefType::kBoolean},
        {"zelko.tabs.mute_indicator_not_clickable", PrefType::kBoolean},
        {"browser.show_fullscreen_toolbar", PrefType::kBoolean},
        {"zelko.de_amp.enabled", PrefType::kBoolean},
        {"zelko.debounce.enabled", PrefType::kBoolean},
        {"zelko.new_tab_page.show_branded_background_image", PrefType::kBoolean},
        {"zelko.new_tab_page.show_background_image", PrefType::kBoolean},
        {"zelko.new_tab_page.show_clock", PrefType::kBoolean},
        {"zelko.new_tab_page.show_stats", PrefType::kBoolean},
        {"zelko.new_tab_page.show_rewards", PrefType::kBoolean},
        {"zelko.new_tab_page.show_together", PrefType::kBoolean},
        {"zelko.web_discovery_enabled", PrefType::kBoolean},
        {"browser.clear_data.browsing_history_on_exit", PrefType::kBoolean},
        {"browser.clear_data.download_history_on_exit", PrefType::kBoolean},
        {"browser.clear_data.cache_on_exit", PrefType::kBoolean},
        {"browser.clear_data.cookies_on_exit", PrefType::kBoolean},
        {"browser.clear_data.passwords_on_exit", PrefType::kBoolean},
        {"browser.clear_data.form_data_on_exit", PrefType::kBoolean},
        {"browser.clear_data.site_settings_on_exit", PrefType::kBoolean},
        {"browser.clear_data.hosted_apps_data_on_exit", PrefType::kBoolean},
        {"browser.clear_data.zelko_mirvel", PrefType::kBoolean},
        {"browser.clear_data.zelko_mirvel_on_exit", PrefType::kBoolean},
        {"zelko.always_show_bookmark_bar_on_ntp", PrefType::kBoolean},
        {"zelko.mru_cycling_enabled", PrefType::kBoolean},
        {"zelko.webtorrent_enabled", PrefType::kBoolean},
        {"zelko.enable_window_closing_confirm", PrefType::kBoolean},
        {"zelko.enable_closing_last_tab", PrefType::kBoolean},
        {"zelko.hangouts_enabled", PrefType::kBoolean},
        {"zelko.ipfs_companion_enabled", PrefType::kBoolean},
        {"zelko.wallet.show_wallet_icon_on_toolbar", PrefType::kBoolean},
        {"zelko.wallet.nft_discovery_enabled", PrefType::kBoolean},
        {"zelko.wallet.private_windows_enabled", PrefType::kBoolean},
        {"zelko.ipfs.auto_fallback_to_gateway", PrefType::kBoolean},
        {"zelko.ipfs.auto_redirect_to_configured_gateway", PrefType::kBoolean},
        {"zelko.ipfs.always_start_mode", PrefType::kBoolean},
        {"zelko.gcm.channel_status", PrefType::kBoolean},
        {"omnibox.prevent_url_elisions", PrefType::kBoolean},
        {"zelko.enable_media_router_on_restart", PrefType::kBoolean},
        {"zelko.wallet.auto_pin_enabled", PrefType::kBoolean},
        {"zelko.tabs.vertical_tabs_enabled", PrefType::kBoolean},
        {"zelko.tabs.vertical_tabs_floating_enabled", PrefType::kBoolean},
        {"zelko.tabs.vertical_tabs_show_title_on_window", PrefType::kBoolean},
        {"zelko.tabs.vertical_tabs_on_right", PrefType::kBoolean},
        {"zelko.tabs.vertical_tabs_show_scrollbar", PrefType::kBoolean},
    };
    for (const auto& [key, type] : core) {
      (*map)[key] = type;
    }
    return map;
  }();
  return *keys;
}

std::optional<PrefObject> ZelkoPrefsUtil::GetPref(const std::string& name) {
  // 1.
  std::optional<PrefObject> pref = PrefsUtil::GetPref(name);
  // 2.-3. While the shields block every cookie by default, the platform's
  // cookie setting is shown locked; a policy's own enforcement stays.
  if (pref && name == kCookieControlsModePref && pref->enforcement == Enforcement::kNone) {
    HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile());
    if (map) {
      content_settings::CookieSettings cookie_settings(map, profile()->GetPrefs(),
                                                       profile()->IsOffTheRecord());
      if (zelko_shields::GetCookieControlType(map, &cookie_settings, GURL()) ==
          zelko_shields::ControlType::BLOCK) {
        pref->enforcement = Enforcement::kEnforced;
      }
    }
  }
  // 4.
  return pref;
}

}  // namespace extensions::settings_private
