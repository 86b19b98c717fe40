// The fixture of the tab strip's window tests: real windows on mock time
// with split view on, the helpers that reach and draw their strip, and a
// window with pinned tabs, groups and a split pair. Pictures go to
// out/default/test_output.
#ifndef BROWSER_UI_TEST_ZELKO_TAB_STRIP_TEST_BASE_H_
#define BROWSER_UI_TEST_ZELKO_TAB_STRIP_TEST_BASE_H_

#include "browser/ui/views/tabs/zelko_tab_strip.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/threading/platform_thread.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/zelko_tab_strip_model.h"
#include "browser/ui/tabs/zelko_tab_menu_model.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/tab_cycling_event_handler.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_root_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_widget_delegate_view.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/frame/zelko_tab_strip_region_view.h"
#include "browser/ui/views/tabs/talvex_brand_view.h"
#include "browser/ui/views/tabs/tab_strip_icons.h"
#include "browser/ui/views/tabs/vertical_tab_button.h"
#include "browser/ui/views/tabs/zelko_new_tab_button.h"
#include "ui/native_theme/native_theme.h"
#include "browser/ui/views/tabs/zelko_tab_search_button.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/ui/views/tabs/zelko_tab.h"
#include "browser/ui/views/tabs/zelko_tab_container.h"
#include "browser/ui/views/tabs/zelko_tab_context_menu_contents.h"
#include "browser/ui/views/tabs/zelko_tab_drag_controller.h"
#include "browser/ui/views/tabs/zelko_tab_group_views.h"
#include "browser/zelko_features.h"
#include "components/favicon/core/favicon_service.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/sessions/core/tab_restore_service.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/favicon/content_favicon_driver.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/ui/views/tabs/tab_search_button.h"
#include "ui/gfx/codec/png_codec.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/display/screen.h"
#include "ui/gfx/path.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/controls/scroll_bar.h"
#include "ui/views/controls/textfield.h"

// Tests usually open a window with OpenHorizontal(), shape its tabs with Arrange(), let time pass
// with Flush() and then inspect or draw the strip. Time is mocked, so timers and animations move
// only when the test advances the clock, and the results do not depend on the machine's speed.
class ZelkoTabStripTest : public ZelkoBrowserTestBase {
 public:
  using State = VerticalTabStripRegionView::State;

  static base::FilePath OutputPath(const std::string& name) {
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    // A failure is reported but does not stop the caller, which still gets a path.
    EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
    return dir.AppendASCII(name);
  }

  static ui::MouseEvent Mouse(ui::EventType type, const gfx::Point& p,
                              int flags = ui::EF_LEFT_MOUSE_BUTTON) {
    // Only builds the event; the caller delivers it and chooses the coordinates to suit the
    // receiver. For a plain hover pass 0 as flags, since the default describes a move with the
    // left button held.
    return ui::MouseEvent(type, p, flags);
  }

 protected:
  ZelkoTabStripTest() : ZelkoBrowserTestBase(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {
    // Runs after the base constructor has built the profiles and before the test body opens a
    // window.
    features_.InitAndEnableFeature(zelko::features::kZelkoSplitView);
  }

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static ZelkoTabStrip* StripOf(Browser* browser) {
    // The casts are unchecked: the window must be one made by the product's classes, as those from
    // Open() are.
    return static_cast<ZelkoTabStrip*>(ViewOf(browser)->tab_strip_region_view()->tab_strip());
  }
  void Flush(Browser* browser) {
    // Half a second of mock time lets pending tasks and short animations run before anything is
    // measured. The layout is then invalidated so that it is computed anew even if no view asked
    // for it. The child widgets come last, so that one whose bounds the window's layout sets is
    // laid out at its new size.
    task_environment_.FastForwardBy(base::Milliseconds(500));
    ZelkoBrowserView* view = ViewOf(browser);
    view->InvalidateLayout();
    view->GetWidget()->LayoutRootViewIfNecessary();
    for (views::Widget* child : view->GetWidget()->GetOpenChildWidgets()) {
      child->LayoutRootViewIfNecessary();
    }
  }

  // The window with the widgets over it (the vertical strip, cards, menus).
  static std::unique_ptr<gfx::Canvas> Draw(ZelkoBrowserView* view) {
    // Lays out the window but does not advance the clock, so call Flush() first when a change is
    // animated.
    return DrawWindowWithChildren(view->GetWidget());
  }

  ZelkoBrowser* OpenHorizontal(std::initializer_list<const char*> urls) {
    // Set before the window is opened, so it starts with the horizontal strip; the value stays for
    // later windows of this profile. With no URLs the window gets one new tab page, otherwise the
    // last URL's tab is the active one.
    profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
    ZelkoBrowser* browser = Open(profile(), urls);
    Flush(browser);
    return browser;
  }

  // Two pinned tabs, an expanded and a collapsed group, a split pair.
  static void Arrange(Browser* browser) {
    // Needs at least seven tabs, since positions up to 6 are used unconditionally. With eight, the
    // result is 0 and 1 pinned, 2 and 3 in "Work", 4 in "Later", 5 and 6 as the pair, and 7 on its
    // own.
    TabStripModel* model = browser->tab_strip_model();
    const char16_t* titles[] = {u"Talvex", u"Mail", u"Docs", u"Calendar", u"News", u"Left page",
                                u"Right page", u"Shop"};
    // Bounded by both the tab count and the eight titles; tabs beyond the eighth keep their own
    // title.
    for (int i = 0; i < model->count() && i < 8; ++i) {
      model->GetWebContentsAt(i)->SetTitle(titles[i]);
    }
    // Pinned tabs stand at the front of the strip. Pinning the first two in order moves nothing,
    // so the fixed indices below still name the same tabs.
    model->SetTabPinned(0, true);
    model->SetTabPinned(1, true);
    const tab_groups::TabGroupId work = model->AddToNewGroup({2, 3});
    // The last value is the collapsed state: false keeps "Work" open, while true folds "Later"
    // below.
    model->SetTabGroupVisualData(work, {u"Work", tab_groups::TabGroupColorId::kBlue, false});
    const tab_groups::TabGroupId later = model->AddToNewGroup({4});
    model->SetTabGroupVisualData(later, {u"Later", tab_groups::TabGroupColorId::kOrange, true});
    // The pair is given by tab handles, which are read here while positions 5 and 6 still hold the
    // two pages.
    SplitViewBrowserData::FromBrowser(browser)->TileTabs(
        {model->GetTabHandleAt(5), model->GetTabHandleAt(6)});
    // Makes "Calendar" active, a tab in the open group, so the active tab is neither in the
    // collapsed group nor in the pair.
    model->ActivateTabAt(3);
  }

  // Destroyed before the base class part, so the feature override ends before the base destructor
  // closes the windows.
  base::test::ScopedFeatureList features_;
};

#endif  // BROWSER_UI_TEST_ZELKO_TAB_STRIP_TEST_BASE_H_
