// Shared pinned tabs across three real windows of one profile: pinning,
// activating a placeholder, moving, closing, unpinning and the windows
// closing; and the posted steps finding their tab gone.
#include "browser/ui/tabs/shared_pinned_tab_service.h"

#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"

namespace {

class SharedPinnedTabServiceTest : public ZelkoBrowserTestBase {
 protected:
  SharedPinnedTabServiceTest() {
    features_.InitAndEnableFeature(zelko::features::kZelkoSharedPinnedTabs);
    // The factory exists only with the feature on at start-up.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    profile()->GetPrefs()->SetBoolean("zelko.enable_window_closing_confirm", false);
    service_ = SharedPinnedTabService::GetForProfile(profile());
  }

  Browser* OpenTitled(std::initializer_list<const char16_t*> titles) {
    Browser* browser = Open(profile(), {});
    TabStripModel* model = browser->tab_strip_model();
    bool first = true;
    for (const char16_t* title : titles) {
      if (!first) {
        browser->AddTabAt(GURL(), -1, true);
      }
      first = false;
      model->GetWebContentsAt(model->count() - 1)->SetTitle(title);
    }
    Activate(browser);
    return browser;
  }

  void Activate(Browser* browser) {
    BrowserList::GetInstance()->SetLastActive(browser);
    base::RunLoop().RunUntilIdle();
  }

  static std::u16string Shown(Browser* browser, int index) {
    TabStrip* strip = ZelkoBrowserView::From(browser->window())->tab_strip_region_view()->tab_strip();
    strip->SyncWithModel();
    return strip->tab_at(index)->data().title;
  }

  base::test::ScopedFeatureList features_;
  SharedPinnedTabService* service_ = nullptr;
};

TEST_F(SharedPinnedTabServiceTest, PinnedTabsAreSharedAcrossThreeWindows) {
  ASSERT_TRUE(service_);
  Browser* a = OpenTitled({u"Mail", u"News"});
  Browser* b = OpenTitled({u"B1"});
  Browser* c = OpenTitled({u"C1"});
  content::WebContents* mail = a->tab_strip_model()->GetWebContentsAt(0);

  // Pin in A: B and C get a placeholder at 0 that shows A's tab.
  a->tab_strip_model()->SetTabPinned(0, true);
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, service_->records().size());
  for (Browser* other : {b, c}) {
    SCOPED_TRACE(other == b ? "B" : "C");
    ASSERT_EQ(2, other->tab_strip_model()->count());
    EXPECT_TRUE(other->tab_strip_model()->IsTabPinned(0));
    EXPECT_TRUE(SharedPinnedTabService::IsDummyContents(other->tab_strip_model()->GetWebContentsAt(0)));
    EXPECT_EQ(u"Mail", Shown(other, 0));
  }
  EXPECT_TRUE(SharedPinnedTabService::IsSharedContents(mail));

  // Activating the placeholder in B brings the live page there; A now
  // shows a placeholder.
  b->tab_strip_model()->ActivateTabAt(0);
  Activate(b);
  EXPECT_EQ(mail, b->tab_strip_model()->GetWebContentsAt(0));
  EXPECT_EQ(0, b->tab_strip_model()->active_index());
  EXPECT_TRUE(SharedPinnedTabService::IsDummyContents(a->tab_strip_model()->GetWebContentsAt(0)));
  EXPECT_EQ(b->tab_strip_model(), service_->records()[0].owner);

  // A second shared tab, then a move: every window follows, no selection
  // changes.
  a->tab_strip_model()->SetTabPinned(1, true);  // News
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(2u, service_->records().size());
  const int c_active = c->tab_strip_model()->active_index();
  a->tab_strip_model()->MoveWebContentsAt(1, 0, false);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(u"News", Shown(b, 0));
  EXPECT_EQ(u"Mail", Shown(c, 1));
  EXPECT_EQ(c_active, c->tab_strip_model()->active_index());

  // Closing a shared tab in any window closes it in all of them.
  c->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, service_->records().size());
  for (Browser* w : {a, b, c}) {
    EXPECT_EQ(1, w->tab_strip_model()->IndexOfFirstNonPinnedTab());
  }

  // The window holding the real page closes while others remain: the page
  // waits in the service and comes back, the same page, on activation.
  b->window()->Close();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, service_->cached_contents_count());
  c->tab_strip_model()->ActivateTabAt(0);
  Activate(c);
  EXPECT_EQ(mail, c->tab_strip_model()->GetWebContentsAt(0));
  EXPECT_EQ(0u, service_->cached_contents_count());

  // Unpinning the placeholder in A: A keeps the real page as an ordinary
  // tab, and the shared tab goes from C.
  a->tab_strip_model()->SetTabPinned(0, false);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(service_->records().empty());
  EXPECT_EQ(0, c->tab_strip_model()->IndexOfFirstNonPinnedTab());
  const int at = a->tab_strip_model()->GetIndexOfWebContents(mail);
  ASSERT_NE(TabStripModel::kNoTab, at);
  EXPECT_FALSE(a->tab_strip_model()->IsTabPinned(at));
  EXPECT_FALSE(SharedPinnedTabService::IsSharedContents(mail));
}

TEST_F(SharedPinnedTabServiceTest, PostedStepsNeverTouchATabThatWentMeanwhile) {
  Browser* a = OpenTitled({u"Mail", u"News"});
  Browser* b = OpenTitled({u"B1"});
  a->tab_strip_model()->SetTabPinned(0, true);
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, service_->records().size());
  // The activation step is posted; the shared tab closes before it runs.
  b->tab_strip_model()->ActivateTabAt(0);
  BrowserList::GetInstance()->SetLastActive(b);
  a->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(service_->records().empty());
  EXPECT_EQ(0, b->tab_strip_model()->IndexOfFirstNonPinnedTab());
  EXPECT_EQ(1, b->tab_strip_model()->count());

  // The unpin step is posted; the unpinned tab closes before it runs.
  a->tab_strip_model()->SetTabPinned(0, true);  // News
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, service_->records().size());
  a->tab_strip_model()->SetTabPinned(0, false);
  a->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(service_->records().empty());
  EXPECT_EQ(0, b->tab_strip_model()->IndexOfFirstNonPinnedTab());
}

TEST_F(SharedPinnedTabServiceTest, OtherKindsOfWindowsAndTheLastWindow) {
  Browser* a = OpenTitled({u"Mail", u"News"});
  Browser* popup = Open(profile(), {}, Browser::TYPE_POPUP);
  Browser* private_window = Open(incognito(), {});
  a->tab_strip_model()->SetTabPinned(0, true);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, popup->tab_strip_model()->IndexOfFirstNonPinnedTab());
  EXPECT_EQ(0, private_window->tab_strip_model()->IndexOfFirstNonPinnedTab());
  // A drag that starts on a placeholder does not start.
  Browser* b = OpenTitled({u"B1"});
  ASSERT_TRUE(SharedPinnedTabService::IsDummyContents(b->tab_strip_model()->GetWebContentsAt(0)));
  TabStrip* strip = ZelkoBrowserView::From(b->window())->tab_strip_region_view()->tab_strip();
  strip->SyncWithModel();
  strip->MaybeStartDrag(strip->tab_at(0),
                        ui::MouseEvent(ui::EventType::kMousePressed, {5, 5}, ui::EF_LEFT_MOUSE_BUTTON),
                        b->tab_strip_model()->selection_model());
  EXPECT_FALSE(TabDragController::GetActive());
}

}  // namespace
