#include "browser/renderer_context_menu/zelko_render_view_context_menu.h"

#include "base/feature_list.h"
#include "base/strings/escape.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/autocomplete/classify_selection_text.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/resources/ipfs/ipfs_resources.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/views/text_recognition_dialog_view.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/models/image_model.h"

namespace {

// Reserved in the product's range; this menu never offers it.
constexpr int kReservedCommandId = 56004;

// The items' labels in the locale pack.
constexpr int kCopyCleanLinkLabelId = 56158;
constexpr int kForcePasteLabelId = 56402;
constexpr int kCopyTextFromImageLabelId = 56403;
constexpr int kImportToIpfsLabelId = 56404;
constexpr int kImportSelectedTextLabelId = 56405;
constexpr int kImportPageLabelId = 56406;
constexpr int kImportImageLabelId = 56407;
constexpr int kImportVideoLabelId = 56408;
constexpr int kImportAudioLabelId = 56409;
constexpr int kImportLinkLabelId = 56410;

std::u16string Label(int message_id) {
  return l10n_util::GetStringUTF16(message_id);
}

ui::ImageModel IpfsIcon() {
  return ui::ImageModel::FromResourceId(IDR_ZELKO_IPFS_ICON_PNG);
}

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
  InsertForcePaste();
  InsertCopyTextFromImage();
  InsertCopyCleanLink();
  InsertIpfsItems();
}

bool ZelkoRenderViewContextMenu::IpfsImportsApply() const {
  const PrefService* prefs = GetProfile() ? GetProfile()->GetPrefs() : nullptr;
  return prefs && !ipfs::IsIpfsDisabledByPolicy(prefs) &&
         base::FeatureList::IsEnabled(ipfs::features::kIpfs) &&
         prefs->FindPreference(ipfs::kIpfsResolveMethodPref) &&
         prefs->GetInteger(ipfs::kIpfsResolveMethodPref) == 2;
}

GURL ZelkoRenderViewContextMenu::GetPageURL() const {
  content::WebContents* tab = source_web_contents();
  content::NavigationEntry* entry = tab ? tab->GetController().GetLastCommittedEntry() : nullptr;
  if (!entry) {
    return GURL();
  }
  return entry->GetVirtualURL().is_empty() ? entry->GetURL() : entry->GetVirtualURL();
}

void ZelkoRenderViewContextMenu::InsertIpfsItems() {
  ui::SimpleMenuModel& model = menu_model();
  std::optional<size_t> inspect = model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_INSPECTELEMENT);
  if (!IpfsImportsApply() || !inspect) {
    return;
  }
  const content::ContextMenuParams& click = params();
  if (!click.selection_text.empty() &&
      click.media_type == content::ContextMenuDataMediaType::kNone) {
    model.InsertSeparatorAt(*inspect, ui::NORMAL_SEPARATOR);
    model.InsertItemAt(*inspect, IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS,
                       Label(kImportSelectedTextLabelId));
    model.SetIcon(*inspect, IpfsIcon());
    return;
  }
  const GURL page = GetPageURL();
  if (page.SchemeIsHTTPOrHTTPS() &&
      !ipfs::IsLocalNodeAPIURL(page.DeprecatedGetOriginAsURL(), ipfs::GetIpfsChannel())) {
    ipfs_submenu_model_.AddItem(IDC_CONTENT_CONTEXT_IMPORT_IPFS_PAGE, Label(kImportPageLabelId));
  }
  if (click.has_image_contents) {
    ipfs_submenu_model_.AddItem(IDC_CONTENT_CONTEXT_IMPORT_IMAGE_IPFS, Label(kImportImageLabelId));
  }
  if (click.media_type == content::ContextMenuDataMediaType::kVideo) {
    ipfs_submenu_model_.AddItem(IDC_CONTENT_CONTEXT_IMPORT_VIDEO_IPFS, Label(kImportVideoLabelId));
  }
  if (click.media_type == content::ContextMenuDataMediaType::kAudio) {
    ipfs_submenu_model_.AddItem(IDC_CONTENT_CONTEXT_IMPORT_AUDIO_IPFS, Label(kImportAudioLabelId));
  }
  if (!click.link_url.is_empty()) {
    ipfs_submenu_model_.AddItem(IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS, Label(kImportLinkLabelId));
  }
  if (ipfs_submenu_model_.GetItemCount() == 0) {
    return;
  }
  model.InsertSeparatorAt(*inspect, ui::NORMAL_SEPARATOR);
  model.InsertSubMenuAt(*inspect, IDC_CONTENT_CONTEXT_IMPORT_IPFS, Label(kImportToIpfsLabelId),
                        &ipfs_submenu_model_);
  model.SetIcon(*inspect, IpfsIcon());
}

