// The sidebar's helpers and its controller's item activation in real
// windows: the default show option by channel, switch and rollout; the
// built-in items of each kind of profile; pages compared as items; the last
// used panel; a press on a built-in item cycling through its site's tabs
// and a web item switching to its open tab.
#include "browser/ui/sidebar/sidebar_utils.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/run_loop.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "base/test/scoped_feature_list.h"
#include "base/threading/platform_thread.h"
#include "browser/ui/sidebar/one_shot_mirvel_panel_tab_helper.h"
#include "browser/ui/views/side_panel/mirvel_chat_side_panel.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "components/search_engines/template_url_service.h"
#include "components/sidebar/browser/features.h"
#include "content/public/browser/navigation_controller.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"

namespace sidebar {
namespace {

using BuiltIn = SidebarItem::BuiltInItemType;
using Option = SidebarService::ShowSidebarOption;
using version_info::Channel;

TEST(SidebarUtilsTest, DefaultShowOptionFollowsChannelSwitchAndRollout) {
  enum class LocalState { kNone, kUnregistered, kFalse, kTrue };
  struct Case {
    Channel channel;
    bool dont_show_switch;
    LocalState local_state;
    Option expected;
  } cases[] = {
      {Channel::BETA, false, LocalState::kFalse, Option::kShowAlways},
      {Channel::CANARY, false, LocalState::kUnregistered, Option::kShowAlways},
      {Channel::BETA, true, LocalState::kFalse, Option::kShowNever},
      {Channel::BETA, true, LocalState::kTrue, Option::kShowAlways},
      {Channel::STABLE, false, LocalState::kFalse, Option::kShowNever},
      {Channel::STABLE, false, LocalState::kTrue, Option::kShowAlways},
      {Channel::STABLE, false, LocalState::kUnregistered, Option::kShowNever},
      // Tests without a browser process see the sidebar.
      {Channel::STABLE, false, LocalState::kNone, Option::kShowAlways},
  };
  const bool had_command_line = base::CommandLine::InitializedForCurrentProcess();
  if (!had_command_line) {
    base::CommandLine::Init(0, nullptr);
  }
  const base::CommandLine saved = *base::CommandLine::ForCurrentProcess();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.channel) << " " << c.dont_show_switch
                                    << " " << static_cast<int>(c.local_state));
    *base::CommandLine::ForCurrentProcess() = saved;
    if (c.dont_show_switch) {
      base::CommandLine::ForCurrentProcess()->AppendSwitch(kDontShowOnSidebarNonStableSwitch);
    }
    std::optional<TestingBrowserProcess> process;
    if (c.local_state != LocalState::kNone) {
      process.emplace();
      if (c.local_state != LocalState::kUnregistered) {
        process->testing_local_state()->registry()->RegisterBooleanPref(
            kTargetUserForSidebarEnabledTest, false);
        process->testing_local_state()->SetBoolean(kTargetUserForSidebarEnabledTest,
                                                   c.local_state == LocalState::kTrue);
      }
    }
    EXPECT_EQ(GetDefaultSidebarShowOption(c.channel), c.expected);
  }
  *base::CommandLine::ForCurrentProcess() = saved;
  if (!had_command_line) {
    base::CommandLine::Reset();
  }
}

