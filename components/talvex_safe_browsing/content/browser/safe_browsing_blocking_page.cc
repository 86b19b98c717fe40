/*
 * Builds the warning page for a list of unsafe resources and carries the user's decision back. The
 * constructor picks the page kind from the whole list and creates the page UI, which supplies the
 * strings and display options that the HTML is built from. Clicks in the page come back as numbers
 * to CommandReceived, which reports a proceed to the UI manager at once. Closing finishes the
 * threat report and reports a refusal if there was no proceed. The list must not be empty, as its
 * first entry is read throughout.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"

#include "base/feature_list.h"
#include "base/metrics/field_trial_params.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"
#include <utility>

#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_number_conversions.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {

// The id is the variable's own address, which makes it unique without a central list of values.
const SafeBrowsingBlockingPage::TypeID SafeBrowsingBlockingPage::kTypeForTesting =
    &SafeBrowsingBlockingPage::kTypeForTesting;

// Billing and malware return at once, while unwanted software is just noted, because a later entry
// may still outrank it. [UNWANTED, URL_MALWARE] sets `harmful` and then returns kMalware; a list
// with UNWANTED and no billing or malware type gives kHarmful. Types without a case, and an empty
// list, end as kPhishing.
InterstitialReason InterstitialReasonForResources(const std::vector<UnsafeResource>& resources) {
  bool harmful = false;
  for (const UnsafeResource& resource : resources) {
    switch (resource.threat_type) {
      case SB_THREAT_TYPE_BILLING:
        return InterstitialReason::kBilling;
      case SB_THREAT_TYPE_URL_MALWARE:
      case SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE:
      case SB_THREAT_TYPE_URL_SCAM_WEB3:
        return InterstitialReason::kMalware;
      case SB_THREAT_TYPE_URL_UNWANTED:
        harmful = true;
        break;
      default:
        break;
    }
  }
  return harmful ? InterstitialReason::kHarmful : InterstitialReason::kPhishing;
}

std::pair<std::string, std::string> ReportingDetailsForResources(
    const std::vector<UnsafeResource>& resources) {
  static constexpr const char* kPrefixes[] = {"malware", "harmful", "phishing", "billing"};
  // Indexed by the reason's numeric value, so the order of kPrefixes must follow the order of the
  // InterstitialReason values.
  std::string prefix = kPrefixes[static_cast<int>(InterstitialReasonForResources(resources))];
  // The threat word comes from the whole list, but the subresource mark and the source come from
  // the first entry. A single UNWANTED subresource with source LOCAL_PVER4 gives
  // "harmful_subresource" and "from_device_v4".
  if (!resources.empty() && resources[0].is_subresource) {
    prefix += "_subresource";
  }
  std::string suffix;
  // An empty list is treated as UNKNOWN, which logs an error and leaves the suffix empty. That
  // also keeps resources[0] from being read.
  switch (resources.empty() ? ThreatSource::UNKNOWN : resources[0].threat_source) {
    case ThreatSource::LOCAL_PVER4:
      suffix = "from_device_v4";
      break;
    case ThreatSource::REMOTE:
      suffix = "from_device";
      break;
    case ThreatSource::CLIENT_SIDE_DETECTION:
      suffix = "from_client_side_detection";
      break;
    case ThreatSource::URL_REAL_TIME_CHECK:
      suffix = "from_real_time_check";
      break;
    case ThreatSource::NATIVE_PVER5_REAL_TIME:
      suffix = "from_hash_prefix_real_time_check_v5";
      break;
    case ThreatSource::ANDROID_SAFEBROWSING_REAL_TIME:
      suffix = "from_android_safebrowsing_real_time";
      break;
    case ThreatSource::UNKNOWN:
      LOG(ERROR) << "A warning page for a verdict without a source";
      break;
  }
  return {prefix, suffix};
}

SafeBrowsingBlockingPage::SafeBrowsingBlockingPage(
    scoped_refptr<BaseUIManager> ui_manager, content::WebContents* web_contents,
    const GURL& main_frame_url, const std::vector<UnsafeResource>& resources,
    std::unique_ptr<SafeBrowsingControllerClient> controller,
    const BlockingPageDisplayOptions& display_options)
    : SecurityInterstitialPage(web_contents, resources.front().url, std::move(controller)),
      ui_manager_(std::move(ui_manager)),
      main_frame_url_(main_frame_url),
      unsafe_resources_(resources) {
  // `this->` is needed: the parameter `controller` hides the method of that name and was moved
  // into the base class, so it is null by now. The same goes for `ui_manager`, hence the member is
  // used below.
  if (PrefService* prefs = this->controller()->GetPrefService()) {
    MarkInterstitialSeen(prefs);
  }
  // A list of several resources counts as not pending, whatever its entries say.
  const bool main_page_load_pending =
      resources.size() == 1 && IsMainPageLoadPending(resources.front());
  page_ui_ = std::make_unique<WarningPageUI>(
      resources.front().url, main_frame_url, InterstitialReasonForResources(resources),
      display_options, ui_manager_->app_locale(), base::Time::Now(), this->controller(),
      main_page_load_pending);
  if (resources.size() == 1) {
    // The bound is exclusive: values 0 to 27 get their own buckets, and higher ones share the
    // overflow bucket.
    base::UmaHistogramExactLinear("SafeBrowsing.BlockingPage.RequestDestination",
                                  resources.front().request_destination, 28);
  }
}

SafeBrowsingBlockingPage::~SafeBrowsingBlockingPage() = default;

// static
bool SafeBrowsingBlockingPage::IsSurveyCandidate(SBThreatType threat_type, bool did_proceed,
                                                 bool surveys_enabled,
                                                 bool proceed_anyway_disabled) {
  // Each of these conditions rules the survey out before the filters are read.
  if (!base::FeatureList::IsEnabled(kTalvexRedWarningSurvey) || proceed_anyway_disabled ||
      !surveys_enabled) {
    return false;
  }
  // A field trial parameter that is unset reads as empty, and the built-in list is used instead.
  // With neither set, the four listed threat types qualify whether or not the user proceeded.
  return PingManager::IsEligibleForWarningSurvey(
      threat_type, did_proceed,
      base::GetFieldTrialParamValueByFeature(kTalvexRedWarningSurvey,
                                             "TalvexRedWarningSurveyReportTypeFilter")
          .empty()
          ? "URL_PHISHING,URL_MALWARE,URL_UNWANTED,URL_CLIENT_SIDE_PHISHING"
          : base::GetFieldTrialParamValueByFeature(kTalvexRedWarningSurvey,
                                                   "TalvexRedWarningSurveyReportTypeFilter"),
      base::GetFieldTrialParamValueByFeature(kTalvexRedWarningSurvey,
                                             "TalvexRedWarningSurveyDidProceedFilter")
          .empty()
          ? "TRUE,FALSE"
          : base::GetFieldTrialParamValueByFeature(kTalvexRedWarningSurvey,
                                                   "TalvexRedWarningSurveyDidProceedFilter"));
}

// Logs the interstitial event as soon as it is given a live collector, so a second call for the
// same page would log it again. With a null collector nothing is logged, now or on a bypass.
void SafeBrowsingBlockingPage::SetMetricsCollector(
    base::WeakPtr<SafeBrowsingMetricsCollector> collector) {
  metrics_collector_ = std::move(collector);
  if (metrics_collector_) {
    metrics_collector_->AddSafeBrowsingEventToPref(
        SafeBrowsingMetricsCollector::EventType::SECURITY_SENSITIVE_SAFE_BROWSING_INTERSTITIAL);
  }
}

void SafeBrowsingBlockingPage::PopulateInterstitialStrings(base::Value::Dict& load_time_data) {
  page_ui_->PopulateStringsForHtml(load_time_data);
}

// Markup and script are built side by side in `html` and `commands`, so that an optional control
// and its handler are added under the same condition. The script goes at the end of the body
// because it looks elements up by id as it runs.
std::string SafeBrowsingBlockingPage::GetHTMLTemplate() const {
  // The controls send their commands through the error page's controller
  // (installed once the page has loaded, so looked up at each click).
  const InterstitialReason reason = page_ui_->interstitial_reason();
  const bool billing = reason == InterstitialReason::kBilling;
  std::string html =
      "<!doctype html><html><head><meta charset=\"utf-8\"><title>$i18n{tabTitle}</title></head>"
      "<body><h1>$i18n{heading}</h1><p id=\"primary\">$i18n{primaryParagraph}</p>";
  // onClick ignores an id that isn't on the page, so these handlers can be listed for all page
  // kinds. A billing page has no details-button, for instance, and that line does nothing there.
  std::string commands =
      "const page = () => certificateTalvexErrorPageController;"
      "const onClick = (id, command) => { const element = document.getElementById(id);"
      "if (element) element.addEventListener('click', event => { event.preventDefault();"
      "command(); }); };"
      "onClick('primary-button', () => page().dontProceed());"
      "onClick('details-button', () => page().showMoreSection());"
      "onClick('help-link', () => page().openHelpCenter());"
      "onClick('diagnostic-link', () => page().openDiagnostic());"
      "onClick('report-error-link', () => page().reportPhishingError());"
      "onClick('privacy-link', () => page().openReportingPrivacy());"
      "onClick('whitepaper-link', () => page().openWhitepaper());"
      "onClick('enhanced-protection-link', () => page().openEnhancedProtectionSettings());";
  if (page_ui_->ShowsEnhancedProtectionPromotion()) {
    html += "<p id=\"enhanced-protection-message\"><a id=\"enhanced-protection-link\" href=\"#\">"
            "$i18n{enhancedProtectionMessage}</a></p>";
  }
  html += "<button id=\"primary-button\">$i18n{primaryButtonText}</button>";
  if (!billing) {
    html += "<button id=\"details-button\">$i18n{openDetails}</button>";
  }
  html += "<div id=\"details\"><p>$i18n{explanationParagraph}";
  if (reason == InterstitialReason::kMalware || reason == InterstitialReason::kHarmful) {
    html += " <a id=\"diagnostic-link\" href=\"#\">$i18n{diagnosticLink}</a>";
  }
  html += "</p><p>$i18n{finalParagraph}</p>";
  if (reason == InterstitialReason::kPhishing) {
    html += "<p><a id=\"report-error-link\" href=\"#\">$i18n{reportErrorLink}</a></p>";
  }
  // When proceeding is disabled, both the control and its handler are left out. CommandReceived
  // tests the option again, because a command can arrive without a click on this control.
  if (!page_ui_->display_options().proceed_anyway_disabled) {
    const char* proceed_id = billing ? "proceed-button" : "proceed-link";
    html += billing ? "<button id=\"proceed-button\">$i18n{proceedButtonText}</button>"
                    : "<p><a id=\"proceed-link\" href=\"#\">$i18n{proceedLinkText}</a></p>";
    // Billing pages use a button and the others a link; the id chosen above lets one handler line
    // serve both.
    commands += std::string("onClick('") + proceed_id + "', () => page().proceed());";
  }
  html += "<p><a id=\"help-link\" href=\"#\">$i18n{learnMoreLink}</a></p></div>";
  if (page_ui_->ShowsReportingCheckbox()) {
    // The box says what the preference holds; each click turns it over and
    // tells the browser.
    html += std::string("<div id=\"extended-reporting-opt-in\"><label>"
                        "<input type=\"checkbox\" id=\"opt-in-checkbox\"") +
            (page_ui_->display_options().extended_reporting_enabled ? " checked" : "") +
            "> $i18n{optInLink}</label> <a id=\"privacy-link\" href=\"#\">$i18n{privacyPolicyLink}"
            "</a> <a id=\"whitepaper-link\" href=\"#\">$i18n{whitepaperLink}</a></div>";
    // The handler keeps the state in its own variable and writes it back to the box. Starting from
    // true, the first click gives false and sends dontReport, the next gives true and sends
    // doReport. The braces keep `box` and `reporting` out of the page's global scope.
    commands +=
        "{ const box = document.getElementById('opt-in-checkbox');"
        "let reporting = !!loadTimeData.data.boxchecked;"
        "box.addEventListener('click', () => { reporting = !reporting; box.checked = reporting;"
        "if (reporting) page().doReport(); else page().dontReport(); }); }";
  }
  // The data must be set in the earlier script, since the checkbox code reads
  // loadTimeData.data.boxchecked as soon as it runs.
  html += "<script>loadTimeData.data = $LOAD_TIME_DATA;</script><script>" + commands +
          "</script></body></html>";
  return html;
}

void SafeBrowsingBlockingPage::CommandReceived(const std::string& command) {
  // This message arrives with its quotation marks and isn't a number; it is dropped here so that
  // it doesn't log the warning below.
  if (command == "\"pageLoadComplete\"") {
    return;
  }
  int number = 0;
  // Trailing characters, an empty string and a value beyond int all fail the conversion. `number`
  // may then hold a partial result, so it must not be used.
  if (!base::StringToInt(command, &number)) {
    LOG(WARNING) << "SafeBrowsingBlockingPage: command \"" << command << "\" is not a number";
    return;
  }
  // With proceeding disabled, the command skips this block: proceeded_ stays false and the UI
  // manager hears of no proceed.
  if (number == kCommandProceed && !page_ui_->display_options().proceed_anyway_disabled) {
    // Set before the calls below, so that if the page closes during them, OnInterstitialClosing
    // doesn't also report a refusal.
    proceeded_ = true;
    // The collector is held weakly and may have gone since the page was shown.
    if (metrics_collector_) {
      metrics_collector_->RecordBypassEvent(unsafe_resources_.front().threat_source);
    }
    ui_manager_->OnBlockingPageDone(unsafe_resources_, /*proceed=*/true, web_contents(),
                                    main_frame_url_, /*showed_interstitial=*/true);
  }
  // The page UI gets each numeric command, a proceed included, after the UI manager has been told.
  page_ui_->HandleCommand(number);
}

