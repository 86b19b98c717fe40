// The product's browser window as drawn: made through the platform's window
// creation for every kind of profile, laid out by the product's rules,
// asking before it closes with several tabs, and drawn to PNG files in
// out/default/test_output for a person to look at.
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/location_bar/zelko_actions_container.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "base/test/metrics/user_action_tester.h"
#include "base/test/scoped_feature_list.h"
#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/bookmarks/bookmark_bar_instructions_view.h"
#include "browser/ui/views/bookmarks/zelko_bookmark_bar_view.h"
#include "browser/ui/views/download/zelko_download_item_view.h"
#include "browser/ui/views/frame/zelko_browser_view_layout.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/zelko_contents_layout_manager.h"
#include "browser/ui/views/frame/zelko_tab_strip_region_view.h"
#include "redoze/browser/ui/views/tabs/tab_container.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "browser/ui/views/infobars/zelko_confirm_infobar_view.h"
#include "browser/ui/views/infobars/zelko_infobar_container_view.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "browser/ui/views/view_shadow.h"
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "browser/ui/views/window_closing_confirm_dialog_view.h"
#include "browser/ui/views/zelko_first_run_dialog.h"
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_delegate_view.h"
#include "browser/ui/views/zelko_help_bubble/zelko_help_bubble_host_view.h"
#include "browser/zelko_features.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "browser/ui/views/shields/shields_panel_bubble.h"
#include "browser/ui/views/shields/zelko_shields_action_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/base/clipboard/clipboard.h"
#include "base/strings/utf_string_conversions.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/command_updater.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/layout/box_layout.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/controls/button/label_button.h"

namespace {

// EXPECT rather than ASSERT is used because ASSERT macros need a function that returns void, and
// this one returns a path. If the directory can't be made, the caller still gets a path, its test
// is marked failed, and writing the picture there then fails too. The name is appended as ASCII,
// so callers pass plain file names.
base::FilePath OutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
  return dir.AppendASCII(name);
}

// An infobar of the product with a third button.
class TestInfoBarDelegate : public ZelkoConfirmInfoBarDelegate {
 public:
  int GetIdentifier() const override { return 9001; }
  std::u16string GetMessageText() const override {
    return u"Talvex can start the local IPFS node whenever a page needs it.";
  }
  std::u16string GetLinkText() const override { return u"Learn more"; }
  int GetButtons() const override { return BUTTON_OK | BUTTON_CANCEL | kButtonExtra; }
  // The three buttons from the GetButtons mask, each listed once.
  std::vector<int> GetButtonsOrder() const override { return {kButtonExtra, BUTTON_CANCEL, BUTTON_OK}; }
  std::u16string GetButtonLabel(InfoBarButton button) const override {
    // Whatever is neither OK nor Cancel falls through to the last label, so a fourth button added
    // to the mask would also read "Settings" unless it gets its own branch.
    return button == BUTTON_OK ? u"Always start" : button == BUTTON_CANCEL ? u"Not now" : u"Settings";
  }
  bool ExtraButtonPressed() override { return false; }
};

class ZelkoBrowserViewTest : public ZelkoBrowserTestBase {
 protected:
  // Runs before any test body, so the preference is already off when the first window is opened.
  // It is written to the two profiles separately, since neither write is assumed to reach the
  // other.
  ZelkoBrowserViewTest() {
    // The horizontal tab strip: the vertical one is drawn by its own views.
    for (Profile* p : {profile(), guest()}) {
      p->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    }
  }

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }

  // The window's picture with the widgets over it (dialogs, bubbles).
  static std::unique_ptr<gfx::Canvas> Draw(ZelkoBrowserView* view) {
    return DrawWindowWithChildren(view->GetWidget());
  }

  // Infobars belong to a tab, not to the window, so this one goes to whichever tab is active at
  // the call. Open or activate the tab meant to show it first; there must be an active tab, as
  // nothing here checks for none.
  static void AddInfoBar(Browser* browser) {
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    infobars::ContentInfoBarManager::FromWebContents(tab)->AddInfoBar(
        std::make_unique<TestInfoBarDelegate>());
  }

  // Hands the entries straight to the bar's view, so a test decides row by row whether the bar has
  // content. Without this call the bar stays empty and shows its hint when it is visible.
  static void SetBookmarks(ZelkoBrowserView* view) {
    static_cast<BookmarkBarView*>(view->bookmark_bar())
        ->SetBookmarks({{u"Talvex Community", "https://community.talvex.test/"},
                        {u"News", "https://news.test/"},
                        {u"Weather", "https://weather.test/"},
                        {u"Docs", "https://docs.test/"},
                        {u"Recipes", "https://recipes.test/"}});
  }
};

