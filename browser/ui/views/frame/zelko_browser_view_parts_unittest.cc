// The window's product parts one by one: the preferences the window view
// follows, the tab strip region's margins, the confirm infobar's layout,
// the bookmark bar's all-bookmarks button, private windows re-theming with
// the system, and the help tip's marker on its own clock.
#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/bookmarks/zelko_bookmark_bar_view.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/zelko_tab_strip_region_view.h"
#include "browser/ui/views/infobars/zelko_confirm_infobar_view.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "browser/ui/views/view_shadow.h"
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_host_view.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/views/infobars/infobar_container_view.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"

namespace {

// Set on the button that HelpBubbleHostTest points its tip at.
DEFINE_ELEMENT_IDENTIFIER_VALUE(kTrackedButtonElementId);

class ZelkoBrowserViewPartsTest : public ZelkoBrowserTestBase {
 protected:
  ZelkoBrowserViewPartsTest() {
    // Windows start with horizontal tabs here; tests of the vertical strip turn the preference on
    // themselves.
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
  }
  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  // Forces a layout pass at once, so that bounds can be read on the next line without running the
  // message loop.
  static void Flush(ZelkoBrowserView* view) {
    view->InvalidateLayout();
    view->GetWidget()->LayoutRootViewIfNecessary();
  }
};

TEST_F(ZelkoBrowserViewPartsTest, TheWindowFollowsItsPreferencesAtOnce) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  PrefService* prefs = profile()->GetPrefs();
  // The tab search button follows "zelko.tabs_search_show".
  views::View* search = view->tab_strip_region_view()->tab_search_button();
  // No Flush() before the checks: the button's visibility has to change within the preference call
  // itself.
  prefs->SetBoolean("zelko.tabs_search_show", false);
  EXPECT_FALSE(search->GetVisible());
  prefs->SetBoolean("zelko.tabs_search_show", true);
  EXPECT_TRUE(search->GetVisible());
  // The sidebar moves to the other side of the same window.
  Flush(view);
  EXPECT_EQ(0, view->sidebar_container_view()->x());
  prefs->SetBoolean("side_panel.is_right_aligned", true);
  Flush(view);
  EXPECT_FALSE(view->sidebar_container_view()->sidebar_on_left());
  // On the right the sidebar's far edge meets the window's, and the page takes over the left edge.
  EXPECT_EQ(view->width(), view->sidebar_container_view()->bounds().right());
  EXPECT_EQ(0, view->contents_container()->x());
  prefs->SetBoolean("side_panel.is_right_aligned", false);
  Flush(view);
  EXPECT_EQ(0, view->sidebar_container_view()->x());
}

