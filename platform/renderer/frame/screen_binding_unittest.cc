#include "renderer/frame/screen_binding.h"

#include <string>

#include "gtest/gtest.h"

namespace content {
namespace {

TEST(ScreenBindingTest, WindowFeaturesAreReadAsThePlatformReadsThem) {
  const struct {
    const char* features;
    std::optional<int> x, y, width, height;
  } cases[] = {
      {"", {}, {}, {}, {}},
      {"left=10,top=20,width=300,height=400", 10, 20, 300, 400},
      {"screenx=5 screeny = 6, innerwidth=7,innerHeight=8", 5, 6, 7, 8},
      {"width=200px,menubar=no,left=-40", -40, {}, 200, {}},
      {"width=,height=abc,top", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const WindowFeatures parsed = ParseWindowFeatures(c.features);
    EXPECT_EQ(parsed.x, c.x) << c.features;
    EXPECT_EQ(parsed.y, c.y) << c.features;
    EXPECT_EQ(parsed.width, c.width) << c.features;
    EXPECT_EQ(parsed.height, c.height) << c.features;
  }
}

TEST(ScreenBindingTest, WindowFeaturesNameTheOpenersLinkAndAPopUp) {
  const struct {
    const char* features;
    bool popup, noopener, noreferrer;
  } cases[] = {
      {"", false, false, false},
      {"noopener", false, true, false},
      {"NoReferrer, popup", true, false, true},
      {"popup=yes noopener=1", true, true, false},
      {"popup=0,noopener=no,noreferrer=false", false, false, false},
      {"width=300,popup = true", true, false, false},
  };
  for (const auto& c : cases) {
    const WindowFeatures parsed = ParseWindowFeatures(c.features);
    EXPECT_EQ(parsed.popup, c.popup) << c.features;
    EXPECT_EQ(parsed.noopener, c.noopener) << c.features;
    EXPECT_EQ(parsed.noreferrer, c.noreferrer) << c.features;
  }
}

TEST(ScreenBindingTest, MediaQueriesOnTheViewportAndTheDevice) {
  const struct {
    const char* query;
    bool matches;
  } cases[] = {
      {"all", true},
      {"", true},
      {" , ", false},
      {"screen and (min-width: 1000px)", true},
      {"(max-width: 1000px)", false},
      {"(width: 1200px) and (height: 800px)", true},
      {"(device-width: 1920px)", true},
      {"(max-device-height: 1000px), (min-device-height: 1000px)", true},
      {"print", false},
      {"(orientation: landscape)", true},
      {"(orientation: portrait)", false},
      {"(scan: interlace)", false},  // not known here: "not all"
      {"(min-width: 12em)", false},
      {"(min-width: 1000px", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateMediaQuery(c.query, 1200, 800, 1920, 1080), c.matches) << c.query;
  }
}

TEST(ScreenBindingTest, TheColorSchemeQueryFollowsThePagesPreference) {
  const struct {
    const char* query;
    bool prefers_dark;
    bool matches;
  } cases[] = {
      {"(prefers-color-scheme: dark)", true, true},
      {"(prefers-color-scheme: DARK)", true, true},
      {"(prefers-color-scheme: light)", true, false},
      {"(prefers-color-scheme: light)", false, true},
      {"(prefers-color-scheme: dark)", false, false},
      {"screen and (prefers-color-scheme: dark) and (min-width: 1000px)", true, true},
      {"(prefers-color-scheme: no-preference)", true, false},
      {"(prefers-color-scheme)", false, true},
      {"( prefers-color-scheme )", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateMediaQuery(c.query, 1200, 800, 1920, 1080, c.prefers_dark), c.matches)
        << c.query << (c.prefers_dark ? " (dark)" : " (light)");
  }
}

}  // namespace
}  // namespace content
