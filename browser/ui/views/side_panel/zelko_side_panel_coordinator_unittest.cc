// Side-panel entries of the tabs themselves (contextual registries) in a
// real window with several tabs, shared pinned tabs and each tab's own
// assistant conversation.
#include "browser/ui/test/sidebar_test_base.h"

namespace {

// Side-panel entries of the tabs themselves (contextual registries) in a
// real window with several tabs.
class RecordingEntryObserver : public SidePanelEntryObserver {
 public:
  explicit RecordingEntryObserver(SidebarContainerView* container) : container_(container) {}
  void OnEntryShown(SidePanelEntry* entry) override {
    log += "shown " + base::UTF16ToUTF8(entry->name()) +
           (container_->operation_from_active_tab_change() ? " (tab switch);" : ";");
  }
  void OnEntryHidden(SidePanelEntry* entry) override {
    log += "hidden " + base::UTF16ToUTF8(entry->name()) + ";";
  }
  std::string log;

 private:
  SidebarContainerView* const container_;
};

// The tab's own entry, with an action so that it may show.
SidePanelEntry* RegisterTabEntry(Browser* browser, int tab, const std::u16string& name,
                                 SidePanelEntryId id = SidePanelEntryId::kAboutThisSite) {
  content::WebContents* contents = browser->tab_strip_model()->GetWebContentsAt(tab);
  SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(contents);
  EXPECT_TRUE(registry) << "every tab has its registry from the tab helpers";
  if (!registry) {
    return nullptr;
  }
  EXPECT_TRUE(registry->Register(
      std::make_unique<SidePanelEntry>(id, name, SidePanelEntry::CreateContentCallback())));
  return registry->GetEntryForKey(SidePanelEntry::Key(id));
}

// Counts dumps taken without crashing.
int g_dumps = 0;

void CountDump() {
  ++g_dumps;
}

class SidePanelTabsTest : public SidebarTimingTest {
 protected:
  SidePanelTabsTest() {
    base::debug::ClearMapsForTesting();
    base::debug::SetDumpWithoutCrashingFunction(&CountDump);
    g_dumps = 0;
  }
  ~SidePanelTabsTest() override { base::debug::SetDumpWithoutCrashingFunction(nullptr); }

