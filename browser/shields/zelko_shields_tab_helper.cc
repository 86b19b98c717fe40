/*
 * Serves one tab as the point where its Shields state is kept, read and changed. Reports of
 * blocked or once-allowed resources go through capped sets of URLs, which start again when the
 * main frame commits a new document; observers are told after these changes. The getters turn the
 * control types stored for the last committed URL into levels, and the setters do the reverse,
 * most of them then reloading the tab. Changes in the settings map and the favicon driver also
 * reach observers, through registrations made in the constructor and undone once by
 * StopObserving().
 */
#include "browser/shields/zelko_shields_tab_helper.h"

#include <cctype>
#include <cstring>

#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"
#include "components/prefs/pref_service.h"
#include "base/strings/utf_string_conversions.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

// Defines the static key under which the WebContents stores this helper. It needs exactly one
// definition in the program, so it stays in the .cc.
WEB_CONTENTS_USER_DATA_KEY_IMPL(ZelkoShieldsTabHelper);

namespace {

// Null when there is no browser process object, so the setters may hand on a null local state.
PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

// A query value: letters, digits and -_.!~*'() stay, a space becomes "+",
// every other byte "%XX".
std::string EscapeQueryText(const std::string& text) {
  // Indexed by half a byte, 0 to 15: "/" is 0x2F, so it gives kHex[2] and kHex[15], "%2F". "a b/c"
  // becomes "a+b%2Fc".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 0x7F in a signed char would be negative, which
  // std::isalnum does not accept and which would make c >> 4 a negative index into kHex.
  for (const unsigned char c : text) {
    if (std::isalnum(c) || std::strchr("-_.!~*'()", c) != nullptr) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

ZelkoShieldsTabHelper::ZelkoShieldsTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<ZelkoShieldsTabHelper>(*web_contents) {
  // The driver may be missing, so it is tested here and again before removal.
  favicon_driver_ = favicon::ContentFaviconDriver::FromWebContents(web_contents);
  if (favicon_driver_) {
    favicon_driver_->AddObserver(this);
  }
  // The map is remembered rather than looked up again at removal: Map() returns null once the web
  // contents are gone, and the registration must be removed from the same map it was made on.
  observed_map_ = Map();
  if (observed_map_) {
    observed_map_->AddObserver(this);
  }
}

ZelkoShieldsTabHelper::~ZelkoShieldsTabHelper() { StopObserving(); }

// Runs from both WebContentsDestroyed() and the destructor. Setting each pointer to null after
// removal makes the second run do nothing.
void ZelkoShieldsTabHelper::StopObserving() {
  if (favicon_driver_) {
    favicon_driver_->RemoveObserver(this);
    favicon_driver_ = nullptr;
  }
  if (observed_map_) {
    observed_map_->RemoveObserver(this);
    observed_map_ = nullptr;
  }
}

// Unregisters while the tab's objects can still be reached; the destructor covers a helper that
// goes away without this call.
void ZelkoShieldsTabHelper::WebContentsDestroyed() { StopObserving(); }

void ZelkoShieldsTabHelper::OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                                                    const ContentSettingsPattern&,
                                                    ContentSettingsType content_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // DEFAULT is let through as well because the settings map uses it for a change that is not
  // limited to one type.
  if (content_type != ContentSettingsType::ZELKO_SHIELDS &&
      content_type != ContentSettingsType::DEFAULT) {
    return;
  }
  // A wildcard pattern matches any site, so a change of the default rule reaches this tab too,
  // while a rule for another host stops here.
  if (!primary_pattern.Matches(GetCurrentSiteUrl())) {
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnShieldsStatusChanged();
  }
}

void ZelkoShieldsTabHelper::OnFaviconUpdated(favicon::ContentFaviconDriver*) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (Observer& observer : observers_) {
    observer.OnFaviconChanged();
  }
}

// The driver is going away by itself, so the pointer is only forgotten. Were it kept,
// StopObserving() would later call RemoveObserver() on a destroyed object.
void ZelkoShieldsTabHelper::OnFaviconDriverDestroyed(favicon::ContentFaviconDriver* driver) {
  if (driver == favicon_driver_) {
    favicon_driver_ = nullptr;
  }
}

GURL ZelkoShieldsTabHelper::MakeFaviconUrl(bool with_refresh_marker) const {
  // The page's directory: the icon belongs to the site, not to one query.
  const GURL page = GetCurrentSiteUrl().Resolve(".");
  std::string spec = "redoze://favicon2/?size=16&scaleFactor=2x&showFallbackMonogram=&pageUrl=" +
                     EscapeQueryText(page.is_valid() ? page.spec() : std::string());
  if (with_refresh_marker) {
    // The current time makes the URL differ from earlier ones, so an image element given it loads
    // the icon again instead of showing the one it has.
    spec += "&v=" + base::NumberToString(base::Time::Now().InMillisecondsFSinceUnixEpoch());
  }
  return GURL(spec);
}

void ZelkoShieldsTabHelper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A second registration is the caller's mistake: said, and refused.
  if (observers_.HasObserver(observer)) {
    LOG(ERROR) << "Observers can only be added once!";
    // Returning here keeps the observer registered once, so one RemoveObserver() is enough to
    // detach it.
    return;
  }
  observers_.AddObserver(observer);
}

