/*
 * Backs the context menu of one tab: it answers the menu model's questions about each item and
 * carries out the chosen command on the tab strip model or the browser. The controller builds a
 * new contents object for each showing, stores it, then runs it, so the object stays alive to
 * answer the menu's callbacks. Queries and commands first pass IsValidContextMenu(), because tabs
 * can close while the menu is up. Some commands act on a set of tabs, others on the one the menu
 * was opened for.
 */
#include "browser/ui/views/tabs/zelko_tab_context_menu_contents.h"

#include <algorithm>

#include "base/command_line.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "base/functional/bind.h"

ZelkoTabContextMenuContents::ZelkoTabContextMenuContents(Tab* tab,
                                                         ZelkoBrowserTabStripController* controller,
                                                         int index)
    : tab_(tab), tab_index_(index), browser_(controller->browser()), controller_(controller) {
  // The orientation is read once here to build the items, whereas the check mark in
  // IsCommandIdChecked() asks again on every call.
  model_ = std::make_unique<ZelkoTabMenuModel>(this, controller->model(), index,
                                               tabs::utils::ShouldShowVerticalTabs(browser_));
}

// The runner works on a raw pointer to model_, so it is destroyed first, while the model still
// exists.
ZelkoTabContextMenuContents::~ZelkoTabContextMenuContents() {
  // Closes the menu without telling this object.
  menu_runner_.reset();
}

void ZelkoTabContextMenuContents::RunMenuAt(const gfx::Point& point) {
  // Without a parent widget no runner is made; menu_widget() then gives null and CloseMenu() does
  // nothing.
  views::Widget* parent = browser_->window() ? browser_->window()->GetWidget() : nullptr;
  if (!parent) {
    return;
  }
  menu_runner_ = std::make_unique<views::MenuRunner>(
      model_.get(), views::MenuRunner::CONTEXT_MENU,
      base::BindRepeating(
          [](base::WeakPtr<ZelkoTabContextMenuContents> self) {
            // The weak pointer makes a late close callback harmless once this object is gone.
            // Nothing sets menu_closed_ back to false, so an object whose menu has closed stays
            // invalid and another showing needs a new one.
            if (self) {
              self->menu_closed_ = true;
            }
          },
          weak_factory_.GetWeakPtr()));
  menu_runner_->RunMenuAt(parent, gfx::Rect(point, gfx::Size()), views::MenuAnchorPosition::kTopLeft);
}

views::Widget* ZelkoTabContextMenuContents::menu_widget() const {
  if (!menu_runner_ || !menu_runner_->IsRunning()) {
    return nullptr;
  }
  return menu_runner_->GetMenuWidgets().front();
}

void ZelkoTabContextMenuContents::CloseMenu() {
  if (menu_runner_) {
    menu_runner_->Cancel();
  }
}

// Finds the tab's position at the time of the call by its view, while tab_index_ keeps the
// position given at construction. Gives kNoTab when the strip has no index for the view.
int ZelkoTabContextMenuContents::CurrentIndex() const {
  const std::optional<int> index = controller_->tab_strip()->GetModelIndexOf(tab_);
  return index.value_or(TabStripModel::kNoTab);
}

bool ZelkoTabContextMenuContents::IsValidContextMenu() const {
  if (menu_closed_) {
    return false;
  }
  TabStrip* strip = controller_->tab_strip();
  // The tab may have closed (its view may be gone): look it up by pointer
  // among the strip's tabs, never through it.
  bool present = false;
  for (int i = 0; i < strip->GetTabCount(); ++i) {
    if (strip->tab_at(i) == tab_) {
      present = true;
      break;
    }
  }
  // Both must hold: the view is still in the strip and the stored position is within the model.
  // With three tabs left, a tab_index_ of 3 fails.
  return present && controller_->model()->ContainsIndex(tab_index_);
}

// Makes sure the tab the menu was opened for is among the targets. With tab_index_ 4, a result of
// {1, 4} is kept, but {1, 2} is replaced by {4} alone.
std::vector<int> ZelkoTabContextMenuContents::CommandIndices() const {
  std::vector<int> indices = GetIndicesForContextMenuCommand(controller_->model(), tab_index_);
  if (std::find(indices.begin(), indices.end(), tab_index_) == indices.end()) {
    indices = {tab_index_};
  }
  return indices;
}

bool ZelkoTabContextMenuContents::IsCommandIdChecked(int command_id) const {
  if (!IsValidContextMenu()) {
    return false;
  }
  return command_id == kCommandShowVerticalTabs && tabs::utils::ShouldShowVerticalTabs(browser_);
}

