/*
 * Builds the context menu for one right click and carries out the chosen command. Init runs
 * InitMenu, which appends sections according to the click's parameters; for selected text this
 * also classifies the selection and stores the URL it leads to. IsCommandIdEnabled later judges
 * the items from the same parameters, the stored URL and the current clipboard. ExecuteCommand
 * asks it again before acting, then copies text or opens a tab beside the source tab.
 */
#include "redoze/browser/renderer_context_menu/render_view_context_menu.h"

#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/autocomplete/autocomplete_classifier_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/clipboard/clipboard.h"

namespace {

// How much of the selection a search item's label shows.
constexpr size_t kMaxSelectionLabelLength = 50;

// Covers the ASCII white space characters and the no-break space; other Unicode spaces count as
// text.
bool IsWhitespace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
         c == 0x00A0;
}

// Copied from the menu's frame (the page's own when the frame gave none).
void CopyToClipboard(const std::u16string& text, const content::ContextMenuParams& params) {
  // The writer commits to the clipboard when it is destroyed, so the text and its source go out
  // together at the end of the function.
  ui::ScopedClipboardWriter writer;
  writer.WriteText(text);
  writer.SetDataSource(params.frame_url.is_valid() ? params.frame_url : params.page_url,
                       params.page_url);
}

}  // namespace

// Copies the parameters and ids and keeps no reference to the frame, which may go away while the
// menu is open. The profile is a plain pointer and has to outlive the menu.
RenderViewContextMenu::RenderViewContextMenu(content::RenderFrameHost& render_frame_host,
                                             const content::ContextMenuParams& params)
    : params_(params),
      source_web_contents_(render_frame_host.GetWebContents()->GetWeakPtr()),
      profile_(Profile::FromBrowserContext(render_frame_host.GetBrowserContext())),
      render_process_id_(render_frame_host.GetProcessId()),
      render_frame_id_(render_frame_host.GetFrameTreeNodeId()) {}

RenderViewContextMenu::~RenderViewContextMenu() = default;

void RenderViewContextMenu::Init() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Virtual, so an embedder's items are built here. Called from the constructor, it would not
  // reach the override.
  InitMenu();
}

// The sections add up: a right click on a linked image gives the two link items, Copy Image
// Address, a separator and Inspect.
void RenderViewContextMenu::InitMenu() {
  if (params_.link_url.is_valid()) {
    AppendLinkItems();
  }
  if (params_.media_type != content::ContextMenuDataMediaType::kNone) {
    AppendMediaItems();
  }
  // An editable field takes precedence over a selection within it, so Copy appears once and no
  // search item is offered there.
  if (params_.is_editable) {
    AppendEditableItems();
  } else if (!params_.selection_text.empty()) {
    AppendSelectionItems();
  }
  // On a bare spot of the page nothing precedes Inspect, and the menu must not open with a
  // separator.
  if (menu_model_.GetItemCount() > 0) {
    menu_model_.AddSeparator(ui::NORMAL_SEPARATOR);
  }
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_INSPECTELEMENT, u"Inspect");
}

void RenderViewContextMenu::AppendLinkItems() {
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_OPENLINKNEWTAB, u"Open Link in New Tab");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPYLINKLOCATION, u"Copy Link Address");
}

void RenderViewContextMenu::AppendMediaItems() {
  if (params_.media_type == content::ContextMenuDataMediaType::kImage) {
    menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPYIMAGELOCATION, u"Copy Image Address");
  }
}

void RenderViewContextMenu::AppendEditableItems() {
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_CUT, u"Cut");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPY, u"Copy");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_PASTE, u"Paste");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_PASTE_AND_MATCH_STYLE,
                      u"Paste and Match Style");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_SELECTALL, u"Select All");
}

void RenderViewContextMenu::AppendSelectionItems() {
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPY, u"Copy");
  AppendSearchProvider();
}

// A space is only noted when white space is met and written when the next visible character
// arrives, so trailing space is dropped. Leading space is never noted because `normalized` is
// still empty. For example, "  a \n b " becomes "a b".
std::u16string RenderViewContextMenu::NormalizeSelection(const std::u16string& text) {
  std::u16string normalized;
  bool in_space = false;
  for (char16_t c : text) {
    if (IsWhitespace(c)) {
      in_space = !normalized.empty();
      continue;
    }
    if (in_space) {
      normalized += u' ';
      in_space = false;
    }
    normalized += c;
  }
  return normalized;
}

// Also records in selection_is_url_ whether the match is a destination rather than a search, which
// AppendSearchProvider reads right after the call. That field is private, so an embedder's
// override that does not call this one leaves it false and its URL is offered as a search.
GURL RenderViewContextMenu::GetSelectionNavigationURL(const std::u16string& text) {
  AutocompleteClassifier* classifier = AutocompleteClassifierFactory::GetForProfile(profile_);
  if (!classifier) {
    return GURL();
  }
  AutocompleteMatch match;
  classifier->Classify(text, /*prefer_keyword=*/false, /*allow_exact_keyword_match=*/false,
                       metrics::PageClassification::INVALID_SPEC, &match,
                       /*alternate_nav_url=*/nullptr);
  selection_is_url_ = !AutocompleteMatch::IsSearchType(match.type);
  return match.destination_url;
}

