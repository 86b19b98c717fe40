// The fixture of the toolbar's window tests: real windows of every kind
// with the product's strings, a loopback search engine and a page in the
// history, and the helpers that reach and draw their toolbar, location bar
// and omnibox. Pictures go to out/default/test_output.
#ifndef BROWSER_UI_TEST_ZELKO_TOOLBAR_TEST_BASE_H_
#define BROWSER_UI_TEST_ZELKO_TOOLBAR_TEST_BASE_H_

#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "browser/ui/views/toolbar/zelko_browser_app_menu_button.h"
#include "browser/ui/test/view_clicks.h"

#include "ui/gfx/color.h"
#include "ui/native_theme/native_theme.h"

#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/command_updater.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/mac/zelko_app_controller.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "browser/ui/views/location_bar/ipfs_location_view.h"
#include "components/ipfs/ipfs_utils.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "browser/ui/views/location_bar/rounded_separator.h"
#include "browser/ui/views/shields/zelko_shields_action_view.h"
#include "browser/ui/views/zelko_layout_constants.h"
#include "redoze/browser/ui/layout_constants.h"
#include "ui/accessibility/ax_enums.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/strings/ui_strings.h"
#include "ui/views/accessibility/view_accessibility.h"
#include "browser/ui/views/location_bar/zelko_actions_container.h"
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"
#include "browser/ui/views/location_bar/zelko_page_action_icon_container_view.h"
#include "browser/ui/views/location_bar/omnibox_chip_button.h"
#include "browser/ui/views/omnibox/zelko_omnibox_popup_view_views.h"
#include "browser/ui/views/omnibox/zelko_omnibox_result_view.h"
#include "browser/ui/views/omnibox/zelko_omnibox_view_views.h"
#include "browser/ui/views/omnibox/zelko_search_conversion_promotion_view.h"
#include "browser/ui/views/toolbar/download_toolbar_button_view.h"
#include "redoze/browser/ui/views/download/bubble/download_bubble_contents_view.h"
#include "browser/ui/content_settings/zelko_content_setting_image_models.h"
#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"
#include "redoze/browser/ui/content_settings/content_setting_image_model.h"
#include "redoze/browser/ui/views/location_bar/content_setting_image_view.h"
#include "browser/ui/views/omnibox/search_promotion_banner_image.h"
#include "browser/ui/toolbar/zelko_app_menu_model.h"
#include "ui/gfx/codec/png_codec.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "browser/ui/views/toolbar/toolbar_button.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/storage_partition.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/views/talvex_wallet/wallet_button_context_menu.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "ui/views/controls/button/button_controller.h"
#include "browser/ui/views/talvex_wallet/badged_toolbar_icon_image_source.h"
#include "browser/autocomplete/zelko_autocomplete_controller_embedder.h"
#include "browser/autocomplete/zelko_omnibox_features.h"
#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"
#include "ui/views/focus/focus_manager.h"
#include "browser/ui/views/toolbar/zelko_toolbar_bookmark_button.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bubble_view.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "browser/ui/color/zelko_color_id.h"
#include "ui/base/pointer/touch_ui_controller.h"
#include "ui/views/animation/ink_drop.h"
#include "browser/ui/views/view_shadow.h"
#include "browser/zelko_features.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "components/sidebar/browser/features.h"
#include "components/zelko_search_conversion/features.h"
#include "components/zelko_search_conversion/utils.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/page_info/page_info_bubble_view.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "browser/ui/views/page_info/zelko_page_info_ipfs_rows.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/views/controls/label.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"

// Each accessor builds on the one before it: ViewOf leads to ToolbarOf, that to BarOf, and that to
// OmniboxOf, so all of them need a browser whose window is already built. Draw and DrawToolbar
// only read the window and hand back a new canvas, while Type changes the omnibox and then drains
// the posted work.
class ZelkoToolbarViewTest : public ZelkoBrowserTestBase {
 public:
  // The directory is created on demand, and one that already exists counts as success. A failure
  // is recorded with EXPECT_TRUE, which does not stop the test, so the path comes back either way
  // and the later write fails too.
  static base::FilePath OutputPath(const std::string& name) {
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    EXPECT_TRUE(base::CreateDirectory(dir));
    return dir.AppendASCII(name);
  }

  // Lists direct children only, in child order and with hidden ones included, so a test can
  // compare a whole row of views at once. Grandchildren need a second call on the child.
  static std::vector<std::string> ClassNames(const views::View* parent) {
    std::vector<std::string> names;
    for (const views::View* child : parent->children()) {
      names.push_back(child->GetClassName());
    }
    return names;
  }

 protected:
  // A test that has to move the clock passes another time source here; the task environment
  // belongs to the base class, so the choice cannot be changed once construction is over.
  explicit ZelkoToolbarViewTest(
      base::test::TaskEnvironment::TimeSource time_source = base::test::TaskEnvironment::TimeSource::DEFAULT)
      : ZelkoBrowserTestBase(time_source) {
    // The features are overridden in the constructor so that they are in force before SetUp and
    // before a test body opens its windows. The second, empty list means that no feature is
    // switched off.
    features_.InitWithFeaturesAndParameters(
        {{search_conversion::features::kOmniboxBanner,
          {{search_conversion::features::kBannerTypeParamName, "type_C"}}},
         {zelko::features::kZelkoCommander, {}}},
        {});
    // Each profile keeps its own preferences, so the setting is cleared in the regular and the
    // guest profile alike; windows of both then start from the same tab layout.
    for (Profile* p : {profile(), guest()}) {
      p->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    }
  }