  // A window with tabs a, b and c, whose own "about this site" entries may
  // show (the window has an action for them).
  ZelkoBrowser* OpenTabsWithTheirPanels() {
    ZelkoBrowser* browser =
        Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
    Wait(browser, base::Milliseconds(200));
    ZelkoSidePanelCoordinator::FromBrowser(browser)->AddActionItem(
        SidePanelEntryId::kAboutThisSite, 900);
    return browser;
  }
};

TEST_F(SidePanelTabsTest, EachTabShowsItsOwnEntryAndTheWindowsEntryElsewhere) {
  ZelkoBrowser* browser = OpenTabsWithTheirPanels();
  SidebarContainerView* container = ContainerOf(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  TabStripModel* tabs = browser->tab_strip_model();
  SidePanelEntry* about_a = RegisterTabEntry(browser, 0, u"About a");
  SidePanelEntry* about_b = RegisterTabEntry(browser, 1, u"About b");
  ASSERT_TRUE(about_a && about_b);
  // Entries registered after the window was built are observed too.
  EXPECT_TRUE(container->IsObservingEntry(about_a));
  EXPECT_TRUE(container->IsObservingEntry(about_b));
  RecordingEntryObserver observer(container);
  about_a->AddObserver(&observer);
  about_b->AddObserver(&observer);
  SidePanelEntry* bookmarks =
      coordinator->global_registry()->GetEntryForKey(SidePanelEntry::Key(SidePanelEntryId::kBookmarks));
  bookmarks->AddObserver(&observer);

  // Tab c shows the window's bookmarks panel; its item is active.
  tabs->ActivateTabAt(2);
  coordinator->Show(SidePanelEntryId::kBookmarks);
  EXPECT_TRUE(container->IsWidthAnimating()) << "opened by the user: animated";
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  // Tab a opens its own entry.
  tabs->ActivateTabAt(0);
  EXPECT_EQ(coordinator->current_entry(), bookmarks) << "a has no entry shown yet";
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  EXPECT_EQ(coordinator->current_entry(), about_a);
  EXPECT_FALSE(ModelOf(browser)->active_index()) << "no item opens the tab's entry";
  Wait(browser, base::Milliseconds(200));
  // Tab b opens its own too; back to a shows a's, to c the window's.
  tabs->ActivateTabAt(1);
  EXPECT_EQ(coordinator->current_entry(), bookmarks);
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  EXPECT_EQ(coordinator->current_entry(), about_b);
  observer.log.clear();
  tabs->ActivateTabAt(0);
  EXPECT_EQ(coordinator->current_entry(), about_a);
  EXPECT_FALSE(container->IsWidthAnimating()) << "a tab switch does not animate";
  EXPECT_FALSE(container->operation_from_active_tab_change());
  tabs->ActivateTabAt(2);
  EXPECT_EQ(coordinator->current_entry(), bookmarks);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  EXPECT_EQ(observer.log,
            "hidden About b;shown About a (tab switch);hidden About a;shown Bookmarks (tab switch);");
  EXPECT_TRUE(ViewOf(browser)->side_panel()->GetVisible());
  // Selecting the active tab again changes nothing.
  observer.log.clear();
  tabs->ActivateTabAt(2);
  EXPECT_EQ(observer.log, "");
  // Closed from tab c: tab a keeps its own entry, tab b shows nothing.
  coordinator->Close();
  Wait(browser, base::Milliseconds(200));
  tabs->ActivateTabAt(1);
  EXPECT_EQ(coordinator->current_entry(), about_b);
  coordinator->Close();
  tabs->ActivateTabAt(2);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  tabs->ActivateTabAt(0);
  EXPECT_EQ(coordinator->current_entry(), about_a);
  Wait(browser, base::Milliseconds(200));
  Draw(browser, "sidebar_panel_tab_entry.png");

  // The header is made once, kept by the panel and never shown.
  ASSERT_TRUE(coordinator->header());
  EXPECT_FALSE(coordinator->header()->GetVisible());
  EXPECT_EQ(coordinator->header()->GetText(), u"About a");
  EXPECT_EQ(ContainerOf(browser)->zelko_side_panel()->header_view(), coordinator->header());
  EXPECT_FALSE(coordinator->header()->parent());
  EXPECT_EQ(g_dumps, 0);
  about_a->RemoveObserver(&observer);
  about_b->RemoveObserver(&observer);
  bookmarks->RemoveObserver(&observer);
}

TEST_F(SidePanelTabsTest, ClosingTabsAndEntriesWhileTheyShowLeavesNothingBehind) {
  ZelkoBrowser* browser = OpenTabsWithTheirPanels();
  SidebarContainerView* container = ContainerOf(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  TabStripModel* tabs = browser->tab_strip_model();
  SidePanelEntry* about_a = RegisterTabEntry(browser, 0, u"About a");
  SidePanelEntry* about_b = RegisterTabEntry(browser, 1, u"About b");
  SidePanelEntry* about_c = RegisterTabEntry(browser, 2, u"About c");
  SidePanelRegistry* registry_b =
      SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(1));
  // b's entry stays b's active one in the background.
  tabs->ActivateTabAt(1);
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  tabs->ActivateTabAt(0);
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_a);
  ASSERT_EQ(registry_b->active_entry(), about_b);

  // Closing the background tab with an active entry: a's still shows.
  ASSERT_TRUE(tabs->CloseWebContentsAt(1, 0));
  EXPECT_EQ(coordinator->current_entry(), about_a);
  EXPECT_FALSE(container->IsObservingRegistry(registry_b));
  // Closing the tab whose entry shows: the next tab (c) shows nothing of its
  // own, and nothing of the window was open, so the panel closes.
  ASSERT_TRUE(tabs->CloseWebContentsAt(0, 0));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(ViewOf(browser)->side_panel()->GetVisible());

  // With the window's reading list open under it, the tab's entry closing
  // falls back on the reading list.
  coordinator->Show(SidePanelEntryId::kReadingList);
  browser->AddTabAt(GURL("https://d.test/"), -1, /*foreground=*/true);
  SidePanelEntry* about_d = RegisterTabEntry(browser, 1, u"About d");
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_d);
  ASSERT_TRUE(tabs->CloseWebContentsAt(1, 0));
  ASSERT_TRUE(coordinator->current_entry());
  EXPECT_EQ(coordinator->GetCurrentEntryId(), SidePanelEntryId::kReadingList);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kReadingList));
  Wait(browser, base::Milliseconds(200));

  // An entry deregistered while it shows closes the panel.
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_c);
  SidePanelRegistry* registry_c =
      SidePanelRegistry::GetContextualRegistry(tabs->GetActiveWebContents());
  coordinator->global_registry()->ResetActiveEntry();
  EXPECT_TRUE(registry_c->Deregister(SidePanelEntry::Key(SidePanelEntryId::kAboutThisSite)));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  EXPECT_FALSE(container->IsObservingEntry(about_c));
  Wait(browser, base::Milliseconds(200));

  // The reading list shown, the window's last tab closes and the window with it.
  coordinator->Show(SidePanelEntryId::kReadingList);
  Wait(browser, base::Milliseconds(200));
  tabs->CloseAllTabs();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(g_dumps, 0);
}

