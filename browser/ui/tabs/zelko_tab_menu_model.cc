/*
 * Extends the platform's tab context menu with the browser's own items. The base constructor goes
 * first, then Build places items beside commands it finds by id, or at the end where mute or
 * close-others has no such neighbour. Mute, reopen and split view labels are settled once, from
 * the state at construction, while the wording for a vertical strip is chosen each time a label is
 * read.
 */
#include "browser/ui/tabs/zelko_tab_menu_model.h"

#include "base/feature_list.h"
#include "browser/ui/browser_commands.h"
#include "browser/zelko_features.h"
#include "components/sessions/core/tab_restore_service.h"
#include "components/sessions/core/tab_restore_types.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/l10n/l10n_util.h"

namespace {

// The index holds only until the next insertion, so Build looks up each neighbour just before
// using it.
std::optional<size_t> IndexOfCommand(const ui::SimpleMenuModel* model, int command) {
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    if (model->GetCommandIdAt(i) == command) {
      return i;
    }
  }
  return std::nullopt;
}

// Compares pointers across all windows; null when no listed window owns `model`.
Browser* BrowserOf(const TabStripModel* model) {
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model() == model) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

ZelkoTabMenuModel::ZelkoTabMenuModel(ui::SimpleMenuModel::Delegate* delegate, TabStripModel* model,
                                     int index, bool is_vertical_tab)
    : TabMenuModel(delegate, model, index), is_vertical_tab_(is_vertical_tab) {
  Build(model, index);
}

ZelkoTabMenuModel::~ZelkoTabMenuModel() = default;

void ZelkoTabMenuModel::Build(TabStripModel* model, int index) {
  // 1. Without a page (or a window holding it) only the platform's items.
  content::WebContents* contents = model->GetWebContentsAt(index);
  Browser* browser = BrowserOf(model);
  if (!contents || !browser) {
    return;
  }
  // 2.
  const std::vector<int> indices = GetIndicesForContextMenuCommand(model, index);
  // One unmuted or missing tab turns this false: for muted, muted, unmuted the item offers to
  // mute, with a plural count of 3.
  all_muted_ = true;
  for (int i : indices) {
    content::WebContents* c = model->GetWebContentsAt(i);
    all_muted_ = all_muted_ && c && c->IsAudioMuted();
  }
  // 3.-4.
  AddSeparator(ui::NORMAL_SEPARATOR);
  const std::u16string mute = l10n_util::GetPluralStringFUTF16(
      all_muted_ ? IDS_TAB_MENU_UNMUTE : IDS_TAB_MENU_MUTE, static_cast<int>(indices.size()));
  if (std::optional<size_t> at = IndexOfCommand(this, kCommandToggleSiteMuted)) {
    // Takes the site item's place and pushes that item down by one.
    InsertItemAt(*at, kCommandToggleTabMuted, mute);
  } else {
    AddItem(kCommandToggleTabMuted, mute);
  }
  // 5.-7.
  // What the item reopens: the newest closed entry, a tab or a window (a
  // tab while nothing is closed yet).
  const sessions::TabRestoreService* restore =
      TabRestoreServiceFactory::GetForProfile(browser->profile());
  // A null service or an empty list falls back to the tab label, and front() is reached only once
  // the list is known to have an entry.
  const bool reopens_window = restore && !restore->entries().empty() &&
                              restore->entries().front()->type == sessions::tab_restore::WINDOW;
  AddItem(kCommandRestoreTab,
          l10n_util::GetStringUTF16(reopens_window ? IDS_TAB_MENU_REOPEN_CLOSED_WINDOW
                                                   : IDS_TAB_MENU_REOPEN_CLOSED_TAB));
  AddItem(kCommandBookmarkAllTabs, l10n_util::GetStringUTF16(IDS_TAB_MENU_BOOKMARK_ALL_TABS));
  AddItem(kCommandBringAllTabsToThisWindow,
          l10n_util::GetStringUTF16(IDS_TAB_MENU_BRING_ALL_TABS_TO_THIS_WINDOW));
  AddSeparator(ui::NORMAL_SEPARATOR);
  // Only the label is set here; the check mark is asked of the delegate when the menu shows.
  AddCheckItem(kCommandShowVerticalTabs, l10n_util::GetStringUTF16(IDS_TAB_MENU_USE_VERTICAL_TABS));
  // 8.
  if (std::optional<size_t> at = IndexOfCommand(this, kCommandCloseOtherTabs)) {
    InsertItemAt(*at, kCommandCloseDuplicateTabs,
                 l10n_util::GetStringUTF16(IDS_TAB_MENU_CLOSE_DUPLICATE_TABS));
  } else {
    AddItem(kCommandCloseDuplicateTabs,
            l10n_util::GetStringUTF16(IDS_TAB_MENU_CLOSE_DUPLICATE_TABS));
  }
  // 9. The split view item right after reload.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSplitView)) {
    std::optional<size_t> reload = IndexOfCommand(this, kCommandReload);
    // Split view has no fallback position: with the feature on, a menu lacking the reload item
    // ends the process.
    CHECK(reload);
    std::optional<int> command;
    // A single tab always gets an item. Several get one only if they can be tiled or already are,
    // with tiling asked first; three tabs that are neither leave `command` empty and the menu
    // unchanged.
    if (indices.size() == 1) {
      command = zelko::IsTabsTiled(browser, indices) ? kCommandBreakTile : kCommandOpenInSplitView;
    } else if (zelko::CanTileTabs(browser, indices)) {
      command = kCommandTileTabs;
    } else if (zelko::IsTabsTiled(browser, indices)) {
      command = kCommandBreakTile;
    }
    if (command) {
      const std::u16string label = l10n_util::GetStringUTF16(
          *command == kCommandBreakTile  ? IDS_TAB_MENU_BREAK_TILE
          : *command == kCommandTileTabs ? IDS_TAB_MENU_TILE_TABS
                                         : IDS_TAB_MENU_OPEN_IN_SPLIT_VIEW);
      InsertItemAt(*reload + 1, *command, label);
    }
  }
}

// Only the text differs for a vertical strip; the command ids stay the same, so the items run the
// same commands in both layouts.
std::u16string ZelkoTabMenuModel::GetLabelAt(size_t index) const {
  if (is_vertical_tab_) {
    const int command = GetCommandIdAt(index);
    if (command == kCommandNewTabToRight) {
      return l10n_util::GetStringUTF16(IDS_TAB_MENU_NEW_TAB_BELOW);
    }
    if (command == kCommandCloseTabsToRight) {
      return l10n_util::GetStringUTF16(IDS_TAB_MENU_CLOSE_TABS_BELOW);
    }
  }
  return TabMenuModel::GetLabelAt(index);
}
