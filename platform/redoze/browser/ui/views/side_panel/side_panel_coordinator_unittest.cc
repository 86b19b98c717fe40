// The side panel's registries and coordinator over a real window with
// several tabs: each tab's own entry, the window's entry elsewhere, and
// tabs and entries that go while they show (run under ASan too).
#include "redoze/browser/ui/views/side_panel/side_panel_coordinator.h"

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_tab_strip_model_delegate.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"
#include "ui/views/controls/label.h"

namespace {

class SidePanelWindowEmbedder : public BrowserEmbedder {
 public:
  class PanelBrowser : public Browser {
   public:
    explicit PanelBrowser(const CreateParams& params) : Browser(params) {}
  };
  std::unique_ptr<Browser> CreateBrowser(const Browser::CreateParams& params) override {
    return std::make_unique<PanelBrowser>(params);
  }
  std::unique_ptr<BrowserCommandController> CreateCommandController(Browser* browser) override {
    return std::make_unique<BrowserCommandController>(browser);
  }
  std::unique_ptr<BrowserTabStripModelDelegate> CreateTabStripModelDelegate(
      Browser* browser) override {
    return std::make_unique<BrowserTabStripModelDelegate>(browser);
  }
  std::unique_ptr<BrowserWindow> CreateBrowserWindow(Browser* browser) override {
    return BrowserWindow::CreateBrowserWindow(browser, /*user_gesture=*/true,
                                              /*in_tab_dragging=*/false);
  }
};

// What the entries heard, in order.
class EntryLog : public SidePanelEntryObserver {
 public:
  void OnEntryShown(SidePanelEntry* entry) override {
    text += "+" + base::UTF16ToUTF8(entry->name()) + " ";
  }
  void OnEntryHidden(SidePanelEntry* entry) override {
    text += "-" + base::UTF16ToUTF8(entry->name()) + " ";
  }
  std::string text;
};

// A content view that says when it goes.
class CountedContent : public views::View {
 public:
  explicit CountedContent(int* deleted) : deleted_(deleted) {}
  ~CountedContent() override { ++*deleted_; }