// An observer has to call this before it is destroyed, because the notification loops call through
// the registered pointers.
void ZelkoShieldsTabHelper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

// Picks the set by kind; an unknown kind is listed nowhere. The notice is sent in every case, also
// for a URL already listed or one dropped by the cap, so it can come far more often than the lists
// change. Observers with costly redraws should gather the calls, as ShieldsUpdateThrottle does.
void ZelkoShieldsTabHelper::RecordBlockedResource(const std::string& kind,
                                                  const std::string& subresource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL url(subresource);
  if (kind == kAdsKind) {
    InsertCapped(blocked_ads_, url);
  } else if (kind == kHttpUpgradesKind) {
    InsertCapped(http_upgrades_, url);
  } else if (kind == kScriptsKind) {
    InsertCapped(blocked_scripts_, url);
  } else if (kind == kFingerprintingKind) {
    InsertCapped(blocked_fingerprinting_, url);
  }
  NotifyBlockedResourcesChanged();
}

void ZelkoShieldsTabHelper::RecordAllowedOnceResource(const std::string& kind,
                                                      const std::string& subresource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Scripts are the one kind with an allowed-once list, so other kinds leave without a notice.
  if (kind != kScriptsKind) {
    return;
  }
  const GURL url(subresource);
  // InsertCapped() returns true for a URL already in the set, so the separate count() is what
  // tells a repeat from a new entry. Unlike RecordBlockedResource(), a repeat or a dropped URL
  // sends no notice.
  if (allowed_once_scripts_.count(url) || !InsertCapped(allowed_once_scripts_, url)) {
    return;
  }
  NotifyBlockedResourcesChanged();
}

// Counts distinct URLs per list: 3 ads, 1 upgrade and 2 scripts give 6, and a URL in two lists
// counts twice. Allowed-once scripts and dropped resources are not included, so the total stops
// growing when the lists are full.
int ZelkoShieldsTabHelper::GetTotalBlockedCount() const {
  return static_cast<int>(blocked_ads_.size() + http_upgrades_.size() + blocked_scripts_.size() +
                          blocked_fingerprinting_.size());
}

// Uses the last committed URL, not a pending one, so during a navigation the settings still refer
// to the page being shown. Empty when nothing has committed or the web contents are gone.
GURL ZelkoShieldsTabHelper::GetCurrentSiteUrl() const {
  return web_contents() ? web_contents()->GetLastCommittedURL() : GURL();
}

bool ZelkoShieldsTabHelper::GetZelkoShieldsEnabled() const {
  HostContentSettingsMap* map = Map();
  // Without a settings map shields count as on, the protective answer.
  return !map || zelko_shields::GetZelkoShieldsEnabled(map, GetCurrentSiteUrl());
}

bool ZelkoShieldsTabHelper::IsShieldsManagedByPolicy() const {
  HostContentSettingsMap* map = Map();
  if (!map) {
    return false;
  }
  content_settings::SettingInfo info;
  map->GetWebsiteSetting(GetCurrentSiteUrl(), GetCurrentSiteUrl(), ContentSettingsType::ZELKO_SHIELDS,
                         &info);
  // The source tells who set the value in force, so a policy value is recognised whether it turns
  // shields on or off.
  return info.source == SettingSource::kPolicy;
}

