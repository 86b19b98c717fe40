// The fixture of the sidebar's window tests: real product windows with
// the sidebar shown from the start, on real time without animation or on
// mock time, and the helpers that reach, click and draw the sidebar.
// Pictures go to out/default/test_output.
#ifndef BROWSER_UI_TEST_SIDEBAR_TEST_BASE_H_
#define BROWSER_UI_TEST_SIDEBAR_TEST_BASE_H_

#include "browser/ui/views/sidebar/sidebar_container_view.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/threading/platform_thread.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "browser/ui/tabs/shared_pinned_tab_service.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/zelko_features.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "browser/ui/views/side_panel/mirvel_chat_side_panel.h"
#include "browser/ui/views/side_panel/zelko_bookmarks_side_panel_view.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "browser/ui/views/side_panel/side_panel_resize_widget.h"
#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "redoze/browser/ui/views/side_panel/read_later_side_panel_web_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/view_shadow.h"
#include "components/reading_list/core/reading_list_model.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"
#include "ui/views/controls/label.h"
#include "browser/ui/views/sidebar/sidebar_add_item_bubble_delegate_view.h"
#include "browser/ui/views/sidebar/sidebar_control_view.h"
#include "browser/ui/views/sidebar/sidebar_edit_item_bubble_delegate_view.h"
#include "browser/ui/views/sidebar/sidebar_item_added_feedback_bubble.h"
#include "browser/ui/views/sidebar/sidebar_items_contents_view.h"
#include "browser/ui/views/sidebar/sidebar_items_scroll_view.h"
#include "components/favicon/core/favicon_service.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "components/sidebar/browser/sidebar_p3a.h"
#include "content/public/browser/web_contents.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "ui/base/dragdrop/os_exchange_data.h"
#include "ui/events/event.h"
#include "ui/views/widget/drag_session.h"
#include "ui/gfx/animation/animation.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"

// The constructor sets the preferences before a test opens its first window with Open(). From that
// window the static helpers walk down to the sidebar's views and its model; Settle() brings tasks
// and layout up to date, and Draw() calls it before it paints. The observer and the Describe()
// text let a test compare a whole sequence of changes, or the whole item list, with one string.
class SidebarContainerViewTest : public ZelkoBrowserTestBase {
 public:
  using SidebarItem = sidebar::SidebarItem;
  using BuiltIn = SidebarItem::BuiltInItemType;
  using Option = sidebar::SidebarService::ShowSidebarOption;

  static base::FilePath OutputPath(const std::string& name) {
    // The directory is made on first need. A failure is reported against the test but the path is
    // still returned, so the write that follows fails as well.
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
    return dir.AppendASCII(name);
  }

  // A 16 x 16 PNG of one colour.
  static std::string SolidPng(SkColor color) {
    gfx::Canvas canvas(gfx::Size(16, 16));
    canvas.FillRect(gfx::Rect(0, 0, 16, 16), color);
    // The encoded bytes are obtained by writing a file and reading it back. The directory goes
    // away on return; the string is a copy and does not depend on it.
    base::ScopedTempDir dir;
    EXPECT_TRUE(dir.CreateUniqueTempDir());
    const base::FilePath path = dir.GetPath().AppendASCII("icon.png");
    EXPECT_TRUE(canvas.WriteToPng(path));
    std::string png;
    EXPECT_TRUE(base::ReadFileToString(path, &png));
    return png;
  }

  // Writes the model's notifications into one string in the order they arrive, so a test checks
  // both the order and the number of calls. An item added at 2 that then becomes the first active
  // one reads "added 2;active ->2;", where "-" stands for no index.
  class RecordingModelObserver : public sidebar::SidebarModel::Observer {
   public:
    void OnItemAdded(const SidebarItem& item, size_t index, bool user_gesture) override {
      log += "added " + std::to_string(index) + ";";
    }
    void OnItemRemoved(size_t index) override { log += "removed " + std::to_string(index) + ";"; }
    void OnActiveIndexChanged(std::optional<size_t> old_index,
                              std::optional<size_t> new_index) override {
      auto text = [](std::optional<size_t> i) { return i ? std::to_string(*i) : std::string("-"); };
      log += "active " + text(old_index) + ">" + text(new_index) + ";";
    }
    void OnFaviconUpdatedForItem(const SidebarItem& item, const gfx::Canvas& image) override {
      // Samples the pixel at (8, 8), which lies inside a 16 x 16 icon such as SolidPng() makes;
      // the image must be larger than 8 pixels each way. The colour is that of the latest update,
      // while the counter covers them all.
      favicon_color = image.GetPixel(8, 8);
      ++favicons;
    }
    std::string log;
    SkColor favicon_color = 0;
    int favicons = 0;
  };

