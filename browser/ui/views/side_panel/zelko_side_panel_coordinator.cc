/*
 * Decides which side panel a window opens and guards the steps around showing it, leaving the
 * display itself to the base class. Construction registers entries and their actions in the
 * window. Show then settles on an id, stores it as last used and hands it to the base class, which
 * comes back through PopulateSidePanel, where an entry without an action is turned away. Tab
 * switches go through OnTabStripModelChanged, which raises a flag on the sidebar container for the
 * length of the base call. Panel contents hold a weak pointer to the coordinator for their close
 * callback, so they may outlive it.
 */
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"

#include <string>

#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/side_panel/zelko_bookmarks_side_panel_view.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/label.h"
#include "ui/views/widget/widget.h"

namespace {

std::u16string EntryTitle(sidebar::SidePanelEntryId id) {
  switch (id) {
    case sidebar::SidePanelEntryId::kReadingList:
      return sidebar::SidebarString(sidebar::kReadingListTitleMessage);
    case sidebar::SidePanelEntryId::kBookmarks:
      return sidebar::SidebarString(sidebar::kBookmarksTitleMessage);
    case sidebar::SidePanelEntryId::kPlaylist:
      return sidebar::SidebarString(sidebar::kPlaylistTitleMessage);
    case sidebar::SidePanelEntryId::kChatUI:
      return l10n_util::GetStringUTF16(IDS_SIDE_PANEL_CHAT);
    default:
      return u"";
  }
}

// The product's actions for its own panels (their place in the browser's
// action table, from its first id).
constexpr actions::ActionId kPlaylistSidePanelAction = actions::kActionsStart + 2;
constexpr actions::ActionId kChatUISidePanelAction = actions::kActionsStart + 3;

}  // namespace

ZelkoSidePanelCoordinator::ZelkoSidePanelCoordinator(Browser* browser, ZelkoSidePanel* panel)
    : SidePanelCoordinator(browser, panel) {
  // Runs in the constructor body because it needs the base class's registry and weak_factory_,
  // both ready by then.
  RegisterGlobalEntries();
}

ZelkoSidePanelCoordinator::~ZelkoSidePanelCoordinator() = default;

// static
ZelkoSidePanelCoordinator* ZelkoSidePanelCoordinator::FromBrowser(Browser* browser) {
  // A null browser is accepted and gives null, as does a window for which no ZelkoBrowserView is
  // found.
  ZelkoBrowserView* view = browser ? ZelkoBrowserView::From(browser->window()) : nullptr;
  return view ? view->side_panel_coordinator() : nullptr;
}

// The content functions are static because a callback bound to a weak receiver cannot return a
// value; the weak pointer travels as an ordinary argument instead. They run when an entry's
// content is wanted, not at registration.
void ZelkoSidePanelCoordinator::RegisterGlobalEntries() {
  // The panels the sidebar's items open; a window built again finds them
  // registered already.
  global_registry()->Register(std::make_unique<SidePanelEntry>(
      EntryId::kReadingList, EntryTitle(EntryId::kReadingList),
      base::BindRepeating(&ZelkoSidePanelCoordinator::CreateReadingListContent, browser(),
                          weak_factory_.GetWeakPtr())));
  global_registry()->Register(std::make_unique<SidePanelEntry>(
      EntryId::kBookmarks, EntryTitle(EntryId::kBookmarks),
      base::BindRepeating(&ZelkoSidePanelCoordinator::CreateBookmarksContent, browser(),
                          weak_factory_.GetWeakPtr())));
  // The assistant's entry is each tab's own (RegisterMirvelChatEntryForTab).
  for (EntryId id : {EntryId::kPlaylist}) {
    // The content callback is null, so this entry brings no view of its own.
    global_registry()->Register(std::make_unique<SidePanelEntry>(
        id, EntryTitle(id), SidePanelEntry::CreateContentCallback()));
  }
  AddActionItem(EntryId::kPlaylist, kPlaylistSidePanelAction);
  // The chat has no global entry, but the window still needs its action: without one
  // PopulateSidePanel would refuse the tab's own entry.
  AddActionItem(EntryId::kChatUI, kChatUISidePanelAction);
}

// static
std::unique_ptr<views::View> ZelkoSidePanelCoordinator::CreateReadingListContent(
    Browser* browser,
    base::WeakPtr<ZelkoSidePanelCoordinator> coordinator) {
  // The entry lives with the browser; the coordinator may be gone by then.
  return std::make_unique<ZelkoReadLaterSidePanelView>(
      browser, base::BindRepeating(&ZelkoSidePanelCoordinator::ClosePanel, coordinator));
}

// static
std::unique_ptr<views::View> ZelkoSidePanelCoordinator::CreateBookmarksContent(
    Browser* browser,
    base::WeakPtr<ZelkoSidePanelCoordinator> coordinator) {
  return std::make_unique<ZelkoBookmarksSidePanelView>(
      browser, base::BindRepeating(&ZelkoSidePanelCoordinator::ClosePanel, coordinator));
}

