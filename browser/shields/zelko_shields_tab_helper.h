// What the shields did in the page a tab shows, and the one place through
// which the tab's shield settings are read and changed. The lists of
// blocked ads, HTTP upgrades, blocked scripts, scripts allowed once and
// blocked fingerprinting attempts start empty with every page the tab's
// main frame commits (an error page included).
//
// Lives on the UI thread, as long as its tab.
#ifndef BROWSER_SHIELDS_ZELKO_SHIELDS_TAB_HELPER_H_
#define BROWSER_SHIELDS_ZELKO_SHIELDS_TAB_HELPER_H_

#include <set>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "redoze/browser/favicon/content_favicon_driver.h"
#include "url/gurl.h"

class HostContentSettingsMap;

namespace content {
class RenderFrameHost;
}

// The page-facing level of ad and tracker blocking.
enum class TrackersAndAdsLevel { kAggressive = 0, kStandard = 1, kAllowAll = 2 };
enum class FingerprintingLevel { kStrict = 0, kStandard = 1, kAllowAll = 2 };
enum class CookiesLevel { kBlockThirdParty = 0, kBlockAll = 1, kAllowAll = 2 };
enum class HttpsUpgradeMode { kStrict = 0, kStandard = 1, kDisabled = 2 };

class ZelkoShieldsTabHelper : public content::WebContentsObserver,
                              public content::WebContentsUserData<ZelkoShieldsTabHelper>,
                              public content_settings::Observer,
                              public favicon::FaviconDriverObserver {
 public:
  class Observer : public base::CheckedObserver {
   public:
    ~Observer() override = default;
    virtual void OnBlockedResourcesChanged() {}
    virtual void OnFaviconChanged() {}
    virtual void OnShieldsStatusChanged() {}
  };

  // Resource kinds: the content-settings type names of the blocks.
  static constexpr char kAdsKind[] = "shieldsAds";
  static constexpr char kHttpUpgradesKind[] = "httpUpgradableResources";
  static constexpr char kScriptsKind[] = "javascript";
  static constexpr char kFingerprintingKind[] = "fingerprintingV2";

  ZelkoShieldsTabHelper(const ZelkoShieldsTabHelper&) = delete;
  ZelkoShieldsTabHelper& operator=(const ZelkoShieldsTabHelper&) = delete;
  ~ZelkoShieldsTabHelper() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // Stores the URL in the kind's list (an unknown kind stores nothing);
  // observers hear of every call, also of a URL already listed.
  void RecordBlockedResource(const std::string& kind, const std::string& subresource);
  // Only scripts, and only a URL not yet listed.
  void RecordAllowedOnceResource(const std::string& kind, const std::string& subresource);

  const std::set<GURL>& BlockedAds() const { return blocked_ads_; }
  const std::set<GURL>& HttpUpgrades() const { return http_upgrades_; }
  const std::set<GURL>& BlockedScripts() const { return blocked_scripts_; }
  const std::set<GURL>& AllowedOnceScripts() const { return allowed_once_scripts_; }
  const std::set<GURL>& BlockedFingerprinting() const { return blocked_fingerprinting_; }
  // Everything blocked in the page; scripts allowed once do not count.
  int GetTotalBlockedCount() const;
  // A page can report without end (a renderer reports every script it
  // refuses): each list keeps at most this many URLs, and the reports of
  // new URLs past it are counted instead, until the next page.
  static constexpr size_t kMaxResourcesPerList = 1000;
  // Nor is a URL longer than this kept (a page can make its URLs as long
  // as it likes); it counts as dropped.
  static constexpr size_t kMaxListedUrlLength = 8192;
  int DroppedResourceCount() const { return dropped_resources_; }
  GURL GetCurrentSiteUrl() const;
  // The panel's icon of the current site, served by "redoze://favicon2/";
  // the marker makes each asking a new address, so a changed icon is not
  // served from an image cache.
  GURL MakeFaviconUrl(bool with_refresh_marker) const;

  // The current site's settings, passed on to the settings functions as
  // the tab's URL is (they decide what a non-web URL does). The setters
  // reload the tab; a tab without a URL yet has nothing written.
  bool GetZelkoShieldsEnabled() const;
  // Whether an administrator's policy decides the site's shields.
  bool IsShieldsManagedByPolicy() const;
  void SetZelkoShieldsEnabled(bool enable);
  // Whether the site's scripts are blocked.
  bool GetScriptsBlockedEnabled() const;
  void SetScriptsBlockedEnabled(bool block);
  TrackersAndAdsLevel GetTrackersAndAdsLevel() const;
  void SetTrackersAndAdsLevel(TrackersAndAdsLevel level);
  FingerprintingLevel GetFingerprintingLevel() const;
  void SetFingerprintingLevel(FingerprintingLevel level);
  // A stored control outside the three reads as blocking all cookies.
  CookiesLevel GetCookiesLevel() const;
  void SetCookiesLevel(CookiesLevel level);
  HttpsUpgradeMode GetHttpsUpgradeMode() const;
  void SetHttpsUpgradeMode(HttpsUpgradeMode mode);
  // Whether the site's own storage is forgotten when its last tab closes;
  // the setter does not reload (nothing in the page changes).
  bool GetForgetFirstPartyStorageEnabled() const;
  void SetForgetFirstPartyStorageEnabled(bool enabled);

 private:
  friend class content::WebContentsUserData<ZelkoShieldsTabHelper>;
  explicit ZelkoShieldsTabHelper(content::WebContents* web_contents);

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* navigation_handle) override;
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void WebContentsDestroyed() override;

  // content_settings::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

  // favicon::FaviconDriverObserver:
  void OnFaviconUpdated(favicon::ContentFaviconDriver* driver) override;
  void OnFaviconDriverDestroyed(favicon::ContentFaviconDriver* driver) override;
  void StopObserving();

  HostContentSettingsMap* Map() const;
  // The map, for writing the current site's settings; null while the tab
  // has no site URL at all.
  HostContentSettingsMap* SiteMap() const;
  void NotifyBlockedResourcesChanged();
  // Adds `url` unless the set is full; true when the set holds it after.
  bool InsertCapped(std::set<GURL>& set, const GURL& url);
  void ReloadTab();

  base::ObserverList<Observer> observers_;
  std::set<GURL> blocked_ads_;
  std::set<GURL> http_upgrades_;
  std::set<GURL> blocked_scripts_;
  std::set<GURL> allowed_once_scripts_;
  std::set<GURL> blocked_fingerprinting_;
  int dropped_resources_ = 0;
  // What this helper observes; both are let go when the tab goes.
  HostContentSettingsMap* observed_map_ = nullptr;
  favicon::ContentFaviconDriver* favicon_driver_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_SHIELDS_ZELKO_SHIELDS_TAB_HELPER_H_