TEST_F(ZelkoBrowserViewPartsTest, VerticalTabsTakeAColumnBelowTheToolbar) {
  PrefService* prefs = profile()->GetPrefs();
  // Turned on before the window opens, so the window already has its vertical strip when the
  // region is fetched below.
  prefs->SetBoolean("zelko.tabs.vertical_tabs_enabled", true);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  views::View* host = view->vertical_tab_strip_host_view();
  ASSERT_TRUE(host);
  VerticalTabStripRegionView* region = view->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  struct Case {
    const char* name;
    bool on_right;
    bool fullscreen;
    int edge;  // the strip's width: the room its region keeps, and 1 at the window's edge
  } cases[] = {
      {"left", false, false, 1},
      {"right", true, false, 1},
      {"right, full screen", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->SetBoolean("zelko.tabs.vertical_tabs_on_right", c.on_right);
    view->SetFullscreen(c.fullscreen);
    Flush(view);
    // No horizontal strip: the toolbar is at the top (unless full screen);
    // the region with the tabs lives in the vertical strip.
    EXPECT_NE(view->top_container(), view->tab_strip_region_view()->parent());
    EXPECT_TRUE(region->Contains(view->tab_strip_region_view()));
    // Mirrors the layout's sum of the strip's own width and the edge pixel. If the region's
    // minimum were 220, the host would be 221 wide in a window and 220 in full screen.
    const int width = region->GetMinimumSize().width() + c.edge;
    EXPECT_EQ(width, host->width());
    EXPECT_EQ(c.on_right ? view->width() - width : 0, host->x());
    // The strip's top depends on the bars above it, but its height is whatever remains, so the
    // bottom meets the window's.
    EXPECT_EQ(view->height(), host->bounds().bottom());
    // The page stands beside the strip.
    if (c.on_right) {
      EXPECT_LE(view->contents_container()->bounds().right(), host->x());
    } else {
      // With the strip on the left the sidebar stands between it and the page, so the sidebar is
      // the neighbour to compare.
      EXPECT_GE(view->sidebar_container_view()->x(), host->bounds().right());
    }
  }
  // Full screen hides the horizontal region, so it has to end before the last check expects that
  // region to be visible.
  view->SetFullscreen(false);
  // Switched off: the column collapses.
  prefs->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
  Flush(view);
  // Both come from the layout's branch for vertical tabs being off, which clears the host's bounds
  // and border.
  EXPECT_EQ(gfx::Rect(), host->bounds());
  EXPECT_FALSE(host->border());
  EXPECT_TRUE(view->tab_strip_region_view()->GetVisible());
}

TEST_F(ZelkoBrowserViewPartsTest, TheTabStripRegionKeepsTheProductsMargins) {
  struct Case {
    const char* name;
    bool feature;
    bool fullscreen;
    int left;
    int gap;
  } cases[] = {
      {"windowed", true, false, 3, ZelkoTabStripRegionView::kNewTabButtonGap},
      {"full screen", true, true, 0, ZelkoTabStripRegionView::kNewTabButtonGap},
      {"feature off", false, false, 0, ZelkoTabStripRegionView::kPlatformNewTabButtonGap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up before the window opens and undone at the end of each round, so every case builds its
    // window under its own feature state.
    base::test::ScopedFeatureList features;
    if (c.feature) {
      features.InitAndEnableFeature(zelko::features::kZelkoHorizontalTabsUpdate);
    } else {
      features.InitAndDisableFeature(zelko::features::kZelkoHorizontalTabsUpdate);
    }
    ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
    ZelkoBrowserView* view = ViewOf(browser);
    // Full screen hides the region: its margins are read directly.
    view->GetWidget()->SetFullscreen(c.fullscreen);
    auto* region = static_cast<ZelkoTabStripRegionView*>(view->tab_strip_region_view());
    // Sized and laid out by hand, so the result does not depend on whether the window's own pass
    // reaches a hidden region.
    region->SetBounds(0, 0, 1280, 40);
    region->Layout();
    // Dereferenced without a check: the region must set the property in every case, including the
    // one where the feature is off and the margin is 0.
    const gfx::Insets margins = *region->tab_strip_container()->GetProperty(views::kMarginsKey);
    EXPECT_EQ(c.left, margins.left());
    EXPECT_EQ(0, margins.top());
    const views::View* container = region->tab_strip_container();
    EXPECT_EQ(container->bounds().right() + c.gap, region->new_tab_button()->x());
    view->GetWidget()->SetFullscreen(false);
    // The tabs are closed and pending tasks run while this round's feature state still holds.
    browser->tab_strip_model()->CloseAllTabs();
    base::RunLoop().RunUntilIdle();
  }
}

// A delegate with a fixed set of buttons, a fixed order and a fixed message. The buttons are a bit
// mask while the order is a list, so a test can vary the order without changing which buttons
// exist.
class OrderedInfoBarDelegate : public ZelkoConfirmInfoBarDelegate {
 public:
  OrderedInfoBarDelegate(int buttons, std::vector<int> order, std::u16string message)
      : buttons_(buttons), order_(std::move(order)), message_(std::move(message)) {}
  int GetIdentifier() const override { return 9100; }
  std::u16string GetMessageText() const override { return message_; }
  int GetButtons() const override { return buttons_; }
  std::vector<int> GetButtonsOrder() const override { return order_; }
  bool IsProminent(int button) const override {
    // OK is prominent whenever asked about. Another button is prominent when it is the whole mask:
    // Cancel alone qualifies, Cancel beside OK does not.
    return button == BUTTON_OK || buttons_ == button;
  }
  std::u16string GetButtonLabel(InfoBarButton button) const override {
    return button == BUTTON_OK ? u"OK" : button == BUTTON_CANCEL ? u"Cancel" : u"More";
  }

 private:
  int buttons_;
  std::vector<int> order_;
  std::u16string message_;
};

TEST_F(ZelkoBrowserViewPartsTest, ConfirmInfoBarsLayTheirButtonsOutInTheDelegatesOrder) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  auto* manager = infobars::ContentInfoBarManager::FromWebContents(
      browser->tab_strip_model()->GetActiveWebContents());
  constexpr int kOk = infobars::ConfirmInfoBarDelegate::BUTTON_OK;
  constexpr int kCancel = infobars::ConfirmInfoBarDelegate::BUTTON_CANCEL;
  // Cancel before OK, OK stays the primary one.
  auto* delegate = manager->AddInfoBar(std::make_unique<OrderedInfoBarDelegate>(
      kOk | kCancel, std::vector<int>{kCancel, kOk}, u"Reload the page to see the change?"));
  ASSERT_TRUE(delegate);
  Flush(view);
  std::vector<ZelkoConfirmInfoBarView*> rows =
      view->infobar_container()->GetViewsOfClass<ZelkoConfirmInfoBarView>();
  ASSERT_EQ(1u, rows.size());
  ZelkoConfirmInfoBarView* row = rows[0];
  // The order {Cancel, OK} decides the positions, while prominence comes from the delegate's
  // IsProminent(), so OK stays prominent in second place.
  EXPECT_LT(row->button(kCancel)->x(), row->button(kOk)->x());
  EXPECT_EQ(views::MdTextButton::Style::kProminent, row->button(kOk)->GetStyle());
  EXPECT_EQ(row->label()->bounds().right() + ZelkoConfirmInfoBarView::kLabelSpacing,
            row->button(kCancel)->x());
  // Pressing Cancel answers through the manager: the infobar goes.
  ui::GestureEvent tap(ui::EventType::kGestureTap, {1, 1}, 0);
  row->button(kCancel)->OnGestureEvent(&tap);
  // The count drops during the tap itself; the container's visibility is read after another layout
  // pass.
  EXPECT_EQ(0u, manager->infobar_count());
  Flush(view);
  EXPECT_FALSE(view->infobar_container()->GetVisible());

  // No message: the buttons start at the row's start and no label spacing
  // is kept; a lone Cancel is primary.
  manager->AddInfoBar(std::make_unique<OrderedInfoBarDelegate>(kCancel, std::vector<int>{kCancel},
                                                               std::u16string()));
  Flush(view);
  // Fetched again, since the earlier row belonged to the infobar that was just closed.
  row = view->infobar_container()->GetViewsOfClass<ZelkoConfirmInfoBarView>()[0];
  EXPECT_EQ(row->GetStartX(), row->button(kCancel)->x());
  // The width without the label is exactly the one button's, so no spacing for the missing label
  // has been added.
  EXPECT_EQ(row->button(kCancel)->GetPreferredSize().width(), row->NonLabelWidth());
  EXPECT_EQ(views::MdTextButton::Style::kProminent, row->button(kCancel)->GetStyle());
}

TEST_F(ZelkoBrowserViewPartsTest, TheAllBookmarksButtonFollowsItsPreference) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  auto* bar = static_cast<ZelkoBookmarkBarView*>(view->bookmark_bar());
  bar->SetBookmarks({{u"News", "https://news.test/"}});
  EXPECT_TRUE(bar->all_bookmarks_button()->GetVisible());
  profile()->GetPrefs()->SetBoolean("zelko.bookmarks.show_all_bookmarks_button", false);
  EXPECT_FALSE(bar->all_bookmarks_button()->GetVisible());
  EXPECT_FALSE(bar->bookmarks_separator()->GetVisible());
  // The platform's own update keeps it hidden too.
  EXPECT_TRUE(bar->UpdateButtonsVisibility() || !bar->all_bookmarks_button()->GetVisible());
  // Checked on its own because the condition above also passes when the update returns true.
  EXPECT_FALSE(bar->all_bookmarks_button()->GetVisible());
  profile()->GetPrefs()->SetBoolean("zelko.bookmarks.show_all_bookmarks_button", true);
  EXPECT_TRUE(bar->all_bookmarks_button()->GetVisible());
  EXPECT_TRUE(bar->bookmarks_separator()->GetVisible());
}