// Each row opens a window, puts it in the state the row describes, lays it out, checks it, draws
// it and closes it again before the next row. The order of the rows matters, because the first one
// supplies the frame colour that the others are compared with.
TEST_F(ZelkoBrowserViewTest, EveryKindOfWindowIsTheProductsViewsAndIsDrawn) {
  struct Kind {
    const char* name;
    Profile* profile;
    int bookmark_mode;  // 0 always, 1 never, 2 new tab page only
    bool bookmarks;     // the bar holds bookmarks (else its hint shows)
    bool infobar;
    bool side_panel;
    // Not simply derived from the mode: "always" shows the bar in the normal window but not in the
    // guest one, even though the guest bar is given bookmarks. "New tab page only" shows it in the
    // private row because that row ends on a new tab page.
    bool bar_shown;
  } kinds[] = {
      {"normal", profile(), 0, true, true, true, true},
      {"private", incognito(), 2, false, false, false, true},
      {"tor", tor(), 1, false, true, false, false},
      {"guest", guest(), 0, true, false, false, false},
  };
  // Filled in by the "normal" row, which has to stay first. Were a private kind to run earlier,
  // its colour would be compared with this zero and the check would say nothing.
  SkColor normal_frame = 0;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Written before the window opens, so it starts out in this mode. It goes through the original
    // profile because the off-the-record kinds take this setting from the profile they were made
    // from.
    SetBookmarkBarState(static_cast<BookmarkBarState>(k.bookmark_mode),
                               k.profile->GetOriginalProfile()->GetPrefs());
    ZelkoBrowser* browser = Open(k.profile, {"https://news.test/today", "https://shop.test/",
                                             "https://docs.test/guide"});
    const char16_t* titles[] = {u"Morning briefing \u2013 News", u"Deals of the day \u2013 Shop",
                                u"Getting started \u2013 Docs"};
    // The titles pair with the three addresses opened above by index. This has to come before the
    // new tab page is added below, which has no title of its own here.
    for (int i = 0; i < 3; ++i) {
      browser->tab_strip_model()->GetWebContentsAt(i)->SetTitle(titles[i]);
    }
    // In this mode the bar shows only on a new tab page, and the three tabs opened so far are
    // ordinary pages. The extra foreground tab becomes the active one, which is what makes
    // bar_shown true for the private row; that window then has four tabs.
    if (k.bookmark_mode == 2) {
      browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    }
    ZelkoBrowserView* view = ViewOf(browser);
    ASSERT_TRUE(view);
    // The product's classes at the platform's sites, found by metadata.
    views::Widget* frame = view->GetWidget();
    EXPECT_EQ("BrowserFrame", frame->GetName());
    EXPECT_TRUE(frame->GetRootView()->IsViewClass<ZelkoBrowserRootView>());
    EXPECT_TRUE(view->tab_strip_region_view()->IsViewClass<ZelkoTabStripRegionView>());
    EXPECT_TRUE(view->infobar_container()->IsViewClass<ZelkoInfoBarContainerView>());
    EXPECT_TRUE(view->bookmark_bar()->IsViewClass<ZelkoBookmarkBarView>());
    // Exactly one, so the search by class finds the product's view in the tree and no second one
    // has been nested in it.
    EXPECT_EQ(1u, frame->GetRootView()->GetViewsOfClass<ZelkoBrowserView>().size());
    EXPECT_EQ(view, BrowserView::GetBrowserViewForWidget(frame));
    EXPECT_EQ(k.profile, frame->GetNativeWindowProperty(BrowserView::kProfileWindowProperty));
    ASSERT_TRUE(view->sidebar_container_view());
    // Private kinds take their own colours and the dark native look.
    const bool private_kind = k.profile != profile();
    // Everything except the regular profile counts as private here, so the guest window is
    // expected to have its own theme and the dark native look as well as the private and tor ones.
    EXPECT_EQ(private_kind, frame->GetCustomTheme() != nullptr);
    EXPECT_EQ(private_kind, frame->GetNativeTheme() == ui::NativeTheme::GetInstanceForDarkUi());
    const SkColor frame_color = view->GetColor(kColorFrameActive);
    if (!private_kind) {
      normal_frame = frame_color;
    } else {
      EXPECT_NE(normal_frame, frame_color);
    }

    if (k.bookmarks) {
      SetBookmarks(view);
    }
    if (k.infobar) {
      AddInfoBar(browser);
    }
    if (k.side_panel) {
      view->ToggleSidePanel();
    }
    // The steps above change what the parts need, and the next call only lays out a tree that is
    // marked as needing it. Marking the view first makes sure the bounds and visibility read below
    // belong to this row's state.
    view->InvalidateLayout();
    frame->LayoutRootViewIfNecessary();
    EXPECT_EQ(gfx::Rect(0, 0, 1280, 800), view->bounds());
    EXPECT_EQ(k.bar_shown, view->bookmark_bar()->GetVisible());
    EXPECT_EQ(k.infobar, view->infobar_container()->GetVisible());
    if (k.infobar) {
      ASSERT_EQ(1u, view->infobar_container()->GetViewsOfClass<ZelkoConfirmInfoBarView>().size());
    }
    // Of the four rows only "private" gets here: its bar is shown and was given no bookmarks, so
    // the hint must take their place.
    if (k.bar_shown && !k.bookmarks) {
      views::View* hint = view->bookmark_bar()->GetViewByID(BookmarkBarInstructionsView::kViewId);
      ASSERT_TRUE(hint);
      EXPECT_TRUE(hint->GetVisible());
    }
    EXPECT_EQ(k.side_panel, view->side_panel()->GetVisible());
    // The tabs as they stand once their opening animation is over: the
    // picture is taken at once, where they would still be growing.
    TabStrip* strip = view->tab_strip_region_view()->tab_strip();
    strip->tab_container()->CompleteAnimationAndLayout();
    // An ASSERT, since the next line reads tab 0 and would be meaningless if the strip and the
    // model disagreed. The count is three, or four in the row that added a new tab page.
    ASSERT_EQ(browser->tab_strip_model()->count(), strip->GetTabCount());
    EXPECT_GT(strip->tab_at(0)->width(), 0);
    std::unique_ptr<gfx::Canvas> canvas = Draw(view);
    EXPECT_EQ(1280, canvas->size().width());
    EXPECT_EQ(800, canvas->size().height());
    ASSERT_TRUE(canvas->WriteToPng(OutputPath(std::string("window_") + k.name + ".png")));
    browser->tab_strip_model()->CloseAllTabs();
    // Closing leaves work in the task queue. Running it here finishes off this window before the
    // next kind opens its own; the view, frame and strip pointers of this row must not be used
    // afterwards.
    base::RunLoop().RunUntilIdle();
  }
}

