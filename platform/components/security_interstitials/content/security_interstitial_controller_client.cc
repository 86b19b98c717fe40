/*
 * Turns what the user does on a warning page into usage statistics and into navigations of the
 * tab. MetricsHelper builds histogram names from the metric prefix and, for the kinds PageKind
 * knows, also records named user actions. Given a history service, its constructor asks for a
 * visit count, and the answer decides whether later decisions also enter the repeat-visit series.
 * SecurityInterstitialControllerClient owns a MetricsHelper but records nothing itself; its
 * methods act on the tab.
 */
#include "components/security_interstitials/content/security_interstitial_controller_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/user_metrics.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"

namespace security_interstitials {

namespace {

// The user action of a decision or interaction, by the page kind ("malware",
// "harmful", "phishing", "billing", with or without "_subresource").
std::string PageKind(const std::string& prefix) {
  for (const char* kind : {"malware", "harmful", "phishing", "billing"}) {
    // The whole prefix has to match: "malware_subresource" gives "malware", while "malware_other"
    // gives the empty string, which the callers take to mean that no named action is recorded.
    if (prefix == kind || prefix == std::string(kind) + "_subresource") {
      return kind;
    }
  }
  return std::string();
}

std::string ActionName(const std::string& kind) {
  std::string name = kind;
  // The shift works for a first letter from a to z, which the kinds from PageKind have: "phishing"
  // becomes "PhishingInterstitial.".
  if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name + "Interstitial.";
}

}  // namespace

MetricsHelper::MetricsHelper(GURL request_url, std::string metric_prefix)
    : MetricsHelper(std::move(request_url), ReportDetails{std::move(metric_prefix), ""},
                    nullptr) {}

MetricsHelper::MetricsHelper(GURL request_url, ReportDetails details,
                             history::HistoryService* history)
    : request_url_(std::move(request_url)), details_(std::move(details)) {
  // The weak pointer lets the page go before history answers; the callback is then dropped.
  if (history) {
    history->GetVisibleVisitCountToHost(
        request_url_, base::BindOnce(&MetricsHelper::OnVisitCount, weak_factory_.GetWeakPtr()));
  }
}

MetricsHelper::~MetricsHelper() = default;

void MetricsHelper::OnVisitCount(bool success, int count) {
  // A failed lookup leaves -1, which counts as no earlier visit.
  if (success) {
    num_visits_ = count;
  }
}

void MetricsHelper::RecordEnum(const std::string& name, int value, int bound) {
  // The bound is exclusive, hence the MAX_ value of each enumeration. The suffix comes last in the
  // name, so a repeat visit is recorded under
  // "interstitial.<prefix>.decision.repeat_visit.<suffix>" as well.
  base::UmaHistogramExactLinear(name, value, bound);
  if (!details_.extra_suffix.empty()) {
    base::UmaHistogramExactLinear(name + "." + details_.extra_suffix, value, bound);
  }
}

void MetricsHelper::RecordUserDecision(Decision decision) {
  const std::string name = "interstitial." + details_.metric_prefix + ".decision";
  RecordEnum(name, decision, MAX_DECISION);
  // Both -1 (unknown) and 0 fail this test, so a decision made before history answers is left out
  // of the series. SHOW is recorded together with the decision, as the visit count may still be
  // unknown when the page appears: one PROCEED and three DONT_PROCEED give four SHOW here.
  if (num_visits_ > 0 && (decision == PROCEED || decision == DONT_PROCEED)) {
    RecordEnum(name + ".repeat_visit", SHOW, MAX_DECISION);
    RecordEnum(name + ".repeat_visit", decision, MAX_DECISION);
  }
  const std::string kind = PageKind(details_.metric_prefix);
  if (kind.empty()) {
    return;
  }
  if (decision == PROCEED) {
    base::RecordComputedAction(ActionName(kind) + "Proceed");
  } else if (decision == DONT_PROCEED) {
    base::RecordComputedAction(ActionName(kind) + "Back");
  }
}

void MetricsHelper::RecordUserInteraction(Interaction interaction) {
  RecordEnum("interstitial." + details_.metric_prefix + ".interaction", interaction,
             MAX_INTERACTION);
  const std::string kind = PageKind(details_.metric_prefix);
  if (kind.empty()) {
    return;
  }
  const char* action = nullptr;
  switch (interaction) {
    case PAGE_SHOWN: action = "Show"; break;
    case SHOW_ADVANCED: action = "Advanced"; break;
    default: break;
  }
  // These interactions have named actions for phishing pages alone. SHOW_LEARN_MORE on a "malware"
  // page is counted in the histogram above, but action stays null and no named action follows. The
  // cases do not overlap with those of the first switch, so neither overwrites the other's result.
  if (kind == "phishing") {
    switch (interaction) {
      case SHOW_PRIVACY_POLICY: action = "PrivacyPolicy"; break;
      case SHOW_DIAGNOSTIC: action = "Diagnostic"; break;
      case SHOW_LEARN_MORE: action = "LearnMore"; break;
      case SET_EXTENDED_REPORTING_ENABLED: action = "SetExtendedReportingEnabled"; break;
      case SET_EXTENDED_REPORTING_DISABLED: action = "SetExtendedReportingDisabled"; break;
      case REPORT_PHISHING_ERROR: action = "ReportPhishingError"; break;
      case SHOW_WHITEPAPER: action = "WhitePaper"; break;
      default: break;
    }
  }
  if (action) {
    base::RecordComputedAction(ActionName(kind) + action);
  }
}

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
  // Without an earlier entry, as in a tab opened directly on the blocked URL, the default safe
  // page is loaded in this same tab, as a navigation the browser starts.
  web_contents_->OpenURL(content::OpenURLParams(
      default_safe_page_, content::Referrer(), content::WindowOpenDisposition::CURRENT_TAB,
      ui::PAGE_TRANSITION_AUTO_TOPLEVEL, /*is_renderer_initiated=*/false));
}

void SecurityInterstitialControllerClient::Reload() {
  // With the repost check off, the user is not asked before form data is sent again.
  web_contents_->GetController().Reload(content::ReloadType::NORMAL,
                                        /*check_for_repost=*/false);
}

}  // namespace security_interstitials
