// Menus of the application: items with a tag, a title, an action name, a
// key equivalent with its modifier mask and an optional submenu; a menu
// asks its delegate to update it before it is shown or searched for a
// shortcut. The application holds one main menu. Stands in for NSMenu and
// NSMenuItem.
//
// Main thread only.
#ifndef MAC_MENU_H_
#define MAC_MENU_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"

namespace mac {

// The Command key's modifier flag.
inline constexpr uint64_t kEventModifierFlagCommand = 0x100000;

class NSMenu;

class NSMenuItem {
 public:
  NSMenuItem(std::u16string title, std::string action, std::string key_equivalent, int tag);
  NSMenuItem(const NSMenuItem&) = delete;
  NSMenuItem& operator=(const NSMenuItem&) = delete;
  ~NSMenuItem();

  int tag() const { return tag_; }
  const std::u16string& title() const { return title_; }
  const std::string& action() const { return action_; }
  bool hidden() const { return hidden_; }
  void set_hidden(bool hidden) { hidden_ = hidden; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // The check mark.
  bool state() const { return state_; }
  void set_state(bool state) { state_ = state; }
  // Whether the system may localize (and mirror, in right-to-left
  // languages) the key equivalent for the keyboard in use.
  bool allows_automatic_key_equivalent_localization() const { return allows_localization_; }
  void set_allows_automatic_key_equivalent_localization(bool allows) { allows_localization_ = allows; }
  bool allows_automatic_key_equivalent_mirroring() const { return allows_mirroring_; }
  void set_allows_automatic_key_equivalent_mirroring(bool allows) { allows_mirroring_ = allows; }
  const std::string& key_equivalent() const { return key_equivalent_; }
  void set_key_equivalent(std::string key) { key_equivalent_ = std::move(key); }
  uint64_t key_equivalent_modifier_mask() const { return modifier_mask_; }
  void set_key_equivalent_modifier_mask(uint64_t mask) { modifier_mask_ = mask; }
  NSMenu* submenu() const { return submenu_.get(); }
  void set_submenu(std::unique_ptr<NSMenu> submenu);
  // The menu that holds this item.
  NSMenu* menu() const { return menu_; }

 private:
  friend class NSMenu;
  std::u16string title_;
  std::string action_;
  std::string key_equivalent_;
  uint64_t modifier_mask_ = kEventModifierFlagCommand;
  int tag_ = 0;
  bool hidden_ = false;
  bool enabled_ = true;
  bool state_ = false;
  bool allows_localization_ = true;
  bool allows_mirroring_ = true;
  std::unique_ptr<NSMenu> submenu_;
  raw_ptr<NSMenu> menu_ = nullptr;
};

class NSMenuDelegate {
 public:
  virtual ~NSMenuDelegate() = default;
  virtual void MenuNeedsUpdate(NSMenu* menu) = 0;
};

class NSMenu {
 public:
  explicit NSMenu(std::u16string title);
  NSMenu(const NSMenu&) = delete;
  NSMenu& operator=(const NSMenu&) = delete;
  ~NSMenu();

  const std::u16string& title() const { return title_; }
  NSMenuItem* AddItem(std::unique_ptr<NSMenuItem> item);
  // Puts `item` at `index` (clamped to the end).
  NSMenuItem* InsertItem(std::unique_ptr<NSMenuItem> item, size_t index);
  // The first item of `tag`, in this menu only; null when none.
  NSMenuItem* ItemWithTag(int tag) const;
  // -1 when `item` is not in this menu.
  int IndexOfItem(const NSMenuItem* item) const;
  size_t item_count() const { return items_.size(); }
  NSMenuItem* item_at(size_t index) const { return items_[index].get(); }

  NSMenuDelegate* delegate() const { return delegate_; }
  void set_delegate(NSMenuDelegate* delegate) { delegate_ = delegate; }
  // What the system does before it shows the menu or looks in it for a
  // shortcut.
  void Update();

 private:
  std::u16string title_;
  std::vector<std::unique_ptr<NSMenuItem>> items_;
  raw_ptr<NSMenuDelegate> delegate_ = nullptr;
};

// The application's main menu; null until set.
NSMenu* MainMenu();
void SetMainMenu(std::unique_ptr<NSMenu> menu);
// The application's services menu (a submenu of the main menu, not
// owned); null until set.
NSMenu* ServicesMenu();
void SetServicesMenu(NSMenu* menu);

// The key-equivalent modifier flags.
inline constexpr uint64_t kEventModifierFlagShift = 1 << 17;
inline constexpr uint64_t kEventModifierFlagControl = 1 << 18;
inline constexpr uint64_t kEventModifierFlagOption = 1 << 19;
inline constexpr uint64_t kEventModifierFlagCapsLock = 1 << 16;
inline constexpr uint64_t kEventModifierFlagFunction = 1 << 23;

}  // namespace mac

#endif  // MAC_MENU_H_