// Bound through a weak pointer, so a panel's close callback does nothing once the coordinator is
// gone.
void ZelkoSidePanelCoordinator::ClosePanel() {
  Close();
}

void ZelkoSidePanelCoordinator::Show(std::optional<EntryId> id,
                                     std::optional<SidePanelOpenTrigger> trigger) {
  // 1.-2. Without an entry: the last used item's panel, else the default
  // panel item's; nothing without either.
  if (!id) {
    const std::optional<sidebar::SidebarItem> item =
        sidebar::SidebarServiceFactory::GetForProfile(browser()->profile())->GetDefaultPanelItem();
    // Without a default panel item nothing opens, and the stored last used panel stays as it was.
    if (!item) {
      return;
    }
    id = sidebar::SidePanelIdFromSideBarItemType(item->built_in_item_type);
    // Replaces the default chosen just above. With reading list as the default and bookmarks used
    // last, bookmarks opens; with nothing used last, reading list does.
    if (std::optional<EntryId> last_used = sidebar::GetLastUsedSidePanel(browser())) {
      id = last_used;
    }
  }
  // 3. Remembered also when the caller named it.
  sidebar::SetLastUsedSidePanel(browser()->profile()->GetPrefs(), id);
  // 4.
  SidePanelCoordinator::Show(id, trigger);
}

void ZelkoSidePanelCoordinator::PopulateSidePanel(
    bool suppress_animations,
    SidePanelEntry* entry,
    std::optional<std::unique_ptr<views::View>> content_view) {
  CHECK(entry);
  // An action is required just when the header has no selection control. Returning before the base
  // call leaves the panel with what it showed: with bookmarks open, a refused kCustomizeRedoze
  // leaves bookmarks there.
  if (!has_header_selection_control() && !GetActionItem(entry->key())) {
    const std::string_view name = SidePanelEntryIdToString(entry->key().id());
    LOG(ERROR) << "PopulateSidePanel" << " no side panel action item for " << name;
    // Static, so the key is allocated once and reused by later refusals.
    static base::debug::CrashKeyString* const crash_key = base::debug::AllocateCrashKeyString(
        "SidePanel-entry_id", base::debug::CrashKeySize::Size64);
    // Set before the dump so that the dump carries the entry's name.
    base::debug::SetCrashKeyString(crash_key, name);
    base::debug::DumpWithoutCrashing();
    return;
  }
  SidePanelCoordinator::PopulateSidePanel(suppress_animations, entry, std::move(content_view));
}

void ZelkoSidePanelCoordinator::UpdateToolbarButtonHighlight(bool side_panel_visible) {
  // A window being torn down keeps its views a little while; leave them.
  BrowserView* view = GetBrowserView();
  // The widget is null while the view is in no window, so it is tested before IsClosed.
  if (!view || !view->GetWidget() || view->GetWidget()->IsClosed()) {
    return;
  }
  SidePanelCoordinator::UpdateToolbarButtonHighlight(side_panel_visible);
}

std::unique_ptr<views::Label> ZelkoSidePanelCoordinator::CreateHeader() {
  std::unique_ptr<views::Label> header = SidePanelCoordinator::CreateHeader();
  // Hidden rather than left out: the base class still gets a label to own and to write titles
  // into.
  header->SetVisible(false);
  return header;
}

void ZelkoSidePanelCoordinator::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                                       const TabStripModelChange& change,
                                                       const TabStripSelectionChange& selection) {
  // 1.
  if (!selection.active_tab_changed()) {
    // The active tab stays the same, so the container's flag is left alone and panel changes keep
    // their animation.
    SidePanelCoordinator::OnTabStripModelChanged(tab_strip_model, change, selection);
    return;
  }
  // 2. Panel changes from here on come from the tab switch: no animation.
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser()->window());
  // The container may be null; the base class must still handle the switch then.
  SidebarContainerView* container = view ? view->sidebar_container_view() : nullptr;
  if (container) {
    container->set_operation_from_active_tab_change(true);
  }
  // 3.
  SidePanelRegistry* old_registry =
      SidePanelRegistry::GetContextualRegistry(selection.old_contents);
  if (old_registry && !IsObservingRegistry(old_registry)) {
    LOG(ERROR) << "OnTabStripModelChanged"
               << " de-activated tab's registry should be observed already!";
    // Done before the base class handles the switch. From here on the coordinator hears of changes
    // in this registry, such as a shown entry being deregistered.
    ObserveRegistry(old_registry);
    base::debug::DumpWithoutCrashing();
  }
  // 4.
  SidePanelCoordinator::OnTabStripModelChanged(tab_strip_model, change, selection);
  // 5.
  if (container) {
    // Lowered once the base call has returned, so entries shown during the switch see it raised. A
    // return added in between would leave it up, and panels the user opens later would be taken
    // for tab switches.
    container->set_operation_from_active_tab_change(false);
  }
}
