/*
 * Builds the menu in one pass and remembers, by command id, what a row opens. Build wipes the old
 * state, then BuildLocalEntries and BuildDevices draw ids from NextCommandId and fill tab_items_
 * and window_items_, which ExecuteCommand and IsCommandIdEnabled look up later. A change in the
 * closed-tab service runs Build again, so an id keeps its meaning only until the next build. Init
 * has to follow construction, because the constructor registers the observer but adds no rows.
 */
#include "redoze/browser/ui/toolbar/recent_tabs_sub_menu_model.h"

#include <algorithm>

#include "base/metrics/user_metrics.h"
#include "base/metrics/user_metrics_action.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/toolbar/app_menu_strings.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/events/event_constants.h"

// No rows are added here: Build calls the virtual GetOpenTabsUIDelegate and AddDeviceTabItemsTail,
// and during construction those calls would not reach a subclass's overrides.
RecentTabsSubMenuModel::RecentTabsSubMenuModel(
    const ui::SimpleMenuModel::Delegate* accelerator_provider, Browser* browser)
    : ui::SimpleMenuModel(this), accelerator_provider_(accelerator_provider), browser_(browser) {
  tab_restore_service_ = TabRestoreServiceFactory::GetForProfile(browser_->profile());
  if (tab_restore_service_) {
    tab_restore_service_->AddObserver(this);
  }
}

RecentTabsSubMenuModel::~RecentTabsSubMenuModel() {
  // Null once TabRestoreServiceDestroyed has run, so a service that went first is not touched
  // here.
  if (tab_restore_service_) {
    tab_restore_service_->RemoveObserver(this);
  }
}

void RecentTabsSubMenuModel::Init() {
  Build();
}

const RecentTabsSubMenuModel::TabItem* RecentTabsSubMenuModel::GetTabItem(int command_id) const {
  auto it = tab_items_.find(command_id);
  // Points into tab_items_, so the next Build leaves the pointer dangling; copy the item to keep
  // it longer.
  return it == tab_items_.end() ? nullptr : &it->second;
}

void RecentTabsSubMenuModel::Build() {
  Clear();
  tab_items_.clear();
  window_items_.clear();
  // A menu on screen may still show the old submenus: they stay until the
  // submenu goes.
  for (auto& menu : sub_menus_) {
    retired_sub_menus_.push_back(std::move(menu));
  }
  sub_menus_.clear();
  // Ids restart along with the emptied maps: 0xF000 may name a closed tab before a rebuild and a
  // device's row after it.
  next_command_id_ = kFirstItemCommandId;

  AddItem(IDC_SHOW_HISTORY, l10n_util::GetStringUTF16(IDS_HISTORY_SHOW_HISTORY));
  AddItem(IDC_CLEAR_BROWSING_DATA, l10n_util::GetStringUTF16(IDS_HISTORY_CLEAR_BROWSING_DATA));
  BuildLocalEntries();
  AddSeparator(ui::NORMAL_SEPARATOR);
  BuildDevices();
}

int RecentTabsSubMenuModel::NextCommandId() {
  // Both ends of the range are usable, 200 ids in all. After 0xF0C7 is handed out the counter
  // stays at 0xF0C8 and further calls give -1 until Build resets it.
  return next_command_id_ <= kLastItemCommandId ? next_command_id_++ : -1;
}

bool RecentTabsSubMenuModel::AddLocalTabItem(ui::SimpleMenuModel* model,
                                             const sessions::tab_restore::Tab& tab) {
  const sessions::SerializedNavigationEntry* navigation = tab.current_navigation();
  const int id = navigation ? NextCommandId() : -1;
  if (id < 0) {
    return false;
  }
  // The empty session tag marks the item as the profile's own; ExecuteCommand tells a restore from
  // a plain open by it.
  TabItem item{std::string(), tab.id, navigation->title, navigation->virtual_url};
  model->AddItem(id, item.title.empty() ? base::UTF8ToUTF16(item.url.spec()) : item.title);
  tab_items_.emplace(id, std::move(item));
  return true;
}

