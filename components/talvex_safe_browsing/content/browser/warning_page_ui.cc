/*
 * Fills the data of a safe-browsing warning page and carries out the commands the page sends back.
 * Construction records that the page was shown, PopulateStringsForHtml picks texts and switches
 * from the reason and the display options, and HandleCommand counts a command and passes it to the
 * controller client. The same options decide what is displayed and what a command may do. The
 * controller is used from construction to destruction, so it has to outlive this object when one
 * is given.
 */
#include "components/talvex_safe_browsing/content/browser/warning_page_ui.h"

#include <utility>

#include "base/feature_list.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_strings.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"

namespace talvex_safe_browsing {

using security_interstitials::MetricsHelper;
namespace {

// No slash at the end: the paths appended below bring their own.
constexpr char kProviderBase[] = "https://www.rozido.test";

// The messages of one page kind; the heading is shared by the malware,
// harmful and phishing pages.
struct ReasonTexts {
  // The older layout's opening text, which takes the host as $1.
  WarningPageMessage primary;
  WarningPageMessage explanation_main_frame;
  // Used by both layouts, and without placeholders.
  WarningPageMessage final_paragraph;
  // The new layout's, which name the host at most once.
  WarningPageMessage primary_new;
  // Chosen when the main frame's load was blocked; it takes no host.
  WarningPageMessage explanation_main_frame_new;
  // Chosen when a sub-resource was blocked; $1 is the host its content comes from. There is no
  // older counterpart in this struct, because in that layout only malware has a separate
  // sub-resource text, and PopulateStringsForHtml names it directly.
  WarningPageMessage explanation_subresource_new;
};

// The order of the braces must follow the order of the fields: all six have the same type, so a
// swap would compile and show the wrong text.
ReasonTexts TextsFor(InterstitialReason reason) {
  switch (reason) {
    case InterstitialReason::kMalware:
      return {IDS_MALWARE_PRIMARY_PARAGRAPH,     IDS_MALWARE_EXPLANATION_MAIN_FRAME,
              IDS_MALWARE_FINAL_PARAGRAPH,       IDS_MALWARE_PRIMARY_PARAGRAPH_NEW,
              IDS_MALWARE_EXPLANATION_MAIN_FRAME_NEW, IDS_MALWARE_EXPLANATION_SUBRESOURCE_NEW};
    // The harmful and phishing kinds have one sub-resource message without a "_NEW" twin; it is
    // already worded for the new layout.
    case InterstitialReason::kHarmful:
      return {IDS_HARMFUL_PRIMARY_PARAGRAPH,     IDS_HARMFUL_EXPLANATION_MAIN_FRAME,
              IDS_HARMFUL_FINAL_PARAGRAPH,       IDS_HARMFUL_PRIMARY_PARAGRAPH_NEW,
              IDS_HARMFUL_EXPLANATION_MAIN_FRAME_NEW, IDS_HARMFUL_EXPLANATION_SUBRESOURCE};
    // Phishing is also the result for any reason without texts of its own. Billing never gets this
    // far in practice, as PopulateStringsForHtml handles it before asking for texts.
    case InterstitialReason::kPhishing:
    case InterstitialReason::kBilling:
      break;
  }
  return {IDS_PHISHING_PRIMARY_PARAGRAPH,     IDS_PHISHING_EXPLANATION_MAIN_FRAME,
          IDS_PHISHING_FINAL_PARAGRAPH,       IDS_PHISHING_PRIMARY_PARAGRAPH_NEW,
          IDS_PHISHING_EXPLANATION_MAIN_FRAME_NEW, IDS_PHISHING_EXPLANATION_SUBRESOURCE};
}

// Either feature is enough to have commands counted; with both off the interaction map stays
// empty.
bool InteractionsRecorded() {
  return base::FeatureList::IsEnabled(kTalvexAntiPhishingTelemetry) ||
         base::FeatureList::IsEnabled(kTalvexRedWarningSurvey);
}

// `text` as a query value: unreserved characters stay, a space is "+",
// everything else is %XX.
std::string EscapeForQuery(const std::string& text, bool space_as_plus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned, so that one above 0x7F gives a shift result from 8 to 15 and
  // not a negative index into kHex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ' && space_as_plus) {
      out += '+';
    } else {
      // Escaping "&", "=" and "#" keeps a whole URL inside one parameter: "a b&c" becomes
      // "a+b%26c" with space_as_plus, and "a%20b%26c" without it. Text beyond ASCII is escaped
      // byte by byte.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The locale parameter goes before any fragment.
GURL WithLocale(const std::string& spec, const std::string& locale) {
  // Without a fragment this is npos, and substr then takes the whole spec as the head.
  const size_t hash = spec.find('#');
  std::string head = spec.substr(0, hash);
  const std::string fragment = hash == std::string::npos ? std::string() : spec.substr(hash);
  // For the locale "de", "/privacy/#safe-browsing-policies" becomes
  // "/privacy/?hl=de#safe-browsing-policies", while a head that already has "?p=x" gets "&hl=de".
  // Text placed after the "#" would not be sent to the server.
  head += head.find('?') == std::string::npos ? "?" : "&";
  return GURL(head + "hl=" + EscapeForQuery(locale, true) + fragment);
}

}  // namespace

WarningPageUI::WarningPageUI(const GURL& request_url, const GURL& main_frame_url,
                             InterstitialReason reason,
                             const BlockingPageDisplayOptions& display_options,
                             std::string app_locale, base::Time time_triggered,
                             security_interstitials::SecurityInterstitialControllerClient* controller,
                             bool main_page_load_pending)
    : request_url_(request_url),
      main_frame_url_(main_frame_url),
      interstitial_reason_(reason),
      display_options_(display_options),
      app_locale_(std::move(app_locale)),
      time_triggered_(time_triggered),
      controller_(controller),
      main_page_load_pending_(main_page_load_pending) {
  // Recorded here and not while the strings are filled, so one object counts as one page shown
  // however often its data is asked for.
  if (MetricsHelper* metrics = Metrics()) {
    metrics->RecordUserDecision(MetricsHelper::SHOW);
    metrics->RecordUserInteraction(MetricsHelper::PAGE_SHOWN);
    // Recorded in addition to SHOW, not in its place.
    if (display_options_.proceed_anyway_disabled) {
      metrics->RecordUserDecision(MetricsHelper::PROCEEDING_DISABLED);
    }
  }
}

// Null when there is no controller or the controller has no helper, so callers test the result
// before using it.
security_interstitials::MetricsHelper* WarningPageUI::Metrics() const {
  return controller_ ? controller_->metrics_helper() : nullptr;
}

void WarningPageUI::RecordInteraction(security_interstitials::MetricsHelper::Interaction interaction) {
  if (MetricsHelper* metrics = Metrics()) {
    metrics->RecordUserInteraction(interaction);
  }
}

WarningPageUI::~WarningPageUI() {
  // Reaches through the controller once more, which is why it must still be alive at this point.
  if (MetricsHelper* metrics = Metrics()) {
    metrics->RecordShutdownMetrics();
  }
}

// Hands the counts over and leaves an empty map behind, so a second call returns just what was
// counted since the first.
InterstitialInteractionMap WarningPageUI::TakeInteractionMap() {
  return std::exchange(interaction_map_, {});
}

// Values common to the page kinds are set first and some are replaced further down, since Set
// overwrites an existing key; billing changes the tab title and the primary button this way.
// Moving the common block below the branches would undo that. Unlike the metrics calls, this needs
// a controller with web contents.
void WarningPageUI::PopulateStringsForHtml(base::Value::Dict& load_time_data) {
  load_time_data.Set("type", "SAFEBROWSING");
  load_time_data.Set("tabTitle", WarningPageText(IDS_SAFEBROWSING_TAB_TITLE));
  load_time_data.Set("openDetails", WarningPageText(IDS_SAFEBROWSING_OPEN_DETAILS));
  load_time_data.Set("closeDetails", WarningPageText(IDS_SAFEBROWSING_CLOSE_DETAILS));
  load_time_data.Set("primaryButtonText", WarningPageText(IDS_SAFEBROWSING_PRIMARY_BUTTON));
  load_time_data.Set("overridable", !display_options_.proceed_anyway_disabled);
  load_time_data.Set("optInLink", WarningPageText(IDS_SAFEBROWSING_OPT_IN_LABEL));
  load_time_data.Set("enhancedProtectionMessage",
                     WarningPageText(IDS_SAFEBROWSING_ENHANCED_PROTECTION_MESSAGE));
  content::NavigationController& navigation = controller_->web_contents()->GetController();
  // The button is hidden when there is nowhere to go back to, unless the options insist on it.
  // While the load is pending the blocked page is not yet committed, so the last committed entry
  // is itself the page to return to. Afterwards an earlier entry is needed, which CanGoBack tells.
  const bool hide_primary = !display_options_.always_show_back_to_safety &&
                            !(main_page_load_pending_ ? navigation.GetLastCommittedEntry() != nullptr
                                                      : navigation.CanGoBack());
  load_time_data.Set("hide_primary_button", hide_primary);
  load_time_data.Set("billing", interstitial_reason_ == InterstitialReason::kBilling);
  // The unsafe host as the user reads it: in Unicode where that cannot pass
  // for another name, and in its own order inside right-to-left text.
  std::string host = url_formatter::IDNToUnicode(request_url_.host());
  if (url_formatter::IsRightToLeftLocale(app_locale_)) {
    host = url_formatter::WrapWithLeftToRightEmbedding(host);
  }
  const bool new_layout = base::FeatureList::IsEnabled(kTalvexRedInterstitialFacelift);
  if (interstitial_reason_ == InterstitialReason::kBilling) {
    load_time_data.Set("phishing", false);
    load_time_data.Set("overridable", true);
    load_time_data.Set("tabTitle", WarningPageText(IDS_BILLING_TAB_TITLE));
    load_time_data.Set("heading", WarningPageText(IDS_BILLING_HEADING));
    load_time_data.Set("primaryParagraph", WarningPageText(IDS_BILLING_PRIMARY_PARAGRAPH));
    load_time_data.Set("primaryButtonText", WarningPageText(IDS_BILLING_PRIMARY_BUTTON));
    load_time_data.Set("proceedButtonText", WarningPageText(IDS_BILLING_PROCEED_BUTTON));
    // Billing has no details section; the keys are set all the same, with empty texts.
    load_time_data.Set("openDetails", "");
    load_time_data.Set("closeDetails", "");
    load_time_data.Set("explanationParagraph", "");
    load_time_data.Set("finalParagraph", "");
  } else {
    const ReasonTexts texts = TextsFor(interstitial_reason_);
    // True for phishing alone; harmful pages share the heading but not this switch.
    load_time_data.Set("phishing", interstitial_reason_ == InterstitialReason::kPhishing);
    load_time_data.Set("heading", WarningPageText(IDS_SAFEBROWSING_HEADING));
    if (new_layout) {
      // The host once, and only where a sub-resource's content comes from it.
      load_time_data.Set("primaryParagraph", WarningPageText(texts.primary_new));
      // With a sub-resource from bad.test blocked on a malware page, this gives "This page
      // contains content from bad.test, a site known to distribute malware."
      load_time_data.Set("explanationParagraph",
                         display_options_.main_frame_load_blocked
                             ? WarningPageText(texts.explanation_main_frame_new)
                             : WarningPageText(texts.explanation_subresource_new, {host}));
    } else {
      // The opening text names the unsafe host, even where that is a sub-resource's host and not
      // the page the user went to.
      load_time_data.Set("primaryParagraph", WarningPageText(texts.primary, {host}));
      // A malware sub-resource names both hosts: the page's and the one its
      // content comes from. The other kinds explain the host alone.
      load_time_data.Set("explanationParagraph",
                         display_options_.main_frame_load_blocked ||
                                 interstitial_reason_ != InterstitialReason::kMalware
                             ? WarningPageText(texts.explanation_main_frame, {host})
                             : WarningPageText(IDS_MALWARE_EXPLANATION_SUBRESOURCE,
                                               {main_frame_url_.host(), host}));
    }
    load_time_data.Set("finalParagraph", WarningPageText(texts.final_paragraph));
    // The layout's way past the warning (left out when proceeding is off).
    load_time_data.Set("proceedLinkText", WarningPageText(IDS_SAFEBROWSING_PROCEED_LINK));
  }
  load_time_data.Set("shouldUseNewDangerIcon", new_layout);
  load_time_data.Set("recurrentErrorParagraph", "");
  load_time_data.Set("show_recurrent_error_paragraph", false);
  if (display_options_.off_the_record) {
    load_time_data.Set("displaycheckbox", false);
  } else {
    load_time_data.Set("displaycheckbox", ShowsReportingCheckbox());
    // The box's state is set whenever the user could opt in, even if the promotion keeps the box
    // itself from being displayed.
    if (UserCanOptIn()) {
      load_time_data.Set("boxchecked", display_options_.extended_reporting_enabled);
    }
  }
  const bool promotion = ShowsEnhancedProtectionPromotion();
  load_time_data.Set("displayEnhancedProtectionMessage", promotion);
  // Recorded each time the data is filled with the promotion in it, unlike the SHOW decision,
  // which the constructor records.
  if (promotion) {
    RecordInteraction(MetricsHelper::SHOW_ENHANCED_PROTECTION);
  }
  // The template's own links.
  load_time_data.Set("learnMoreLink", WarningPageText(IDS_SAFEBROWSING_LEARN_MORE_LINK));
  load_time_data.Set("diagnosticLink", WarningPageText(IDS_SAFEBROWSING_DIAGNOSTIC_LINK));
  load_time_data.Set("reportErrorLink", WarningPageText(IDS_SAFEBROWSING_REPORT_ERROR_LINK));
  load_time_data.Set("privacyPolicyLink", WarningPageText(IDS_SAFEBROWSING_PRIVACY_POLICY_LINK));
  load_time_data.Set("whitepaperLink", WarningPageText(IDS_SAFEBROWSING_WHITEPAPER_LINK));
}

// The choice has to be open to the user: opting in is allowed, no policy has fixed the setting,
// and enhanced protection is not already on.
bool WarningPageUI::UserCanOptIn() const {
  return display_options_.extended_reporting_opt_in_allowed &&
         !display_options_.extended_reporting_policy_managed &&
         !display_options_.enhanced_protection_enabled;
}

// Left out for managed users and for those who have enhanced protection already.
// PopulateStringsForHtml and ShowsReportingCheckbox both ask here, so the promotion and the box
// cannot appear together.
bool WarningPageUI::ShowsEnhancedProtectionPromotion() const {
  return !display_options_.off_the_record &&
         display_options_.enhanced_protection_message_enabled &&
         !display_options_.safe_browsing_managed && !display_options_.enhanced_protection_enabled;
}

bool WarningPageUI::ShowsReportingCheckbox() const {
  // The promotion takes the box's place.
  return !display_options_.off_the_record && UserCanOptIn() && !ShowsEnhancedProtectionPromotion();
}

// Counts the command, then acts on it. Counting comes first because several commands return from
// inside the switch and some of them leave the page.
void WarningPageUI::HandleCommand(int32_t command) {
  if (InteractionsRecorded()) {
    const int64_t now = (base::Time::Now() - base::Time::UnixEpoch()).InMilliseconds();
    // try_emplace leaves an existing entry alone, so the first time survives repeats. The same
    // command at 1000 and 1500 ms ends with first 1000, last 1500 and a count of 2.
    auto [it, inserted] = interaction_map_.try_emplace(command);
    if (inserted) {
      it->second.first_timestamp = now;
    }
    ++it->second.occurrence_count;
    it->second.last_timestamp = now;
  }
  // The cast is not checked at run time. The constructor accepts the base type, but a page that
  // handles commands must have been given a SafeBrowsingControllerClient.
  auto* client = static_cast<SafeBrowsingControllerClient*>(controller_);
  switch (command) {
    case kCommandProceed:
      // The option is tested again here, so a proceed command does not get past the warning merely
      // because the page sent it.
      if (!display_options_.proceed_anyway_disabled) {
        user_made_decision_ = true;
        if (MetricsHelper* metrics = Metrics()) metrics->RecordUserDecision(MetricsHelper::PROCEED);
        client->Proceed();
        return;
      }
      // With proceeding disabled, the command is treated as a wish to leave.
      [[fallthrough]];
    case kCommandDontProceed:
      user_made_decision_ = true;
      // A blocked main-frame load and a warning over a page that was already loading need
      // different ways back, hence the two calls.
      if (display_options_.main_frame_load_blocked) {
        client->GoBack();
      } else {
        client->GoBackAfterNavigationCommitted();
      }
      return;
    case kCommandShowMoreSection:
      RecordInteraction(MetricsHelper::SHOW_ADVANCED);
      return;
    case kCommandOpenHelpCenter:
      RecordInteraction(MetricsHelper::SHOW_LEARN_MORE);
      // The article name is escaped by itself. As "?p=" is already in the spec, WithLocale joins
      // the locale with "&".
      OpenUrl(WithLocale(std::string(SafeBrowsingControllerClient::kHelpCenterUrl) + "?p=" +
                             EscapeForQuery(display_options_.help_center_article_link,
                                                         true),
                         app_locale_));
      return;
    case kCommandOpenDiagnostic:
      RecordInteraction(MetricsHelper::SHOW_DIAGNOSTIC);
      // The full request URL is escaped, so its own query and fragment stay part of the "url"
      // value and cannot be taken for the locale or the fragment of this link.
      OpenUrl(WithLocale(std::string(kProviderBase) + "/safe-browsing/search?url=" +
                             EscapeForQuery(request_url_.spec(), true),
                         app_locale_));
      return;
    case kCommandReload:
      RecordInteraction(MetricsHelper::RELOAD);
      client->Reload();
      return;
    case kCommandDoReport:
    case kCommandDontReport: {
      const bool report = command == kCommandDoReport;
      RecordInteraction(report ? MetricsHelper::SET_EXTENDED_REPORTING_ENABLED
                               : MetricsHelper::SET_EXTENDED_REPORTING_DISABLED);
      // The local copy follows the preference, so that filling the page's data again shows the box
      // as the user left it.
      display_options_.extended_reporting_enabled = report;
      client->SetReportingPreference(report);
      base::UmaHistogramBoolean("SafeBrowsing.Pref.Extended.SecurityInterstitial", report);
      return;
    }
    case kCommandOpenReportingPrivacy:
      RecordInteraction(MetricsHelper::SHOW_PRIVACY_POLICY);
      OpenUrl(WithLocale(std::string(kProviderBase) +
                             "/redoze/browser/privacy/#safe-browsing-policies",
                         app_locale_));
      return;
    case kCommandOpenWhitepaper:
      RecordInteraction(MetricsHelper::SHOW_WHITEPAPER);
      OpenUrl(WithLocale(std::string(kProviderBase) +
                             "/redoze/browser/privacy/whitepaper.html#extendedreport",
                         app_locale_));
      return;
    case kCommandReportPhishingError:
      RecordInteraction(MetricsHelper::REPORT_PHISHING_ERROR);
      OpenUrl(WithLocale(std::string(kProviderBase) + "/safebrowsing/report_error/?url=" +
                             EscapeForQuery(request_url_.spec(), true),
                         app_locale_));
      return;
    case kCommandOpenEnhancedProtectionSettings:
      RecordInteraction(MetricsHelper::OPEN_ENHANCED_PROTECTION);
      client->OpenEnhancedProtectionSettings();
      return;
    // An unknown number is not an error, and it still appears in the interaction map when counting
    // is on.
    default:
      // Counted above; nothing else.
      return;
  }
}

// The one place that decides between a new tab and the current one; the links opened by
// HandleCommand all come through here, so they behave alike. It relies on the same controller type
// as HandleCommand.
void WarningPageUI::OpenUrl(const GURL& url) {
  auto* client = static_cast<SafeBrowsingControllerClient*>(controller_);
  if (display_options_.open_links_in_new_tab) {
    client->OpenUrlInNewForegroundTab(url);
  } else {
    client->OpenUrlInCurrentTab(url);
  }
}

}  // namespace talvex_safe_browsing
