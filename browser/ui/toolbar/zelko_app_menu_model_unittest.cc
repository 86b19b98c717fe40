#include "browser/ui/toolbar/zelko_app_menu_model.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/required_tool.h"
#include "base/test/test_future.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/toolbar/bookmark_sub_menu_models.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/ipfs/test/ipfs_utility_service_for_testing.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/sidebar_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/toolbar/app_menu_strings.h"
#include "ui/views/controls/menu/menu_view.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr int kSep = -1;

// The menu's items as ids, separators as kSep.
std::vector<int> Items(const ui::MenuModel* model) {
  std::vector<int> items;
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    items.push_back(model->GetTypeAt(i) == ui::MenuModel::TYPE_SEPARATOR ? kSep
                                                                          : model->GetCommandIdAt(i));
  }
  return items;
}

class ZelkoAppMenuModelTest : public ZelkoBrowserTestBase {};

TEST_F(ZelkoAppMenuModelTest, MenuOfANormalWindowDrawnByTheToolkit) {
  Browser* browser = Open(profile());
  ZelkoAppMenuModel model(browser);
  model.Init();
  const std::vector<int> expected = {
      IDC_NEW_TAB, IDC_NEW_WINDOW, IDC_NEW_INCOGNITO_WINDOW, kSep,
      // Wallet, in its own group.
      IDC_SHOW_ZELKO_WALLET, kSep,
      // Downloads moved under the bookmarks; extensions after it.
      IDC_RECENT_TABS_MENU, IDC_BOOKMARKS_MENU, IDC_SHOW_DOWNLOADS,
      IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS, kSep,
      // Translate gone.
      IDC_SHOW_PASSWORD_MANAGER, IDC_ZOOM_MENU, IDC_PRINT, IDC_FIND, IDC_SAVE_AND_SHARE_MENU,
      IDC_MORE_TOOLS_MENU, kSep, IDC_EDIT_MENU, kSep,
      // Help above settings, about inside it.
      IDC_HELP_MENU, IDC_OPTIONS, IDC_EXIT};
  EXPECT_EQ(expected, Items(&model));
  EXPECT_EQ(u"New private window",
            model.GetLabelAt(*model.GetIndexOfCommandId(IDC_NEW_INCOGNITO_WINDOW)));

  const ui::MenuModel* more_tools =
      model.GetSubmenuModelAt(*model.GetIndexOfCommandId(IDC_MORE_TOOLS_MENU));
  EXPECT_EQ((std::vector<int>{IDC_ADD_NEW_PROFILE, IDC_OPEN_GUEST_PROFILE, kSep,
                              IDC_SIDEBAR_SHOW_OPTION_MENU, kSep, IDC_NAME_WINDOW, IDC_COMMANDER,
                              kSep, IDC_PERFORMANCE, IDC_DEV_TOOLS, IDC_TASK_MANAGER}),
            Items(more_tools));
  const ui::MenuModel* help = model.GetSubmenuModelAt(*model.GetIndexOfCommandId(IDC_HELP_MENU));
  EXPECT_EQ((std::vector<int>{IDC_ABOUT, IDC_HELP_PAGE_VIA_MENU, IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER}),
            Items(help));
  // The bookmarks submenu holds the three-choice bar submenu instead of the
  // platform's toggle.
  const ui::MenuModel* bookmarks =
      model.GetSubmenuModelAt(*model.GetIndexOfCommandId(IDC_BOOKMARKS_MENU));
  EXPECT_FALSE(bookmarks->GetIndexOfCommandId(IDC_SHOW_BOOKMARK_BAR));
  EXPECT_TRUE(bookmarks->GetIndexOfCommandId(IDC_ZELKO_BOOKMARK_BAR_SUBMENU));
  // Icons: shared ones are the same icon.
  EXPECT_EQ(std::string("kTalvexNewTabIcon"), model.GetIconAt(0).vector_icon()->name);
  EXPECT_EQ(model.GetIconAt(*model.GetIndexOfCommandId(IDC_BOOKMARKS_MENU)).vector_icon(),
            bookmarks->GetIconAt(*bookmarks->GetIndexOfCommandId(IDC_ZELKO_BOOKMARK_BAR_SUBMENU))
                .vector_icon());
  EXPECT_TRUE(model.GetIconAt(*model.GetIndexOfCommandId(IDC_EDIT_MENU)).vector_icon());

  // Drawn: one row per item in model order, separators thin.
  views::Widget widget;
  widget.Init(views::Widget::InitParams(views::Widget::InitParams::Type::kMenu));
  auto* menu = widget.SetContentsView(std::make_unique<views::MenuView>(&model));
  widget.SizeToContents();
  std::unique_ptr<gfx::Canvas> canvas = widget.Paint();
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir)) << dir.value();
  ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII("app_menu.png")));

  const std::vector<views::MenuItemView*> rows = menu->GetItems();
  ASSERT_EQ(expected.size(), rows.size());
  int y = views::MenuView::kVerticalPadding;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i] == kSep, rows[i]->IsSeparator());
    EXPECT_EQ(i, rows[i]->model_index());
    EXPECT_EQ(y, rows[i]->y());
    EXPECT_EQ(rows[i]->IsSeparator() ? views::MenuItemView::kSeparatorHeight
                                     : views::MenuItemView::kItemHeight,
              rows[i]->height());
    EXPECT_EQ(menu->width(), rows[i]->width());
    y = rows[i]->bounds().bottom();
  }
  EXPECT_EQ(y + views::MenuView::kVerticalPadding, widget.GetWindowBoundsInScreen().height());
  // A separator's line is drawn through its middle; an item row is the
  // menu's colour left of its icon.
  const views::MenuItemView* separator = rows[3];
  const SkColor line = canvas->GetPixel(40, separator->y() + separator->height() / 2);
  EXPECT_EQ(widget.GetColorProvider()->GetColor(ui::kColorMenuSeparator), line);
  EXPECT_EQ(widget.GetColorProvider()->GetColor(ui::kColorMenuBackground),
            canvas->GetPixel(4, rows[0]->y() + 4));
}