void RecentTabsSubMenuModel::BuildLocalEntries() {
  if (!tab_restore_service_ || tab_restore_service_->entries().empty()) {
    return;
  }
  AddSeparator(ui::NORMAL_SEPARATOR);
  size_t added = 0;
  for (const auto& entry : tab_restore_service_->entries()) {
    if (added == kMaxLocalEntries) {
      break;
    }
    if (entry->type == sessions::tab_restore::TAB) {
      // The bool adds 0 or 1: a tab that got no row does not use up one of the eight places.
      added += AddLocalTabItem(this, static_cast<const sessions::tab_restore::Tab&>(*entry));
      continue;
    }
    const auto& window = static_cast<const sessions::tab_restore::Window&>(*entry);
    // A window takes two ids before its tabs: one for its submenu row, one for the restore item
    // inside. As the first entry it gets 0xF000 and 0xF001, and its tabs start at 0xF002. The
    // row's id goes in neither map.
    const int row_id = NextCommandId();
    const int id = NextCommandId();
    if (row_id < 0 || id < 0) {
      break;
    }
    auto menu = std::make_unique<ui::SimpleMenuModel>(this);
    menu->AddItem(id, l10n_util::GetStringUTF16(IDS_HISTORY_RESTORE_WINDOW));
    window_items_.emplace(id, window.id);
    menu->AddSeparator(ui::NORMAL_SEPARATOR);
    for (const auto& tab : window.tabs) {
      AddLocalTabItem(menu.get(), *tab);
    }
    const std::u16string label = l10n_util::GetPluralStringFUTF16(
        IDS_HISTORY_WINDOW_TAB_COUNT, static_cast<int>(window.tabs.size()));
    // The parent row holds a plain pointer to the submenu, so sub_menus_ must own it. Moving the
    // unique_ptr there, or later to retired_sub_menus_, leaves the object where it is.
    AddSubMenu(row_id, label, menu.get());
    sub_menus_.push_back(std::move(menu));
    ++added;
  }
}

// Takes a nonempty `session_tag`: with an empty one ExecuteCommand would look for the tab among
// the profile's closed tabs.
bool RecentTabsSubMenuModel::AddTabItem(ui::SimpleMenuModel* model,
                                        const std::string& session_tag,
                                        const sessions::SessionTab& tab) {
  const sessions::SerializedNavigationEntry* navigation = tab.GetCurrentNavigation();
  const int id = navigation ? NextCommandId() : -1;
  if (id < 0) {
    return false;
  }
  TabItem item{session_tag, tab.tab_id, navigation->title, navigation->virtual_url};
  model->AddItem(id, item.title.empty() ? base::UTF8ToUTF16(item.url.spec()) : item.title);
  tab_items_.emplace(id, std::move(item));
  return true;
}

void RecentTabsSubMenuModel::BuildDevices() {
  const sessions::OpenTabsUIDelegate* source = GetOpenTabsUIDelegate();
  std::vector<const sessions::SyncedSession*> sessions =
      source ? source->GetAllForeignSessions() : std::vector<const sessions::SyncedSession*>();
  // Newest device first; the stable sort keeps the source's order for equal times. It has to come
  // before the loop, which stops at kMaxDevices and so drops the oldest.
  std::stable_sort(sessions.begin(), sessions.end(),
                   [](const sessions::SyncedSession* a, const sessions::SyncedSession* b) {
                     return a->modified_time > b->modified_time;
                   });
  size_t devices = 0;
  for (const sessions::SyncedSession* session : sessions) {
    if (devices == kMaxDevices) {
      break;
    }
    std::vector<const sessions::SessionTab*> tabs;
    for (const auto& window : session->windows) {
      for (const auto& tab : window->tabs) {
        // Tabs with nothing to show are left out here, so tabs.size() counts displayable tabs, and
        // a device with none of them takes neither an id nor a place among the eight.
        if (tab->GetCurrentNavigation()) {
          tabs.push_back(tab.get());
        }
      }
    }
    if (tabs.empty()) {
      continue;
    }
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const sessions::SessionTab* a, const sessions::SessionTab* b) {
                       return a->timestamp > b->timestamp;
                     });
    const int id = NextCommandId();
    if (id < 0) {
      break;
    }
    auto menu = std::make_unique<ui::SimpleMenuModel>(this);
    // Tabs have no limit but the ids. With no closed entries, a first device with 250 tabs takes
    // 0xF000 for its row and the other 199 ids for its newest tabs; the rest get no item, and the
    // next device with tabs ends the loop.
    for (const sessions::SessionTab* tab : tabs) {
      AddTabItem(menu.get(), session->session_tag, *tab);
    }
    AddDeviceTabItemsTail(menu.get(), *session, tabs.size());
    AddSubMenu(id, base::UTF8ToUTF16(session->session_name), menu.get());
    sub_menus_.push_back(std::move(menu));
    ++devices;
  }
  if (devices == 0) {
    AddItem(IDC_RECENT_TABS_NO_DEVICE_TABS, l10n_util::GetStringUTF16(IDS_HISTORY_NO_DEVICE_TABS));
  }
}