 private:
  int* const deleted_;
};

class SidePanelCoordinatorTest : public testing::Test {
 protected:
  ~SidePanelCoordinatorTest() override {
    coordinator_.reset();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  // A window with one tab per name; the coordinator over it.
  void OpenWindow(std::initializer_list<const char*> hosts) {
    browser_ = Browser::Create(Browser::CreateParams(&profile_, /*user_gesture=*/true));
    for (const char* host : hosts) {
      browser_->AddTabAt(GURL(std::string("https://") + host + "/"), -1, /*foreground=*/true);
    }
    browser_->window()->Show();
    coordinator_ = std::make_unique<SidePanelCoordinator>(browser_, &panel_);
  }
  TabStripModel* tabs() { return browser_->tab_strip_model(); }

  // Registers `name` as tab `tab`'s own entry (or the window's with -1),
  // its content counted in `deleted_`.
  SidePanelEntry* Register(int tab, SidePanelEntryId id, const char* name) {
    SidePanelRegistry* registry =
        tab < 0 ? SidePanelRegistry::GetOrCreateGlobalRegistry(browser_)
                : SidePanelRegistry::GetOrCreateContextualRegistry(tabs()->GetWebContentsAt(tab));
    EXPECT_TRUE(registry->Register(std::make_unique<SidePanelEntry>(
        id, base::UTF8ToUTF16(name),
        base::BindRepeating(
            [](int* deleted) -> std::unique_ptr<views::View> {
              return std::make_unique<CountedContent>(deleted);
            },
            &deleted_))));
    SidePanelEntry* entry = registry->GetEntryForKey(SidePanelEntry::Key(id));
    entry->AddObserver(&log_);
    return entry;
  }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  SidePanelWindowEmbedder window_embedder_;
  ScopedBrowserEmbedder embedder_{&window_embedder_};
  SidePanel panel_;
  Browser* browser_ = nullptr;
  std::unique_ptr<SidePanelCoordinator> coordinator_;
  EntryLog log_;
  int deleted_ = 0;
};

TEST_F(SidePanelCoordinatorTest, EachTabShowsItsOwnEntryAndTheWindowsEntryElsewhere) {
  OpenWindow({"a.test", "b.test", "c.test"});
  SidePanelEntry* reading = Register(-1, SidePanelEntryId::kReadingList, "reading");
  SidePanelEntry* about_a = Register(0, SidePanelEntryId::kAboutThisSite, "a");
  SidePanelEntry* about_b = Register(1, SidePanelEntryId::kAboutThisSite, "b");
  // The window's entry from tab c; a's own in a; b's own in b.
  tabs()->ActivateTabAt(2);
  coordinator_->Show(SidePanelEntryId::kReadingList);
  tabs()->ActivateTabAt(0);
  EXPECT_EQ(coordinator_->current_entry(), reading) << "a shows nothing of its own yet";
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  tabs()->ActivateTabAt(1);
  EXPECT_EQ(coordinator_->current_entry(), reading);
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  EXPECT_EQ(coordinator_->current_entry(), about_b);
  log_.text.clear();
  // Switching shows what each tab showed last.
  struct Step {
    int tab;
    SidePanelEntry* shown;
    const char* heard;
  } steps[] = {
      {0, about_a, "-b +a "},
      {2, reading, "-a +reading "},
      {1, about_b, "-reading +b "},
      {1, about_b, ""},  // the active tab again: nothing
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tab);
    tabs()->ActivateTabAt(step.tab);
    EXPECT_EQ(coordinator_->current_entry(), step.shown);
    EXPECT_EQ(log_.text, step.heard);
    log_.text.clear();
  }
  EXPECT_TRUE(panel_.HasCurrentEntry());
  ASSERT_TRUE(coordinator_->header());
  EXPECT_EQ(coordinator_->header()->GetText(), u"b");
  EXPECT_EQ(coordinator_->header()->parent(), &panel_) << "the platform's header shows";
  EXPECT_TRUE(panel_.content_view());
  // Closed in b: the window's entry is closed too; c shows nothing, a its own.
  coordinator_->Close();
  EXPECT_FALSE(panel_.HasCurrentEntry());
  tabs()->ActivateTabAt(2);
  EXPECT_FALSE(coordinator_->IsSidePanelShowing());
  tabs()->ActivateTabAt(0);
  EXPECT_EQ(coordinator_->current_entry(), about_a);
  // An id no registry holds shows nothing.
  coordinator_->Show(SidePanelEntryId::kLens);
  EXPECT_EQ(coordinator_->current_entry(), about_a);
  base::RunLoop().RunUntilIdle();
  EXPECT_GT(deleted_, 0) << "replaced content is deleted";
}

TEST_F(SidePanelCoordinatorTest, TabsAndEntriesThatGoWhileTheyShowAreLetGo) {
  OpenWindow({"a.test", "b.test", "c.test"});
  Register(-1, SidePanelEntryId::kReadingList, "reading");
  Register(0, SidePanelEntryId::kAboutThisSite, "a");
  Register(1, SidePanelEntryId::kAboutThisSite, "b");
  SidePanelEntry* about_c = Register(2, SidePanelEntryId::kAboutThisSite, "c");
  tabs()->ActivateTabAt(1);
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  tabs()->ActivateTabAt(0);
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  // A background tab whose registry has an active entry closes.
  ASSERT_TRUE(tabs()->CloseWebContentsAt(1, 0));
  EXPECT_EQ(coordinator_->GetCurrentEntryId(), SidePanelEntryId::kAboutThisSite);
  // The tab whose entry shows closes: the next tab has none, nor the window.
  log_.text.clear();
  ASSERT_TRUE(tabs()->CloseWebContentsAt(0, 0));
  EXPECT_FALSE(coordinator_->IsSidePanelShowing());
  EXPECT_EQ(log_.text, "-a ");
  EXPECT_FALSE(panel_.HasCurrentEntry());
  // Under the window's entry, the tab's own entry goes back to it when the
  // tab closes; and when it is deregistered.
  coordinator_->Show(SidePanelEntryId::kReadingList);
  browser_->AddTabAt(GURL("https://d.test/"), -1, /*foreground=*/true);
  Register(1, SidePanelEntryId::kAboutThisSite, "d");
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_TRUE(tabs()->CloseWebContentsAt(1, 0));
  EXPECT_EQ(coordinator_->GetCurrentEntryId(), SidePanelEntryId::kReadingList);
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator_->current_entry(), about_c);
  log_.text.clear();
  SidePanelRegistry::GetContextualRegistry(tabs()->GetActiveWebContents())
      ->Deregister(SidePanelEntry::Key(SidePanelEntryId::kAboutThisSite));
  EXPECT_EQ(coordinator_->GetCurrentEntryId(), SidePanelEntryId::kReadingList);
  EXPECT_EQ(log_.text, "-c +reading ");
  // The window's own entry deregistered while it shows: closed.
  SidePanelRegistry::GetGlobalRegistry(browser_)->Deregister(
      SidePanelEntry::Key(SidePanelEntryId::kReadingList));
  EXPECT_FALSE(coordinator_->IsSidePanelShowing());
  // The last tab closes with an entry of its own showing.
  Register(0, SidePanelEntryId::kAboutThisSite, "c again");
  coordinator_->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_TRUE(coordinator_->IsSidePanelShowing());
  tabs()->CloseAllTabs();
  EXPECT_FALSE(coordinator_->IsSidePanelShowing());
  // The window goes once its last tab has; its coordinator goes before it,
  // as the window's views take theirs.
  coordinator_.reset();
  base::RunLoop().RunUntilIdle();
}

TEST_F(SidePanelCoordinatorTest, ARegistryHoldsEachKeyOnceAndTellsItsObservers) {
  OpenWindow({"a.test"});
  SidePanelRegistry* registry = SidePanelRegistry::GetOrCreateGlobalRegistry(browser_);
  EXPECT_EQ(registry, coordinator_->global_registry());
  EXPECT_EQ(SidePanelRegistry::GetOrCreateGlobalRegistry(browser_), registry);
  Register(-1, SidePanelEntryId::kBookmarks, "bookmarks");
  EXPECT_FALSE(registry->Register(std::make_unique<SidePanelEntry>(
      SidePanelEntryId::kBookmarks, u"twice", SidePanelEntry::CreateContentCallback())));
  EXPECT_EQ(registry->entries().size(), 1u);
  EXPECT_FALSE(registry->Deregister(SidePanelEntry::Key(SidePanelEntryId::kLens)));
  EXPECT_EQ(SidePanelEntryIdToString(SidePanelEntryId::kPlaylist), "kPlaylist");
  EXPECT_EQ(SidePanelEntryIdToString(static_cast<SidePanelEntryId>(99)), "kUnknown");
}

}  // namespace