void ZelkoShieldsTabHelper::SetZelkoShieldsEnabled(bool enable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HostContentSettingsMap* map = Map()) {
    // Switching on where shields are on by default forgets the site's rule
    // instead of writing one.
    const ContentSetting default_setting =
        map->GetDefaultContentSetting(ContentSettingsType::ZELKO_SHIELDS, nullptr);
    if (static_cast<int>(default_setting) == (enable ? 1 : 0)) {
      zelko_shields::ClearZelkoShieldsEnabled(map, GetCurrentSiteUrl());
    } else {
      zelko_shields::SetZelkoShieldsEnabled(map, enable, GetCurrentSiteUrl(), nullptr);
    }
  }
  // The loaded document was fetched under the old setting; reloading applies the new one to its
  // requests.
  ReloadTab();
}

bool ZelkoShieldsTabHelper::GetScriptsBlockedEnabled() const {
  HostContentSettingsMap* map = Map();
  return map && zelko_shields::GetNoScriptEnabled(map, GetCurrentSiteUrl());
}

void ZelkoShieldsTabHelper::SetScriptsBlockedEnabled(bool block) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HostContentSettingsMap* map = SiteMap()) {
    zelko_shields::SetNoScriptControlType(
        map, block ? zelko_shields::ControlType::BLOCK : zelko_shields::ControlType::ALLOW,
        GetCurrentSiteUrl(), LocalState());
  }
  ReloadTab();
}

TrackersAndAdsLevel ZelkoShieldsTabHelper::GetTrackersAndAdsLevel() const {
  HostContentSettingsMap* map = Map();
  if (!map) {
    return TrackersAndAdsLevel::kStandard;
  }
  const GURL site = GetCurrentSiteUrl();
  const zelko_shields::ControlType ads = zelko_shields::GetAdControlType(map, site);
  const zelko_shields::ControlType cosmetic =
      zelko_shields::GetCosmeticFilteringControlType(map, site);
  // Ads are tested first, so when they are allowed the cosmetic setting does not matter. With ads
  // not allowed, cosmetic BLOCK means aggressive and any other value standard.
  if (ads == zelko_shields::ALLOW) {
    return TrackersAndAdsLevel::kAllowAll;
  }
  return cosmetic == zelko_shields::BLOCK ? TrackersAndAdsLevel::kAggressive
                                          : TrackersAndAdsLevel::kStandard;
}

void ZelkoShieldsTabHelper::SetTrackersAndAdsLevel(TrackersAndAdsLevel level) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HostContentSettingsMap* map = SiteMap()) {
    // Both start as BLOCK, which is the aggressive level, and the other levels relax them.
    // Standard writes BLOCK and BLOCK_THIRD_PARTY, allow-all writes ALLOW twice;
    // GetTrackersAndAdsLevel() must keep decoding these same pairs.
    zelko_shields::ControlType ads = zelko_shields::BLOCK;
    zelko_shields::ControlType cosmetic = zelko_shields::BLOCK;
    if (level == TrackersAndAdsLevel::kStandard) {
      cosmetic = zelko_shields::BLOCK_THIRD_PARTY;
    } else if (level == TrackersAndAdsLevel::kAllowAll) {
      ads = cosmetic = zelko_shields::ALLOW;
    }
    // web_contents() needs no test here: SiteMap() returns a map only when the web contents exist.
    // The other setters that look up the profile rely on this too.
    Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
    zelko_shields::SetAdControlType(map, ads, GetCurrentSiteUrl(), LocalState());
    zelko_shields::SetCosmeticFilteringControlType(map, cosmetic, GetCurrentSiteUrl(),
                                                   LocalState(),
                                                   profile ? profile->GetPrefs() : nullptr);
  }
  ReloadTab();
}

FingerprintingLevel ZelkoShieldsTabHelper::GetFingerprintingLevel() const {
  HostContentSettingsMap* map = Map();
  if (!map) {
    return FingerprintingLevel::kStandard;
  }
  switch (zelko_shields::GetFingerprintingControlType(map, GetCurrentSiteUrl())) {
    case zelko_shields::BLOCK:
      return FingerprintingLevel::kStrict;
    case zelko_shields::ALLOW:
      return FingerprintingLevel::kAllowAll;
    // Takes in DEFAULT, which SetFingerprintingLevel() writes for the standard level, and any
    // other type without a level of its own.
    default:
      return FingerprintingLevel::kStandard;
  }
}

