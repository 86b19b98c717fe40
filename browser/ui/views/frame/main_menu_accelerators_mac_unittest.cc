// The shortcuts macOS owns, read from a real main menu (the browser's, and
// menus made for the cases): key equivalents with their modifier masks, the
// upper-case and close-window rules, the services menu left unread, the
// platform's shortcuts outside the menu and its table, and the defaults
// and system-managed set the shortcut service starts from.
#include "browser/ui/views/frame/main_menu_accelerators_mac.h"

#include <memory>
#include <tuple>
#include <vector>

#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "gtest/gtest.h"
#include "mac/menu.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/cocoa/accelerators_cocoa.h"
#include "redoze/browser/ui/cocoa/main_menu_builder.h"

namespace {

using Triple = std::tuple<int, int, int>;

Triple AsTriple(const AcceleratorMapping& m) {
  return {m.keycode, m.modifiers, m.command_id};
}

// Key code, modifiers and command of `command`'s mappings, in order.
std::vector<Triple> MappingsOf(const std::vector<AcceleratorMapping>& all, int command) {
  std::vector<Triple> found;
  for (const AcceleratorMapping& m : all) {
    if (m.command_id == command) {
      found.push_back(AsTriple(m));
    }
  }
  return found;
}

class MainMenuAcceleratorsTest : public testing::Test {
 protected:
  ~MainMenuAcceleratorsTest() override {
    mac::SetServicesMenu(nullptr);
    mac::SetMainMenu(nullptr);
  }

  static std::unique_ptr<mac::NSMenuItem> Item(int tag, const char* key, uint64_t mask) {
    auto item = std::make_unique<mac::NSMenuItem>(u"item", "commandDispatch:", key, tag);
    item->set_key_equivalent_modifier_mask(mask);
    return item;
  }
};

TEST_F(MainMenuAcceleratorsTest, KeyEquivalentsOfTheMenuAndTheirRules) {
  constexpr uint64_t kCmd = mac::kEventModifierFlagCommand;
  auto main_menu = std::make_unique<mac::NSMenu>(u"");
  auto file = std::make_unique<mac::NSMenu>(u"File");
  file->AddItem(Item(IDC_NEW_INCOGNITO_WINDOW, "N", kCmd));         // upper case: shift
  file->AddItem(Item(IDC_CLOSE_WINDOW, "w", kCmd));                  // the close-window rule
  file->AddItem(Item(IDC_NEW_TAB, "t", kCmd | mac::kEventModifierFlagOption));
  file->AddItem(Item(IDC_FIND, "f", kCmd | mac::kEventModifierFlagControl |
                                       mac::kEventModifierFlagFunction));
  file->AddItem(Item(IDC_PRINT, "", kCmd));                          // no key equivalent
  file->AddItem(Item(0, "x", kCmd));                                 // tag 0
  file->AddItem(Item(99999, "k", kCmd));                             // not a palette command
  mac::NSMenuItem* localized = file->AddItem(Item(IDC_SAVE_PAGE, "s", kCmd));
  localized->set_allows_automatic_key_equivalent_mirroring(false);
  auto services = std::make_unique<mac::NSMenu>(u"Services");
  services->AddItem(Item(IDC_SHOW_HISTORY, "y", kCmd));
  mac::NSMenu* services_raw = services.get();
  auto services_item = std::make_unique<mac::NSMenuItem>(u"Services", "", "", 0);
  services_item->set_submenu(std::move(services));
  file->AddItem(std::move(services_item));
  auto file_item = std::make_unique<mac::NSMenuItem>(u"File", "", "", 0);
  file_item->set_submenu(std::move(file));
  main_menu->AddItem(std::move(file_item));
  mac::SetMainMenu(std::move(main_menu));
  mac::SetServicesMenu(services_raw);

  const std::vector<AcceleratorMapping> all = GetMainMenuAcceleratorMappings();
  struct Case {
    const char* name;
    int command;
    std::vector<Triple> expected;
  };
  const Case cases[] = {
      {"upper case adds shift", IDC_NEW_INCOGNITO_WINDOW,
       {{ui::VKEY_N, ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN, IDC_NEW_INCOGNITO_WINDOW}}},
      {"close window is shift and command on w", IDC_CLOSE_WINDOW,
       {{ui::VKEY_W, ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN, IDC_CLOSE_WINDOW}}},
      {"option", IDC_NEW_TAB, {{ui::VKEY_T, ui::EF_ALT_DOWN | ui::EF_COMMAND_DOWN, IDC_NEW_TAB}}},
      {"control and function", IDC_FIND,
       {{ui::VKEY_F, ui::EF_CONTROL_DOWN | ui::EF_COMMAND_DOWN | ui::EF_FUNCTION_DOWN, IDC_FIND}}},
      // No key equivalent in the menu: the platform's table gives it.
      {"from the table", IDC_PRINT, {{ui::VKEY_P, ui::EF_COMMAND_DOWN, IDC_PRINT}}},
      {"the services menu is never read: the table's", IDC_SHOW_HISTORY,
       {{ui::VKEY_Y, ui::EF_COMMAND_DOWN, IDC_SHOW_HISTORY}}},
      {"not a palette command", 99999, {}},
      {"tag 0", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, MappingsOf(all, c.command));
  }
  // A command with a menu shortcut gets none from the table, but the
  // platform's shortcuts outside the menu still count.
  const std::vector<Triple> next = MappingsOf(all, IDC_SELECT_NEXT_TAB);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(Triple(ui::VKEY_RIGHT, ui::EF_ALT_DOWN | ui::EF_COMMAND_DOWN, IDC_SELECT_NEXT_TAB),
            next[0]);
  // Sorted by command id.
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(all[i - 1].command_id, all[i].command_id);
  }
  // The item's own settings are as they were.
  EXPECT_TRUE(localized->allows_automatic_key_equivalent_localization());
  EXPECT_FALSE(localized->allows_automatic_key_equivalent_mirroring());
}

TEST_F(MainMenuAcceleratorsTest, TheBrowsersMenuMakesItsShortcutsDefaultsAndSystemManaged) {
  mac::SetMainMenu(durezevi::BuildMainMenu());
  const commands::DefaultAccelerators defaults = commands::GetDefaultAccelerators();
  const ui::Accelerator command_t(ui::VKEY_T, ui::EF_COMMAND_DOWN);
  const ui::Accelerator command_1(ui::VKEY_1, ui::EF_COMMAND_DOWN);
  const ui::Accelerator control_m(ui::VKEY_M, ui::EF_CONTROL_DOWN);
  EXPECT_TRUE(defaults.system_managed.contains(command_t));
  EXPECT_TRUE(defaults.system_managed.contains(command_1));
  // The product's own shortcuts are the user's.
  EXPECT_FALSE(defaults.system_managed.contains(control_m));
  // The platform table's Command+T, then the menu's: kept twice.
  EXPECT_EQ((std::vector<ui::Accelerator>{command_t, command_t}), defaults.defaults.at(IDC_NEW_TAB));
  // The keypad's digits select tabs too.
  bool keypad = false;
  for (const ui::Accelerator& a : defaults.defaults.at(IDC_SELECT_TAB_0)) {
    keypad = keypad || a == ui::Accelerator(ui::VKEY_NUMPAD1, ui::EF_COMMAND_DOWN);
  }
  EXPECT_TRUE(keypad);
}

}  // namespace