// Regular windows must not observe the native theme; private, Tor and guest windows must. The
// second half checks that a notification really reaches a view inside such a window.
TEST_F(ZelkoBrowserViewPartsTest, NonRegularWindowsReThemeWithTheSystem) {
  struct Case {
    const char* name;
    Profile* profile;
    bool observes;
  } cases[] = {
      {"regular", profile(), false},
      {"private", incognito(), true},
      {"tor", tor(), true},
      {"guest", guest(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZelkoBrowser* browser = Open(c.profile, {"https://a.test/"});
    // The cast relies on ZelkoBrowserFrame creating a ZelkoBrowserRootView for its windows.
    auto* root = static_cast<ZelkoBrowserRootView*>(ViewOf(browser)->GetWidget()->GetRootView());
    EXPECT_EQ(c.observes, root->observes_native_theme());
  }
  // A private window's views hear the system's change.
  class ThemeCounter : public views::View {
   public:
    int count = 0;
    void OnThemeChanged() override { ++count; }
  };
  ZelkoBrowser* browser = Open(incognito(), {"https://a.test/"});
  auto* counter = ViewOf(browser)->AddChildView(std::make_unique<ThemeCounter>());
  // Taken after the view was added, since joining a window can already deliver a theme change. The
  // check then asks for exactly one more.
  const int before = counter->count;
  ui::NativeTheme::GetInstanceForNativeUi()->NotifyOnNativeThemeUpdated();
  EXPECT_EQ(before + 1, counter->count);
}

TEST_F(ZelkoBrowserViewPartsTest, TheWheelOverTheTabsMovesThroughThemUnlessTabsAreVertical) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  views::Widget* frame = view->GetWidget();
  // The tab strip needs its bounds before the centre point is computed from them.
  Flush(view);
  TabStripModel* model = browser->tab_strip_model();
  // The last tab opened is active, so the first wheel step down starts at the end of the list and
  // shows the wrap-around.
  ASSERT_EQ(2, model->active_index());
  const gfx::Point over_tabs =
      view->tab_strip_region_view()->tab_strip()->GetBoundsInRootView().CenterPoint();
  ui::MouseWheelEvent down({0, -120}, over_tabs, 0);
  frame->OnMouseWheelEvent(&down);
  EXPECT_TRUE(down.handled());
  EXPECT_EQ(0, model->active_index());  // past the last, to the first
  ui::MouseWheelEvent up({0, 120}, over_tabs, 0);
  frame->OnMouseWheelEvent(&up);
  // Up wraps the other way, from 0 back to 2.
  EXPECT_EQ(2, model->active_index());
  // Over the page the tabs stay.
  ui::MouseWheelEvent over_page({0, -120}, view->contents_container()->GetBoundsInRootView().CenterPoint(), 0);
  frame->OnMouseWheelEvent(&over_page);
  // A step down that still moved the tabs would wrap from 2 to 0, so an unchanged 2 shows that the
  // wheel was left to the page.
  EXPECT_EQ(2, model->active_index());
  // With vertical tabs the root view hands the wheel to the view below.
  profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", true);
  ui::MouseWheelEvent vertical({0, -120}, over_tabs, 0);
  frame->OnMouseWheelEvent(&vertical);
  // The point is the one used over the horizontal tabs, where a step down went from 2 to 0.
  // Staying at 2 shows that the preference alone stops the tab switching.
  EXPECT_EQ(2, model->active_index());
}

// The help tip's marker on its own, in a window on mock time.
class HelpBubbleHostTest : public testing::Test {
 protected:
  HelpBubbleHostTest() {
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 600, 400);
    widget_.Init(std::move(params));
    contents_ = widget_.SetContentsView(std::make_unique<views::View>());
    button_ = contents_->AddChildView(
        std::make_unique<views::LabelButton>(views::Button::PressedCallback(), u"Shields"));
    // The button's centre is (520, 25), which is where the marker is expected.
    button_->SetBounds(500, 10, 40, 30);
    button_->SetProperty(views::kElementIdentifierKey, kTrackedButtonElementId);
    // Added after the button, so the marker lies above it and has to let clicks through.
    host_ = contents_->AddChildView(std::make_unique<ZelkoHelpBubbleHostView>());
    widget_.Show();
  }
  // Text and tracked element are set before Show(), whose result tells whether a tip was opened.
  bool ShowTip() {
    host_->set_text("Something was blocked");
    host_->set_tracked_element(button_);
    return host_->Show();
  }

  // Declared first, so the mock clock exists before the widget and outlives it and its timers.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  views::Widget widget_;
  views::View* contents_;
  views::LabelButton* button_;
  ZelkoHelpBubbleHostView* host_;
};