TEST_F(SidePanelTabsTest, AnEntryWithoutAnActionIsRefusedWithADumpOnceADay) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Wait(browser, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  coordinator->Show(SidePanelEntryId::kBookmarks);
  Wait(browser, base::Milliseconds(200));
  SidePanelEntry* customize =
      RegisterTabEntry(browser, 0, u"Customize", SidePanelEntryId::kCustomizeRedoze);
  ASSERT_TRUE(customize);
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  // The panel keeps what it showed.
  EXPECT_EQ(coordinator->GetCurrentEntryId(), SidePanelEntryId::kBookmarks);
  EXPECT_EQ(base::debug::GetCrashKeyValue("SidePanel-entry_id"), "kCustomizeRedoze");
  EXPECT_EQ(g_dumps, 1);
  // Again within the day: refused, no second dump; a day later, a dump.
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  EXPECT_EQ(g_dumps, 1);
  task_environment_.FastForwardBy(base::Days(1) + base::Seconds(1));
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  EXPECT_EQ(g_dumps, 2);
  EXPECT_EQ(coordinator->GetCurrentEntryId(), SidePanelEntryId::kBookmarks);
  // With an action it shows.
  coordinator->AddActionItem(SidePanelEntryId::kCustomizeRedoze, 901);
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  EXPECT_EQ(coordinator->current_entry(), customize);
}

TEST_F(SidePanelTabsTest, ATabRegistryMadeLateIsObservedWhenItsTabIsLeft) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Wait(browser, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  coordinator->AddActionItem(SidePanelEntryId::kAboutThisSite, 900);
  TabStripModel* tabs = browser->tab_strip_model();
  // Tab b's registry replaced behind the window's back.
  content::WebContents* b = tabs->GetWebContentsAt(1);
  b->RemoveUserData(SidePanelRegistry::kContextualUserDataKey);
  SidePanelRegistry* late = SidePanelRegistry::GetOrCreateContextualRegistry(b);
  tabs->ActivateTabAt(1);
  EXPECT_EQ(g_dumps, 0);
  tabs->ActivateTabAt(0);
  EXPECT_EQ(g_dumps, 1) << "the left tab's registry was not observed";
  // Observed from now on: its entry, shown and then deregistered, is let go.
  tabs->ActivateTabAt(1);
  SidePanelEntry* about_b = RegisterTabEntry(browser, 1, u"About b");
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_b);
  late->Deregister(SidePanelEntry::Key(SidePanelEntryId::kAboutThisSite));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  tabs->ActivateTabAt(0);
  EXPECT_EQ(g_dumps, 1);
}

