#include "browser/renderer_context_menu/zelko_render_view_context_menu.h"

#include "browser/autocomplete/classify_selection_text.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// Reserved in the product's range; this menu never offers it.
constexpr int kReservedCommandId = 56004;

}  // namespace

ZelkoRenderViewContextMenu::ZelkoRenderViewContextMenu(
    content::RenderFrameHost& render_frame_host, const content::ContextMenuParams& params)
    : RenderViewContextMenu(render_frame_host, params) {}

ZelkoRenderViewContextMenu::~ZelkoRenderViewContextMenu() = default;

GURL ZelkoRenderViewContextMenu::ClassifySelectedText(const std::u16string& text) const {
  if (text.empty() || !GetProfile()) {
    return GURL();
  }
  AutocompleteMatch match = ClassifySelectionText(GetProfile(), text);
  if (match.type != AutocompleteMatchType::URL_WHAT_YOU_TYPED ||
      !match.destination_url.is_valid()) {
    return GURL();
  }
  return match.destination_url;
}

void ZelkoRenderViewContextMenu::InitMenu() {
  RenderViewContextMenu::InitMenu();
  InsertCopyCleanLink();
}

void ZelkoRenderViewContextMenu::InsertCopyCleanLink() {
  ui::SimpleMenuModel& model = menu_model();
  const GURL& link = params().link_url;
  if (!link.is_empty() && link.SchemeIsHTTPOrHTTPS()) {
    if (std::optional<size_t> index =
            model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPYLINKLOCATION)) {
      model.InsertItemAt(*index + 1, IDC_COPY_CLEAN_LINK, u"Copy Clean Link");
    }
  }
  selection_url_ = ClassifySelectedText(params().selection_text);
  if (selection_url_.is_empty() || model.GetIndexOfCommandId(IDC_COPY_CLEAN_LINK)) {
    return;
  }
  if (std::optional<size_t> index = model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPY)) {
    model.InsertItemAt(*index + 1, IDC_COPY_CLEAN_LINK, u"Copy Clean Link");
  }
}

GURL ZelkoRenderViewContextMenu::GetSelectionNavigationURL(const std::u16string& text) {
  GURL url = RenderViewContextMenu::GetSelectionNavigationURL(text);
  // A private or Tor window reads the selection only by the product's rules.
  if (GetProfile() && GetProfile()->IsOffTheRecord() && url.is_valid()) {
    AutocompleteMatch match = ClassifySelectionText(GetProfile(), text);
    return match.destination_url;
  }
  return url;
}

bool ZelkoRenderViewContextMenu::IsCommandIdEnabled(int command_id) const {
  switch (command_id) {
    case kReservedCommandId:
      return false;
    case IDC_COPY_CLEAN_LINK:
      return params().link_url.is_valid() || selection_url_.is_valid();
    default:
      return RenderViewContextMenu::IsCommandIdEnabled(command_id);
  }
}

void ZelkoRenderViewContextMenu::ExecuteCommand(int command_id, int event_flags) {
  if (command_id != IDC_COPY_CLEAN_LINK) {
    RenderViewContextMenu::ExecuteCommand(command_id, event_flags);
    return;
  }
  const GURL& url = params().link_url.is_valid() ? params().link_url : selection_url_;
  if (!url.is_valid()) {
    return;
  }
  // Without the window that holds the tab nothing is copied.
  if (Browser* browser = FindBrowserWithTab(source_web_contents())) {
    zelko::CopySanitizedURL(browser, url);
  }
}
