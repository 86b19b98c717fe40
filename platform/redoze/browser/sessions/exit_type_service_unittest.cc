#include "redoze/browser/sessions/exit_type_service.h"

#include "base/test/task_environment.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace {

TEST(ExitTypeServiceTest, ASessionReadsAsCrashedUntilItEndsCleanly) {
  base::test::TaskEnvironment task_environment;
  struct Case {
    const char* stored;
    ExitType last;
  } cases[] = {{"Normal", ExitType::kClean}, {"Crashed", ExitType::kCrashed}, {"", ExitType::kClean}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    PrefService* prefs = profile->GetPrefs();
    prefs->SetString(ExitTypeService::kExitTypePref, c.stored);
    ExitTypeService* service = ExitTypeService::GetForProfile(profile.get());
    ASSERT_TRUE(service);
    EXPECT_EQ(c.last, service->last_session_exit_type());
    // Running: a crash from here on reads as one at the next start.
    EXPECT_EQ("Crashed", prefs->GetString(ExitTypeService::kExitTypePref));
    // Asked again, the first answer stands.
    EXPECT_EQ(service, ExitTypeService::GetForProfile(profile.get()));
    EXPECT_EQ(c.last, service->last_session_exit_type());
    service->SetCurrentSessionExitedCleanly();
    EXPECT_EQ("Normal", prefs->GetString(ExitTypeService::kExitTypePref));
    // Private profiles keep nothing across sessions.
    EXPECT_FALSE(ExitTypeService::GetForProfile(profile->GetPrimaryOTRProfile(true)));
  }
}

}  // namespace