void ZelkoShieldsTabHelper::SetFingerprintingLevel(FingerprintingLevel level) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HostContentSettingsMap* map = SiteMap()) {
    const zelko_shields::ControlType type = level == FingerprintingLevel::kStrict
                                                ? zelko_shields::BLOCK
                                            : level == FingerprintingLevel::kAllowAll
                                                ? zelko_shields::ALLOW
                                                : zelko_shields::DEFAULT;
    Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
    zelko_shields::SetFingerprintingControlType(map, type, GetCurrentSiteUrl(), LocalState(),
                                                profile ? profile->GetPrefs() : nullptr);
  }
  ReloadTab();
}

CookiesLevel ZelkoShieldsTabHelper::GetCookiesLevel() const {
  HostContentSettingsMap* map = Map();
  // The profile is looked up only when there is a map, since a map implies live web contents;
  // without one, the dereference would be of a null pointer.
  Profile* profile = map ? Profile::FromBrowserContext(web_contents()->GetBrowserContext())
                         : nullptr;
  if (!profile) {
    return CookiesLevel::kBlockThirdParty;
  }
  const content_settings::CookieSettings cookie_settings(map, profile->GetPrefs(),
                                                         profile->IsOffTheRecord());
  switch (zelko_shields::GetCookieControlType(map, &cookie_settings, GetCurrentSiteUrl())) {
    case zelko_shields::BLOCK_THIRD_PARTY:
      return CookiesLevel::kBlockThirdParty;
    case zelko_shields::ALLOW:
      return CookiesLevel::kAllowAll;
    // Types not named above are shown as the strictest level, unlike the other getters, whose
    // default case is the standard level.
    default:
      return CookiesLevel::kBlockAll;
  }
}

void ZelkoShieldsTabHelper::SetCookiesLevel(CookiesLevel level) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  HostContentSettingsMap* map = SiteMap();
  Profile* profile = map ? Profile::FromBrowserContext(web_contents()->GetBrowserContext())
                         : nullptr;
  // A null profile also covers a null map, so both pointers can be used inside.
  if (profile) {
    const zelko_shields::ControlType type = level == CookiesLevel::kBlockThirdParty
                                                ? zelko_shields::BLOCK_THIRD_PARTY
                                            : level == CookiesLevel::kAllowAll
                                                ? zelko_shields::ALLOW
                                                : zelko_shields::BLOCK;
    zelko_shields::SetCookieControlType(map, profile->GetPrefs(), type, GetCurrentSiteUrl(),
                                        LocalState());
  }
  ReloadTab();
}

HttpsUpgradeMode ZelkoShieldsTabHelper::GetHttpsUpgradeMode() const {
  HostContentSettingsMap* map = Map();
  if (!map) {
    return HttpsUpgradeMode::kStandard;
  }
  switch (zelko_shields::GetHttpsUpgradeControlType(map, GetCurrentSiteUrl())) {
    case zelko_shields::BLOCK:
      return HttpsUpgradeMode::kStrict;
    case zelko_shields::ALLOW:
      return HttpsUpgradeMode::kDisabled;
    // SetHttpsUpgradeMode() stores standard as BLOCK_THIRD_PARTY, not DEFAULT as for
    // fingerprinting; both land in this case when read.
    default:
      return HttpsUpgradeMode::kStandard;
  }
}

void ZelkoShieldsTabHelper::SetHttpsUpgradeMode(HttpsUpgradeMode mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HostContentSettingsMap* map = SiteMap()) {
    const zelko_shields::ControlType type = mode == HttpsUpgradeMode::kStrict
                                                ? zelko_shields::BLOCK
                                            : mode == HttpsUpgradeMode::kDisabled
                                                ? zelko_shields::ALLOW
                                                : zelko_shields::BLOCK_THIRD_PARTY;
    zelko_shields::SetHttpsUpgradeControlType(map, type, GetCurrentSiteUrl(), LocalState());
  }
  ReloadTab();
}

