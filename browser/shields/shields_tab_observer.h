// The per-tab end of the shields: the browser end of every frame's
// ZelkoShieldsHost (the scripts each frame blocked or ran once go to the
// tab's shields data), the script origins the user allowed once in the
// tab, which it tells every frame over the frame's own ZelkoShields remote
// with the language flag, and the resources already counted in the
// profile's shield statistics for the tab's current page. Every blocking
// point reports through ReportBlockedResource, which lists the resource in
// the tab's shields data, counts it once per page, and tells the page's
// bandwidth predictor.
//
// Lives on the UI thread, as long as its tab.
#ifndef BROWSER_SHIELDS_SHIELDS_TAB_OBSERVER_H_
#define BROWSER_SHIELDS_SHIELDS_TAB_OBSERVER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/sequence_checker.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/render_frame_host_receiver_set.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

// The profile's running totals (unsigned 64-bit counts).
inline constexpr char kAdsBlockedStatPref[] = "zelko.stats.ads_blocked";
inline constexpr char kTrackersBlockedStatPref[] = "zelko.stats.trackers_blocked";
inline constexpr char kJavascriptBlockedStatPref[] = "zelko.stats.javascript_blocked";
inline constexpr char kHttpsUpgradesStatPref[] = "zelko.stats.https_upgrades";
inline constexpr char kFingerprintingBlockedStatPref[] = "zelko.stats.fingerprinting_blocked";

class ZelkoShieldsTabHelper;

class ShieldsTabObserver : public content::WebContentsObserver,
                           public content::WebContentsUserData<ShieldsTabObserver>,
                           public zelko_shields::mojom::ZelkoShieldsHost {
 public:
  ShieldsTabObserver(const ShieldsTabObserver&) = delete;
  ShieldsTabObserver& operator=(const ShieldsTabObserver&) = delete;
  ~ShieldsTabObserver() override;

  // A resource the shields blocked in the frame's tab; nothing happens when
  // the frame has no tab. `block_type` is the content-settings type name of
  // the block ("shieldsAds", "javascript", ...).
  static void ReportBlockedResource(const GURL& url, int frame_tree_node_id,
                                    const std::string& block_type);
  // The frame's renderer asks to report its scripts: bound for a live
  // frame of a tab with an observer, dropped otherwise.
  static void BindShieldsHost(mojo::PendingReceiver<zelko_shields::mojom::ZelkoShieldsHost> receiver,
                              content::RenderFrameHost* render_frame_host);

  // A page can request blocked URLs without end (a loop of fetches): the
  // page's statistics remember at most this many distinct URLs (as their
  // hashes); each report of a URL not among them counts anew.
  static constexpr size_t kMaxCountedUrlsPerPage = 10000;
  size_t counted_url_count_for_testing() const { return counted_resource_urls_.size(); }

  void AllowScriptsOnce(const std::vector<std::string>& origins);
  // Origin-form entries remove every entry on that origin; others remove
  // only entries equal to them.
  void RevokeAllowedScripts(const std::vector<std::string>& origins);
  const std::vector<std::string>& allowed_script_origins() const {
    return allowed_script_origins_;
  }
  size_t shields_remote_count_for_testing() const { return shields_remotes_.size(); }
  size_t shields_host_receiver_count_for_testing() const { return shields_host_receivers_.size(); }

 private:
  friend class content::WebContentsUserData<ShieldsTabObserver>;
  explicit ShieldsTabObserver(content::WebContents* web_contents);

  // content::WebContentsObserver:
  void RenderFrameCreated(content::RenderFrameHost* render_frame_host) override;
  void RenderFrameDeleted(content::RenderFrameHost* render_frame_host) override;
  void RenderFrameHostChanged(content::RenderFrameHost* old_host,
                              content::RenderFrameHost* new_host) override;
  void ReadyToCommitNavigation(content::NavigationHandle* navigation_handle) override;

  // zelko_shields::mojom::ZelkoShieldsHost:
  void OnScriptBlocked(const std::u16string& details) override;
  void OnScriptAllowed(const std::u16string& details) override;

  // The shields data of the tab of the frame whose report is being
  // handled; null when the frame or its tab's data are gone.
  ZelkoShieldsTabHelper* DataOfReportingFrame() const;
  // The frame's remote, made on first use; messages wait in its pipe until
  // the renderer binds its end.
  zelko_shields::mojom::ZelkoShields* GetShieldsRemote(content::RenderFrameHost* render_frame_host);
  void CountBlockedResource(const std::string& url, const std::string& block_type);
  // A new page (not a same-document navigation) forgets what the last one
  // counted; a plain navigation also forgets the allowed-once list.
  void ResetForNewPage(content::ReloadType reload_type);
  // Whether `frame` should reduce the language it reports: none without
  // the preferences of its browser context, false while the feature is off.
  static std::optional<bool> ShouldReduceLanguage(content::RenderFrameHost* frame);
  void SendReduceLanguage(content::RenderFrameHost* frame);

  std::vector<std::string> allowed_script_origins_;
  // Hashes of the URLs counted for the current page, at most
  // kMaxCountedUrlsPerPage of them.
  std::unordered_set<size_t> counted_resource_urls_;
  content::RenderFrameHostReceiverSet<zelko_shields::mojom::ZelkoShieldsHost> shields_host_receivers_;
  // Sorted by frame; one remote per frame from its first use until the
  // frame's renderer frame goes.
  std::vector<std::pair<content::RenderFrameHost*, mojo::Remote<zelko_shields::mojom::ZelkoShields>>>
      shields_remotes_;
  // Takes the messages for a frame that went while its remote was made.
  mojo::Remote<zelko_shields::mojom::ZelkoShields> dropped_remote_;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_SHIELDS_SHIELDS_TAB_OBSERVER_H_
