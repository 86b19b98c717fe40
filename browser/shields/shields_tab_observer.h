// The per-tab end of the shields: the script origins the user allowed once
// in the tab, and the resources already counted in the profile's shield
// statistics for the tab's current page. Every blocking point reports
// through ReportBlockedResource, which lists the resource in the tab's
// shields data, counts it once per page, and tells the page's bandwidth
// predictor.
//
// Lives on the UI thread, as long as its tab.
#ifndef BROWSER_SHIELDS_SHIELDS_TAB_OBSERVER_H_
#define BROWSER_SHIELDS_SHIELDS_TAB_OBSERVER_H_

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

// The profile's running totals (unsigned 64-bit counts).
inline constexpr char kAdsBlockedStatPref[] = "zelko.stats.ads_blocked";
inline constexpr char kTrackersBlockedStatPref[] = "zelko.stats.trackers_blocked";
inline constexpr char kJavascriptBlockedStatPref[] = "zelko.stats.javascript_blocked";
inline constexpr char kHttpsUpgradesStatPref[] = "zelko.stats.https_upgrades";
inline constexpr char kFingerprintingBlockedStatPref[] = "zelko.stats.fingerprinting_blocked";

class ShieldsTabObserver : public content::WebContentsObserver,
                           public content::WebContentsUserData<ShieldsTabObserver> {
 public:
  ShieldsTabObserver(const ShieldsTabObserver&) = delete;
  ShieldsTabObserver& operator=(const ShieldsTabObserver&) = delete;
  ~ShieldsTabObserver() override;

  // A resource the shields blocked in the frame's tab; nothing happens when
  // the frame has no tab. `block_type` is the content-settings type name of
  // the block ("shieldsAds", "javascript", ...).
  static void ReportBlockedResource(const GURL& url, int frame_tree_node_id,
                                    const std::string& block_type);

  void AllowScriptsOnce(const std::vector<std::string>& origins);
  // Origin-form entries remove every entry on that origin; others remove
  // only entries equal to them.
  void RevokeAllowedScripts(const std::vector<std::string>& origins);
  const std::vector<std::string>& allowed_script_origins() const {
    return allowed_script_origins_;
  }

 private:
  friend class content::WebContentsUserData<ShieldsTabObserver>;
  explicit ShieldsTabObserver(content::WebContents* web_contents);

  // content::WebContentsObserver:
  void ReadyToCommitNavigation(content::NavigationHandle* navigation_handle) override;

  void CountBlockedResource(const std::string& url, const std::string& block_type);
  // A new page (not a same-document navigation) forgets what the last one
  // counted; a plain navigation also forgets the allowed-once list.
  void ResetForNewPage(content::ReloadType reload_type);
  // Tells every frame of the tab the allowed-once script origins and
  // whether to reduce the language it reports.
  void SendSettingsToFrames();
  // None without the profile's preferences; false while the feature is off.
  std::optional<bool> ShouldReduceLanguage() const;

  std::vector<std::string> allowed_script_origins_;
  std::set<std::string> counted_resource_urls_;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_SHIELDS_SHIELDS_TAB_OBSERVER_H_