// Every item's label, submenus' included, as "id label" lines; an item
// whose text the locale pack lacks shows as "id " with nothing after.
void CollectLabels(const ui::MenuModel* model, std::vector<std::string>* labels) {
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    if (model->GetTypeAt(i) == ui::MenuModel::TYPE_SEPARATOR) {
      continue;
    }
    labels->push_back(base::NumberToString(model->GetCommandIdAt(i)) + " " +
                      base::UTF16ToUTF8(model->GetLabelAt(i)));
    if (const ui::MenuModel* sub = model->GetSubmenuModelAt(i)) {
      CollectLabels(sub, labels);
    }
  }
}

// The menus' labels are the shipped locale pack's texts, the platform's and
// the product's: no item of any window kind's menu is left without one, and
// the product's own items read as the pack words them.
TEST_F(ZelkoAppMenuModelTest, EveryLabelOfEveryKindOfWindowsMenuIsTheLocalePacksText) {
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  ASSERT_FALSE(shipped.empty());
  struct Case {
    const char* name;
    Profile* profile;
    Browser::Type type;
  } cases[] = {{"normal", profile(), Browser::TYPE_NORMAL},
               {"private", incognito(), Browser::TYPE_NORMAL},
               {"tor", tor(), Browser::TYPE_NORMAL},
               {"guest", guest(), Browser::TYPE_NORMAL},
               {"popup", profile(), Browser::TYPE_POPUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZelkoAppMenuModel model(Open(c.profile, {}, c.type));
    model.Init();
    std::vector<std::string> labels;
    CollectLabels(&model, &labels);
    ASSERT_FALSE(labels.empty());
    for (const std::string& line : labels) {
      EXPECT_NE(line.back(), ' ') << "no text for item " << line;
    }
  }
  ZelkoAppMenuModel model(Open(profile()));
  model.Init();
  const struct {
    int command_id;
    int message_id;
  } rows[] = {{IDC_NEW_INCOGNITO_WINDOW, IDS_APP_MENU_NEW_PRIVATE_WINDOW},
              {IDC_SHOW_ZELKO_WALLET, IDS_APP_MENU_WALLET},
              {IDC_SHOW_DOWNLOADS, IDS_APP_MENU_DOWNLOADS},
              {IDC_HELP_MENU, IDS_APP_MENU_HELP},
              {IDC_OPTIONS, IDS_APP_MENU_SETTINGS}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command_id);
    const std::optional<size_t> index = model.GetIndexOfCommandId(row.command_id);
    ASSERT_TRUE(index);
    EXPECT_EQ(base::UTF8ToUTF16(shipped.at(static_cast<uint16_t>(row.message_id))),
              model.GetLabelAt(*index));
  }
}