// A table of window states and the bounds the parts get.
TEST_F(ZelkoBrowserViewTest, LayoutGivesEachPartItsPlaceAndRightToLeftMirrorsIt) {
  // One window is reused for all eight rows, first left to right and then right to left, so every
  // row sets its size, mode, full screen and panel state itself and nothing leaks in from the row
  // before.
  struct Case {
    const char* name;
    gfx::Size size;
    int bookmark_mode;
    bool fullscreen;
    bool side_panel;
    // Expected, in logical (left-to-right) coordinates.
    int toolbar_y;        // -1: hidden
    int bookmark_bar_y;   // -1: hidden
    int contents_y;
    // The icon bar alone takes 44, and the open panel adds 320 for 364 in all, limited to 80% of
    // the window. At 500 wide the limit is 400, so 364 stands; at 400 wide it is 320, so the total
    // is cut to 320 and the page keeps 80.
    int sidebar_width;
  } cases[] = {
      {"1280 always", {1280, 800}, 0, false, false, 40, 84, 117, 44},
      {"1280 never", {1280, 800}, 1, false, false, 40, -1, 85, 44},
      {"1280 ntp only on a page", {1280, 800}, 2, false, false, 40, -1, 85, 44},
      {"1280 always, side panel", {1280, 800}, 0, false, true, 40, 84, 117, 44 + 320},
      {"800 always, side panel", {800, 600}, 0, false, true, 40, 84, 117, 44 + 320},
      {"500 always, side panel", {500, 400}, 0, false, true, 40, 84, 117, 364},
      {"400 always, side panel capped at 80%", {400, 400}, 0, false, true, 40, 84, 117, 320},
      {"fullscreen", {1280, 800}, 0, true, false, -1, -1, 0, 44},
  };
  // The sidebar takes the panel's width at once (it animates otherwise).
  gfx::Animation::ScopedReducedMotion no_motion(true);
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  views::Widget* frame = view->GetWidget();
  for (bool rtl : {false, true}) {
    frame->SetRTL(rtl);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rtl ? " rtl" : ""));
      SetBookmarkBarState(static_cast<BookmarkBarState>(c.bookmark_mode),
                                 profile()->GetPrefs());
      // The window is already open when the mode changes, so the browser is told to work out the
      // bar's state again before the layout is checked.
      browser->UpdateBookmarkBarState();
      frame->SetSize(c.size);
      view->SetFullscreen(c.fullscreen);
      // The only control is a toggle, so it is used just when the panel's state differs from the
      // row's. The panel stays open over the four side-panel rows and is closed again by the
      // full-screen row; an unconditional toggle would flip it on every row.
      if (view->side_panel()->HasCurrentEntry() != c.side_panel) {
        view->ToggleSidePanel();
      }
      view->InvalidateLayout();
      frame->LayoutRootViewIfNecessary();
      const int w = c.size.width();
      EXPECT_EQ(c.toolbar_y >= 0, view->toolbar()->GetVisible());
      // A toolbar_y of -1 means the toolbar is hidden, and its bounds are then of no interest. The
      // tab strip is checked here as well, as its 40 pixels are what put the toolbar at y 40.
      if (c.toolbar_y >= 0) {
        EXPECT_EQ(gfx::Rect(0, c.toolbar_y, w, ToolbarView::kHeight), view->toolbar()->bounds());
        EXPECT_EQ(gfx::Rect(0, 0, w, 40), view->tab_strip_region_view()->bounds());
      }
      EXPECT_EQ(c.bookmark_bar_y >= 0, view->bookmark_bar()->GetVisible());
      if (c.bookmark_bar_y >= 0) {
        EXPECT_EQ(gfx::Rect(0, c.bookmark_bar_y, w, BookmarkBarView::kHeight),
                  view->bookmark_bar()->bounds());
      }
      // The sidebar on the left edge, the page to its right, to the bottom.
      const gfx::Rect sidebar(0, c.contents_y, c.sidebar_width, c.size.height() - c.contents_y);
      // In logical coordinates the sidebar starts at x 0 in both directions and reaches from the
      // page's top to the window's bottom. The row at 400 by 400 gives (0, 117, 320, 283) for the
      // sidebar and (320, 117, 80, 283) for the page.
      EXPECT_EQ(sidebar, view->sidebar_container_view()->bounds());
      const gfx::Rect contents(c.sidebar_width, c.contents_y, w - c.sidebar_width,
                               c.size.height() - c.contents_y);
      EXPECT_EQ(contents, view->contents_container()->bounds());
      // Only the sizes are compared, because the web view's origin is relative to its container
      // while the container's is relative to the window's view.
      EXPECT_EQ(contents.size(), view->contents_web_view()->bounds().size());
      // Right to left: the same parts, mirrored on screen.
      const gfx::Rect drawn = view->sidebar_container_view()->GetMirroredBounds();
      // bounds() stays the same in both directions; only the mirrored bounds move. With the panel
      // closed at 1280 wide, the sidebar's right edge is 44, so right to left it is drawn at x
      // 1236.
      EXPECT_EQ(rtl ? w - sidebar.right() : sidebar.x(), drawn.x());
    }
  }
  frame->SetRTL(false);
  view->SetFullscreen(false);
}

TEST_F(ZelkoBrowserViewTest, RoundedContentsKeepMarginsAndAShadowBelowThePage) {
  // Turned on before the window opens, since the background and the shadow are expected to exist
  // as soon as it has been made. The feature goes back to its former state when this object leaves
  // scope.
  base::test::ScopedFeatureList rounded(zelko::features::kZelkoWebViewRoundedCorners);
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  ASSERT_TRUE(view->contents_background());
  ASSERT_TRUE(view->contents_shadow());
  view->InvalidateLayout();
  view->GetWidget()->LayoutRootViewIfNecessary();
  auto* layout = static_cast<ZelkoBrowserViewLayout*>(view->GetBrowserViewLayout());
  // No margin at the top while the bars above the page are shown; full screen further down adds
  // the missing 4.
  EXPECT_EQ(gfx::Insets::TLBR(0, 4, 4, 4), layout->GetRoundedContentsMargins());
  // The background spans the page area, the page keeps 4 pixels from the
  // window's edge and bottom (none on the sidebar's icon-bar side).
  const gfx::Rect background = view->contents_background()->bounds();
  const gfx::Rect page = view->contents_container()->bounds();
  EXPECT_EQ(background.right() - 4, page.right());
  EXPECT_EQ(background.bottom() - 4, page.bottom());
  EXPECT_EQ(0, view->contents_separator()->GetPreferredSize().height());
  // The shadow: 8 on the sides, 7 above and 9 below (offset 1, blur 4).
  EXPECT_EQ(gfx::Insets::TLBR(7, 8, 9, 8), view->contents_shadow()->GetShadowMargin());
  const gfx::Rect shadow = view->contents_shadow()->shadow_view()->bounds();
  // The shadow's view is the page's rectangle grown by the margin above: 8 to the left and 7
  // upwards, then 8 + 8 = 16 more in width and 7 + 9 = 16 more in height. The equal 16s hide that
  // the vertical margins are uneven.
  EXPECT_EQ(gfx::Rect(page.x() - 8, page.y() - 7, page.width() + 16, page.height() + 16), shadow);
  // Two shadows of one look share their description.
  views::View other;
  auto parent = std::make_unique<views::View>();
  views::View* child = parent->AddChildView(std::make_unique<views::View>());
  // Declared after the parent that owns its child view, so it is destroyed first, while that view
  // still exists. The radius and shadow values have to match those of the page's shadow for the
  // comparison below to hold.
  ViewShadow second(child, 6, {0, 1, 4, 0x11000000});
  EXPECT_EQ(view->contents_shadow()->shadows(), second.shadows());
  // Full screen without the bars: 4 on every side.
  view->SetFullscreen(true);
  view->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_EQ(gfx::Insets(4), layout->GetRoundedContentsMargins());
  view->SetFullscreen(false);
}