TEST(SidebarUtilsTest, PagesAreComparedUnderTheirItemAddresses) {
  const struct {
    const char* page;
    const char* item;
  } cases[] = {
      {"redoze://bookmarks/", "redoze://bookmarks-side-panel.top-redoze/"},
      {"redoze://wallet/crypto/portfolio", "redoze://wallet/"},
      {"redoze://wallet/", "redoze://wallet/"},
      {"redoze://history/", "redoze://history/"},
      {"https://wallet/", "https://wallet/"},
      {"https://news.test/a?b", "https://news.test/a?b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetSidebarItemURLForPage(GURL(c.page)), GURL(c.item)) << c.page;
  }
  // Entry ids and built-in types, both ways.
  EXPECT_EQ(SidePanelIdFromSideBarItemType(BuiltIn::kMirvelChat), SidePanelEntryId::kChatUI);
  EXPECT_EQ(SidePanelIdFromSideBarItemType(BuiltIn::kBookmarks), SidePanelEntryId::kBookmarks);
  EXPECT_EQ(BuiltInItemTypeFromSidePanelId(SidePanelEntryId::kPlaylist), BuiltIn::kPlaylist);
  EXPECT_EQ(BuiltInItemTypeFromSidePanelId(static_cast<SidePanelEntryId>(5)), BuiltIn::kNone);
}

class SidebarControllerTest : public ZelkoBrowserTestBase {
 protected:
  SidebarControllerTest() {
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
  }
  static std::vector<std::string> Types(Profile* profile) {
    std::vector<std::string> out;
    for (BuiltIn type : SidebarServiceFactory::GetBuiltInItemTypesForProfile(profile)) {
      out.push_back(std::to_string(static_cast<int>(type)));
    }
    return out;
  }
};

TEST_F(SidebarControllerTest, BuiltInItemsOfEachKindOfProfile) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Types(profile()), (V{"7", "1", "2", "3", "4", "5", "6"}));
  // Guests keep bookmarks and the reading list (see the report's decision).
  for (Profile* p : {incognito(), guest(), tor()}) {
    EXPECT_EQ(Types(p), (V{"1", "2", "3", "4", "5"}));
  }
  // Off-the-record profiles have services of their own.
  EXPECT_NE(SidebarServiceFactory::GetForProfile(incognito()),
            SidebarServiceFactory::GetForProfile(profile()));
  ASSERT_TRUE(SidebarServiceFactory::GetForProfile(guest()));
}

TEST_F(SidebarControllerTest, LastUsedPanelIsStoredAsItsItemType) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  PrefService* prefs = profile()->GetPrefs();
  const struct {
    std::optional<SidePanelEntryId> id;
    int stored;
  } cases[] = {
      {SidePanelEntryId::kChatUI, 7},
      {SidePanelEntryId::kReadingList, 4},
      {static_cast<SidePanelEntryId>(5), 0},
      {std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SetLastUsedSidePanel(prefs, c.id);
    EXPECT_EQ(prefs->GetInteger(kLastUsedBuiltInItemType), c.stored);
  }
  // A stored type whose item the sidebar does not have gives nothing.
  prefs->SetInteger(kLastUsedBuiltInItemType, 3);
  EXPECT_EQ(GetLastUsedSidePanel(browser), SidePanelEntryId::kBookmarks);
  SidebarService* service = SidebarServiceFactory::GetForProfile(profile());
  service->RemoveItemAt(*browser->sidebar_controller()->model()->GetIndexOf(BuiltIn::kBookmarks));
  EXPECT_FALSE(GetLastUsedSidePanel(browser));
}