// A shared pinned tab whose own panel is open moves into another window
// when that window's placeholder is selected: its panel opens there.
TEST_F(SidePanelTabsTest, ASharedPinnedTabBringsItsOpenPanelToTheOtherWindow) {
  base::test::ScopedFeatureList shared;
  shared.InitAndEnableFeature(zelko::features::kZelkoSharedPinnedTabs);
  // The service's factory is built with the feature on; the service
  // follows the windows opened after it.
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  ASSERT_TRUE(SharedPinnedTabService::GetForProfile(profile()));
  ZelkoBrowser* first = OpenTabsWithTheirPanels();
  first->tab_strip_model()->SetTabPinned(0, true);
  Wait(first, base::Milliseconds(10));
  content::WebContents* pinned = first->tab_strip_model()->GetWebContentsAt(0);
  ASSERT_TRUE(SharedPinnedTabService::IsSharedContents(pinned));
  first->tab_strip_model()->ActivateTabAt(0);
  SidePanelEntry* about = RegisterTabEntry(first, 0, u"About a");
  ASSERT_TRUE(about);
  ZelkoSidePanelCoordinator::FromBrowser(first)->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(ZelkoSidePanelCoordinator::FromBrowser(first)->current_entry(), about);

  ZelkoBrowser* second = Open(profile(), {"https://x.test/"});
  Wait(second, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(second);
  coordinator->AddActionItem(SidePanelEntryId::kAboutThisSite, 900);
  TabStripModel* tabs = second->tab_strip_model();
  ASSERT_GE(tabs->count(), 2);
  ASSERT_TRUE(SharedPinnedTabService::IsDummyContents(tabs->GetWebContentsAt(0)));
  tabs->ActivateTabAt(0);
  Wait(second, base::Milliseconds(200));
  Wait(first, base::Milliseconds(200));
  // The page itself is in the second window now, with its panel open.
  ASSERT_EQ(tabs->GetWebContentsAt(0), pinned);
  EXPECT_EQ(coordinator->current_entry(), about);
  EXPECT_TRUE(ContainerOf(second)->IsObservingEntry(about));
  EXPECT_TRUE(ViewOf(second)->side_panel()->GetVisible());
  // The first window lets go of it.
  EXPECT_FALSE(ContainerOf(first)->IsObservingEntry(about));
  EXPECT_NE(ZelkoSidePanelCoordinator::FromBrowser(first)->current_entry(), about);
}

void TypeInto(views::View* field, const std::u16string& text) {
  for (char16_t c : text) {
    field->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_UNKNOWN, 0, c));
  }
  field->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, 0));
}

