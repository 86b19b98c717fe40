/*
 * Checks the path arithmetic on made-up paths, the real executable's path, and the defaults for a
 * bundle that cannot be read.
 */
#include "mac/bundle.h"

#include <string>

#include "gtest/gtest.h"

namespace mac {
namespace {

// For "/usr/bin/thing" the three cuts give "/usr/bin", "/usr" and "/". In "/x.app" the suffix sits
// on the last component, which is taken for the executable, so the outer search falls back to the
// main bundle, "/".
TEST(BundleTest, BundlePathsFromTheExecutable) {
  struct Case {
    const char* executable;
    const char* main_bundle;
    const char* outer_bundle;
  } cases[] = {
      {"/Applications/Talvex Browser.app/Contents/MacOS/Talvex Browser",
       "/Applications/Talvex Browser.app", "/Applications/Talvex Browser.app"},
      {"/A/Talvex Browser.app/Contents/Frameworks/F.framework/Versions/1/"
       "Helpers/Helper.app/Contents/MacOS/Helper",
       "/A/Talvex Browser.app/Contents/Frameworks/F.framework/Versions/1/"
       "Helpers/Helper.app",
       "/A/Talvex Browser.app"},
      // Not in a bundle at all: the layout's position is all there is.
      {"/usr/bin/thing", "/", "/"},
      {"/x.app", "/", "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.main_bundle, MainBundlePathFor(c.executable)) << c.executable;
    EXPECT_EQ(c.outer_bundle, OuterBundlePathFor(c.executable)) << c.executable;
  }
}

TEST(BundleTest, ExecutablePathIsAbsolute) {
  std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ('/', path.front());
}

// No plist can be read here, so the answers come from the fallbacks: false and "".
TEST(BundleTest, BundleWithoutInfoPlistIsAnOrdinaryApplication) {
  EXPECT_FALSE(IsBackgroundOnlyBundle("/nonexistent.app"));
  EXPECT_EQ("", BundleIdentifier("/nonexistent.app"));
}

}  // namespace
}  // namespace mac
