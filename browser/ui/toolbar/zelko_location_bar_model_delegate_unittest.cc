#include "browser/ui/toolbar/zelko_location_bar_model_delegate.h"

#include "base/strings/utf_string_conversions.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "redoze/browser/ui/location_bar.h"

namespace {

TEST(ZelkoLocationBarModelDelegateTest, RewritesInternalAndLegacyWalletPages) {
  const std::string wallet =
      std::string("redoze-extension://") + zelko_extensions::kLegacyWalletExtensionId + "/";
  struct Case {
    std::string url;
    std::string shown;
  } cases[] = {
      {"redoze://settings/privacy", "talvex://settings/privacy"},
      {"redoze://newtab/", "talvex://newtab/"},
      {wallet + "home.html", "talvex://wallet"},
      {wallet + "phishing.html", "talvex://wallet"},
      {wallet + "loading.html#x", "talvex://wallet#x"},
      // Its other pages, other extensions and look-alike schemes stay.
      {wallet + "other.html", wallet + "other.html"},
      {"redoze-extension://abcdefghijklmnopabcdefghijklmnop/home.html",
       "redoze-extension://abcdefghijklmnopabcdefghijklmnop/home.html"},
      {"redozex://settings/", "redozex://settings/"},
      {"https://redoze.test/redoze://", "https://redoze.test/redoze://"},
  };
  for (const Case& c : cases) {
    const GURL url(c.url);
    EXPECT_EQ(base::UTF8ToUTF16(c.shown),
              ZelkoLocationBarModelDelegate::RewriteDisplayText(url, base::UTF8ToUTF16(c.url)))
        << c.url;
  }
  // Only the first occurrence changes.
  EXPECT_EQ(u"talvex://x/?r=redoze://y",
            ZelkoLocationBarModelDelegate::RewriteDisplayText(GURL("redoze://x/?r=redoze://y"),
                                                              u"redoze://x/?r=redoze://y"));
}

class ZelkoLocationBarDisplayTest : public ZelkoBrowserTestBase {};

// The window's location bar shows a tab's internal page under the
// product's scheme (the page as it starts loading: the test's profile
// serves no internal pages).
TEST_F(ZelkoLocationBarDisplayTest, TheWindowsLocationBarShowsTheRewrittenAddress) {
  Browser* browser = Open(profile(), {"redoze://settings/"});
  EXPECT_EQ(u"talvex://settings/", browser->window()->GetLocationBar()->GetText());
}

}  // namespace
