/*
 * Adds a closing entry to devices with many tabs and handles two commands before the base class
 * sees them. AddDeviceTabItemsTail() records the entry under kStubSessionTag, and ExecuteCommand()
 * later knows it by that tag, not by its command id. One stub tab, made on first need, serves all
 * devices and rebuilds.
 */
#include "browser/ui/toolbar/zelko_recent_tabs_sub_menu_model.h"

#include "base/time/time.h"
#include "components/l10n/common/locale_util.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_window.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

// "More tabs from this device…"
constexpr int kMoreTabsMessageId = IDS_RECENT_TABS_MORE_TABS_FROM_DEVICE;

}  // namespace

ZelkoRecentTabsSubMenuModel::~ZelkoRecentTabsSubMenuModel() = default;

const sessions::SessionTab& ZelkoRecentTabsSubMenuModel::GetOrCreateStubTab() {
  if (!stub_tab_) {
    stub_tab_ = std::make_unique<sessions::SessionTab>();
    stub_tab_->window_id = sessions::SessionID::NewUnique();
    stub_tab_->tab_id = sessions::SessionID::NewUnique();
    // The stub stands for no real tab, so it has no place in a strip and no current entry.
    stub_tab_->tab_visual_index = -1;
    stub_tab_->current_navigation_index = -1;
    sessions::SerializedNavigationEntry navigation;
    navigation.index = 0;
    navigation.virtual_url = GURL(kSyncedTabsURL);
    // Views built without the product's resources show the address.
    if (ui::ResourceBundle::HasSharedInstance()) {
      navigation.title = zelko_l10n::GetLocalizedStringUTF16(kMoreTabsMessageId);
    }
    stub_tab_->navigations.push_back(std::move(navigation));
  }
  return *stub_tab_;
}

void ZelkoRecentTabsSubMenuModel::AddDeviceTabItemsTail(ui::SimpleMenuModel* device_menu,
                                                        const sessions::SyncedSession& session,
                                                        size_t tab_count) {
  // Strictly more: a device with 8 tabs gets no entry, one with 9 does.
  if (tab_count > kMaxTabsPerDevice) {
    AddTabItem(device_menu, kStubSessionTag, GetOrCreateStubTab());
  }
}

void ZelkoRecentTabsSubMenuModel::ExecuteCommand(int command_id, int event_flags) {
  // Checked before the base class is called, which would treat the stub like any other device tab
  // and follow the modifiers.
  if (const TabItem* item = GetTabItem(command_id);
      item && item->session_tag == kStubSessionTag) {
    // Whatever the modifiers: one tab of this window shows the page.
    durezevi::ShowSingletonTab(browser(), GURL(kSyncedTabsURL));
    if (browser()->window()) {
      browser()->window()->Show();
    }
    return;
  }
  if (command_id == IDC_CLEAR_BROWSING_DATA) {
    // Without a controller the command is dropped; it does not fall through to the base class.
    if (browser()->command_controller()) {
      browser()->command_controller()->ExecuteCommandWithDisposition(
          command_id, WindowOpenDisposition::CURRENT_TAB, base::TimeTicks::Now());
    }
    return;
  }
  RecentTabsSubMenuModel::ExecuteCommand(command_id, event_flags);
}