bool ZelkoTabContextMenuContents::IsCommandIdEnabled(int command_id) const {
  if (!IsValidContextMenu()) {
    return false;
  }
  TabStripModel* model = controller_->model();
  switch (command_id) {
    case kCommandRestoreTab:
      return browser_->command_controller()->IsCommandEnabled(IDC_RESTORE_TAB);
    case kCommandBookmarkAllTabs:
      return browser_->command_controller()->IsCommandEnabled(IDC_BOOKMARK_ALL_TABS);
    case kCommandToggleTabMuted:
      // One tab with a committed, non-empty URL is enough to enable the item for the whole set.
      for (int i : GetIndicesForContextMenuCommand(model, tab_index_)) {
        content::WebContents* contents = model->GetWebContentsAt(i);
        if (contents && !contents->GetLastCommittedURL().is_empty()) {
          return true;
        }
      }
      return false;
    case kCommandCloseDuplicateTabs:
      return zelko::HasDuplicateTabs(browser_);
    // These need only a valid menu. For the first two, IsCommandIdVisible() decides whether the
    // item is offered at all.
    case kCommandShowVerticalTabs:
    case kCommandBringAllTabsToThisWindow:
    case kCommandOpenInSplitView:
    case kCommandTileTabs:
    case kCommandBreakTile:
      return true;
    default:
      return IsContextMenuCommandEnabled(model, CurrentIndex(), command_id);
  }
}

bool ZelkoTabContextMenuContents::IsCommandIdVisible(int command_id) const {
  if (!IsValidContextMenu()) {
    return false;
  }
  if (command_id == kCommandBringAllTabsToThisWindow) {
    return zelko::CanBringAllTabs(browser_);
  }
  if (command_id == kCommandShowVerticalTabs) {
    return tabs::utils::SupportsVerticalTabs(browser_);
  }
  return true;
}

std::optional<ui::Accelerator> ZelkoTabContextMenuContents::GetAcceleratorForCommandId(
    int command_id) const {
  if (!IsValidContextMenu() || !browser_->window()) {
    return std::nullopt;
  }
  int browser_command = 0;
  switch (command_id) {
    case kCommandReload:
      browser_command = 33002;
      break;
    case kCommandDuplicate:
      browser_command = IDC_DUPLICATE_TAB;
      break;
    case kCommandCloseTab:
      browser_command = IDC_CLOSE_TAB;
      break;
    // Commands without a case here show no shortcut.
    default:
      return std::nullopt;
  }
  return browser_->window()->GetAcceleratorForCommandId(browser_command);
}

void ZelkoTabContextMenuContents::ExecuteCommand(int command_id, int event_flags) {
  if (!IsValidContextMenu()) {
    return;
  }
  TabStripModel* model = controller_->model();
  switch (command_id) {
    case kCommandRestoreTab:
      browser_->command_controller()->ExecuteCommand(IDC_RESTORE_TAB);
      return;
    case kCommandBookmarkAllTabs:
      browser_->command_controller()->ExecuteCommand(IDC_BOOKMARK_ALL_TABS);
      return;
    case kCommandShowVerticalTabs:
      zelko::ToggleVerticalTabStrip(browser_);
      if (BrowserView* view = BrowserView::GetBrowserViewForWidget(browser_->window()->GetWidget())) {
        view->InvalidateLayout();
      }
      return;
    case kCommandToggleTabMuted: {
      // Read once before the loop so that every tab in the set ends in the same state: if
      // all_muted() is false, tabs that are already muted are simply muted again.
      const bool mute = !model_->all_muted();
      for (int i : GetIndicesForContextMenuCommand(model, tab_index_)) {
        if (content::WebContents* contents = model->GetWebContentsAt(i)) {
          contents->SetAudioMuted(mute);
          // Tells the model's observers about the change so that the tab can be redrawn with its
          // new audio state.
          model->UpdateWebContentsStateAt(i, TabChangeType::kAll);
        }
      }
      return;
    }
    case kCommandBringAllTabsToThisWindow:
      zelko::BringAllTabs(browser_);
      return;
    case kCommandCloseDuplicateTabs:
      zelko::CloseDuplicateTabs(browser_);
      return;
    case kCommandOpenInSplitView:
      zelko::NewSplitViewForTab(browser_, model->GetTabHandleAt(tab_index_));
      return;
    case kCommandTileTabs:
      zelko::TileTabs(browser_, CommandIndices());
      return;
    case kCommandBreakTile:
      zelko::BreakTiles(browser_, CommandIndices());
      return;
    default:
      ExecuteContextMenuCommand(browser_, CurrentIndex(), command_id);
      return;
  }
}

// ZelkoBrowserTabStripController --------------------------------------------

ZelkoBrowserTabStripController::ZelkoBrowserTabStripController(TabStripModel* model, Browser* browser)
    : BrowserTabStripController(model, browser) {}

// The contents object keeps a raw pointer to this controller, so it goes first, taking any open
// menu with it.
ZelkoBrowserTabStripController::~ZelkoBrowserTabStripController() {
  context_menu_contents_.reset();
}

void ZelkoBrowserTabStripController::ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen) {
  // 1. The window's view.
  if (!browser()->window() ||
      !BrowserView::GetBrowserViewForWidget(browser()->window()->GetWidget())) {
    return;
  }
  // 2.-3. Only a tab the model holds.
  const std::optional<int> index = tab_strip()->GetModelIndexOf(tab);
  // A view without a model index, or with an index outside the model, opens no menu.
  if (!index || !model()->ContainsIndex(*index)) {
    return;
  }
  // 4.-5.
  context_menu_contents_ = std::make_unique<ZelkoTabContextMenuContents>(tab, this, *index);
  // Runs only after the new object is stored, since the menu calls back into it. Storing it has
  // already destroyed the previous contents, and with it any menu still open.
  context_menu_contents_->RunMenuAt(point_in_screen);
}