// The primary web view always holds the active tab and the secondary one the other page of the
// tile, so a change of active tab swaps both the pages and the places of the two views, not just
// their contents.
TEST_F(ZelkoBrowserViewTest, SplitViewShowsTheTilesTwoPagesSideBySide) {
  base::test::ScopedFeatureList split(zelko::features::kZelkoSplitView);
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/", "https://docs.test/guide"});
  ZelkoBrowserView* view = ViewOf(browser);
  ASSERT_TRUE(view->secondary_contents_web_view());
  TabStripModel* model = browser->tab_strip_model();
  SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser);
  ASSERT_TRUE(data);
  // Tabs are named by handle, not by index, and the first handle given becomes the leading page.
  // The last tab opened is the active one, so the tile starts with its second page active.
  data->TileTabs({model->GetTabHandleAt(0), model->GetTabHandleAt(1)});
  view->InvalidateLayout();
  view->GetWidget()->LayoutRootViewIfNecessary();
  // The active tab (the tile's second) takes the trailing half.
  ASSERT_TRUE(view->secondary_contents_web_view()->GetVisible());
  EXPECT_EQ(model->GetWebContentsAt(0), view->secondary_contents_web_view()->web_contents());
  const int width = view->contents_container()->width();
  // The expected bounds come from the same rule as the layout's, so what is checked here is that
  // the layout follows it. The rule's own arithmetic is pinned down by the table of widths at the
  // end of this test.
  const auto halves = ZelkoContentsLayoutManager::SplitWidth(width);
  EXPECT_EQ(gfx::Rect(0, 0, halves.leading_width, view->contents_container()->height()),
            view->secondary_contents_web_view()->bounds());
  EXPECT_EQ(halves.trailing_x, view->contents_web_view()->x());
  EXPECT_TRUE(view->contents_web_view()->border());
  // Ends the tabs' opening animation, so the picture shows them at their full width.
  view->tab_strip_region_view()->tab_strip()->tab_container()->CompleteAnimationAndLayout();
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("window_split_view.png")));

  // Activating the first tab swaps the halves.
  model->ActivateTabAt(0);
  view->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_EQ(model->GetWebContentsAt(1), view->secondary_contents_web_view()->web_contents());
  // The active page is now the tile's first one, so the primary view moves from the trailing half
  // to the leading edge.
  EXPECT_EQ(0, view->contents_web_view()->x());
  // Breaking the tile hides the second page once the data has changed.
  data->BreakTile(model->GetTabHandleAt(0));
  // Still visible at this point: the view follows the change from a queued task, not within
  // BreakTile. Code that reads the view right after breaking a tile sees the old state until the
  // loop has run.
  EXPECT_TRUE(view->secondary_contents_web_view()->GetVisible());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(view->secondary_contents_web_view()->GetVisible());

  // A gap of 4 separates the halves, and an odd pixel goes to the trailing one: for 101 the
  // leading half is (101 - 4) / 2 = 48, the trailing one starts at 48 + 4 = 52 and gets 101 - 52 =
  // 49. A host no wider than the gap leaves both widths at 0 rather than negative, with the
  // trailing start still at 4.
  struct Width {
    int host;
    int leading, trailing_x, trailing;
  } widths[] = {{101, 48, 52, 49}, {3, 0, 4, 0}, {4, 0, 4, 0}, {1000, 498, 502, 498}};
  for (const Width& w : widths) {
    const auto h = ZelkoContentsLayoutManager::SplitWidth(w.host);
    EXPECT_EQ(w.leading, h.leading_width) << w.host;
    EXPECT_EQ(w.trailing_x, h.trailing_x) << w.host;
    EXPECT_EQ(w.trailing, h.trailing_width) << w.host;
  }
}

// Split view in the layout table: at each size, bookmark-bar mode and full
// screen, in both directions, the page area is where the window's layout
// puts it and the two pages share it as the split rule says.
TEST_F(ZelkoBrowserViewTest, SplitViewKeepsItsHalvesAtEverySizeModeAndDirection) {
  base::test::ScopedFeatureList split(zelko::features::kZelkoSplitView);
  gfx::Animation::ScopedReducedMotion no_motion(true);
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/", "https://docs.test/guide"});
  ZelkoBrowserView* view = ViewOf(browser);
  TabStripModel* model = browser->tab_strip_model();
  // Tiled once for the whole table. The tile has to survive every change of size, mode, full
  // screen and direction, which is why each row asserts that the second page is still visible.
  SplitViewBrowserData::FromBrowser(browser)->TileTabs(
      {model->GetTabHandleAt(0), model->GetTabHandleAt(1)});
  views::Widget* frame = view->GetWidget();
  struct Case {
    gfx::Size size;
    int bookmark_mode;  // 0 always, 1 never
    bool fullscreen;
    int contents_y;
  };
  // The page starts at 117 below a bookmark bar, at 85 without one, and at 0 in full screen
  // whatever the mode.
  const Case cases[] = {
      {{1280, 800}, 0, false, 117}, {{1280, 800}, 1, false, 85}, {{1280, 800}, 0, true, 0},
      {{800, 600}, 0, false, 117},  {{800, 600}, 1, false, 85},  {{500, 400}, 1, true, 0},
  };
  // The icon bar alone: the side panel is not opened in this test, so the sidebar's width is the
  // same in every row.
  constexpr int kSidebarWidth = 44;
  for (bool rtl : {false, true}) {
    frame->SetRTL(rtl);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.size.ToString() + " mode " + std::to_string(c.bookmark_mode) +
                   (c.fullscreen ? " fullscreen" : "") + (rtl ? " rtl" : ""));
      SetBookmarkBarState(static_cast<BookmarkBarState>(c.bookmark_mode), profile()->GetPrefs());
      browser->UpdateBookmarkBarState();
      frame->SetSize(c.size);
      view->SetFullscreen(c.fullscreen);
      view->InvalidateLayout();
      frame->LayoutRootViewIfNecessary();
      const gfx::Rect contents(kSidebarWidth, c.contents_y, c.size.width() - kSidebarWidth,
                               c.size.height() - c.contents_y);
      EXPECT_EQ(contents, view->contents_container()->bounds());
      // A 1280 window leaves the page area 1280 - 44 = 1236, split into 616, a gap of 4, and 616
      // starting at 620. A 500 window leaves 456, split into 226 and 226 starting at 230.
      const auto halves = ZelkoContentsLayoutManager::SplitWidth(contents.width());
      ASSERT_TRUE(view->secondary_contents_web_view()->GetVisible());
      EXPECT_EQ(gfx::Rect(0, 0, halves.leading_width, contents.height()),
                view->secondary_contents_web_view()->bounds());
      EXPECT_EQ(gfx::Rect(halves.trailing_x, 0, halves.trailing_width, contents.height()),
                view->contents_web_view()->bounds());
      // Right to left: the tile's first page is drawn at the trailing side.
      const gfx::Rect drawn = view->secondary_contents_web_view()->GetMirroredBounds();
      // The mirrored position is relative to the page area, not to the window: 1236 wide with a
      // leading half of 616 puts the first page at x 620 when drawn right to left.
      EXPECT_EQ(rtl ? contents.width() - halves.leading_width : 0, drawn.x());
    }
  }
  frame->SetRTL(false);
  view->SetFullscreen(false);
}