  // A fixture derived from this one that overrides SetUp has to call this version as well, or its
  // windows have neither the loopback engine nor the history entry.
  void SetUp() override {
    // A loopback engine: searches go nowhere outside this machine.
    base::Value::Dict engine;
    engine.Set("short_name", "Loopback");
    engine.Set("url", "http://127.0.0.1:9/search?q={searchTerms}");
    // The dictionary is moved into the preference, so every key has to be set before this line;
    // engine is not to be read afterwards.
    profile()->GetPrefs()->SetDict(TemplateURLService::kDefaultSearchProviderDataPref,
                                   std::move(engine));
    history::HistoryService* history = HistoryServiceFactory::GetForBrowserContext(profile());
    // The page is added before it gets its title, so that the title has an entry to land on. Both
    // calls must use the same address, letter for letter.
    history->AddPage(GURL("https://goodreads.example/reviews"), base::Time::Now());
    history->SetPageTitle(GURL("https://goodreads.example/reviews"), u"Book reviews");
  }

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static ZelkoToolbarView* ToolbarOf(Browser* browser) {
    // The cast is unchecked: it holds because the product's window creates the product's toolbar.
    // The same goes for the casts in BarOf and OmniboxOf, and a window that built another type
    // would make their use undefined.
    return static_cast<ZelkoToolbarView*>(ViewOf(browser)->toolbar());
  }
  static ZelkoLocationBarView* BarOf(Browser* browser) {
    return static_cast<ZelkoLocationBarView*>(ToolbarOf(browser)->location_bar());
  }
  static ZelkoOmniboxViewViews* OmniboxOf(Browser* browser) {
    return static_cast<ZelkoOmniboxViewViews*>(BarOf(browser)->omnibox_view());
  }

  // The window with its open child widgets, the top `height` pixels.
  // The window and its open child widgets at `scale` (a 2x display's
  // picture has twice the pixels), its top `height` logical pixels.
  static std::unique_ptr<gfx::Canvas> Draw(Browser* browser, int height, float scale = 1) {
    views::Widget* frame = ViewOf(browser)->GetWidget();
    // Layout is brought up to date before painting, since a change made just before the call may
    // still be waiting for its layout pass and would be drawn with the old bounds.
    frame->LayoutRootViewIfNecessary();
    std::unique_ptr<gfx::Canvas> window = frame->Paint(scale);
    // Bubbles and popups are widgets of their own and are absent from the frame's picture, so each
    // one is laid out, painted and laid over it. Where two overlap, the later one in the list
    // covers the earlier.
    for (views::Widget* child : frame->GetOpenChildWidgets()) {
      child->LayoutRootViewIfNecessary();
      std::unique_ptr<gfx::Canvas> over = child->Paint(scale);
      const gfx::Rect b = child->GetWindowBoundsInScreen();
      const gfx::Rect w = frame->GetWindowBoundsInScreen();
      // Screen positions become positions in the window's picture by subtracting the window's
      // origin: with the window at (100, 50) and a bubble at (140, 90), the bubble is drawn at
      // (40, 40).
      window->DrawCanvas(*over, gfx::Point(b.x() - w.x(), b.y() - w.y()));
    }
    // The crop comes from drawing the full picture at the origin of a shorter canvas: whatever
    // lies below height falls outside. A height greater than the window's leaves the extra rows
    // unpainted.
    auto cropped =
        std::make_unique<gfx::Canvas>(gfx::Size(window->size().width(), height), scale, false);
    cropped->DrawCanvas(*window, gfx::Point(0, 0));
    return cropped;
  }
  static std::unique_ptr<gfx::Canvas> DrawToolbar(Browser* browser, float scale = 1) {
    views::View* toolbar = ToolbarOf(browser);
    const gfx::Rect bounds = toolbar->GetBoundsInScreen();
    const gfx::Rect window = ViewOf(browser)->GetWidget()->GetWindowBoundsInScreen();
    // The full window height is asked for, so that the toolbar is not cut off wherever it sits.
    // Open popups that overlap the toolbar are in the picture as well.
    std::unique_ptr<gfx::Canvas> all = Draw(browser, window.height(), scale);
    auto canvas = std::make_unique<gfx::Canvas>(bounds.size(), scale, false);
    // The offset is zero or negative and shifts the toolbar's corner to the canvas origin: with
    // the window at (100, 50) and the toolbar at (100, 90), the picture is drawn at (0, -40) and
    // its first 40 rows fall away.
    canvas->DrawCanvas(*all, gfx::Point(window.x() - bounds.x(), window.y() - bounds.y()));
    return canvas;
  }

  // Replaces the whole text in one step instead of sending key events, then runs the tasks that
  // are ready, so that work posted in answer to the edit is finished on return. Work on a delay
  // that has not yet run out is not waited for.
  void Type(Browser* browser, const std::u16string& text) {
    OmniboxOf(browser)->SetUserText(text);
    task_environment_.RunUntilIdle();
  }

  // Holds the overrides made in the constructor and undoes them when it is destroyed, which
  // happens before the base fixture's destructor runs.
  base::test::ScopedFeatureList features_;
};

#endif  // BROWSER_UI_TEST_ZELKO_TOOLBAR_TEST_BASE_H_
