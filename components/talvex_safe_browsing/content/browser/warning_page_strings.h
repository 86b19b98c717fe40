// The safe-browsing warning page's texts: localised messages of the
// browser's locale pack, by the message numbers below (their English in
// framework/resources/en-US.txt). A process without a shared resource
// bundle, or a pack without a message, gets the built-in English text, so
// a page never shows an empty heading. "$1" and "$2" in a message are
// replaced by the given values, in order.
//
// UI thread (the bundle is used on the main thread).
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_WARNING_PAGE_STRINGS_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_WARNING_PAGE_STRINGS_H_

#include <string>
#include <vector>

namespace talvex_safe_browsing {

enum WarningPageMessage : int {
  IDS_SAFEBROWSING_TAB_TITLE = 46300,
  IDS_SAFEBROWSING_OPEN_DETAILS = 46301,
  IDS_SAFEBROWSING_CLOSE_DETAILS = 46302,
  IDS_SAFEBROWSING_PRIMARY_BUTTON = 46303,
  IDS_SAFEBROWSING_OPT_IN_LABEL = 46304,
  IDS_SAFEBROWSING_ENHANCED_PROTECTION_MESSAGE = 46305,
  IDS_SAFEBROWSING_HEADING = 46306,
  IDS_SAFEBROWSING_PROCEED_LINK = 46307,
  // The template's links.
  IDS_SAFEBROWSING_LEARN_MORE_LINK = 46308,
  IDS_SAFEBROWSING_DIAGNOSTIC_LINK = 46309,
  IDS_SAFEBROWSING_REPORT_ERROR_LINK = 46350,
  IDS_SAFEBROWSING_PRIVACY_POLICY_LINK = 46351,
  IDS_SAFEBROWSING_WHITEPAPER_LINK = 46352,
  IDS_MALWARE_PRIMARY_PARAGRAPH = 46310,            // $1 host
  IDS_MALWARE_EXPLANATION_MAIN_FRAME = 46311,       // $1 host
  IDS_MALWARE_EXPLANATION_SUBRESOURCE = 46312,      // $1 main-frame host, $2 host
  IDS_MALWARE_FINAL_PARAGRAPH = 46313,
  // The new layout names the request's host at most once.
  IDS_MALWARE_PRIMARY_PARAGRAPH_NEW = 46314,
  IDS_MALWARE_EXPLANATION_MAIN_FRAME_NEW = 46315,
  IDS_MALWARE_EXPLANATION_SUBRESOURCE_NEW = 46316,  // $1 host
  IDS_HARMFUL_PRIMARY_PARAGRAPH = 46320,            // $1 host
  IDS_HARMFUL_EXPLANATION_MAIN_FRAME = 46321,       // $1 host
  IDS_HARMFUL_EXPLANATION_SUBRESOURCE = 46322,      // $1 host (new layout)
  IDS_HARMFUL_FINAL_PARAGRAPH = 46323,
  IDS_HARMFUL_PRIMARY_PARAGRAPH_NEW = 46324,
  IDS_HARMFUL_EXPLANATION_MAIN_FRAME_NEW = 46325,
  IDS_PHISHING_PRIMARY_PARAGRAPH = 46330,           // $1 host
  IDS_PHISHING_EXPLANATION_MAIN_FRAME = 46331,      // $1 host
  IDS_PHISHING_EXPLANATION_SUBRESOURCE = 46332,     // $1 host (new layout)
  IDS_PHISHING_FINAL_PARAGRAPH = 46333,
  IDS_PHISHING_PRIMARY_PARAGRAPH_NEW = 46334,
  IDS_PHISHING_EXPLANATION_MAIN_FRAME_NEW = 46335,
  IDS_BILLING_TAB_TITLE = 46340,
  IDS_BILLING_HEADING = 46341,
  IDS_BILLING_PRIMARY_PARAGRAPH = 46342,
  IDS_BILLING_PRIMARY_BUTTON = 46343,
  IDS_BILLING_PROCEED_BUTTON = 46344,
};

// The message, its placeholders filled from `replacements`.
std::string WarningPageText(WarningPageMessage message,
                            const std::vector<std::string>& replacements = {});

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_WARNING_PAGE_STRINGS_H_