TEST_F(ZelkoAppMenuModelTest, PrivateAndPopUpWindowsGetTheirOwnMenus) {
  // A private window still gets the sidebar submenu; a pop-up does not.
  ZelkoAppMenuModel private_menu(Open(incognito()));
  private_menu.Init();
  const ui::MenuModel* more_tools =
      private_menu.GetSubmenuModelAt(*private_menu.GetIndexOfCommandId(IDC_MORE_TOOLS_MENU));
  EXPECT_TRUE(more_tools->GetIndexOfCommandId(IDC_SIDEBAR_SHOW_OPTION_MENU));

  ZelkoAppMenuModel guest_menu(Open(guest(), {}, Browser::TYPE_POPUP));
  guest_menu.Init();
  // No wallet, so no product group and no extra separator; a guest has no
  // private windows and no bookmarks, so downloads stay where they were.
  const std::vector<int> items = Items(&guest_menu);
  ASSERT_GE(items.size(), 5u);
  EXPECT_EQ((std::vector<int>{IDC_NEW_TAB, IDC_NEW_WINDOW, kSep, IDC_RECENT_TABS_MENU,
                              IDC_SHOW_DOWNLOADS}),
            std::vector<int>(items.begin(), items.begin() + 5));
  EXPECT_FALSE(guest_menu.GetIndexOfCommandId(IDC_BOOKMARKS_MENU));
  more_tools = guest_menu.GetSubmenuModelAt(*guest_menu.GetIndexOfCommandId(IDC_MORE_TOOLS_MENU));
  // Neither profile item nor the sidebar: More tools gains no leading group.
  EXPECT_EQ(IDC_NAME_WINDOW, more_tools->GetCommandIdAt(0));
}

