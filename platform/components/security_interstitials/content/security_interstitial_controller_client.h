// What a warning page's buttons do in its tab: proceed (the feature's own),
// go back (or to the default safe page when there is nothing to go back
// to), reload, and open URLs. Owned by its interstitial page; UI thread.
#ifndef COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_CONTROLLER_CLIENT_H_
#define COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_CONTROLLER_CLIENT_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "url/gurl.h"

class PrefService;

namespace content {
class WebContents;
}

namespace history {
class HistoryService;
}

namespace security_interstitials {

// Counts what happens on one kind of warning page (by its metric prefix).
// What the user does on one warning page, as usage statistics: enumeration
// histograms "interstitial.<prefix>.decision" and ".interaction" (each also
// under ".<extra suffix>" when there is one), a ".repeat_visit" series of
// decisions on hosts the user had visited before, and named user actions.
class MetricsHelper {
 public:
  enum Decision {
    SHOW = 0,
    PROCEED = 1,
    DONT_PROCEED = 2,
    PROCEEDING_DISABLED = 3,
    MAX_DECISION = 4,
  };
  enum Interaction {
    PAGE_SHOWN = 0,
    SHOW_ADVANCED = 1,
    SHOW_PRIVACY_POLICY = 2,
    SHOW_DIAGNOSTIC = 3,
    SHOW_LEARN_MORE = 4,
    RELOAD = 5,
    OPEN_TIME_SETTINGS = 6,
    SET_EXTENDED_REPORTING_ENABLED = 7,
    SET_EXTENDED_REPORTING_DISABLED = 8,
    REPORT_WILL_BE_SENT = 9,
    REPORT_PHISHING_ERROR = 10,
    SHOW_WHITEPAPER = 11,
    SHOW_ENHANCED_PROTECTION = 12,
    OPEN_ENHANCED_PROTECTION = 13,
    CLOSE_WITHOUT_UI = 14,
    MAX_INTERACTION = 15,
  };
  struct ReportDetails {
    std::string metric_prefix;
    std::string extra_suffix;
  };

  MetricsHelper(GURL request_url, std::string metric_prefix);
  // With a history service, earlier visits to the URL's host are counted
  // (the repeat-visit series); without one they stay unknown.
  MetricsHelper(GURL request_url, ReportDetails details, history::HistoryService* history);
  MetricsHelper(const MetricsHelper&) = delete;
  MetricsHelper& operator=(const MetricsHelper&) = delete;
  virtual ~MetricsHelper();

  const GURL& request_url() const { return request_url_; }
  const std::string& metric_prefix() const { return details_.metric_prefix; }
  const std::string& extra_suffix() const { return details_.extra_suffix; }
  // Earlier visits to the host; -1 until (or unless) history answered.
  int num_visits() const { return num_visits_; }

  void RecordUserDecision(Decision decision);
  void RecordUserInteraction(Interaction interaction);
  // Extra statistics of a page kind when its page goes.
  virtual void RecordShutdownMetrics() {}

 private:
  void RecordEnum(const std::string& name, int value, int bound);
  void OnVisitCount(bool success, int count);

  GURL request_url_;
  ReportDetails details_;
  int num_visits_ = -1;
  base::WeakPtrFactory<MetricsHelper> weak_factory_{this};
};

// The commands pages send, as decimal text.
enum SecurityInterstitialCommand {
  CMD_DONT_PROCEED = 0,
  CMD_PROCEED = 1,
  CMD_SHOW_MORE_SECTION = 2,
  CMD_OPEN_HELP_CENTER = 3,
  CMD_OPEN_DIAGNOSTIC = 4,
  CMD_RELOAD = 5,
  CMD_OPEN_DATE_SETTINGS = 6,
  CMD_OPEN_LOGIN = 7,
  CMD_DO_REPORT = 8,
  CMD_DONT_REPORT = 9,
};

class SecurityInterstitialControllerClient {
 public:
  SecurityInterstitialControllerClient(content::WebContents* web_contents,
                                       std::unique_ptr<MetricsHelper> metrics_helper,
                                       PrefService* prefs, std::string app_locale,
                                       GURL default_safe_page);
  SecurityInterstitialControllerClient(const SecurityInterstitialControllerClient&) = delete;
  SecurityInterstitialControllerClient& operator=(const SecurityInterstitialControllerClient&) =
      delete;
  virtual ~SecurityInterstitialControllerClient();

  // The feature's proceed; the default does nothing.
  virtual void Proceed();
  // Back in the tab's history, or the default safe page.
  virtual void GoBack();
  void GoBackAfterNavigationCommitted();
  void Reload();

  content::WebContents* web_contents() const { return web_contents_; }
  PrefService* GetPrefService() const { return prefs_; }
  const std::string& GetApplicationLocale() const { return app_locale_; }
  MetricsHelper* metrics_helper() const { return metrics_helper_.get(); }

 private:
  content::WebContents* const web_contents_;
  std::unique_ptr<MetricsHelper> metrics_helper_;
  PrefService* const prefs_;
  const std::string app_locale_;
  const GURL default_safe_page_;
};

}  // namespace security_interstitials

#endif  // COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_CONTROLLER_CLIENT_H_
