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

namespace security_interstitials {

// Counts what happens on one kind of warning page (by its metric prefix).
class MetricsHelper {
 public:
  MetricsHelper(GURL request_url, std::string metric_prefix);
  const GURL& request_url() const { return request_url_; }
  const std::string& metric_prefix() const { return metric_prefix_; }

 private:
  GURL request_url_;
  std::string metric_prefix_;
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