TEST_F(ZelkoAppMenuModelTest, BookmarkBarChoicesWriteBothPreferences) {
  BookmarkBarSubMenuModel menu(profile());
  PrefService* prefs = profile()->GetPrefs();
  struct Case {
    int command;
    bool all_tabs;
    bool ntp;
    int checked;
  } cases[] = {
      {IDC_ZELKO_BOOKMARK_BAR_NEVER, false, false, IDC_ZELKO_BOOKMARK_BAR_NEVER},
      {IDC_ZELKO_BOOKMARK_BAR_NTP, false, true, IDC_ZELKO_BOOKMARK_BAR_NTP},
      {IDC_ZELKO_BOOKMARK_BAR_ALWAYS, true, false, IDC_ZELKO_BOOKMARK_BAR_ALWAYS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    menu.ExecuteCommand(c.command, 0);
    EXPECT_EQ(c.all_tabs, prefs->GetBoolean("bookmark_bar.show_on_all_tabs"));
    EXPECT_EQ(c.ntp, prefs->GetBoolean("zelko.always_show_bookmark_bar_on_ntp"));
    for (int id : {IDC_ZELKO_BOOKMARK_BAR_ALWAYS, IDC_ZELKO_BOOKMARK_BAR_NTP,
                   IDC_ZELKO_BOOKMARK_BAR_NEVER}) {
      EXPECT_EQ(id == c.checked, menu.IsCommandIdChecked(id)) << id;
    }
  }
  // Both on: only "always" is checked.
  prefs->SetBoolean("zelko.always_show_bookmark_bar_on_ntp", true);
  EXPECT_TRUE(menu.IsCommandIdChecked(IDC_ZELKO_BOOKMARK_BAR_ALWAYS));
  EXPECT_FALSE(menu.IsCommandIdChecked(IDC_ZELKO_BOOKMARK_BAR_NTP));
  EXPECT_FALSE(menu.IsCommandIdEnabled(IDC_ZELKO_BOOKMARK_BAR_SUBMENU));
}

TEST_F(ZelkoAppMenuModelTest, SidebarShowOptionsActOnTheSidebarServicesPreference) {
  ZelkoBrowser* browser = Open(profile());
  sidebar::SidebarService* service = sidebar::SidebarServiceFactory::GetForProfile(profile());
  ASSERT_TRUE(service);
  // The menu's preference is the one the running profile registered.
  ASSERT_TRUE(profile()->GetPrefs()->FindPreference("zelko.sidebar.sidebar_show_option"));
  SidebarShowOptionsMenuModel menu(browser);
  using Option = sidebar::SidebarService::ShowSidebarOption;
  struct Case {
    int command;
    Option option;
  } cases[] = {
      {IDC_SIDEBAR_SHOW_OPTION_NEVER, Option::kShowNever},
      {IDC_SIDEBAR_SHOW_OPTION_MOUSEOVER, Option::kShowOnMouseOver},
      {IDC_SIDEBAR_SHOW_OPTION_ALWAYS, Option::kShowAlways},
  };
  const int kCommands[] = {IDC_SIDEBAR_SHOW_OPTION_ALWAYS, IDC_SIDEBAR_SHOW_OPTION_MOUSEOVER,
                           IDC_SIDEBAR_SHOW_OPTION_NEVER};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    menu.ExecuteCommand(c.command, 0);
    EXPECT_EQ(c.option, service->GetSidebarShowOption());
    for (int id : kCommands) {
      EXPECT_EQ(id == c.command, menu.IsCommandIdChecked(id)) << id;
    }
  }
  // A value the menu does not offer checks none of its items.
  service->SetSidebarShowOption(Option::kShowOnClick);
  for (int id : kCommands) {
    EXPECT_FALSE(menu.IsCommandIdChecked(id)) << id;
  }
}

TEST_F(ZelkoAppMenuModelTest, IpnsKeyItemsStayInsideTheirRange) {
  ZelkoAppMenuModel model(Open(profile()));
  model.Init();
  ZelkoAppMenuModel::IpnsKeys three = {
      {"alpha", "k51qzi5uqu5d"}, {"beta", "abcd"}, {"gamma", "0123456789abcdefghij"}};
  const size_t files = model.AddIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE, u"File",
                                                IDC_ZELKO_COMMANDS_IPNS_KEYS_START, three);
  EXPECT_EQ(3u, files);
  const size_t folders =
      model.AddIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER, u"Folder",
                               IDC_ZELKO_COMMANDS_IPNS_KEYS_START + files, three);
  ui::SimpleMenuModel* folder_list = model.GetIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER);
  ASSERT_TRUE(folder_list);
  EXPECT_EQ((std::vector<int>{56103, 56104, 56105}), Items(folder_list));
  EXPECT_EQ(3u, folders);
  // "..." and the last floor(len / 5) characters of the key id.
  EXPECT_EQ(u"...5d", folder_list->GetMinorTextAt(0));
  EXPECT_EQ(u"...", folder_list->GetMinorTextAt(1));
  EXPECT_EQ(u"...ghij", folder_list->GetMinorTextAt(2));

  // Sixty keys: each list shows fifty at most, so the second list ends at
  // 56199 and no key item takes the id of a command from 56200 on.
  ZelkoAppMenuModel::IpnsKeys sixty;
  for (int i = 0; i < 60; ++i) {
    sixty["key" + base::NumberToString(100 + i)] = "id" + base::NumberToString(i);
  }
  ZelkoAppMenuModel big(Open(profile()));
  big.Init();
  const size_t first = big.AddIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE, u"File",
                                              IDC_ZELKO_COMMANDS_IPNS_KEYS_START, sixty);
  const size_t second =
      big.AddIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER, u"Folder",
                             IDC_ZELKO_COMMANDS_IPNS_KEYS_START + first, sixty);
  EXPECT_EQ(50u, first);
  EXPECT_EQ(50u, second);
  std::set<int> ids;
  for (int list : {IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE, IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER}) {
    for (int id : Items(big.GetIpnsKeysSubMenu(list))) {
      EXPECT_GE(id, IDC_ZELKO_COMMANDS_IPNS_KEYS_START);
      EXPECT_LE(id, IDC_ZELKO_COMMANDS_IPNS_KEYS_LAST);
      EXPECT_TRUE(ids.insert(id).second) << "shared id " << id;
    }
  }
  EXPECT_EQ(100u, ids.size());
}

}  // namespace