bool ZelkoRenderViewContextMenu::IsIpfsCommandEnabled(int command_id) const {
  if (!IpfsImportsApply()) {
    return false;
  }
  const content::ContextMenuParams& click = params();
  switch (command_id) {
    case IDC_CONTENT_CONTEXT_IMPORT_IPFS:
      return true;
    case IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS:
      return !click.link_url.is_empty();
    case IDC_CONTENT_CONTEXT_IMPORT_IPFS_PAGE:
      return GetPageURL().SchemeIsHTTPOrHTTPS() && source_web_contents() &&
             source_web_contents()->IsSavable();
    case IDC_CONTENT_CONTEXT_IMPORT_IMAGE_IPFS:
      return click.has_image_contents;
    case IDC_CONTENT_CONTEXT_IMPORT_AUDIO_IPFS:
      return click.media_type == content::ContextMenuDataMediaType::kAudio;
    case IDC_CONTENT_CONTEXT_IMPORT_VIDEO_IPFS:
      return click.media_type == content::ContextMenuDataMediaType::kVideo;
    case IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS:
      return !click.selection_text.empty() &&
             click.media_type == content::ContextMenuDataMediaType::kNone;
    default:
      return false;
  }
}

void ZelkoRenderViewContextMenu::ExecuteIpfsCommand(int command_id) {
  content::WebContents* tab = source_web_contents();
  ipfs::IpfsTabHelper* controller = tab ? ipfs::IpfsTabHelper::FromWebContents(tab) : nullptr;
  if (!controller) {
    return;
  }
  const content::ContextMenuParams& click = params();
  switch (command_id) {
    case IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS:
      controller->ImportLinkToIpfs(click.link_url);
      return;
    case IDC_CONTENT_CONTEXT_IMPORT_IPFS_PAGE:
      controller->ImportCurrentPageToIpfs();
      return;
    case IDC_CONTENT_CONTEXT_IMPORT_IMAGE_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_AUDIO_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_VIDEO_IPFS:
      if (click.src_url.SchemeIsFile()) {
        // A local file is imported as a file, or not at all, and only once
        // the user has chosen it in the file dialog that opens on it.
        if (std::optional<base::FilePath> file = LocalMediaFile(click.src_url, GetPageURL())) {
          controller->ShowImportDialog(ui::SelectFileDialog::SELECT_OPEN_FILE, std::string(),
                                       *file);
        }
        return;
      }
      controller->ImportLinkToIpfs(click.src_url);
      return;
    case IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS:
      controller->ImportTextToIpfs(base::UTF16ToUTF8(click.selection_text));
      return;
    default:
      return;
  }
}

// static
std::optional<base::FilePath> ZelkoRenderViewContextMenu::LocalMediaFile(const GURL& media_url,
                                                                         const GURL& page_url) {
  if (!media_url.is_valid() || !media_url.SchemeIsFile() || !page_url.SchemeIsFile()) {
    return std::nullopt;
  }
  if (!media_url.host().empty() && media_url.host() != "localhost") {
    return std::nullopt;
  }
  const std::string path = base::UnescapeURLComponent(
      media_url.path(), base::UnescapeRule::SPACES |
                            base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
  // A decoded slash, a NUL or an escape left undecoded would name another
  // file than the address shows.
  if (path.empty() || path.front() != '/' || path.back() == '/' ||
      path.find('\0') != std::string::npos || path.find('%') != std::string::npos) {
    return std::nullopt;
  }
  return base::FilePath(path);
}

void ZelkoRenderViewContextMenu::InsertForcePaste() {
  ui::SimpleMenuModel& model = menu_model();
  if (std::optional<size_t> index =
          model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_PASTE_AND_MATCH_STYLE)) {
    model.InsertItemAt(*index + 1, IDC_CONTENT_CONTEXT_FORCE_PASTE, Label(kForcePasteLabelId));
  }
}

