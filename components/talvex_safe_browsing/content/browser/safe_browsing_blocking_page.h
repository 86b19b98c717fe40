// The full-page safe-browsing warning: one page for a list of unsafe
// resources (the first is the primary one), shown as the error page of the
// navigation it stands in for. The user's decision goes to the UI manager:
// proceeding at once (which allowlists the site and lets the waiting checks
// through), not proceeding when the page closes without that. A threat
// report collected meanwhile is finished when the page closes.
//
// Owned by the tab's interstitial helper once associated with its
// navigation; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_BLOCKING_PAGE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_BLOCKING_PAGE_H_

#include "base/memory/weak_ptr.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "components/security_interstitials/content/security_interstitial_page.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_ui.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

namespace talvex_safe_browsing {

class SafeBrowsingMetricsCollector;

class BaseUIManager;

// The page kind of a list of resources: billing or malware, whichever comes
// first; else harmful when any is unwanted software; else phishing.
InterstitialReason InterstitialReasonForResources(const std::vector<UnsafeResource>& resources);
// The metric prefix ("malware", "phishing_subresource", ...) and suffix
// ("from_device_v4", ...) of a page for `resources`.
std::pair<std::string, std::string> ReportingDetailsForResources(
    const std::vector<UnsafeResource>& resources);

class SafeBrowsingBlockingPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  // Finishes the page's threat report when it closes: (delay, did proceed,
  // number of visits, survey candidate); answers whether a report will be
  // sent. Empty: none is being collected.
  using ThreatDetailsFinisher = base::OnceCallback<bool(base::TimeDelta, bool, int, bool)>;

  // Whether a closing page's warning may get the survey (the feature
  // parameters' filters).
  static bool IsSurveyCandidate(SBThreatType threat_type, bool did_proceed, bool surveys_enabled,
                                bool proceed_anyway_disabled);

  SafeBrowsingBlockingPage(scoped_refptr<BaseUIManager> ui_manager,
                           content::WebContents* web_contents, const GURL& main_frame_url,
                           const std::vector<UnsafeResource>& resources,
                           std::unique_ptr<SafeBrowsingControllerClient> controller,
                           const BlockingPageDisplayOptions& display_options);
  ~SafeBrowsingBlockingPage() override;

  void set_threat_details_finisher(ThreatDetailsFinisher finisher) {
    threat_details_finisher_ = std::move(finisher);
  }
  // The profile's safety-event log: told that the page is shown, and of a
  // bypass when the user proceeds.
  void SetMetricsCollector(base::WeakPtr<SafeBrowsingMetricsCollector> collector);
  // The user's "safebrowsing.surveys_enabled": without it no survey.
  void set_surveys_enabled(bool enabled) { surveys_enabled_ = enabled; }

  // security_interstitials::SecurityInterstitialPage:
  void CommandReceived(const std::string& command) override;
  void OnInterstitialClosing() override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

  const std::vector<UnsafeResource>& unsafe_resources() const { return unsafe_resources_; }
  bool proceeded() const { return proceeded_; }
  const BlockingPageDisplayOptions& display_options() const { return page_ui_->display_options(); }
  bool surveys_enabled() const { return surveys_enabled_; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;
  // The shared warning layout; its way past the warning only where the page
  // may be proceeded from.
  std::string GetHTMLTemplate() const override;

 private:
  static constexpr base::TimeDelta kReportDelayAfterProceeding = base::Milliseconds(3000);

  const scoped_refptr<BaseUIManager> ui_manager_;
  const GURL main_frame_url_;
  const std::vector<UnsafeResource> unsafe_resources_;
  bool proceeded_ = false;
  std::unique_ptr<WarningPageUI> page_ui_;
  ThreatDetailsFinisher threat_details_finisher_;
  base::WeakPtr<SafeBrowsingMetricsCollector> metrics_collector_;
  bool surveys_enabled_ = false;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_BLOCKING_PAGE_H_
