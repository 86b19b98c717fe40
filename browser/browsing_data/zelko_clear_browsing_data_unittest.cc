#include "browser/browsing_data/zelko_clear_browsing_data.h"

#include "base/test/task_environment.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browsing_data_remover.h"
#include "gtest/gtest.h"

namespace {

using Remover = content::BrowsingDataRemover;

TEST(ZelkoClearBrowsingDataTest, EachChoiceSelectsItsData) {
  base::test::TaskEnvironment task_environment;
  struct Case {
    const char* pref;
    bool deleting_allowed;
    uint64_t remove_mask;
    uint64_t origin_mask;
  } cases[] = {
      {prefs::kClearCacheOnExit, true, Remover::DATA_TYPE_CACHE, 0},
      {prefs::kClearBrowsingHistoryOnExit, true,
       ZelkoClearBrowsingData::kDataTypeHistory, 0},
      {prefs::kClearBrowsingHistoryOnExit, false, 0, 0},
      {prefs::kClearDownloadHistoryOnExit, true, Remover::DATA_TYPE_DOWNLOADS, 0},
      {prefs::kClearDownloadHistoryOnExit, false, 0, 0},
      {prefs::kClearCookiesOnExit, true, ZelkoClearBrowsingData::kDataTypeSiteData,
       Remover::ORIGIN_TYPE_UNPROTECTED_WEB},
      {prefs::kClearHostedAppsDataOnExit, true,
       ZelkoClearBrowsingData::kDataTypeSiteData,
       Remover::ORIGIN_TYPE_PROTECTED_WEB},
      {prefs::kClearPasswordsOnExit, true,
       ZelkoClearBrowsingData::kDataTypePasswords, 0},
      {prefs::kClearFormDataOnExit, true, ZelkoClearBrowsingData::kDataTypeFormData,
       0},
      {prefs::kClearSiteSettingsOnExit, true,
       ZelkoClearBrowsingData::kDataTypeContentSettings, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    profile->GetPrefs()->SetBoolean(c.pref, true);
    profile->GetPrefs()->SetBoolean(prefs::kAllowDeletingBrowserHistory,
                                    c.deleting_allowed);
    ZelkoClearBrowsingData::Masks masks =
        ZelkoClearBrowsingData::GetRemovalMasks(profile.get());
    EXPECT_EQ(c.remove_mask, masks.remove_mask) << c.pref;
    EXPECT_EQ(c.origin_mask, masks.origin_mask) << c.pref;
  }
  EXPECT_EQ(1ull << 10, Remover::DATA_TYPE_CACHE);
  EXPECT_EQ(1ull << 11, Remover::DATA_TYPE_DOWNLOADS);
}

}  // namespace
