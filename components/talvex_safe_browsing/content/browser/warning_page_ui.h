// The content of one safe-browsing warning page: what it shows for its kind
// (malware, harmful software, phishing, billing) and what each numbered
// command of the page does through the page's controller client.
//
// Owned by its blocking page; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_WARNING_PAGE_UI_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_WARNING_PAGE_UI_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/time/time.h"
#include "base/values.h"
#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "url/gurl.h"

class PrefService;

namespace security_interstitials {
class SecurityInterstitialControllerClient;
}

namespace talvex_safe_browsing {

enum class InterstitialReason { kMalware = 0, kHarmful = 1, kPhishing = 2, kBilling = 3 };

// The page commands, as the page sends them.
enum WarningPageCommand : int32_t {
  kCommandDontProceed = 0,
  kCommandProceed = 1,
  kCommandShowMoreSection = 2,
  kCommandOpenHelpCenter = 3,
  kCommandOpenDiagnostic = 4,
  kCommandReload = 5,
  kCommandOpenDateSettings = 6,
  kCommandOpenLogin = 7,
  kCommandDoReport = 8,
  kCommandDontReport = 9,
  kCommandOpenReportingPrivacy = 10,
  kCommandOpenWhitepaper = 11,
  kCommandReportPhishingError = 12,
  kCommandOpenEnhancedProtectionSettings = 13,
  kCommandCloseWithoutUi = 14,
};

// Every switch starts false except always_show_back_to_safety, so a default set offers no
// reporting opt-in, leaves proceeding enabled and still shows the way back.
struct BlockingPageDisplayOptions {
  bool main_frame_load_blocked = false;
  bool extended_reporting_opt_in_allowed = false;
  bool off_the_record = false;
  bool extended_reporting_enabled = false;
  bool extended_reporting_policy_managed = false;
  bool enhanced_protection_enabled = false;
  bool proceed_anyway_disabled = false;
  bool open_links_in_new_tab = false;
  bool always_show_back_to_safety = true;
  bool enhanced_protection_message_enabled = false;
  bool safe_browsing_managed = false;
  std::string help_center_article_link;
};

// A default entry has a count and both timestamps of zero, which is also what operator[] on the
// map below yields for a key it has not met.
struct InterstitialInteraction {
  int32_t occurrence_count = 0;
  int64_t first_timestamp = 0;
  int64_t last_timestamp = 0;
};
using InterstitialInteractionMap = std::map<int32_t, InterstitialInteraction>;

class WarningPageUI {
 public:
  // The controller comes as a raw pointer and is stored as one, so it has to stay valid for as
  // long as this object may act on a command. The URLs, options, locale and time are stored by
  // value and do not depend on the caller's copies.
  WarningPageUI(const GURL& request_url, const GURL& main_frame_url, InterstitialReason reason,
                const BlockingPageDisplayOptions& display_options, std::string app_locale,
                base::Time time_triggered,
                security_interstitials::SecurityInterstitialControllerClient* controller,
                bool main_page_load_pending);
  WarningPageUI(const WarningPageUI&) = delete;
  WarningPageUI& operator=(const WarningPageUI&) = delete;
  ~WarningPageUI();

  void PopulateStringsForHtml(base::Value::Dict& load_time_data);
  // Takes the bare number and not the enum, so a value outside 0 to 14 can reach it.
  // WarningPageCommand has int32_t as its fixed underlying type, so casting such a number to it is
  // well defined, but the result matches none of the enumerators.
  void HandleCommand(int32_t command);

  bool user_made_decision() const { return user_made_decision_; }
  // Hands out a reference to the member, not a copy: it is valid only while this object lives, and
  // it shows any later change to the options.
  const BlockingPageDisplayOptions& display_options() const { return display_options_; }
  InterstitialReason interstitial_reason() const { return interstitial_reason_; }
  // Whether the page shows the extended-reporting box, and the
  // enhanced-protection promotion in its place.
  bool ShowsReportingCheckbox() const;
  bool ShowsEnhancedProtectionPromotion() const;
  InterstitialInteractionMap TakeInteractionMap();

 private:
  bool UserCanOptIn() const;
  void OpenUrl(const GURL& url);
  security_interstitials::MetricsHelper* Metrics() const;
  void RecordInteraction(security_interstitials::MetricsHelper::Interaction interaction);

  InterstitialInteractionMap interaction_map_;
  bool user_made_decision_ = false;
  const GURL request_url_;
  const GURL main_frame_url_;
  const InterstitialReason interstitial_reason_;
  // The one constructor argument kept without const, so the options can still change after
  // construction, while the URLs, reason, locale, time and controller pointer stay as they were
  // given.
  BlockingPageDisplayOptions display_options_;
  const std::string app_locale_;
  const base::Time time_triggered_;
  security_interstitials::SecurityInterstitialControllerClient* const controller_;
  const bool main_page_load_pending_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_WARNING_PAGE_UI_H_
