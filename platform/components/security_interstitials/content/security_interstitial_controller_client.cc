#include "components/security_interstitials/content/security_interstitial_controller_client.h"

#include <utility>

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"

namespace security_interstitials {

MetricsHelper::MetricsHelper(GURL request_url, std::string metric_prefix)
    : request_url_(std::move(request_url)), metric_prefix_(std::move(metric_prefix)) {}

SecurityInterstitialControllerClient::SecurityInterstitialControllerClient(
    content::WebContents* web_contents, std::unique_ptr<MetricsHelper> metrics_helper,
    PrefService* prefs, std::string app_locale, GURL default_safe_page)
    : web_contents_(web_contents),
      metrics_helper_(std::move(metrics_helper)),
      prefs_(prefs),
      app_locale_(std::move(app_locale)),
      default_safe_page_(std::move(default_safe_page)) {}

SecurityInterstitialControllerClient::~SecurityInterstitialControllerClient() = default;

void SecurityInterstitialControllerClient::Proceed() {}

void SecurityInterstitialControllerClient::GoBack() {
  GoBackAfterNavigationCommitted();
}

void SecurityInterstitialControllerClient::GoBackAfterNavigationCommitted() {
  content::NavigationController& controller = web_contents_->GetController();
  // The warning page is the last committed entry: back is the one before.
  if (controller.CanGoBack()) {
    controller.GoBack();
    return;
  }
  web_contents_->OpenURL(content::OpenURLParams(
      default_safe_page_, content::Referrer(), content::WindowOpenDisposition::CURRENT_TAB,
      ui::PAGE_TRANSITION_AUTO_TOPLEVEL, /*is_renderer_initiated=*/false));
}

void SecurityInterstitialControllerClient::Reload() {
  web_contents_->GetController().Reload(content::ReloadType::NORMAL,
                                        /*check_for_repost=*/false);
}

}  // namespace security_interstitials
