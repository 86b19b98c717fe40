/*
 * Builds the menu tree and holds the application's two menu pointers. A menu owns its items and an
 * item owns its submenu, so destroying a menu destroys everything below it. The main menu is owned
 * here, while the services menu is only pointed to.
 */
#include "mac/menu.h"

#include <algorithm>
#include <utility>

namespace mac {
namespace {

std::unique_ptr<NSMenu>& MainMenuSlot() {
  // Allocated once and never freed, so no menu is destroyed during static destruction at exit.
  static std::unique_ptr<NSMenu>* slot = new std::unique_ptr<NSMenu>();
  return *slot;
}

}  // namespace

NSMenuItem::NSMenuItem(std::u16string title, std::string action, std::string key_equivalent,
                       int tag)
    : title_(std::move(title)),
      action_(std::move(action)),
      key_equivalent_(std::move(key_equivalent)),
      tag_(tag) {}

NSMenuItem::~NSMenuItem() = default;

void NSMenuItem::set_submenu(std::unique_ptr<NSMenu> submenu) {
  submenu_ = std::move(submenu);
}

NSMenu::NSMenu(std::u16string title) : title_(std::move(title)) {}

NSMenu::~NSMenu() = default;

NSMenuItem* NSMenu::AddItem(std::unique_ptr<NSMenuItem> item) {
  return InsertItem(std::move(item), items_.size());
}

// `item` must not be null. The pointer is taken before the move empties `item`, and stays valid
// when the vector grows because the items live on the heap. Index 9 in a menu of two items becomes
// 2.
NSMenuItem* NSMenu::InsertItem(std::unique_ptr<NSMenuItem> item, size_t index) {
  item->menu_ = this;
  NSMenuItem* raw = item.get();
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                std::move(item));
  return raw;
}

NSMenuItem* NSMenu::ItemWithTag(int tag) const {
  for (const auto& item : items_) {
    if (item->tag() == tag) {
      return item.get();
    }
  }
  return nullptr;
}

int NSMenu::IndexOfItem(const NSMenuItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void NSMenu::Update() {
  if (delegate_) {
    delegate_->MenuNeedsUpdate(this);
  }
}

NSMenu* MainMenu() {
  return MainMenuSlot().get();
}

void SetMainMenu(std::unique_ptr<NSMenu> menu) {
  MainMenuSlot() = std::move(menu);
}

namespace {
NSMenu* g_services_menu = nullptr;
}  // namespace

NSMenu* ServicesMenu() {
  return g_services_menu;
}

// The menu must outlive its use through this pointer.
void SetServicesMenu(NSMenu* menu) {
  g_services_menu = menu;
}

}  // namespace mac
