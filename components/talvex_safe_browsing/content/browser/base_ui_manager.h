// What happens in the browser once a check found a threat: the warning is
// queued for its navigation (a main-frame load, shown by the navigation
// throttle when the load fails), or the load is refused and the warning is
// shown over the committed page (sub-resources, delayed warnings); the
// per-tab record of sites on which the user was warned or proceeded; and the
// dispatch of the user's decision to whoever waits for it. Reporting is the
// UIManager's; here it does nothing.
//
// One per browser, shared by reference (the checkers' delegate holds it on
// the safe-browsing thread); every operation runs on the UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_BASE_UI_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_BASE_UI_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
class NavigationEntry;
class NavigationHandle;
class WebContents;
}  // namespace content

namespace security_interstitials {
class SecurityInterstitialPage;
}

namespace talvex_safe_browsing {

// The tab of a resource's frame; null once it is gone.
content::WebContents* GetWebContentsForResource(const UnsafeResource& resource);
// The tab's pending entry for a threat that stops a main-page load, its last
// committed entry otherwise; null without a tab.
content::NavigationEntry* NavigationEntryForResource(const UnsafeResource& resource);
// A threat that stops a main-frame navigation before it commits (anything
// but a sub-resource or a verdict that comes after the page loaded).
bool IsMainPageLoadPending(const UnsafeResource& resource);
// Scheme, user, host and port of `url` with the path "/"; empty for a URL
// without a host.
GURL AllowlistKeyForUrl(const GURL& url);
// The reason enterprise events carry ("MALWARE", ...).
std::string ThreatTypeReportName(SBThreatType threat_type);

class BaseUIManager : public base::RefCountedThreadSafe<BaseUIManager> {
 public:
  BaseUIManager();
  BaseUIManager(const BaseUIManager&) = delete;
  BaseUIManager& operator=(const BaseUIManager&) = delete;

  // Every unsafe verdict of a checker comes here.
  void StartDisplayingBlockingPage(const UnsafeResource& resource);
  // Whether a warning for `resource` would really be shown (a tab is there
  // and the user has not proceeded on, nor is being warned about, its
  // site); the answer is posted to `callback_task_runner`.
  void CheckLookupMechanismExperimentEligibility(
      const UnsafeResource& resource, base::OnceCallback<void(bool)> callback,
      scoped_refptr<base::SequencedTaskRunner> callback_task_runner);
  virtual void DisplayBlockingPage(const UnsafeResource& resource);

  // The user decided (or the page went without a decision): every
  // resource hears it; proceeding allowlists the page's site in the tab.
  virtual void OnBlockingPageDone(const std::vector<UnsafeResource>& resources, bool proceed,
                                  content::WebContents* web_contents, const GURL& main_frame_url,
                                  bool showed_interstitial);

  // The user already proceeded on the resource's site in its tab.
  bool IsAllowlisted(const UnsafeResource& resource);
  bool IsAllowlistedOrPending(const GURL& url, bool is_subresource,
                              const content::NavigationEntry* entry,
                              content::WebContents* web_contents, bool allowlist_only,
                              SBThreatType* threat_type);
  void AddToAllowlist(const GURL& key, content::WebContents* web_contents, bool pending,
                      SBThreatType threat_type);

  // The main-frame threats waiting for their navigation to fail.
  void AddPendingMainFrameResource(const GURL& url, const UnsafeResource& resource);
  // Takes every pending resource of the navigation's redirect chain and
  // returns the severity of the most severe, which goes to `resource`
  // (kLeastSevere: none).
  uint32_t PopMostSevereResource(content::NavigationHandle* navigation, UnsafeResource* resource);

  // Reporting; nothing here.
  virtual void SendThreatReport(content::BrowserContext* browser_context,
                                std::unique_ptr<ClientSafeBrowsingReportRequest> report);
  virtual void SendHitReport(const UnsafeResource& resource);
  // Offers the warning survey with `report` as its data (nothing here).
  virtual void AttachDetailsAndLaunchSurvey(content::BrowserContext* browser_context,
                                            std::unique_ptr<ClientSafeBrowsingReportRequest> report) {}

  virtual std::string app_locale() const;
  virtual GURL default_safe_page() const;

  // The warning page shown over `web_contents`'s committed page for a
  // threat found after it committed (none here).
  virtual std::unique_ptr<security_interstitials::SecurityInterstitialPage>
  CreatePostCommitBlockingPage(content::WebContents* web_contents, const GURL& blocked_url,
                               const UnsafeResource& resource);

 protected:
  friend class base::RefCountedThreadSafe<BaseUIManager>;
  virtual ~BaseUIManager();

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  std::vector<std::pair<GURL, UnsafeResource>> pending_main_frame_resources_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_BASE_UI_MANAGER_H_
