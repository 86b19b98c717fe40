#include "components/security_interstitials/content/security_interstitial_page.h"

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

std::string SecurityInterstitialPage::GetHTMLTemplate() const {
  return "<!doctype html><html><head><title>$i18n{tabTitle}</title></head><body>"
         "<h1>$i18n{heading}</h1><p>$i18n{primaryParagraph}</p>"
         "<script>loadTimeData.data = $LOAD_TIME_DATA;</script></body></html>";
}

std::string SecurityInterstitialPage::GetHTMLContents() {
  base::Value::Dict strings;
  PopulateInterstitialStrings(strings);
  std::string html = GetHTMLTemplate();
  for (const auto& [key, value] : strings) {
    const std::string placeholder = "$i18n{" + key + "}";
    const std::string text = value.is_string() ? base::EscapeForHTML(value.GetString()) : std::string();
    for (size_t at = html.find(placeholder); at != std::string::npos;
         at = html.find(placeholder, at + text.size())) {
      html.replace(at, placeholder.size(), text);
    }
  }
  std::string json;
  if (!base::JSONWriter::Write(strings, &json)) {
    json = "{}";
  }
  // Keep "</script>" in a string from ending the script.
  for (size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 3)) {
    json.replace(at, 2, "<\\/");
  }
  const std::string marker = "$LOAD_TIME_DATA";
  if (size_t at = html.find(marker); at != std::string::npos) {
    html.replace(at, marker.size(), json);
  }
  // The templates' scripts fill in the page's load-time object: it is there
  // before the first of them runs.
  const std::string definition = "<script>var loadTimeData = {data: {}};</script>";
  const size_t head = html.find("<head>");
  html.insert(head == std::string::npos ? 0 : head + std::string_view("<head>").size(),
              definition);
  return html;
}

}  // namespace security_interstitials