void SafeBrowsingBlockingPage::OnInterstitialClosing() {
  // Closing the tab or navigating away without using the page's controls is counted as an
  // interaction of its own.
  if (!page_ui_->user_made_decision() && controller()->metrics_helper()) {
    controller()->metrics_helper()->RecordUserInteraction(
        security_interstitials::MetricsHelper::CLOSE_WITHOUT_UI);
  }
  // Running the finisher consumes it, so a report is finished once at most. The delay is 3000 ms
  // after a proceed and zero otherwise.
  if (threat_details_finisher_) {
    const base::TimeDelta delay = proceeded_ ? kReportDelayAfterProceeding : base::TimeDelta();
    // The survey decision looks at the first resource's threat type alone, even when the page
    // stands for several.
    const bool survey_candidate =
        IsSurveyCandidate(unsafe_resources_.front().threat_type, proceeded_, surveys_enabled_,
                          page_ui_->display_options().proceed_anyway_disabled);
    std::move(threat_details_finisher_).Run(delay, proceeded_, /*number_of_visits=*/-1,
                                            survey_candidate);
  }
  // A proceed was already reported from CommandReceived. Without this test, the UI manager would
  // get a refusal for the same resources after it.
  if (!proceeded_) {
    ui_manager_->OnBlockingPageDone(unsafe_resources_, /*proceed=*/false, web_contents(),
                                    main_frame_url_, /*showed_interstitial=*/true);
  }
}

}  // namespace talvex_safe_browsing
