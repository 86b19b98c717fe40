/*
 * Installs small menu trees as the application's main menu and checks the text read back from
 * them. The main and services menus are global state, so each test sets what it needs and the
 * fixture's destructor clears both. The cases cover the glyph order, an item nested two submenus
 * deep, and the ways the search can come up empty.
 */
#include "browser/ui/views/toolbar/new_tab_shortcut_text.h"

#include <memory>

#include "gtest/gtest.h"
#include "mac/menu.h"

namespace {

// The title and action are the same for each item, as the search goes by tag and the text by key
// and mask.
std::unique_ptr<mac::NSMenuItem> Item(int tag, const char* key, uint64_t mask) {
  auto item = std::make_unique<mac::NSMenuItem>(u"Item", "action:", key, tag);
  item->set_key_equivalent_modifier_mask(mask);
  return item;
}

class NewTabShortcutTextTest : public testing::Test {
 protected:
  // The services pointer is cleared first because it may point into the tree the main menu owns.
  ~NewTabShortcutTextTest() override {
    mac::SetServicesMenu(nullptr);
    mac::SetMainMenu(nullptr);
  }
};

TEST_F(NewTabShortcutTextTest, GlyphsComeInTheProductsOrderThenTheKey) {
  struct Case {
    const char* key;
    uint64_t mask;
    std::u16string text;
  } cases[] = {
      {"t", mac::kEventModifierFlagCommand, u"\u2318T"},
      {"n",
       mac::kEventModifierFlagCommand | mac::kEventModifierFlagControl |
           mac::kEventModifierFlagOption | mac::kEventModifierFlagShift,
       u"\u2318\u2303\u2325\u21E7N"},
      {"", mac::kEventModifierFlagShift, u"\u21E7"},
      {"", 0, u""},
  };
  for (const Case& c : cases) {
    auto main = std::make_unique<mac::NSMenu>(u"Main");
    auto file = std::make_unique<mac::NSMenu>(u"File");
    auto tabs = std::make_unique<mac::NSMenu>(u"Tabs");
    // The tree is built from the inside out, since each menu is moved into its parent's item once
    // filled.
    tabs->AddItem(Item(zelko_tabs::kNewTabMenuTag, c.key, c.mask));
    // Found inside a nested submenu.
    file->AddItem(std::make_unique<mac::NSMenuItem>(u"Tabs", "", "", 0))->set_submenu(std::move(tabs));
    main->AddItem(std::make_unique<mac::NSMenuItem>(u"File", "", "", 0))->set_submenu(std::move(file));
    mac::SetMainMenu(std::move(main));
    EXPECT_EQ(c.text, zelko_tabs::ShortcutTextForNewTabCommand()) << c.key;
  }
}

TEST_F(NewTabShortcutTextTest, TheServicesMenuAndMissingItemsGiveNothing) {
  // No main menu is set at this point, so this covers the null menu.
  EXPECT_EQ(u"", zelko_tabs::ShortcutTextForNewTabCommand());
  auto main = std::make_unique<mac::NSMenu>(u"Main");
  auto services = std::make_unique<mac::NSMenu>(u"Services");
  services->AddItem(Item(zelko_tabs::kNewTabMenuTag, "t", mac::kEventModifierFlagCommand));
  // The raw pointer is taken before the move; the menu itself lives on inside the main menu, where
  // the search meets it.
  mac::NSMenu* services_menu = services.get();
  main->AddItem(std::make_unique<mac::NSMenuItem>(u"Services", "", "", 0))
      ->set_submenu(std::move(services));
  mac::SetMainMenu(std::move(main));
  mac::SetServicesMenu(services_menu);
  EXPECT_EQ(u"", zelko_tabs::ShortcutTextForNewTabCommand());
  // The same item outside the services menu is found.
  mac::SetServicesMenu(nullptr);
  EXPECT_EQ(u"\u2318T", zelko_tabs::ShortcutTextForNewTabCommand());
}

}  // namespace
