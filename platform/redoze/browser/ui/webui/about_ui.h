// The about pages of the page scheme: "redoze://redoze-urls/" lists the
// browser's internal pages, with a link for each page that is served;
// "redoze://credits/" and "redoze://terms/" are short fixed texts. The
// embedder adds its own hosts to the list and may rewrite the finished
// list page.
//
// Owned by its WebUI; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_ABOUT_UI_H_
#define REDOZE_BROWSER_UI_WEBUI_ABOUT_UI_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "content/public/browser/web_ui_controller.h"

class AboutUI : public content::WebUIController {
 public:
  static constexpr char kRedozeURLsHost[] = "redoze-urls";
  static constexpr char kCreditsHost[] = "credits";
  static constexpr char kTermsHost[] = "terms";

  static bool IsAboutHost(std::string_view host);

  // The listed hosts: the platform's, in its order, with the embedder's
  // additions.
  static std::vector<std::string> GetInternalPageHosts();
  // The list page for `hosts`; `is_served` says which get a link.
  static std::string BuildRedozeURLsPage(const std::vector<std::string>& hosts,
                                         const base::RepeatingCallback<bool(std::string_view)>& is_served);

  AboutUI(content::WebUI* web_ui, std::string_view host);
  AboutUI(const AboutUI&) = delete;
  AboutUI& operator=(const AboutUI&) = delete;
  ~AboutUI() override;
};

#endif  // REDOZE_BROWSER_UI_WEBUI_ABOUT_UI_H_
