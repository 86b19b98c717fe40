/*
 * Connects menu items to browser windows by way of the item's tag, which holds a command id.
 * Before a menu shows, each of its items is validated, first by the last active window and then,
 * if that window gives no answer, by the controller. When an item is chosen, its tag is run in the
 * most recently active window of a profile, or a first window is opened for that profile. The
 * single shared controller is made lazily, so a factory has to be set before anything asks for it.
 */
#include "redoze/browser/ui/cocoa/app_controller_mac.h"

#include <utility>

#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"

namespace {

AppController::Factory g_factory = nullptr;
AppController* g_shared = nullptr;

class PlatformAppController : public AppController {};

}  // namespace

// static
void AppController::SetFactory(Factory factory) {
  g_factory = factory;
}

// static
AppController* AppController::SharedController() {
  // The global owns the controller once it is released from the factory's unique_ptr. A factory
  // set later has no effect while this one exists.
  if (!g_shared) {
    g_shared = g_factory ? g_factory().release() : new PlatformAppController();
  }
  return g_shared;
}

// static
void AppController::ResetSharedControllerForTesting() {
  // Pointers handed out earlier dangle after this. The factory stays set, so the next
  // SharedController() call uses it again.
  delete g_shared;
  g_shared = nullptr;
}

AppController::AppController() = default;
AppController::~AppController() = default;

void AppController::MainMenuCreated() {}

void AppController::ApplicationWillTerminate() {}

mac::NSMenu* AppController::ApplicationDockMenu() {
  // Built once and kept; the caller gets a pointer that the controller still owns.
  if (!dock_menu_) {
    dock_menu_ = std::make_unique<mac::NSMenu>(u"");
    dock_menu_->AddItem(
        std::make_unique<mac::NSMenuItem>(u"New Window", "commandDispatch:", "", IDC_NEW_WINDOW));
  }
  return dock_menu_.get();
}

void AppController::MenuNeedsUpdate(mac::NSMenu* menu) {
  // Covers only the menu's direct items; it does not descend into submenus.
  for (size_t i = 0; i < menu->item_count(); ++i) {
    ValidateMenuItem(menu->item_at(i));
  }
}

void AppController::ValidateMenuItem(mac::NSMenuItem* item) {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  ValidateUserInterfaceItemResult result;
  if (browser && browser->window() &&
      browser->window()->ValidateUserInterfaceItem(item->tag(), &result)) {
    item->set_enabled(result.enable);
    // The check mark is left as it was unless the window asks for a change, while the enabled
    // state is always written.
    if (result.set_toggle_state) {
      item->set_state(result.new_toggle_state);
    }
    return;
  }
  item->set_enabled(ValidateUserInterfaceItem(*item));
}

bool AppController::ValidateUserInterfaceItem(const mac::NSMenuItem& item) {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  if (!browser) {
    // Without a window only a new one can be asked for.
    return item.tag() == IDC_NEW_WINDOW || item.tag() == IDC_NEW_TAB;
  }
  return browser->command_controller() &&
         browser->command_controller()->IsCommandEnabled(item.tag());
}

void AppController::ExecuteCommand(const mac::NSMenuItem& sender, Profile* profile) {
  if (!profile) {
    return;
  }
  Browser* browser = FindLastActiveWithProfile(profile);
  if (!browser) {
    // With no window for this profile, other commands have nothing to act on and are dropped.
    if (sender.tag() != IDC_NEW_WINDOW && sender.tag() != IDC_NEW_TAB) {
      return;
    }
    browser = Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
    // The tab is added before Show() so that the window does not appear empty. New Window and New
    // Tab both end here with one window and one tab; running the command as well would open
    // another.
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    browser->window()->Show();
    return;
  }
  if (browser->command_controller()) {
    browser->command_controller()->ExecuteCommand(sender.tag());
  }
}

void AppController::CommandDispatch(const mac::NSMenuItem& sender) {
  ExecuteCommand(sender, LastProfileIfLoaded());
}

Profile* AppController::LastProfileIfLoaded() const {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  return browser ? browser->profile() : nullptr;
}

// static
Browser* AppController::FindLastActiveWithProfile(Profile* profile) {
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile) {
      return browser;
    }
  }
  return nullptr;
}
