/*
 * Runs a table of mock navigations through CountedAsReload and compares the three possible
 * answers: not counted, a plain load, or a reload. The function is static and reads only the
 * navigation handle, so no tab, profile or service is needed.
 */
#include "browser/misc_metrics/page_metrics_tab_helper.h"

#include <optional>

#include "content/public/test/mock_navigation_handle.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace misc_metrics {
namespace {

TEST(PageMetricsTabHelperTest, WhichFinishedNavigationsCountAsPageLoads) {
  using content::ReloadType;
  // The defaults describe a plain committed https load in the main frame, so a row names only what
  // differs from it. Designated initializers must follow the order of these fields.
  struct Case {
    const char* name;
    const char* url = "https://site.test/";
    bool main_frame = true;
    bool same_document = false;
    bool committed = true;
    bool error_page = false;
    bool restored = false;
    ReloadType reload = ReloadType::NONE;
    bool renderer_initiated = false;
    // Left out of a row, this stays empty and means the navigation must not count, which differs
    // from false, a counted plain load.
    std::optional<bool> counted_as_reload;
  } cases[] = {
      {.name = "page", .counted_as_reload = false},
      {.name = "http page", .url = "http://site.test/", .counted_as_reload = false},
      {.name = "error page", .error_page = true, .counted_as_reload = false},
      {.name = "reload", .reload = ReloadType::NORMAL, .counted_as_reload = true},
      {.name = "hard reload", .reload = ReloadType::BYPASSING_CACHE, .counted_as_reload = true},
      {.name = "page-made reload", .reload = ReloadType::NORMAL, .renderer_initiated = true},
      {.name = "page-made link", .renderer_initiated = true, .counted_as_reload = false},
      {.name = "subframe", .main_frame = false},
      {.name = "same document", .same_document = true},
      {.name = "not committed", .committed = false},
      {.name = "restored", .restored = true},
      {.name = "file", .url = "file:///tmp/a.html"},
      {.name = "internal page", .url = "talvex://settings/"},
      {.name = "ipfs", .url = "ipfs://bafy/"},
  };
  for (const Case& c : cases) {
    content::MockNavigationHandle handle(GURL(c.url), nullptr);
    handle.set_is_in_main_frame(c.main_frame);
    handle.set_is_same_document(c.same_document);
    handle.set_has_committed(c.committed);
    handle.set_is_error_page(c.error_page);
    handle.set_restore_type(c.restored ? content::RestoreType::kRestored
                                       : content::RestoreType::kNotRestored);
    handle.set_reload_type(c.reload);
    handle.set_is_renderer_initiated(c.renderer_initiated);
    // Both sides are optionals, so an empty answer never equals false. The name tells which row
    // failed.
    EXPECT_EQ(c.counted_as_reload, PageMetricsTabHelper::CountedAsReload(&handle)) << c.name;
  }
}

}  // namespace
}  // namespace misc_metrics