TEST_F(HelpBubbleHostTest, ATipLeftAloneClosesAfterFifteenSeconds) {
  ASSERT_TRUE(ShowTip());
  EXPECT_EQ(button_->GetBoundsInScreen().CenterPoint(), host_->GetBoundsInScreen().CenterPoint());
  EXPECT_FALSE(ShowTip());  // one at a time
  // Stops half a second short of the limit; the extra second further down brings the total to 15.5
  // and passes it.
  env_.FastForwardBy(base::Milliseconds(14500));
  EXPECT_TRUE(host_->bubble_widget());
  // Meanwhile it pulses.
  EXPECT_LT(host_->pulse_scale(), 1.0);
  env_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(host_->bubble_widget());
  EXPECT_FALSE(host_->GetVisible());
}

TEST_F(HelpBubbleHostTest, ATipTheUserClickedStaysAndPressingTheControlClosesIt) {
  ASSERT_TRUE(ShowTip());
  // Activation stands in for the user's click on the tip. The wait that follows is twice the usual
  // limit, so a timer still running would have closed it.
  host_->bubble_widget()->Activate();
  env_.FastForwardBy(base::Seconds(30));
  ASSERT_TRUE(host_->bubble_widget());
  // The marker lets the click through to the control, which closes the tip.
  const gfx::Point center = button_->GetBoundsInRootView().CenterPoint();
  ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
  // Sent through the widget rather than to the button, so normal event targeting has to find the
  // button beneath the marker.
  widget_.OnMouseEvent(&press);
  ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
  widget_.OnMouseEvent(&release);
  EXPECT_FALSE(host_->bubble_widget());
}