 protected:
  explicit SidebarContainerViewTest(base::test::TaskEnvironment::TimeSource time_source =
                                        base::test::TaskEnvironment::TimeSource::DEFAULT)
      : ZelkoBrowserTestBase(time_source) {
    // The base constructor has built the profiles but opened no window, so windows opened by the
    // test find these values already set.
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    // The sidebar shown from the start (the stable default is "never").
    profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 0);
    // Real time: changes without animation (the timing tests animate).
    if (time_source == base::test::TaskEnvironment::TimeSource::DEFAULT) {
      reduced_motion_.emplace(true);
    }
  }
  // Empty under mock time, which leaves animations running there. As a member of this class it is
  // destroyed before the base destructor closes the remaining windows.
  std::optional<gfx::Animation::ScopedReducedMotion> reduced_motion_;

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static SidebarContainerView* ContainerOf(Browser* browser) {
    return ViewOf(browser)->sidebar_container_view();
  }
  static SidebarItemsContentsView* ItemsOf(Browser* browser) {
    // No step of this chain is checked for null, so the window must already have its sidebar
    // views.
    return ContainerOf(browser)->sidebar_control_view()->items_view()->contents_view();
  }
  sidebar::SidebarService* service() {
    return sidebar::SidebarServiceFactory::GetForProfile(profile());
  }
  static sidebar::SidebarModel* ModelOf(ZelkoBrowser* browser) {
    // Takes a ZelkoBrowser, the type Open() returns, because the sidebar controller is reached
    // through that class.
    return browser->sidebar_controller()->model();
  }
  static void Settle(Browser* browser) {
    // Tasks run before the layout because they may change views; in the other order their changes
    // could stay without a layout. Delayed tasks that are not yet due are not waited for.
    base::RunLoop().RunUntilIdle();
    ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  }
  static void Draw(Browser* browser, const std::string& name) {
    Settle(browser);
    std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(ViewOf(browser)->GetWidget());
    // A fatal assertion leaves only this helper, not the test that called it; it is needed here
    // because the next line dereferences the canvas.
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->WriteToPng(OutputPath(name)));
  }
  static void Click(views::View* view, int flags = ui::EF_LEFT_MOUSE_BUTTON) {
    // The point is in the view's own coordinates: a 40 x 30 view is clicked at (20, 15). The
    // handlers are called directly, without the window's hit testing, so a covered or hidden view
    // gets the click too. The release is sent whatever the press returned, and the view must
    // survive the press to receive it.
    const gfx::Point center(view->width() / 2, view->height() / 2);
    view->OnMousePressed(ui::MouseEvent(ui::EventType::kMousePressed, center, flags));
    view->OnMouseReleased(ui::MouseEvent(ui::EventType::kMouseReleased, center, flags));
  }
  void SetStoredItems(const std::string& json) {
    std::optional<base::Value> value = base::JSONReader::Read(json);
    // Text that does not parse, or parses to something other than a list, fails the test here and
    // leaves the stored preference as it was.
    ASSERT_TRUE(value && value->is_list());
    profile()->GetPrefs()->Set(sidebar::kSidebarItems, std::move(*value));
  }
  std::string Describe() {
    std::string out;
    // Items are joined by commas in the service's order: a web item gives its host, a built-in one
    // the number of its type, as in "example.com,2". Paths are left out, so two pages of one host
    // look the same.
    for (const SidebarItem& item : service()->items()) {
      out += (out.empty() ? "" : ",") +
             (item.is_web() ? item.url.host()
                            : std::to_string(static_cast<int>(item.built_in_item_type)));
    }
    return out;
  }
};

// Timers and animations under mock time.
class SidebarTimingTest : public SidebarContainerViewTest {
 protected:
  SidebarTimingTest()
      : SidebarContainerViewTest(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}

  // Time passes with the window laid out as its frames would.
  void Wait(Browser* browser, base::TimeDelta delta) {
    // All timers and tasks due within `delta` run first and one layout follows. To look at an
    // animation halfway, a test waits in smaller steps and checks between them.
    task_environment_.FastForwardBy(delta);
    ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  }
};

#endif  // BROWSER_UI_TEST_SIDEBAR_TEST_BASE_H_
