/*
 * Checks the theme choice from end to end against a real local state: how the switch, the stored
 * number and the system's look rank, which names store which number, and that a stored change
 * reaches the application's appearance. The tests write the preference directly or through
 * SetThemeType and read the result back through the public functions. The command line and the
 * native theme are shared by the whole process, so the fixture resets both after each test.
 */
#include "browser/themes/zelko_theme_type.h"

#include <memory>
#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mac/app_appearance.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "ui/native_theme/native_theme.h"

namespace zelko_theme {
namespace {

// The browser's own local state, under the browser-process object that
// applies the appearance.
class ZelkoThemeTypeTest : public testing::Test {
 protected:
  ZelkoThemeTypeTest() { process_->Init(); }
  ~ZelkoThemeTypeTest() override {
    // Runs before any member is destroyed, so the tasks still pending finish while the browser
    // process and its local state exist.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDarkModeSwitch);
    ui::NativeTheme::GetInstanceForNativeUi()->set_use_dark_colors(false);
    task_environment_.RunUntilIdle();
  }

  PrefService* local_state() { return process_->local_state(); }

  // Members are destroyed in reverse order: the browser process goes first, and the task
  // environment outlives everything that may post to it.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
};

TEST_F(ZelkoThemeTypeTest, TheSwitchOverridesTheStoredChoice) {
  // Light is stored so that the 1 expected for "DARK" and "dark" can come only from the switch.
  local_state()->SetInteger("zelko.dark_mode", 2);
  struct Case {
    const char* value;
    int type;
  } cases[] = {{"DARK", 1}, {"dark", 1}, {"Light", 2}, {"blue", 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDarkModeSwitch);
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(kDarkModeSwitch, c.value);
    EXPECT_EQ(c.type, GetActiveThemeType(local_state()));
    EXPECT_EQ(c.type, GetThemeTypeFromPrefs(local_state()));
  }
}

TEST_F(ZelkoThemeTypeTest, FollowingTheSystemResolvesOnlyInTheActiveType) {
  local_state()->SetInteger("zelko.dark_mode", 0);
  EXPECT_EQ(0, GetThemeTypeFromPrefs(local_state()));
  EXPECT_EQ(2, GetActiveThemeType(local_state()));
  // Only the system's look changes here: the active type moves from 2 to 1 while the stored choice
  // stays 0.
  ui::NativeTheme::GetInstanceForNativeUi()->set_use_dark_colors(true);
  EXPECT_EQ(1, GetActiveThemeType(local_state()));
  EXPECT_EQ(0, GetThemeTypeFromPrefs(local_state()));
  // A value outside the three is kept as stored.
  local_state()->SetInteger("zelko.dark_mode", 7);
  // The system is still dark at this point, so 7 coming back shows that the system was not asked.
  EXPECT_EQ(7, GetActiveThemeType(local_state()));
  EXPECT_EQ(7, GetThemeTypeFromPrefs(local_state()));
  EXPECT_EQ("Default", ThemeTypeToString(7));
}

TEST_F(ZelkoThemeTypeTest, ChoicesAreStoredByTheirExactNames) {
  struct Case {
    const char* name;
    int stored;
  } cases[] = {{"Dark", 1}, {"Light", 2}, {"Default", 0}, {"dark", 0}, {"LIGHT", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 5 is no row's result, so the rows expecting 0 also prove that SetThemeType wrote something.
    local_state()->SetInteger("zelko.dark_mode", 5);
    SetThemeType(local_state(), c.name);
    EXPECT_EQ(c.stored, local_state()->GetInteger("zelko.dark_mode"));
  }
  EXPECT_EQ("Dark", ThemeTypeToString(1));
  EXPECT_EQ("Light", ThemeTypeToString(2));
  EXPECT_EQ("Default", ThemeTypeToString(0));
}

TEST_F(ZelkoThemeTypeTest, TheApplicationsAppearanceFollowsEveryStoredChange) {
  // The browser-process object watches the choice from its start.
  struct Step {
    const char* name;
    std::optional<std::string> appearance;
  } steps[] = {{"Dark", mac::kNSAppearanceNameDarkAqua},
               {"Light", mac::kNSAppearanceNameAqua},
               {"Default", std::nullopt}};
  // Nothing in the loop applies the appearance itself, so each match shows that the watcher
  // reacted to the stored change. "Default" comes last, when an explicit appearance is in place to
  // be cleared.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SetThemeType(local_state(), step.name);
    EXPECT_EQ(step.appearance, mac::GetApplicationAppearance());
  }
  // Called directly because no name stores 7. The last step left no appearance set, so the light
  // one must come from this call.
  SetAppAppearance(7);
  EXPECT_EQ(std::optional<std::string>(mac::kNSAppearanceNameAqua),
            mac::GetApplicationAppearance());
}

TEST_F(ZelkoThemeTypeTest, TheListOffersTheThreeChoicesInOrder) {
  const base::Value::List list = GetThemeList();
  ASSERT_EQ(3u, list.size());
  for (int i = 0; i < 3; ++i) {
    const base::Value::Dict* entry = list[static_cast<size_t>(i)].GetIfDict();
    ASSERT_TRUE(entry);
    // The index doubles as the expected value, which fixes the order as system, dark, light. Names
    // are only checked for being non-empty, as their text depends on the loaded resources.
    EXPECT_EQ(std::optional<int>(i), entry->FindInt("value"));
    const std::string* name = entry->FindString("name");
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->empty());
  }
}

}  // namespace
}  // namespace zelko_theme
