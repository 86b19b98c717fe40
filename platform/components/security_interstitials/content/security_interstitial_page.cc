/*
 * Builds a warning page's HTML by replacing markers in one string. GetHTMLContents collects the
 * strings from the subclass, then puts in the buttons, the escaped texts, the JSON, the click
 * script and the load-time object, in that order. The buttons come first because their labels are
 * placeholders that the next step fills. A template from an override takes the same path, and
 * markers it lacks are skipped.
 */
#include "components/security_interstitials/content/security_interstitial_page.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/json/json_writer.h"
#include "base/strings/escape.h"

namespace security_interstitials {

SecurityInterstitialPage::SecurityInterstitialPage(
    content::WebContents* web_contents, const GURL& request_url,
    std::unique_ptr<SecurityInterstitialControllerClient> controller)
    : web_contents_(web_contents), request_url_(request_url), controller_(std::move(controller)) {}

SecurityInterstitialPage::~SecurityInterstitialPage() = default;

namespace {

// The buttons the plain template offers, for the strings a page gives:
// (string key, command number).
constexpr std::pair<const char*, int> kCommandButtons[] = {{"goBackText", 0},
                                                           {"proceedAnywayText", 1}};
constexpr char kCommandButtonsMarker[] = "$COMMAND_BUTTONS";

// Every element with a "data-command" number sends that command through
// the platform's warning-page object when clicked.
constexpr char kCommandScript[] =
    "<script>(() => {"
    "const names = ['dontProceed', 'proceed', 'showMoreSection', 'openHelpCenter',"
    "'openDiagnostic', 'reload', 'openDateSettings', 'openLogin', 'doReport', 'dontReport',"
    "'openReportingPrivacy', 'openWhitepaper', 'reportPhishingError',"
    "'openEnhancedProtectionSettings'];"
    "const elements = document.querySelectorAll('[data-command]');"
    "for (let i = 0; i < elements.length; ++i) {"
    "const name = names[Number(elements[i].getAttribute('data-command'))];"
    "if (name) elements[i].addEventListener('click', () => "
    "certificateErrorPageController[name]());"
    "}})();</script>";

}  // namespace

std::string SecurityInterstitialPage::GetHTMLTemplate() const {
  return std::string("<!doctype html><html><head><title>$i18n{tabTitle}</title></head><body>"
                     "<h1>$i18n{heading}</h1><p>$i18n{primaryParagraph}</p>") +
         kCommandButtonsMarker +
         "<script>loadTimeData.data = $LOAD_TIME_DATA;</script></body></html>";
}

std::string SecurityInterstitialPage::GetHTMLContents() {
  base::Value::Dict strings;
  PopulateInterstitialStrings(strings);
  std::string html = GetHTMLTemplate();
  if (size_t at = html.find(kCommandButtonsMarker); at != std::string::npos) {
    std::string buttons;
    for (const auto& [key, command] : kCommandButtons) {
      // A button depends on its string: a page that sets no "proceedAnywayText" gets no proceed
      // button from this marker.
      if (strings.FindString(key)) {
        buttons += "<button data-command=\"" + std::to_string(command) + "\">$i18n{" +
                   std::string(key) + "}</button>";
      }
    }
    html.replace(at, std::string_view(kCommandButtonsMarker).size(), buttons);
  }
  for (const auto& [key, value] : strings) {
    const std::string placeholder = "$i18n{" + key + "}";
    // A value that is not a string shows as empty text here but keeps its value in the JSON below.
    const std::string text = value.is_string() ? base::EscapeForHTML(value.GetString()) : std::string();
    for (size_t at = html.find(placeholder); at != std::string::npos;
         at = html.find(placeholder, at + text.size())) {
      // The search resumes behind the inserted text; a string that contained its own placeholder
      // would otherwise be found again without end.
      html.replace(at, placeholder.size(), text);
    }
  }
  std::string json;
  if (!base::JSONWriter::Write(strings, &json)) {
    // An empty object keeps the assignment in the template valid script.
    json = "{}";
  }
  // Keep "</script>" in a string from ending the script.
  for (size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 3)) {
    // Script reads "<\/" in a string as "</", so the text is unchanged. The replacement is three
    // characters long, hence the step of 3.
    json.replace(at, 2, "<\\/");
  }
  const std::string marker = "$LOAD_TIME_DATA";
  // Filled after the placeholder loop, so that "$i18n{...}" inside a JSON string stays as it is.
  // Just the first marker is replaced.
  if (size_t at = html.find(marker); at != std::string::npos) {
    html.replace(at, marker.size(), json);
  }
  // The pages' command buttons, wired once the document is there.
  if (html.find("data-command=") != std::string::npos) {
    // The script looks for its elements as soon as it runs, so it has to stand after the buttons:
    // before the last "</body>", or at the end without one. A number is an index into its list of
    // names (1 calls proceed), so that list must keep the order of the numbers in
    // InterstitialCommandsHostBase.
    const size_t end = html.rfind("</body>");
    html.insert(end == std::string::npos ? html.size() : end, kCommandScript);
  }
  // The templates' scripts fill in the page's load-time object: it is there
  // before the first of them runs.
  const std::string definition = "<script>var loadTimeData = {data: {}};</script>";
  // The match is exact: a head tag with attributes is not found, and the definition then goes to
  // the very start.
  const size_t head = html.find("<head>");
  html.insert(head == std::string::npos ? 0 : head + std::string_view("<head>").size(),
              definition);
  return html;
}

}  // namespace security_interstitials