TEST_F(ZelkoBrowserViewTest, ClosingAWindowWithSeveralTabsAsksFirst) {
  // Counts actions only from its construction on, so it has to exist before the first close
  // request.
  base::UserActionTester actions;
  PrefService* prefs = profile()->GetPrefs();
  ASSERT_TRUE(prefs->GetBoolean("zelko.enable_window_closing_confirm"));
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  views::Widget* frame = view->GetWidget();

  // The close command asks; a second request asks nothing more.
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_CLOSE_WINDOW));
  ASSERT_TRUE(view->closing_confirm_dialog_open());
  // Sent while the dialog is already open. It must neither stack a second dialog nor close the
  // window, which the count of visible children below confirms.
  browser->command_updater()->ExecuteCommand(IDC_CLOSE_WINDOW);
  // One dialog; the hidden vertical tab strip's widget does not count.
  int shown = 0;
  for (views::Widget* child : frame->GetOpenChildWidgets()) {
    shown += child->IsVisible() ? 1 : 0;
  }
  ASSERT_EQ(1, shown);
  auto* dialog = views::DialogDelegateView::FindOpenDialog<WindowClosingConfirmDialogView>(frame);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("window_closing_confirm.png")));
  // The pack's sentence with the count and its noun bold, inside the
  // dialog's margins (32 above, 24 at the sides), 16 between its rows.
  const std::u16string sentence =
      u"You are about to close 3 tabs. Are you sure you want to continue?";
  EXPECT_EQ(sentence, dialog->message()->GetText());
  const std::vector<StyledLabelWithLinks::Range> bold =
      dialog->message()->RangesOf(StyledLabelWithLinks::Style::kEmphasized);
  ASSERT_EQ(1u, bold.size());
  // The "3" is at index 23 and the range's end is exclusive, so the bold part runs from 23 to 29,
  // which is the six characters of "3 tabs".
  EXPECT_EQ(sentence.find(u"3"), bold[0].start);
  EXPECT_EQ(u"3 tabs", sentence.substr(bold[0].start, bold[0].end - bold[0].start));
  EXPECT_EQ(14, dialog->message()->font_list().GetFontSize());
  // Measured in that font: the sentence wraps within its width, no word
  // cut short.
  EXPECT_LE(dialog->message()->GetPreferredSize().width(), 389);
  // The lower bound that goes with the limit above: the label must be wider than its first
  // sentence alone, so it can't pass by wrapping into a needlessly narrow column.
  EXPECT_GT(dialog->message()->GetPreferredSize().width(),
            gfx::GetStringWidth(u"You are about to close 3 tabs.",
                                dialog->message()->font_list()));
  // Positions are only meaningful after a layout, and the dialog has a widget of its own that the
  // browser window's layout does not stand in for.
  dialog->GetWidget()->LayoutRootViewIfNecessary();
  const views::View* title = dialog->children().front();
  EXPECT_EQ(24, title->x());
  EXPECT_EQ(32, title->y());
  EXPECT_EQ(24, dialog->message()->x());
  EXPECT_EQ(title->bounds().bottom() + 16, dialog->message()->y());
  EXPECT_EQ(u"Don't ask me again", dialog->dont_ask_again_checkbox()->GetText());

  // Keeping the window: it stays, and the next close asks again.
  dialog->Cancel();
  // Lets the cancelled dialog go away completely. The old dialog pointer is not used after this;
  // it is looked up anew once the next close request has opened another.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(view->closing_confirm_dialog_open());
  EXPECT_FALSE(browser->confirmed_to_close());
  EXPECT_TRUE(prefs->GetBoolean("zelko.enable_window_closing_confirm"));
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  // Goes through the window itself instead of the close command used above, to show that both ways
  // of closing lead to the same question.
  browser->window()->Close();
  dialog = views::DialogDelegateView::FindOpenDialog<WindowClosingConfirmDialogView>(frame);
  ASSERT_TRUE(dialog);

  // Closing with "don't ask again" ticked: the window goes, asked once.
  dialog->dont_ask_again_checkbox()->SetChecked(true);
  // The box is read when the dialog is accepted, so it has to be ticked before this call.
  // Accepting then closes the window and turns the preference off.
  dialog->Accept();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  EXPECT_FALSE(prefs->GetBoolean("zelko.enable_window_closing_confirm"));
  // One action for three close requests: the first was cancelled, the second arrived while the
  // dialog was open, and only the third ended with the window closing.
  EXPECT_EQ(1, actions.GetActionCount("CloseWindow"));

  // The next window with several tabs closes without a question.
  ZelkoBrowser* next = Open(profile(), {"https://a.test/", "https://b.test/"});
  // The preference was turned off by the ticked box above, and this window uses the same profile.
  // Two tabs would otherwise be enough to bring up the dialog.
  next->command_updater()->ExecuteCommand(IDC_CLOSE_WINDOW);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

// Three ways round the question or through it: a single tab never raises it, closing the dialog's
// own window counts as agreeing, and closing all browsers at once skips it.
TEST_F(ZelkoBrowserViewTest, OneTabWindowsAndQuittingAreNeverAsked) {
  ZelkoBrowser* single = Open(profile(), {"https://a.test/"});
  single->window()->Close();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  // A dialog closed another way (its window) reports "close".
  ZelkoBrowser* several = Open(incognito(), {"https://a.test/", "https://b.test/"});
  several->window()->Close();
  // The window is still there after Close, because with two tabs the request only opened the
  // dialog. That is what makes it valid to look up the view and its widget here.
  ZelkoBrowserView* view = ViewOf(several);
  auto* dialog =
      views::DialogDelegateView::FindOpenDialog<WindowClosingConfirmDialogView>(view->GetWidget());
  ASSERT_TRUE(dialog);
  dialog->GetWidget()->Close();
  base::RunLoop().RunUntilIdle();
  // The browser is gone although neither button was pressed. The box was left unticked, so the
  // preference checked next stays on and later windows would still ask.
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  // The off-the-record window wrote its answer to the regular profile.
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean("zelko.enable_window_closing_confirm"));
  // Quitting with many windows of many tabs asks nothing.
  Open(profile(), {"https://a.test/", "https://b.test/"});
  Open(profile(), {"https://c.test/", "https://d.test/", "https://e.test/"});
  // Both windows have more than one tab and the preference is still on, so closing either one
  // normally would ask. An empty list after one run of the loop shows that no dialog held them
  // back.
  BrowserList::GetInstance()->CloseAllBrowsersNow();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

