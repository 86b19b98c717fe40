/*
 * Connects a shields page with the bubble that shows it. The manager keeps the page's name and
 * size until CreateContentsWrapper builds the wrapper from them. The wrapper then passes its host
 * to the page's controller as a weak pointer.
 */
#include "browser/ui/views/shields/shields_panel_bubble.h"

#include <utility>

#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/ui/webui/shields/cookie_list_opt_in_ui.h"
#include "browser/ui/webui/shields/shields_panel_ui.h"
#include "components/l10n/common/locale_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

// While the base constructor runs, virtual calls do not reach this class's
// HandEmbedderToController, so the body calls it once itself.
ShieldsBubbleContentsWrapper::ShieldsBubbleContentsWrapper(const GURL& url, Profile* profile,
                                                           std::string webui_name,
                                                           gfx::Size preferred_size)
    : WebUIContentsWrapper(url, profile, std::move(webui_name), /*esc_closes_ui=*/true,
                           preferred_size) {
  // The page may have started before this class was made.
  HandEmbedderToController();
}

ShieldsBubbleContentsWrapper::~ShieldsBubbleContentsWrapper() = default;

void ShieldsBubbleContentsWrapper::HandEmbedderToController() {
  // Both the current and the pending controller are tried, and either may be null.
  for (content::WebUIController* controller : {GetWebUIController(), GetPendingWebUIController()}) {
    if (!controller) {
      continue;
    }
    // GetAs gives null for a controller of another type, so a page that is neither the panel nor
    // the offer is left alone.
    if (ShieldsPanelWebUI* panel = controller->GetAs<ShieldsPanelWebUI>()) {
      panel->set_embedder(host_weak());
    } else if (CookieListOptInWebUI* offer = controller->GetAs<CookieListOptInWebUI>()) {
      offer->set_embedder(host_weak());
    }
  }
}

namespace {

// The feature's name, for the task manager.
std::u16string PanelTitle() {
  // Without a shared bundle there is nowhere to look the text up, so the label is empty.
  return ui::ResourceBundle::HasSharedInstance()
             ? zelko_l10n::GetLocalizedStringUTF16(
                   talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TITLE)
             : std::u16string();
}

}  // namespace

ShieldsPanelBubbleManager::ShieldsPanelBubbleManager(views::View* anchor, Profile* profile,
                                                     const GURL& page_url)
    : ShieldsPanelBubbleManager(anchor, profile, page_url, PanelTitle(), kPanelWebUIName,
                                gfx::Size(kPanelWidth, kPanelHeight)) {}

// The label goes straight to the base; only the name and size are stored here. The page is not
// force-loaded on creation.
ShieldsPanelBubbleManager::ShieldsPanelBubbleManager(views::View* anchor, Profile* profile,
                                                     const GURL& page_url,
                                                     std::u16string task_manager_label,
                                                     std::string webui_name, gfx::Size size)
    : WebUIBubbleManager(anchor, profile, page_url, std::move(task_manager_label),
                         /*force_load_on_create=*/false),
      webui_name_(std::move(webui_name)),
      size_(size) {}

ShieldsPanelBubbleManager::~ShieldsPanelBubbleManager() = default;

// Null while no wrapper is cached, as before the first showing.
content::WebContents* ShieldsPanelBubbleManager::contents() const {
  WebUIContentsWrapper* wrapper = cached_contents_wrapper();
  return wrapper ? wrapper->web_contents() : nullptr;
}

// The stored name is copied, not moved, so the manager still has it if another wrapper is needed.
std::unique_ptr<WebUIContentsWrapper> ShieldsPanelBubbleManager::CreateContentsWrapper() {
  return std::make_unique<ShieldsBubbleContentsWrapper>(webui_url(), profile(), webui_name_,
                                                        size_);
}