TEST_F(SidebarControllerTest, PressingATabItemCyclesItsSiteOrSwitchesToItsTab) {
  ZelkoBrowser* browser = Open(profile(), {"redoze://wallet/one", "https://other.test/",
                                           "redoze://wallet/two", "redoze://wallet/three"});
  ZelkoBrowser* second = Open(profile(), {"https://b.test/"});
  // The tabs' pages are still loading: their visible entries are the
  // pages asked for.
  SidebarController* controller = browser->sidebar_controller();
  SidebarService* service = controller->service();
  const size_t wallet = *controller->model()->GetIndexOf(BuiltIn::kWallet);
  TabStripModel* tabs = browser->tab_strip_model();
  ASSERT_EQ(GetTabIndicesWithHost(browser, "wallet"), (std::vector<int>{0, 2, 3}));
  // The next tab of the site after the active one, else the first.
  const struct {
    int active;
    int expected;
  } cycles[] = {{2, 3}, {3, 0}, {1, 2}, {0, 2}};
  for (const auto& c : cycles) {
    tabs->ActivateTabAt(c.active);
    controller->ActivateItemAt(wallet);
    EXPECT_EQ(tabs->active_index(), c.expected) << c.active;
  }
  EXPECT_TRUE(controller->AnyBrowserHasMatchingTab(GURL("redoze://wallet/")));
  // A web item open in a tab of the window: that tab, no new load.
  service->AddItem(SidebarItem::CreateWebItem(GURL("https://other.test/"), u"Other"));
  const int tab_count = tabs->count();
  tabs->ActivateTabAt(0);
  controller->ActivateItemAt(service->items().size() - 1);
  EXPECT_EQ(tabs->active_index(), 1);
  EXPECT_EQ(tabs->count(), tab_count);
  // Middle click: a background tab; the current one stays.
  controller->ActivateItemAt(service->items().size() - 1,
                             WindowOpenDisposition::NEW_BACKGROUND_TAB);
  EXPECT_EQ(tabs->count(), tab_count + 1);
  EXPECT_EQ(tabs->active_index(), 1);
  // The wallet from a window with no wallet tab: the other window's tab.
  controller = second->sidebar_controller();
  controller->ActivateItemAt(wallet);
  EXPECT_EQ(second->tab_strip_model()->count(), 1);
  EXPECT_EQ(tabs->active_index(), 0);
  // A panel item becomes the active item, nothing opens.
  const size_t reading = *controller->model()->GetIndexOf(BuiltIn::kReadingList);
  controller->ActivateItemAt(reading);
  EXPECT_EQ(controller->model()->active_index(), reading);
  controller->ActivateItemAt(std::nullopt);
  EXPECT_FALSE(controller->model()->active_index());
}

TEST_F(SidebarControllerTest, AssistantPanelOpensOnceForUsersOfTheRollout) {
  TestingBrowserProcess process;
  process.testing_local_state()->registry()->RegisterBooleanPref(
      kTargetUserForSidebarEnabledTest, false);
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeatureWithParameters(features::kSidebarShowAlwaysOnStable,
                                              {{features::kOpenOneShotMirvelPanelParam, "true"}});
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<p>page");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  TemplateURLServiceFactory::GetForProfile(profile())->Load();
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  // The tab's own assistant entry, as the product's tab helpers register it.
  ASSERT_TRUE(RegisterMirvelChatEntryForTab(tab));
  auto attach = [&](content::WebContents* contents) {
    OneShotMirvelPanelTabHelper::MaybeCreateForWebContents(contents);
    return !!OneShotMirvelPanelTabHelper::FromWebContents(contents);
  };
  // Not a user of the rollout: no helper.
  EXPECT_FALSE(attach(tab));
  process.testing_local_state()->SetBoolean(kTargetUserForSidebarEnabledTest, true);
  ZelkoBrowser* private_window = Open(incognito(), {"https://a.test/"});
  EXPECT_FALSE(attach(private_window->tab_strip_model()->GetActiveWebContents()));
  EXPECT_TRUE(attach(tab));

  auto load = [&](const GURL& url) {
    tab->GetController().LoadURL(url);
    for (int i = 0; i < 500 && tab->GetLastCommittedURL() != url; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
    ASSERT_EQ(tab->GetLastCommittedURL(), url);
  };
  ZelkoSidePanelCoordinator* panel = ZelkoSidePanelCoordinator::FromBrowser(browser);
  load(server.GetURL("/first"));
  EXPECT_EQ(panel->GetCurrentEntryId(), SidePanelEntryId::kChatUI);
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(kMirvelPanelOneShotShot));
  // Once only: closed, it stays closed on the next pages.
  panel->Close();
  load(server.GetURL("/second"));
  EXPECT_FALSE(panel->IsSidePanelShowing());
  // And tabs made afterwards get no helper.
  ZelkoBrowser* later = Open(profile(), {"https://b.test/"});
  EXPECT_FALSE(attach(later->tab_strip_model()->GetActiveWebContents()));
}

}  // namespace
}  // namespace sidebar