TEST_F(ZelkoBrowserViewTest, TheHelpBubblePointsAtTheShieldsButtonAndFollowsIt) {
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/", "https://shop.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  // The bubble is placed from the shields button's position on screen, which is only known once
  // the window has been laid out.
  view->GetWidget()->LayoutRootViewIfNecessary();
  ASSERT_TRUE(view->ShowZelkoHelpBubbleView("Talvex blocked 12 trackers on news.test"));
  ZelkoHelpBubbleHostView* host = view->help_bubble_host_view();
  ASSERT_TRUE(host && host->GetVisible());
  // The marker's centre is the shields button's centre.
  const gfx::Rect button = view->actions_container()->shields_button()->GetBoundsInScreen();
  // Both rectangles are in screen coordinates, so the centres can be compared although the button
  // and the marker sit in different places of the view tree.
  const gfx::Rect marker = host->GetBoundsInScreen();
  EXPECT_EQ(button.CenterPoint(), marker.CenterPoint());
  EXPECT_EQ(gfx::Size(60, 60), marker.size());
  // The bubble hangs below the marker and the marker lets clicks through.
  ASSERT_TRUE(host->bubble_widget());
  // One pixel of overlap between the bubble and the marker is accepted.
  EXPECT_GE(host->bubble_widget()->GetWindowBoundsInScreen().y(), marker.bottom() - 1);
  // The marker lies on top of the button, so if it took events the button could not be clicked.
  // The root view is asked in its own coordinates, hence the conversion from screen coordinates.
  EXPECT_NE(host, view->GetWidget()->GetRootView()->GetEventHandlerForPoint(
                      views::View::ConvertPointFromScreen(view->GetWidget()->GetRootView(),
                                                          marker.CenterPoint())));
  // Only one help bubble at a time: a request made while one is open is refused and the open one
  // is left alone.
  EXPECT_FALSE(view->ShowZelkoHelpBubbleView("again"));
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("window_help_bubble.png")));
  // Another active tab closes it.
  browser->tab_strip_model()->ActivateTabAt(0);
  // Checked without running the loop: the bubble closes as part of the tab change itself. The
  // second tab was active before, so activating the first is a real change.
  EXPECT_FALSE(host->bubble_widget());
  EXPECT_FALSE(host->GetVisible());
  // Hiding the toolbar leaves nothing to point at.
  view->SetFullscreen(true);
  // The refusal below depends on the toolbar being hidden, so full screen has to have been laid
  // out before the bubble is asked for again.
  view->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_FALSE(view->ShowZelkoHelpBubbleView("hidden"));
  view->SetFullscreen(false);
}

// Each product view class names its platform parent and its header.
TEST(ZelkoViewsMetadataTest, ClassesNameTheirParentsAndHeaders) {
  // The file is the header's path without its extension. Several classes can share one, as the
  // dialog and its checkbox do. A renamed class or a changed base class needs its row here updated
  // as well.
  struct Row {
    const ui::metadata::ClassMetaData* meta;
    const char* name;
    const char* parent;
    const char* file;
  } rows[] = {
      {ZelkoBrowserView::MetaData(), "ZelkoBrowserView", "BrowserView",
       "browser/ui/views/frame/zelko_browser_view"},
      {ZelkoBrowserRootView::MetaData(), "ZelkoBrowserRootView", "BrowserRootView",
       "browser/ui/views/frame/zelko_browser_root_view"},
      {ZelkoTabStripRegionView::MetaData(), "ZelkoTabStripRegionView", "TabStripRegionView",
       "browser/ui/views/frame/zelko_tab_strip_region_view"},
      {ZelkoInfoBarContainerView::MetaData(), "ZelkoInfoBarContainerView", "InfoBarContainerView",
       "browser/ui/views/infobars/zelko_infobar_container_view"},
      {ZelkoBookmarkBarView::MetaData(), "ZelkoBookmarkBarView", "BookmarkBarView",
       "browser/ui/views/bookmarks/zelko_bookmark_bar_view"},
      {BookmarkBarInstructionsView::MetaData(), "BookmarkBarInstructionsView", "View",
       "browser/ui/views/bookmarks/bookmark_bar_instructions_view"},
      {ZelkoDownloadItemView::MetaData(), "ZelkoDownloadItemView", "DownloadItemView",
       "browser/ui/views/download/zelko_download_item_view"},
      {WindowClosingConfirmDialogView::MetaData(), "WindowClosingConfirmDialogView",
       "DialogDelegateView", "browser/ui/views/window_closing_confirm_dialog_view"},
      {window_closing_confirm::DontAskAgainCheckbox::MetaData(), "DontAskAgainCheckbox", "Checkbox",
       "browser/ui/views/window_closing_confirm_dialog_view"},
      {ZelkoHelpBubbleDelegateView::MetaData(), "ZelkoHelpBubbleDelegateView",
       "BubbleDialogDelegateView", "browser/ui/views/zelko_help_bubble/zelko_help_bubble_delegate_view"},
      {ZelkoHelpBubbleHostView::MetaData(), "ZelkoHelpBubbleHostView", "View",
       "browser/ui/views/zelko_help_bubble/zelko_help_bubble_host_view"},
      {ContentsBackground::MetaData(), "ContentsBackground", "View",
       "browser/ui/views/frame/zelko_browser_view"},
      {SidebarSeparator::MetaData(), "SidebarSeparator", "View",
       "browser/ui/views/frame/zelko_browser_view"},
      {ActivatableContentsWebView::MetaData(), "ActivatableContentsWebView", "ContentsWebView",
       "browser/ui/views/frame/zelko_browser_view"},
      {ZelkoActionsContainer::MetaData(), "ZelkoActionsContainer", "View",
       "browser/ui/views/zelko_actions/zelko_actions_container"},
      {VerticalTabStripScrollContentsView::MetaData(), "VerticalTabStripScrollContentsView", "View",
       "browser/ui/views/frame/vertical_tab_strip_region_view"},
      {HeaderView::MetaData(), "HeaderView", "View",
       "browser/ui/views/frame/vertical_tab_strip_region_view"},
      {PinShortcutCheckbox::MetaData(), "PinShortcutCheckbox", "Checkbox",
       "browser/ui/views/zelko_first_run_dialog"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.name, row.meta->type_name());
    // Guards the next line, which goes through this pointer; a class whose metadata has no parent
    // would end the test here instead of crashing it.
    ASSERT_TRUE(row.meta->parent_class_meta_data());
    EXPECT_EQ(row.parent, row.meta->parent_class_meta_data()->type_name());
    EXPECT_EQ(row.file, row.meta->file());
    // Built once: the same record every time.
    EXPECT_TRUE(row.meta->IsSubclassOf(views::View::MetaData()));
  }
  // Compares the two pointers, so each call has to return the same record and not an equal copy.
  EXPECT_EQ(ZelkoBrowserView::MetaData(), ZelkoBrowserView::MetaData());
}