TEST_F(HelpBubbleHostTest, HidingTheControlClosesTheTipAndMovingItMovesTheMarker) {
  ASSERT_TRUE(ShowTip());
  button_->SetBounds(300, 200, 40, 30);
  // The button's centre is now (320, 215). The marker must have followed without a layout pass
  // being requested.
  EXPECT_EQ(button_->GetBoundsInScreen().CenterPoint(), host_->GetBoundsInScreen().CenterPoint());
  button_->SetVisible(false);
  EXPECT_FALSE(host_->bubble_widget());
}

TEST_F(HelpBubbleHostTest, WithReducedMotionTheRingsStandStill) {
  // In place before the tip is shown and undone when the test ends, so other tests keep their
  // animations.
  gfx::Animation::ScopedReducedMotion reduced(true);
  ASSERT_TRUE(ShowTip());
  env_.FastForwardBy(base::Milliseconds(500));
  // Half a second in, an animated tip could be anywhere in its pulse; exact equality holds because
  // the scale never leaves 1.
  EXPECT_EQ(1.0, host_->pulse_scale());
}

TEST(ViewShadowTest, AShadowOutlivesItsViewAndLetsGo) {
  auto parent = std::make_unique<views::View>();
  views::View* view = parent->AddChildView(std::make_unique<views::View>());
  view->SetBounds(20, 20, 100, 50);
  // Built after `parent`, so it is destroyed first. The view itself goes earlier, in the middle of
  // the test, while the shadow still exists.
  ViewShadow shadow(view, 6, {0, 1, 4, 0x11000000});
  ASSERT_TRUE(shadow.shadow_view());
  // Below the view, and following it.
  EXPECT_EQ(0u, parent->GetIndexOf(shadow.shadow_view()));
  view->SetBounds(30, 40, 100, 50);
  // The view's bounds grown by 8 on each side and moved down by 1: 30 - 8 = 22, 40 - 8 + 1 = 33,
  // 100 + 16 = 116, 50 + 16 = 66.
  EXPECT_EQ(gfx::Rect(22, 33, 116, 66), shadow.shadow_view()->bounds());
  // The returned owner is discarded, so the view is deleted in this statement. The shadow has to
  // drop its pointer by then, or the calls below would reach a deleted view.
  parent->RemoveChildViewT(view);
  EXPECT_EQ(nullptr, shadow.view());
  shadow.UpdateShadowBounds();  // does nothing
}

}  // namespace
