/*
 * Adds a Copy Clean Link item to the Edit menu and decides, on each update of that menu, whether
 * it shows and which copy item owns Command-C. Install registers the factory and the menu hook,
 * and has to run before the controller and the main menu are made. MainMenuCreated then finds both
 * items by tag and makes the controller their menu's delegate, which routes updates to
 * CopyLinkMenuNeedsUpdate.
 */
#include "browser/mac/zelko_app_controller.h"

#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/cocoa/main_menu_builder.h"
#include "ui/base/resource/resource_bundle.h"

namespace zelko_app {

// While this is off, plain Copy keeps Command-C; when on, the clean item takes it, but only while
// a URL is selected.
BASE_FEATURE(kCopyCleanLinkByDefault,
             "zelko-copy-clean-link-by-default",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

void AddCopyCleanLinkItem(mac::NSMenu* edit_menu, size_t index) {
  std::u16string title =
      ui::ResourceBundle::HasSharedInstance()
          ? ui::ResourceBundle::GetSharedInstance().GetLocalizedString(kCopyCleanLinkTitleId)
          : std::u16string();
  // With no resource bundle, or no text for this id, the English title is used so that the item is
  // not blank.
  if (title.empty()) {
    title = u"Copy Clean Link";
  }
  edit_menu->InsertItem(
      std::make_unique<mac::NSMenuItem>(title, "commandDispatch:", "", kCopyCleanLinkTag), index);
}

}  // namespace

// static
void ZelkoAppController::Install() {
  AppController::SetFactory(&ZelkoAppController::Create);
  durezevi::SetEditMenuItemsAfterCopy(&AddCopyCleanLinkItem);
}

// static
std::unique_ptr<AppController> ZelkoAppController::Create() {
  return std::unique_ptr<AppController>(new ZelkoAppController());
}

ZelkoAppController::ZelkoAppController() = default;

ZelkoAppController::~ZelkoAppController() {
  // Only a delegate still pointing here is cleared, so one set by others stays. When both items
  // share a menu, the second pass finds the delegate already null.
  for (mac::NSMenuItem* item : {static_cast<mac::NSMenuItem*>(copy_menu_item_), static_cast<mac::NSMenuItem*>(copy_clean_link_menu_item_)}) {
    if (item && item->menu() && item->menu()->delegate() == this) {
      item->menu()->set_delegate(nullptr);
    }
  }
}

void ZelkoAppController::MainMenuCreated() {
  AppController::MainMenuCreated();
  mac::NSMenu* main_menu = mac::MainMenu();
  mac::NSMenuItem* edit_item = main_menu ? main_menu->ItemWithTag(IDC_EDIT_MENU) : nullptr;
  mac::NSMenu* edit_menu = edit_item ? edit_item->submenu() : nullptr;
  if (!edit_menu) {
    return;
  }
  copy_menu_item_ = edit_menu->ItemWithTag(IDC_COPY);
  if (copy_menu_item_) {
    copy_menu_item_->menu()->set_delegate(this);
  }
  copy_clean_link_menu_item_ = edit_menu->ItemWithTag(kCopyCleanLinkTag);
  if (copy_clean_link_menu_item_) {
    copy_clean_link_menu_item_->menu()->set_delegate(this);
  }
}

void ZelkoAppController::MenuNeedsUpdate(mac::NSMenu* menu) {
  // An update of a menu holding either item is handled entirely here; the base class sees only
  // other menus.
  if ((copy_menu_item_ && menu == copy_menu_item_->menu()) ||
      (copy_clean_link_menu_item_ && menu == copy_clean_link_menu_item_->menu())) {
    CopyLinkMenuNeedsUpdate();
    return;
  }
  AppController::MenuNeedsUpdate(menu);
}

bool ZelkoAppController::ValidateUserInterfaceItem(const mac::NSMenuItem& item) {
  if (item.tag() == kCopyCleanLinkTag) {
    return ShouldShowCleanLinkItem();
  }
  return AppController::ValidateUserInterfaceItem(item);
}

void ZelkoAppController::ExecuteCommand(const mac::NSMenuItem& sender, Profile* profile) {
  // Without a profile no command runs, not even one of the base class.
  if (!profile) {
    return;
  }
  if (sender.tag() == kCopyCleanLinkTag) {
    Browser* browser = GetBrowser();
    if (browser && browser->window()) {
      browser->window()->CleanAndCopySelectedURL();
    }
    return;
  }
  AppController::ExecuteCommand(sender, profile);
}

// Only a profile already loaded counts; with none, the clean item is hidden and its command does
// nothing.
Browser* ZelkoAppController::GetBrowser() const {
  Profile* profile = LastProfileIfLoaded();
  return profile ? FindLastActiveWithProfile(profile) : nullptr;
}

bool ZelkoAppController::ShouldShowCleanLinkItem() const {
  Browser* browser = GetBrowser();
  return browser && browser->window() && browser->window()->HasSelectedURL();
}

void ZelkoAppController::CopyLinkMenuNeedsUpdate() {
  // Both items are needed, since SetKeyEquivalentToItem changes both.
  if (!copy_menu_item_ || !copy_clean_link_menu_item_) {
    return;
  }
  mac::NSMenuItem* shortcut_owner = copy_menu_item_;
  if (ShouldShowCleanLinkItem()) {
    copy_clean_link_menu_item_->set_hidden(false);
    if (base::FeatureList::IsEnabled(kCopyCleanLinkByDefault)) {
      shortcut_owner = copy_clean_link_menu_item_;
    }
  } else {
    // A hidden item must not keep the shortcut; shortcut_owner is still the plain Copy item here,
    // so Command-C returns to it.
    copy_clean_link_menu_item_->set_hidden(true);
  }
  SetKeyEquivalentToItem(shortcut_owner);
}

// The argument has to be one of the two copy items; the other one loses its shortcut, so Command-C
// belongs to one of them at a time.
void ZelkoAppController::SetKeyEquivalentToItem(mac::NSMenuItem* item) {
  mac::NSMenuItem* other =
      item == copy_menu_item_ ? static_cast<mac::NSMenuItem*>(copy_clean_link_menu_item_) : static_cast<mac::NSMenuItem*>(copy_menu_item_);
  item->set_key_equivalent("c");
  item->set_key_equivalent_modifier_mask(mac::kEventModifierFlagCommand);
  other->set_key_equivalent("");
  other->set_key_equivalent_modifier_mask(0);
}

}  // namespace zelko_app
