/*
 * Adds clean-link copying and direct paste-and-search to the platform's address field.
 * GetSelectionCopyURL() decides for the context menu, the shortcut shown there and the copy
 * command; GetClipboardTextForPasteAndSearch() decides for both the label and the action of
 * paste-and-go. Sharing these two queries keeps what the menu shows in step with what a command
 * does. When a query yields nothing, the overrides fall back to OmniboxViewViews. Results are not
 * cached, so selection and clipboard are read afresh.
 */
#include "browser/ui/views/omnibox/zelko_omnibox_view_views.h"

#include "base/feature_list.h"
#include "browser/mac/zelko_app_controller.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "browser/ui/views/omnibox/zelko_omnibox_popup_view_views.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/base/l10n/l10n_util.h"

namespace {

// The most recently activated window that is not closing.
Browser* LastActiveBrowser() {
  const auto& closing = BrowserList::GetInstance()->currently_closing_browsers();
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (!closing.contains(browser)) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

ZelkoOmniboxViewViews::ZelkoOmniboxViewViews(LocationBarView* location_bar,
                                             bool popup_window_mode)
    : OmniboxViewViews(location_bar, popup_window_mode) {}

ZelkoOmniboxViewViews::~ZelkoOmniboxViewViews() = default;

std::unique_ptr<OmniboxPopupViewViews> ZelkoOmniboxViewViews::CreatePopupView() {
  return std::make_unique<ZelkoOmniboxPopupViewViews>(this, controller(), location_bar());
}

std::optional<GURL> ZelkoOmniboxViewViews::GetSelectionCopyURL() const {
  OmniboxEditModel* edit = model();
  std::u16string text = GetSelectedText();
  if (!edit || text.empty()) {
    return std::nullopt;
  }
  GURL url;
  bool write_url = false;
  // The selection's start lies after its end when the user drags backwards, so the smaller one is
  // passed. The platform sets write_url if this selection would be copied as an address: a whole
  // address yields its URL, while "just" out of "just words" leaves it false.
  edit->AdjustTextForCopy(std::min(selection_start(), selection_end()), &text, &url, &write_url);
  if (!write_url) {
    return std::nullopt;
  }
  return url;
}

void ZelkoOmniboxViewViews::CopyCleanLinkFromSelection() {
  const std::optional<GURL> url = GetSelectionCopyURL();
  if (!url) {
    return;
  }
  // This call and OnAfterPossibleChange() form a pair around the copy; a return between them would
  // leave the change tracking half done.
  OnBeforePossibleChange();
  if (Browser* browser = LastActiveBrowser()) {
    zelko::CopySanitizedURL(browser, *url);
  }
  OnAfterPossibleChange(/*allow_keyword_ui_change=*/true);
}

void ZelkoOmniboxViewViews::UpdateContextMenu(ui::SimpleMenuModel* menu) {
  OmniboxViewViews::UpdateContextMenu(menu);
  const std::optional<GURL> url = GetSelectionCopyURL();
  if (!url || !url->SchemeIsHTTPOrHTTPS()) {
    return;
  }
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    if (menu->GetCommandIdAt(i) == kCopy) {
      menu->InsertItemAt(i + 1, kCopyCleanLinkCommand,
                         omnibox_ui::LocalizedString(kCopyCleanLinkLabelId));
      // Stops at the first Copy entry, so one item is inserted; a menu without Copy gets none.
      return;
    }
  }
}

bool ZelkoOmniboxViewViews::GetAcceleratorForMenuCommand(int command_id,
                                                         ui::Accelerator* accelerator) const {
  if (base::FeatureList::IsEnabled(zelko_app::kCopyCleanLinkByDefault) &&
      GetSelectionCopyURL()) {
    if (command_id == kCopy) {
      // With the feature on, Command+C belongs to the clean-link item, because
      // ExecuteTextEditCommand() then makes the copy command write the clean link. Both use the
      // same condition and have to change together.
      return false;
    }
    if (command_id == kCopyCleanLinkCommand) {
      *accelerator = ui::Accelerator(ui::VKEY_C, ui::EF_COMMAND_DOWN);
      return true;
    }
  }
  return OmniboxViewViews::GetAcceleratorForMenuCommand(command_id, accelerator);
}

void ZelkoOmniboxViewViews::ExecuteTextEditCommand(int command) {
  if (base::FeatureList::IsEnabled(zelko_app::kCopyCleanLinkByDefault) &&
      command == kTextEditCopy && GetSelectionCopyURL()) {
    CopyCleanLinkFromSelection();
    return;
  }
  OmniboxViewViews::ExecuteTextEditCommand(command);
}

std::optional<std::u16string> ZelkoOmniboxViewViews::GetClipboardTextForPasteAndSearch() const {
  // Confidential data (a password another program copied) is never sent
  // to a search engine on its own; the plain paste-and-go handles it.
  if (ui::Clipboard::GetForCurrentThread()->IsMarkedByOriginatorAsConfidential()) {
    return std::nullopt;
  }
  const std::optional<std::u16string> text = GetClipboardText();
  OmniboxEditModel* edit = model();
  if (!text || text->empty() || !edit || !edit->autocomplete_classifier()) {
    return std::nullopt;
  }
  AutocompleteMatch match;
  // Fills `match` with the default reading of the text. An address gets a type that is not a
  // search and is left to the platform's paste-and-go.
  edit->autocomplete_classifier()->Classify(*text, false, false, edit->GetPageClassification(),
                                            &match, nullptr);
  if (!AutocompleteMatch::IsSearchType(match.type)) {
    return std::nullopt;
  }
  return text;
}

// static
std::u16string ZelkoOmniboxViewViews::TruncateForLabel(const std::u16string& text) {
  if (text.size() <= kPasteSearchLabelLength) {
    return text;
  }
  // The search for a space starts at index 49, so that the cut plus the one-character ellipsis
  // stays within 50. A 67-character text whose last space up to there is at index 48 is cut to 48
  // characters and shown as 49. Without a space, or with just one at index 0, which would leave
  // the ellipsis alone, the cut falls at 49.
  size_t cut = text.rfind(u' ', kPasteSearchLabelLength - 1);
  if (cut == std::u16string::npos || cut == 0) {
    cut = kPasteSearchLabelLength - 1;
  }
  return text.substr(0, cut) + u"\u2026";
}

std::u16string ZelkoOmniboxViewViews::GetLabelForCommandId(int command_id) const {
  if (command_id == kPasteAndGo) {
    // ExecuteCommand() reads the clipboard again, so the text searched for is the one present at
    // that time, not necessarily the one in this label.
    if (const std::optional<std::u16string> text = GetClipboardTextForPasteAndSearch()) {
      return l10n_util::GetStringFUTF16(IDS_OMNIBOX_PASTE_AND_SEARCH, TruncateForLabel(*text));
    }
  }
  return OmniboxViewViews::GetLabelForCommandId(command_id);
}

bool ZelkoOmniboxViewViews::PasteAndSearch(const std::u16string& text) {
  OmniboxEditModel* edit = model();
  TemplateURLService* service = edit ? edit->GetTemplateURLService() : nullptr;
  const TemplateURL* engine = nullptr;
  if (service) {
    // Before the service has loaded its engines, the initial default is used, so the command does
    // not have to wait.
    engine = service->loaded() ? service->GetDefaultSearchProvider()
                               : service->initial_default_search_provider();
  }
  // The whole pasted text is searched for; only the label is shortened.
  const GURL url =
      engine ? engine->ReplaceSearchTerms(text, service->search_terms_data()) : GURL();
  Browser* browser = location_bar()->browser();
  content::WebContents* active =
      browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
  // No engine leaves the URL empty and therefore invalid; that, or a missing tab, returns false,
  // and ExecuteCommand() then runs the platform's paste-and-go.
  if (!url.is_valid() || !active) {
    return false;
  }
  content::OpenURLParams params(url, content::Referrer(), WindowOpenDisposition::CURRENT_TAB,
                                ui::PAGE_TRANSITION_GENERATED, /*is_renderer_initiated=*/false);
  active->OpenURL(params);
  return true;
}

void ZelkoOmniboxViewViews::ExecuteCommand(int command_id, int event_flags) {
  if (command_id == kPasteAndGo) {
    const std::optional<std::u16string> text = GetClipboardTextForPasteAndSearch();
    if (text && PasteAndSearch(*text)) {
      return;
    }
  }
  OmniboxViewViews::ExecuteCommand(command_id, event_flags);
}

BEGIN_METADATA(ZelkoOmniboxViewViews, "browser/ui/views/omnibox/zelko_omnibox_view_views")