void RenderViewContextMenu::AppendSearchProvider() {
  const std::u16string text = NormalizeSelection(params_.selection_text);
  if (text.empty()) {
    return;
  }
  selection_is_url_ = false;
  selection_navigation_url_ = GetSelectionNavigationURL(text);
  if (!selection_navigation_url_.is_valid()) {
    // An invalid GURL can still hold text, so it is replaced by an empty one to keep the
    // accessor's promise.
    selection_navigation_url_ = GURL();
    return;
  }
  if (selection_is_url_) {
    menu_model_.AddItem(IDC_CONTENT_CONTEXT_GOTOURL,
                        u"Go to " + base::UTF8ToUTF16(selection_navigation_url_.spec()));
    return;
  }
  // Only the label is shortened; the URL was made from the whole text. A selection of 60 units
  // shows the first 50 and an ellipsis, one of exactly 50 is shown in full.
  std::u16string shown = text.substr(0, kMaxSelectionLabelLength);
  if (shown.size() < text.size()) {
    shown += u"\u2026";
  }
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_SEARCHWEBFOR, u"Search for \u201C" + shown + u"\u201D");
}

// Ids not listed here are reported as disabled, so an embedder has to answer for its own before
// passing the rest on.
bool RenderViewContextMenu::IsCommandIdEnabled(int command_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (command_id) {
    case IDC_CONTENT_CONTEXT_OPENLINKNEWTAB:
    case IDC_CONTENT_CONTEXT_COPYLINKLOCATION:
      return params_.link_url.is_valid();
    case IDC_CONTENT_CONTEXT_COPYIMAGELOCATION:
      return params_.src_url.is_valid();
    case IDC_CONTENT_CONTEXT_COPY:
      return !params_.selection_text.empty();
    case IDC_CONTENT_CONTEXT_CUT:
      return (params_.edit_flags & content::kCanCut) != 0;
    case IDC_CONTENT_CONTEXT_PASTE:
    case IDC_CONTENT_CONTEXT_PASTE_AND_MATCH_STYLE: {
      const std::optional<std::u16string>& text =
          ui::Clipboard::GetForCurrentThread()->ReadText();
      // Both the field's permission and non-empty clipboard text are needed; a clipboard holding
      // only an image leaves both paste items disabled.
      return (params_.edit_flags & content::kCanPaste) != 0 && text && !text->empty();
    }
    case IDC_CONTENT_CONTEXT_SELECTALL:
      return (params_.edit_flags & content::kCanSelectAll) != 0;
    case IDC_CONTENT_CONTEXT_SEARCHWEBFOR:
    case IDC_CONTENT_CONTEXT_GOTOURL:
      return selection_navigation_url_.is_valid();
    // No developer tools in this build.
    case IDC_CONTENT_CONTEXT_INSPECTELEMENT:
    default:
      return false;
  }
}

void RenderViewContextMenu::ExecuteCommand(int command_id, int event_flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Checked again because the answer can change after the menu is shown, as with the clipboard.
  // The call is virtual, so an embedder's override decides here too.
  if (!IsCommandIdEnabled(command_id)) {
    return;
  }
  switch (command_id) {
    case IDC_CONTENT_CONTEXT_OPENLINKNEWTAB:
      OpenURLInNewTab(params_.link_url);
      return;
    case IDC_CONTENT_CONTEXT_COPYLINKLOCATION:
      CopyToClipboard(base::UTF8ToUTF16(params_.link_url.spec()), params_);
      return;
    case IDC_CONTENT_CONTEXT_COPYIMAGELOCATION:
      CopyToClipboard(base::UTF8ToUTF16(params_.src_url.spec()), params_);
      return;
    case IDC_CONTENT_CONTEXT_COPY:
      // Copies the selection as it was made, line breaks included; the normalised form serves only
      // the search and go-to items.
      CopyToClipboard(params_.selection_text, params_);
      return;
    case IDC_CONTENT_CONTEXT_SEARCHWEBFOR:
    case IDC_CONTENT_CONTEXT_GOTOURL:
      OpenURLInNewTab(selection_navigation_url_);
      return;
    default:
      // Editing commands reach the page through its own key handling,
      // which this build's pages have not.
      return;
  }
}

// static
Browser* RenderViewContextMenu::FindBrowserWithTab(const content::WebContents* contents) {
  // The leading :: selects the free function; without it this function would call itself.
  return ::FindBrowserWithTab(contents);
}

void RenderViewContextMenu::OpenURLInNewTab(const GURL& url) {
  content::WebContents* source = source_web_contents();
  Browser* browser = FindBrowserWithTab(source);
  if (!browser || !url.is_valid()) {
    return;
  }
  const int index = browser->tab_strip_model()->GetIndexOfWebContents(source);
  // A source tab at index 2 puts the new one at 3, directly to its right.
  browser->AddTabAt(url, index + 1, /*foreground=*/true);
}