void ZelkoRenderViewContextMenu::ForcePaste() {
  content::WebContents* tab = source_web_contents();
  if (!tab) {
    return;
  }
  // One clipboard and no data rules in this build: the menu's frame reads
  // what any reader would.
  const std::optional<std::u16string>& text = ui::Clipboard::GetForCurrentThread()->ReadText();
  if (!text || text->empty()) {
    return;
  }
  // Typed in, not pasted: a page that refuses pastes cannot refuse this.
  tab->ReplaceSelection(*text);
}

void ZelkoRenderViewContextMenu::InsertCopyTextFromImage() {
  if (params().media_type != content::ContextMenuDataMediaType::kImage) {
    return;
  }
  ui::SimpleMenuModel& model = menu_model();
  if (std::optional<size_t> index =
          model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPYIMAGELOCATION)) {
    model.InsertItemAt(*index + 1, IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE,
                       Label(kCopyTextFromImageLabelId));
  }
}

void ZelkoRenderViewContextMenu::CopyTextFromImage() {
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromID(render_process_id(), render_frame_id());
  content::WebContents* tab = source_web_contents();
  if (!frame || !tab) {
    return;
  }
  // The menu is gone by the time the picture arrives; the tab may be too.
  frame->RequestImageAtPoint(
      params().x, params().y,
      base::BindOnce(
          [](base::WeakPtr<content::WebContents> tab, const gfx::Bitmap& image) {
            if (tab) {
              OpenTextRecognitionDialog(tab.get(), image);
            }
          },
          tab->GetWeakPtr()));
}

void ZelkoRenderViewContextMenu::InsertCopyCleanLink() {
  ui::SimpleMenuModel& model = menu_model();
  const GURL& link = params().link_url;
  if (!link.is_empty() && link.SchemeIsHTTPOrHTTPS()) {
    if (std::optional<size_t> index =
            model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPYLINKLOCATION)) {
      model.InsertItemAt(*index + 1, IDC_COPY_CLEAN_LINK, Label(kCopyCleanLinkLabelId));
    }
  }
  selection_url_ = ClassifySelectedText(params().selection_text);
  if (selection_url_.is_empty() || model.GetIndexOfCommandId(IDC_COPY_CLEAN_LINK)) {
    return;
  }
  if (std::optional<size_t> index = model.GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPY)) {
    model.InsertItemAt(*index + 1, IDC_COPY_CLEAN_LINK, Label(kCopyCleanLinkLabelId));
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
    case IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE:
      return params().has_image_contents;
    case IDC_CONTENT_CONTEXT_FORCE_PASTE:
      return RenderViewContextMenu::IsCommandIdEnabled(IDC_CONTENT_CONTEXT_PASTE_AND_MATCH_STYLE);
    case IDC_CONTENT_CONTEXT_IMPORT_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_IPFS_PAGE:
    case IDC_CONTENT_CONTEXT_IMPORT_IMAGE_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_AUDIO_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_VIDEO_IPFS:
    case IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS:
      return IsIpfsCommandEnabled(command_id);
    default:
      return RenderViewContextMenu::IsCommandIdEnabled(command_id);
  }
}

void ZelkoRenderViewContextMenu::ExecuteCommand(int command_id, int event_flags) {
  if (command_id >= IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS &&
      command_id <= IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS) {
    if (IsIpfsCommandEnabled(command_id)) {
      ExecuteIpfsCommand(command_id);
    }
    return;
  }
  if (command_id == IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE) {
    CopyTextFromImage();
    return;
  }
  if (command_id == IDC_CONTENT_CONTEXT_FORCE_PASTE) {
    if (IsCommandIdEnabled(command_id)) {
      ForcePaste();
    }
    return;
  }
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