bool ZelkoShieldsTabHelper::GetForgetFirstPartyStorageEnabled() const {
  HostContentSettingsMap* map = Map();
  return map && zelko_shields::GetForgetFirstPartyStorageEnabled(map, GetCurrentSiteUrl());
}

// Does not reload the tab, unlike the other setters: the page on show goes on as it was loaded.
void ZelkoShieldsTabHelper::SetForgetFirstPartyStorageEnabled(bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (HostContentSettingsMap* map = SiteMap()) {
    zelko_shields::SetForgetFirstPartyStorageEnabled(map, enabled, GetCurrentSiteUrl(),
                                                     LocalState());
  }
}

void ZelkoShieldsTabHelper::DidStartNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!navigation_handle->IsInMainFrame()) {
    return;
  }
  // The user's language-fingerprinting setting (font families ride on it)
  // goes to the frame when a navigation starts, well before its document
  // commits; the frame keeps it for its next documents.
  content::RenderFrameHost* frame = web_contents()->GetPrimaryMainFrame();
  if (!frame) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
  const PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  // The preference is looked up before it is read because GetBoolean() requires a registered
  // preference. If the feature is off, or the profile or preference is missing, the result is
  // false, and that false is sent as well, so a frame told true earlier is corrected.
  const bool reduce = base::FeatureList::IsEnabled(zelko::kZelkoReduceLanguage) && prefs &&
                      prefs->FindPreference(zelko::kReduceLanguagePref) &&
                      prefs->GetBoolean(zelko::kReduceLanguagePref);
  mojo::Remote<zelko_shields::mojom::ZelkoShields> shields;
  frame->GetRemoteAssociatedInterface(shields.BindNewPipeAndPassReceiver());
  shields->SetReduceLanguage(reduce);
}

void ZelkoShieldsTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A new document in the main frame, an error page included, starts the
  // lists again; a fragment change or a sub-frame's navigation does not.
  if (!navigation_handle->IsInMainFrame() || !navigation_handle->HasCommitted() ||
      navigation_handle->IsSameDocument()) {
    return;
  }
  // The lists and the dropped count describe one document and must be reset together; a new list
  // needs a line here, or its entries would carry over to the next page. The notice follows the
  // clearing, so observers read empty lists.
  blocked_ads_.clear();
  http_upgrades_.clear();
  blocked_scripts_.clear();
  blocked_fingerprinting_.clear();
  allowed_once_scripts_.clear();
  dropped_resources_ = 0;
  NotifyBlockedResourcesChanged();
}

HostContentSettingsMap* ZelkoShieldsTabHelper::Map() const {
  if (!web_contents()) {
    return nullptr;
  }
  Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
  return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
}

// Null tells the site setters to skip the write.
HostContentSettingsMap* ZelkoShieldsTabHelper::SiteMap() const {
  // A tab that has committed nothing yet has an empty URL, which the
  // settings functions take for every site's default: a control of the
  // tab's site must never change that.
  return GetCurrentSiteUrl().is_empty() ? nullptr : Map();
}

// Returns whether the URL is in the set afterwards, so a repeat gives true.
bool ZelkoShieldsTabHelper::InsertCapped(std::set<GURL>& set, const GURL& url) {
  // Tested before the cap, so a repeat of a listed URL is not counted as dropped when the list is
  // full.
  if (set.count(url)) {
    return true;
  }
  // The size test comes before the insert, so a set never holds more than kMaxResourcesPerList
  // entries; a URL of exactly kMaxListedUrlLength is still accepted. possibly_invalid_spec() is
  // used because spec() is not meant for an invalid URL, which a reported string may produce.
  if (set.size() >= kMaxResourcesPerList || url.possibly_invalid_spec().size() > kMaxListedUrlLength) {
    // Counts refusals, not distinct URLs: the same refused URL reported three times adds 3.
    ++dropped_resources_;
    return false;
  }
  set.insert(url);
  return true;
}

void ZelkoShieldsTabHelper::NotifyBlockedResourcesChanged() {
  for (Observer& observer : observers_) {
    observer.OnBlockedResourcesChanged();
  }
}

void ZelkoShieldsTabHelper::ReloadTab() {
  if (web_contents()) {
    // The second argument asks for the repost check, so a page that came from a submitted form is
    // not sent again without the user's confirmation.
    web_contents()->GetController().Reload(content::ReloadType::NORMAL, true);
  }
}
