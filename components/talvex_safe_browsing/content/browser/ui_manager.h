// The browser's UI manager: the base's decisions, plus the product's
// reporting (hit reports and threat reports, each only with the user's
// consent, through the report sender), the observers told of each hit, and
// the maker of warning pages. Nothing is reported once the owning service
// shut it down.
//
// One per browser, made by the safe-browsing service; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_UI_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_UI_MANAGER_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"
#include "components/talvex_safe_browsing/content/browser/blocking_page_factory.h"

namespace talvex_safe_browsing {

class UIManager : public BaseUIManager {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // A threat was found and its warning is being handled.
    virtual void OnSafeBrowsingHit(const UnsafeResource& resource) = 0;
  };

  // Where reports go: the ping manager of the resource's profile, which
  // checks the user's consent. Either may be empty (nothing is sent).
  struct ReportSenders {
    ReportSenders();
    ReportSenders(ReportSenders&&);
    ReportSenders& operator=(ReportSenders&&);
    ~ReportSenders();

    base::RepeatingCallback<void(const UnsafeResource&, content::WebContents*)> hit_report;
    base::RepeatingCallback<void(content::BrowserContext*,
                                 std::unique_ptr<ClientSafeBrowsingReportRequest>)>
        threat_report;
    base::RepeatingCallback<void(content::BrowserContext*,
                                 std::unique_ptr<ClientSafeBrowsingReportRequest>)>
        warning_survey;
    // The organisation's security events (managed browsers only; the
    // receiver checks that reporting is set up).
    base::RepeatingCallback<void(content::WebContents*, const GURL&, const std::string&,
                                 const RTLookupResponse&)>
        url_filtering_event;
    base::RepeatingCallback<void(content::WebContents*, const GURL&, const std::string&, int,
                                 bool)>
        security_interstitial_event;
  };

  UIManager(std::unique_ptr<BlockingPageFactory> blocking_page_factory, GURL default_safe_page,
            std::string app_locale);

  void SetReportSenders(ReportSenders senders);
  // From now on nothing is reported.
  void Stop(bool shutdown);
  bool shutting_down() const { return shutting_down_; }

  BlockingPageFactory* blocking_page_factory() const { return blocking_page_factory_.get(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // An enterprise page was seen ("ENTERPRISE_WARNED_SEEN",
  // "ENTERPRISE_BLOCKED_SEEN") or passed ("ENTERPRISE_WARNED_BYPASS"); not
  // for off-the-record tabs.
  void MaybeTriggerUrlFilteringInterstitialEvent(content::WebContents* web_contents,
                                                 const GURL& page_url,
                                                 const std::string& threat_type,
                                                 const RTLookupResponse& response);
  // A safe-browsing warning page was shown (or proceeded through).
  void ReportSecurityInterstitialEvent(content::WebContents* web_contents, const GURL& page_url,
                                       SBThreatType threat_type, bool proceeded);

  // BaseUIManager:
  void DisplayBlockingPage(const UnsafeResource& resource) override;
  void OnBlockingPageDone(const std::vector<UnsafeResource>& resources, bool proceed,
                          content::WebContents* web_contents, const GURL& main_frame_url,
                          bool showed_interstitial) override;
  void SendThreatReport(content::BrowserContext* browser_context,
                        std::unique_ptr<ClientSafeBrowsingReportRequest> report) override;
  void SendHitReport(const UnsafeResource& resource) override;
  void AttachDetailsAndLaunchSurvey(
      content::BrowserContext* browser_context,
      std::unique_ptr<ClientSafeBrowsingReportRequest> report) override;
  std::string app_locale() const override;
  GURL default_safe_page() const override;
  std::unique_ptr<security_interstitials::SecurityInterstitialPage> CreatePostCommitBlockingPage(
      content::WebContents* web_contents, const GURL& blocked_url,
      const UnsafeResource& resource) override;

 private:
  ~UIManager() override;

  const std::unique_ptr<BlockingPageFactory> blocking_page_factory_;
  const GURL default_safe_page_;
  const std::string app_locale_;
  ReportSenders report_senders_;
  base::ObserverList<Observer> observers_;
  bool shutting_down_ = false;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_UI_MANAGER_H_
