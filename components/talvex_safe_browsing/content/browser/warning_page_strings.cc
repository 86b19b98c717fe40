/*
 * Turns a message number into the UTF-8 text shown on a warning page. The shared resource bundle
 * is asked first; an empty answer, or no bundle at all, leads to the English text compiled in
 * here. Whichever text was found then goes through the same placeholder pass, so a translation may
 * use $1 and $2 in its own order. Nothing is kept between calls.
 */
#include "components/talvex_safe_browsing/content/browser/warning_page_strings.h"

#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace talvex_safe_browsing {
namespace {

// The returned views point at string literals, so they stay valid for the life of the process. The
// placeholders here must agree in number and meaning with the notes beside the enum, because
// callers fill this text and the pack's with the same values.
std::string_view BuiltInText(WarningPageMessage message) {
  switch (message) {
    case IDS_SAFEBROWSING_TAB_TITLE:
      return "Security error";
    case IDS_SAFEBROWSING_OPEN_DETAILS:
      return "Details";
    case IDS_SAFEBROWSING_CLOSE_DETAILS:
      return "Hide details";
    case IDS_SAFEBROWSING_PRIMARY_BUTTON:
      return "Back to safety";
    case IDS_SAFEBROWSING_OPT_IN_LABEL:
      return "Help improve security on the web by sending reports";
    case IDS_SAFEBROWSING_ENHANCED_PROTECTION_MESSAGE:
      return "Turn on enhanced protection";
    case IDS_SAFEBROWSING_HEADING:
      return "Dangerous site";
    case IDS_SAFEBROWSING_PROCEED_LINK:
      return "Visit this unsafe site";
    case IDS_SAFEBROWSING_LEARN_MORE_LINK:
      return "Learn more about these warnings";
    case IDS_SAFEBROWSING_DIAGNOSTIC_LINK:
      return "See what safe browsing knows about this site";
    case IDS_SAFEBROWSING_REPORT_ERROR_LINK:
      return "Report that this site is not deceptive";
    case IDS_SAFEBROWSING_PRIVACY_POLICY_LINK:
      return "Privacy policy";
    case IDS_SAFEBROWSING_WHITEPAPER_LINK:
      return "What a report contains";
    case IDS_MALWARE_PRIMARY_PARAGRAPH:
      return "Attackers on $1 might attempt to install dangerous programs on your computer.";
    case IDS_MALWARE_EXPLANATION_MAIN_FRAME:
      return "Talvex safe browsing recently found malware on $1.";
    case IDS_MALWARE_EXPLANATION_SUBRESOURCE:
      return "This page on $1 contains content from $2, a site known to distribute malware.";
    case IDS_MALWARE_FINAL_PARAGRAPH:
      return "Your computer might get infected if you visit this site.";
    case IDS_MALWARE_PRIMARY_PARAGRAPH_NEW:
      return "Attackers on this site might attempt to install dangerous programs on your "
             "computer.";
    case IDS_MALWARE_EXPLANATION_MAIN_FRAME_NEW:
      return "Talvex safe browsing recently found malware on this site.";
    case IDS_MALWARE_EXPLANATION_SUBRESOURCE_NEW:
      return "This page contains content from $1, a site known to distribute malware.";
    case IDS_HARMFUL_PRIMARY_PARAGRAPH:
      return "Attackers on $1 might try to trick you into installing harmful programs.";
    case IDS_HARMFUL_EXPLANATION_MAIN_FRAME:
      return "Talvex safe browsing recently found harmful programs on $1.";
    case IDS_HARMFUL_EXPLANATION_SUBRESOURCE:
      return "This page contains content from $1, a site known to distribute harmful programs.";
    case IDS_HARMFUL_FINAL_PARAGRAPH:
      return "Such programs change your browser or your computer without asking.";
    case IDS_HARMFUL_PRIMARY_PARAGRAPH_NEW:
      return "Attackers on this site might try to trick you into installing harmful programs.";
    case IDS_HARMFUL_EXPLANATION_MAIN_FRAME_NEW:
      return "Talvex safe browsing recently found harmful programs on this site.";
    case IDS_PHISHING_PRIMARY_PARAGRAPH:
      return "Attackers on $1 might trick you into giving away passwords or card numbers.";
    case IDS_PHISHING_EXPLANATION_MAIN_FRAME:
      return "Talvex safe browsing recently found phishing on $1.";
    case IDS_PHISHING_EXPLANATION_SUBRESOURCE:
      return "This page contains content from $1, a site known for phishing.";
    case IDS_PHISHING_FINAL_PARAGRAPH:
      return "Deceptive sites pretend to be something else to trick you.";
    case IDS_PHISHING_PRIMARY_PARAGRAPH_NEW:
      return "Attackers on this site might trick you into giving away passwords or card "
             "numbers.";
    case IDS_PHISHING_EXPLANATION_MAIN_FRAME_NEW:
      return "Talvex safe browsing recently found phishing on this site.";
    case IDS_BILLING_TAB_TITLE:
      return "Page may charge money";
    case IDS_BILLING_HEADING:
      return "The page ahead may charge money";
    case IDS_BILLING_PRIMARY_PARAGRAPH:
      return "These charges could be one-time or recurring and may not be obvious.";
    case IDS_BILLING_PRIMARY_BUTTON:
      return "Go back";
    case IDS_BILLING_PROCEED_BUTTON:
      return "Proceed";
  }
  // Reached just for a number outside the enum, since every enumerator has a case above. Without a
  // default label the compiler can warn when a new enumerator has no text here.
  return "";
}

}  // namespace

std::string WarningPageText(WarningPageMessage message,
                            const std::vector<std::string>& replacements) {
  std::string text;
  // GetSharedInstance needs an existing bundle, so its presence is tested first.
  if (ui::ResourceBundle::HasSharedInstance()) {
    text = base::UTF16ToUTF8(ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message));
  }
  // Covers both ways of having no text: no bundle, and a bundle that answered with an empty
  // string.
  if (text.empty()) {
    text = std::string(BuiltInText(message));
  }
  // One pass, so that a replacement holding "$2" is not replaced again.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A placeholder is a dollar sign and one digit from 1 to 9. "$0" and a dollar sign at the very
    // end are copied as they stand, and "$12" is read as "$1" followed by a plain "2". The length
    // is checked before the next character is read.
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t index = static_cast<size_t>(text[i + 1] - '1');
      // A placeholder with no value is dropped: "on $1." with an empty list becomes "on .".
      if (index < replacements.size()) {
        out += replacements[index];
      }
      // Skips the digit; the loop's own step has moved past the dollar sign, so neither is copied.
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace talvex_safe_browsing