TEST(HelpBubbleArrowTest, ArrowPathsFollowTheirSide) {
  using Arrow = views::BubbleDialogDelegateView::Arrow;
  const gfx::Rect r(10, 20, 18, 8);
  // The rectangle spans x 10 to 28 and y 20 to 28. The top arrow starts at the lower left, rises
  // to a tip two pixels wide about the middle (18 and 19, from 10 + 18 / 2) and ends at 27, one
  // short of the right edge. Points are compared in order, so the direction in which the path is
  // drawn counts too: the bottom arrow runs from right to left.
  struct Case {
    Arrow arrow;
    std::vector<gfx::Point> points;
  } cases[] = {
      {Arrow::kTopCenter, {{10, 28}, {18, 20}, {19, 20}, {27, 28}}},
      {Arrow::kBottomLeft, {{27, 20}, {19, 28}, {18, 28}, {10, 20}}},
      {Arrow::kLeftTop, {{28, 27}, {10, 29}, {10, 28}, {28, 20}}},
      {Arrow::kRightTop, {{10, 20}, {28, 28}, {28, 29}, {10, 27}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.points, HelpBubbleArrowBorder::BuildArrowPath(
                            static_cast<int>(c.arrow), r, HelpBubbleArrowBorder::Part::kFill));
  }
}

TEST_F(ZelkoBrowserViewTest, ADownloadItemShowsItsOriginWhileThePointerIsOverIt) {
  // The downloads outlive the shelf that shows them.
  std::vector<std::unique_ptr<download::DownloadItem>> items;
  // Declared after the items so that it is destroyed before them: its views hold models that were
  // given bare pointers to the downloads.
  views::Widget shelf;
  views::Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, 780, 56);
  // Supplies the product's colours, among them the shelf background set below, to a widget that
  // has no browser window to provide them.
  params.kind_color_mixers.push_back(&AddRedozeColorMixers);
  shelf.Init(std::move(params));
  auto* row = shelf.SetContentsView(std::make_unique<views::View>());
  row->SetBackground(views::CreateThemedSolidBackground(kColorDownloadShelfBackground));
  row->SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kHorizontal,
                                                           gfx::Insets(4), 8));
  struct Case {
    const char* url;
    const char* file;
    std::u16string origin;
    bool secure;
  } cases[] = {
      {"https://dl.talvex.test/releases/talvex.dmg", "/tmp/Talvex-126.dmg",
       u"https://dl.talvex.test", true},
      {"http://mirror.test:8080/report.pdf", "/tmp/annual-report.pdf",
       u"http://mirror.test:8080", false},
      {"https://photos.test/album.zip", "/tmp/album.zip", u"https://photos.test", true},
  };
  std::vector<ZelkoDownloadItemView*> views_list;
  for (const Case& c : cases) {
    // Each download is a separate heap object, so the bare pointer handed to its model stays good
    // when the vector grows and moves its elements.
    items.push_back(std::make_unique<download::DownloadItem>(std::vector<GURL>{GURL(c.url)},
                                                             base::FilePath(c.file)));
    auto* item_view = row->AddChildView(std::make_unique<ZelkoDownloadItemView>(
        std::make_unique<download::DownloadUIModel>(items.back().get())));
    // Clears the item's own margins, leaving the layout's spacing of 8 as the only gap between
    // items.
    item_view->SetProperty(views::kMarginsKey, gfx::Insets());
    // No download is running here to report progress, so the update is delivered by hand before
    // the texts are read.
    item_view->OnDownloadUpdated();
    EXPECT_EQ(c.origin, item_view->origin_text());
    EXPECT_EQ(c.secure, item_view->origin_is_secure());
    // The tooltip names the file, then the origin (marked when not secure).
    EXPECT_NE(std::u16string::npos,
              item_view->GetTooltipText().find((c.secure ? u"" : u"Not secure ") + c.origin));
    views_list.push_back(item_view);
  }
  shelf.LayoutRootViewIfNecessary();
  EXPECT_GE(views_list[0]->GetPreferredSize().height(), 48);
  // The pointer over the first item, the focus on the second: both show
  // their origins in place of the file names.
  const gfx::Rect first = views_list[0]->GetBoundsInRootView();
  ui::MouseEvent move(ui::EventType::kMouseMoved, first.CenterPoint(), 0);
  // Sent through the widget and not to the item, so the item learns of the pointer in the ordinary
  // way. The move event uses root view coordinates, as the bounds taken above do.
  shelf.OnMouseEvent(&move);
  views_list[1]->RequestFocus();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(views_list[i]->show_origin());
    EXPECT_FALSE(views_list[i]->file_name_label()->GetVisible());
  }
  // The third shows its file's name.
  EXPECT_FALSE(views_list[2]->show_origin());
  EXPECT_TRUE(views_list[2]->file_name_label()->GetVisible());
  ASSERT_TRUE(shelf.Paint()->WriteToPng(OutputPath("window_download_item.png")));
  ui::MouseEvent away(ui::EventType::kMouseMoved, {550, 50}, 0);
  shelf.OnMouseEvent(&away);
  // No focus keeps the first item's origin on show, so it goes back to the file name as soon as
  // the pointer has left it.
  EXPECT_FALSE(views_list[0]->show_origin());
  EXPECT_TRUE(views_list[0]->file_name_label()->GetVisible());
  // Accessible names carry the origin once per rebuilt name.
  views_list[1]->SetMode(DownloadItemView::Mode::kDeepScanning);
  // Setting the same mode again is deliberate: the name is built anew with the origin added to it,
  // and a second pass must not append the origin to a name that already has it.
  views_list[1]->SetMode(DownloadItemView::Mode::kDeepScanning);
  const std::u16string name = views_list[1]->accessible_name();
  // The first and the last place where the origin is found are the same, so it is not in the name
  // twice.
  EXPECT_EQ(name.find(cases[1].origin), name.rfind(cases[1].origin));
  EXPECT_EQ(name, views_list[1]->GetAccessibleName());
}

