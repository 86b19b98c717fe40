#include "durezevi_src/app/redoze_main_mac.h"

#include <string>

#include "gtest/gtest.h"

namespace {

constexpr char kVersioned[] =
    "/Applications/Talvex Browser.app/Contents/Frameworks/"
    "Talvex Browser Framework.framework/Versions/" TALVEX_VERSION;

TEST(RedozeMainMacTest, ApplicationFindsTheFrameworkBesideItsMacOSDirectory) {
  EXPECT_EQ(kVersioned,
            GetFrameworkBundleVersionedPath(
                "/Applications/Talvex Browser.app/Contents/MacOS/Talvex Browser",
                BundleProcessKind::kApplication));
}

TEST(RedozeMainMacTest, HelperFindsTheFrameworkFromItsOwnPosition) {
  std::string helper = GetHelperExecutablePath(kVersioned);
  EXPECT_EQ(std::string(kVersioned) +
                "/Helpers/Talvex Browser Helper.app/Contents/MacOS/"
                "Talvex Browser Helper",
            helper);
  // A helper needs no argument to find the framework: its own path is enough.
  EXPECT_EQ(kVersioned, GetFrameworkBundleVersionedPath(
                            helper, BundleProcessKind::kBackgroundOnlyHelper));
}

TEST(RedozeMainMacTest, ShallowPathsStayAbsolute) {
  EXPECT_EQ("/Frameworks/Talvex Browser Framework.framework/Versions/"
            TALVEX_VERSION,
            GetFrameworkBundleVersionedPath("/MacOS/Talvex Browser",
                                            BundleProcessKind::kApplication));
  EXPECT_EQ("/Frameworks/Talvex Browser Framework.framework/Versions/"
            TALVEX_VERSION,
            GetFrameworkBundleVersionedPath("/Talvex Browser",
                                            BundleProcessKind::kApplication));
}

}  // namespace