// The assistant's panel is each tab's own: opened (as the one-shot panel
// or the toolbar's button open it) it shows the active tab's
// conversation, another tab has its own, and a tab closed while its
// conversation shows takes it along. The sidebar has no assistant item
// to follow it.
TEST_F(SidePanelTabsTest, EachTabHasItsOwnAssistantConversation) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Wait(browser, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  TabStripModel* tabs = browser->tab_strip_model();
  // As the product's tab helpers do for every regular tab (this fixture's
  // tabs get the platform's helpers alone); registered once only.
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_TRUE(RegisterMirvelChatEntryForTab(tabs->GetWebContentsAt(i)));
    EXPECT_FALSE(RegisterMirvelChatEntryForTab(tabs->GetWebContentsAt(i)));
  }
  const SidePanelEntry::Key chat(SidePanelEntryId::kChatUI);
  EXPECT_FALSE(coordinator->global_registry()->GetEntryForKey(chat)) << "no window-wide chat";
  SidePanelEntry* chat_a =
      SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(0))->GetEntryForKey(chat);
  SidePanelEntry* chat_b =
      SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(1))->GetEntryForKey(chat);
  ASSERT_TRUE(chat_a && chat_b);
  EXPECT_NE(chat_a, chat_b);
  EXPECT_FALSE(ModelOf(browser)->GetIndexOf(BuiltIn::kMirvelChat));
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  auto chat_view = [&] {
    views::View* content = panel->content_view();
    return content && content->IsViewClass<MirvelChatSidePanelView>()
               ? static_cast<MirvelChatSidePanelView*>(content)
               : nullptr;
  };

  // Tab b is active: b's conversation opens, the sidebar shows with it.
  tabs->ActivateTabAt(1);
  coordinator->Show(SidePanelEntryId::kChatUI);
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(coordinator->current_entry(), chat_b);
  EXPECT_TRUE(ContainerOf(browser)->GetVisible());
  EXPECT_TRUE(panel->GetVisible());
  ASSERT_TRUE(chat_view());
  EXPECT_TRUE(chat_view()->content_available());
  TypeInto(chat_view()->question_field(), u"  What is b about?  ");
  TypeInto(chat_view()->question_field(), u"   ");
  EXPECT_EQ(chat_view()->question_field()->GetText(), u"   ") << "a blank question is not sent";
  MirvelTabConversation* conversation_b =
      MirvelTabConversation::FromWebContents(tabs->GetWebContentsAt(1));
  ASSERT_TRUE(conversation_b);
  ASSERT_EQ(conversation_b->turns().size(), 2u);
  EXPECT_TRUE(conversation_b->turns()[0].from_user);
  EXPECT_EQ(conversation_b->turns()[0].text, u"What is b about?");
  EXPECT_FALSE(conversation_b->turns()[1].from_user);
  tabs->GetWebContentsAt(1)->SetTitle(u"All about bees");
  EXPECT_EQ(conversation_b->PageTitle(), u"All about bees") << "the tab's page as it is now";
  Draw(browser, "sidebar_assistant_tab_panel.png");

  // Tab a has no conversation open: the panel closes; a's own opens
  // empty.
  tabs->ActivateTabAt(0);
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  coordinator->Show(SidePanelEntryId::kChatUI);
  EXPECT_EQ(coordinator->current_entry(), chat_a);
  EXPECT_FALSE(MirvelTabConversation::FromWebContents(tabs->GetWebContentsAt(0))->turns().size());
  // Back to b: b's conversation, kept.
  tabs->ActivateTabAt(1);
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(coordinator->current_entry(), chat_b);
  ASSERT_TRUE(chat_view());
  EXPECT_EQ(conversation_b->turns().size(), 2u);
  // Its close button closes the window's panel.
  Click(chat_view()->close_button());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  // Closing tab a while its conversation shows leaves the window sound.
  tabs->ActivateTabAt(0);
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(coordinator->current_entry(), chat_a);
  tabs->CloseWebContentsAt(0, 0);
  Wait(browser, base::Milliseconds(200));
  EXPECT_NE(coordinator->current_entry(), chat_a);
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(g_dumps, 0);
}

// Private, Tor and guest windows' tabs have no assistant entry, as their
// sidebar has no assistant item.
TEST_F(SidePanelTabsTest, PrivateTorAndGuestTabsHaveNoAssistantEntry) {
  for (Profile* off_the_record : {incognito(), tor(), guest()}) {
  ZelkoBrowser* browser = Open(off_the_record, {"https://a.test/"});
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(RegisterMirvelChatEntryForTab(browser->tab_strip_model()->GetActiveWebContents()));
  SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(
      browser->tab_strip_model()->GetActiveWebContents());
  ASSERT_TRUE(registry);
  EXPECT_FALSE(registry->GetEntryForKey(SidePanelEntry::Key(SidePanelEntryId::kChatUI)));
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(SidePanelEntryId::kChatUI);
  EXPECT_FALSE(ZelkoSidePanelCoordinator::FromBrowser(browser)->IsSidePanelShowing());
  }
}

}  // namespace