TEST_F(ZelkoBrowserViewTest, TheToolbarMovesAndResizesTheWindowAtItsEdges) {
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/"});
  ZelkoBrowserView* view = ViewOf(browser);
  view->GetWidget()->LayoutRootViewIfNecessary();
  views::View* child = view->toolbar()->children()[0];
  // Only a caption area gives way to the window's resize edges. At (3, 3) a caption becomes the
  // top left corner, while a client area or no component at all is passed on unchanged; at (20,
  // 20), away from the edges, the caption stays a caption.
  struct Case {
    int child_component;
    gfx::Point point;  // in the toolbar's first child's window coordinates
    int expected;
  } cases[] = {
      {HTCAPTION, {3, 3}, HTTOPLEFT},
      {HTCLIENT, {3, 3}, HTCLIENT},
      {HTNOWHERE, {3, 3}, HTNOWHERE},
      {HTCAPTION, {20, 20}, HTCAPTION},
  };
  for (const Case& c : cases) {
    child->SetProperty(views::kHitTestComponentKey, c.child_component);
    // The toolbar at the window's top, its child where the point is asked.
    view->toolbar()->SetBounds(0, 0, view->width(), 60);
    // Bounds are set by hand, with no layout afterwards to undo them. The toolbar normally sits
    // below the tab strip, where a point in it would be too far down to reach the window's top
    // edge. The child covers both of the points asked about.
    child->SetBounds(0, 0, 60, 44);
    EXPECT_EQ(c.expected, view->GetToolbarHitTestComponent(c.point))
        << c.point.x << "," << c.point.y;
  }
}

// The clean-link copy of the app menu reads what is selected in the
// location bar, not the whole text there: the page's address selected whole,
// or a typed address selected, forms an address; part of one, or no
// selection, forms none and copies nothing.
TEST_F(ZelkoBrowserViewTest, TheSelectedAddressIsWhatTheLocationBarsSelectionForms) {
  ZelkoBrowser* browser = Open(profile(), {"https://talvex.test/page"});
  auto* view = ZelkoBrowserView::From(browser->window());
  OmniboxViewViews* edit = view->toolbar()->location_bar()->omnibox_view();
  ASSERT_TRUE(edit);
  ui::Clipboard* clipboard = ui::Clipboard::GetForCurrentThread();
  struct Case {
    const char* name;
    std::u16string typed;  // empty: the page's address as shown
    // The end is exclusive, and npos stands for the end of whatever text is there, so that a row
    // need not know its length.
    size_t start, end;
    const char* copied;    // empty: nothing formed, nothing copied
  } cases[] = {
      {"nothing selected", u"", 0, 0, ""},
      {"the shown address whole", u"", 0, std::u16string::npos, "https://talvex.test/page"},
      {"three letters of it", u"", 0, 3, ""},
      {"a typed address selected", u"see https://other.test/x", 4, std::u16string::npos,
       "https://other.test/x"},
      {"typed words around it", u"see https://other.test/x", 0, std::u16string::npos, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both branches replace the whole text, so nothing typed in one row is left for the next.
    if (c.typed.empty()) {
      edit->UpdateText();
    } else {
      edit->SetUserText(c.typed);
    }
    // Turns npos into the real end of the text. For the fourth row that selects 4 to 24, which
    // skips "see " and leaves just the address; the last row selects from 0 and so includes the
    // word.
    edit->SetSelectedRange(c.start, std::min(c.end, edit->GetText().size()));
    {
      // The writer puts its text on the clipboard when it is destroyed, so the inner braces are
      // needed for "before" to be there ahead of the copy. That marker is how a row can tell that
      // nothing was copied.
      ui::ScopedClipboardWriter writer;
      writer.WriteText(u"before");
    }
    EXPECT_EQ(*c.copied != '\0', view->HasSelectedURL());
    view->CleanAndCopySelectedURL();
    EXPECT_EQ(*c.copied ? base::UTF8ToUTF16(c.copied) : u"before", clipboard->ReadText().value_or(u""));
  }
}

// The shields panel's bounds are its bubble's while it is open, from a
// press on the shields button through the window; empty before and after.
TEST_F(ZelkoBrowserViewTest, TheShieldsPanelBoundsAreItsOpenBubblesWindow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  auto* view = ZelkoBrowserView::From(browser->window());
  views::Widget* widget = view->GetWidget();
  widget->LayoutRootViewIfNecessary();
  ASSERT_TRUE(view->actions_container());
  auto* button = static_cast<ZelkoShieldsActionView*>(view->actions_container()->shields_button());
  ASSERT_TRUE(button);
  EXPECT_EQ(gfx::Rect(), browser->window()->GetShieldsPanelBounds());
  // In root view coordinates, which the mouse events sent to the widget use. It is taken once,
  // after the layout, and serves both clicks.
  const gfx::Point center = button->GetBoundsInRootView().CenterPoint();
  // A full click is a press followed by a release at the same point; both go in through the
  // window, so the button has to be found by hit testing.
  auto click = [&] {
    for (ui::EventType type : {ui::EventType::kMousePressed, ui::EventType::kMouseReleased}) {
      ui::MouseEvent event(type, center, ui::EF_LEFT_MOUSE_BUTTON);
      widget->OnMouseEvent(&event);
    }
  };
  click();
  // The manager and its bubble are both checked before the next line goes through them.
  ASSERT_TRUE(button->bubble_manager() && button->bubble_manager()->bubble_widget());
  const gfx::Rect bounds = button->bubble_manager()->bubble_widget()->GetWindowBoundsInScreen();
  EXPECT_FALSE(bounds.IsEmpty());
  EXPECT_EQ(bounds, browser->window()->GetShieldsPanelBounds());
  // A second click on the same button closes the panel, and the bounds must be empty again
  // straight away, without the loop being run.
  click();
  EXPECT_EQ(gfx::Rect(), browser->window()->GetShieldsPanelBounds());
}

}  // namespace