const sessions::OpenTabsUIDelegate* RecentTabsSubMenuModel::GetOpenTabsUIDelegate() const {
  return nullptr;
}

bool RecentTabsSubMenuModel::IsCommandIdEnabled(int command_id) const {
  if (tab_items_.count(command_id) || window_items_.count(command_id)) {
    return true;
  }
  if (command_id >= kFirstItemCommandId && command_id <= kLastItemCommandId) {
    return true;  // a device's or a closed window's submenu row
  }
  if (command_id == IDC_RECENT_TABS_NO_DEVICE_TABS) {
    return false;
  }
  return browser_->command_controller() &&
         browser_->command_controller()->IsCommandEnabled(command_id);
}

std::optional<ui::Accelerator> RecentTabsSubMenuModel::GetAcceleratorForCommandId(
    int command_id) const {
  return accelerator_provider_ ? accelerator_provider_->GetAcceleratorForCommandId(command_id)
                               : std::nullopt;
}

void RecentTabsSubMenuModel::ExecuteCommand(int command_id, int event_flags) {
  // Shift wins over Ctrl or a middle click for another device's tab. A closed tab heeds only
  // Shift, and a closed window neither.
  const bool new_window = event_flags & ui::EF_SHIFT_DOWN;
  const bool background = event_flags & (ui::EF_CONTROL_DOWN | ui::EF_MIDDLE_MOUSE_BUTTON);
  if (auto window = window_items_.find(command_id); window != window_items_.end()) {
    base::RecordAction(base::UserMetricsAction("WrenchMenu_OpenRecentWindow"));
    if (tab_restore_service_) {
      tab_restore_service_->RestoreEntryById(BrowserLiveTabContext::FromBrowser(browser_),
                                             window->second,
                                             sessions::RestoreDisposition::kUnknown);
    }
    return;
  }
  if (auto tab = tab_items_.find(command_id); tab != tab_items_.end()) {
    // Copied: restoring changes the list, and the list rebuilds the menu.
    const TabItem item = tab->second;
    if (item.session_tag.empty()) {
      base::RecordAction(base::UserMetricsAction("WrenchMenu_OpenRecentTab"));
      if (tab_restore_service_) {
        tab_restore_service_->RestoreEntryById(
            BrowserLiveTabContext::FromBrowser(browser_), item.tab_id,
            new_window ? sessions::RestoreDisposition::kNewWindow
                       : sessions::RestoreDisposition::kUnknown);
      }
      return;
    }
    // Another device's tab opens here, in a new tab unless the user asked
    // for the current one to go.
    base::RecordAction(base::UserMetricsAction("WrenchMenu_OpenRecentTabFromDevice"));
    if (new_window) {
      Browser* target = Browser::Create(Browser::CreateParams(browser_->profile(), true));
      target->AddTabAt(item.url, -1, /*foreground=*/true);
      return;
    }
    browser_->AddTabAt(item.url, -1, /*foreground=*/!background);
    return;
  }
  if (browser_->command_controller()) {
    browser_->command_controller()->ExecuteCommand(command_id);
  }
}

void RecentTabsSubMenuModel::TabRestoreServiceChanged(sessions::TabRestoreService* service) {
  Build();
}

void RecentTabsSubMenuModel::TabRestoreServiceDestroyed(sessions::TabRestoreService* service) {
  service->RemoveObserver(this);
  // Existing rows stay until the next Build, but picking a closed tab or window then restores
  // nothing, since ExecuteCommand checks this pointer.
  tab_restore_service_ = nullptr;
}
