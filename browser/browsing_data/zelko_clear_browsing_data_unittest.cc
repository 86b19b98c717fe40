/*
 * Checks how a single on-exit preference maps to a removal mask and an origin mask. Each row gets
 * a new profile with one choice switched on, so the expected bits also require the other choices
 * to be off by default.
 */
#include "browser/browsing_data/zelko_clear_browsing_data.h"

#include "base/test/task_environment.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

// Preference names and masks are literals instead of the class's constants, so changing either in
// the code makes a row fail.
TEST(ZelkoClearBrowsingDataTest, EachChoiceSelectsItsData) {
  base::test::TaskEnvironment task_environment;
  struct Case {
    const char* pref;
    bool deleting_allowed;
    uint64_t remove_mask;
    uint64_t origin_mask;
  } cases[] = {
      // The platform's own values, written out: history 1<<24, downloads
      // 1<<11, cache 1<<10, the site-data set 0x2470ff51fe, passwords 1<<26,
      // form data 1<<25, site settings 1<<32; origins: unprotected web 1,
      // protected web 2.
      {"browser.clear_data.cache_on_exit", true, 1ull << 10, 0},
      {"browser.clear_data.browsing_history_on_exit", true, 1ull << 24, 0},
      {"browser.clear_data.browsing_history_on_exit", false, 0, 0},
      {"browser.clear_data.download_history_on_exit", true, 1ull << 11, 0},
      {"browser.clear_data.download_history_on_exit", false, 0, 0},
      {"browser.clear_data.cookies_on_exit", true, 0x2470ff51feull, 1},
      {"browser.clear_data.hosted_apps_data_on_exit", true, 0x2470ff51feull, 2},
      {"browser.clear_data.passwords_on_exit", true, 1ull << 26, 0},
      {"browser.clear_data.form_data_on_exit", true, 1ull << 25, 0},
      {"browser.clear_data.site_settings_on_exit", true, 1ull << 32, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    profile->GetPrefs()->SetBoolean(c.pref, true);
    // Set in every row, whatever its default. In the two rows with false, the choice itself is on
    // and both masks must still be 0.
    profile->GetPrefs()->SetBoolean("history.deleting_enabled",
                                    c.deleting_allowed);
    ZelkoClearBrowsingData::Masks masks =
        ZelkoClearBrowsingData::GetRemovalMasks(profile.get());
    // The preference name is streamed because the rows share these two checks and a failure would
    // not tell which one broke.
    EXPECT_EQ(c.remove_mask, masks.remove_mask) << c.pref;
    EXPECT_EQ(c.origin_mask, masks.origin_mask) << c.pref;
  }
}

}  // namespace