namespace {

// The IPFS submenu of a menu built now; empty when the menu has none.
std::vector<int> IpfsSubmenu(Browser* browser) {
  ZelkoAppMenuModel model(browser);
  model.Init();
  const std::optional<size_t> index = model.GetIndexOfCommandId(IDC_APP_MENU_IPFS);
  return index ? Items(model.GetSubmenuModelAt(*index)) : std::vector<int>{};
}

TEST_F(ZelkoAppMenuModelTest, IpfsItemsFollowTheProfilesNode) {
  if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
    SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
  }
  ipfs::test::ScopedStablePortTurn turn;
  ASSERT_TRUE(turn.held());
  ipfs::test::TestNodeProgram program;
  ASSERT_TRUE(program.IsValid());
  ipfs::test::EnsureIpfsUtilityServiceForTesting();
  Browser* browser = Open(profile());
  ipfs::IpfsService* service = ipfs::IpfsServiceFactory::GetForContext(profile());
  ASSERT_TRUE(service);
  PrefService* prefs = profile()->GetPrefs();

  // Not the local node: no IPFS items, and the import items are inert.
  prefs->SetInteger(ipfs::kIpfsResolveMethodPref, 1);
  EXPECT_TRUE(IpfsSubmenu(browser).empty());
  // The local node chosen but not started: still none.
  prefs->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  EXPECT_TRUE(IpfsSubmenu(browser).empty());

  // Installed where the component puts node programs: the service runs
  // none from anywhere else.
  const base::FilePath installed = service->component_dir().Append(program.path().BaseName());
  ASSERT_TRUE(base::CreateDirectory(installed.DirName()));
  ASSERT_TRUE(base::CopyFile(program.path(), installed));
  ASSERT_TRUE(base::SetPosixFilePermissions(installed, 0700));
  service->OnExecutableReady(installed);
  base::test::TestFuture<bool> launched;
  service->LaunchDaemon(launched.GetCallback());
  ASSERT_TRUE(launched.Get());
  const std::vector<int> items = IpfsSubmenu(browser);
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ((std::vector<int>{IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE,
                              IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER, IDC_APP_MENU_IPFS_OPEN_FILES}),
            std::vector<int>(items.begin(), items.begin() + 3));
  ZelkoAppMenuModel model(browser);
  model.Init();
  for (int id : {IDC_APP_MENU_IPFS, IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE,
                 IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER, IDC_APP_MENU_IPFS_OPEN_FILES}) {
    EXPECT_TRUE(model.IsCommandIdEnabled(id)) << id;
  }
  // The keys' items follow the node's keys.
  const bool has_keys = !service->GetIpnsKeysManager()->GetKeys().empty();
  EXPECT_EQ(has_keys, model.IsCommandIdEnabled(IDC_ZELKO_COMMANDS_IPNS_KEYS_START));
  EXPECT_EQ(has_keys, items.size() == 4u && items[3] == IDC_APP_MENU_IPFS_SHARE_LOCAL_FILE);
}

}  // namespace
