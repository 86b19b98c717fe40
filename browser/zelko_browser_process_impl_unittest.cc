#include "browser/zelko_browser_process_impl.h"

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "browser/browser_process.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "gtest/gtest.h"

namespace {

TEST(ZelkoBrowserProcessImplTest, AdBlockServiceIsMadeOnceOnASequenceOfItsOwn) {
  base::test::TaskEnvironment env;
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  StartupData startup_data = StartupData::CreateForUserDataDir(user_data.GetPath());
  {
    ZelkoBrowserProcessImpl process(&startup_data);
    talvex_shields::AdBlockService* service = process.GetAdBlockService();
    ASSERT_NE(nullptr, service);
    ASSERT_NE(nullptr, service->task_runner());
    // A second call neither rebuilds the service nor makes a second sequence.
    EXPECT_EQ(service, process.GetAdBlockService());
    EXPECT_EQ(service->task_runner(), process.GetAdBlockService()->task_runner());
    EXPECT_FALSE(service->task_runner()->RunsTasksInCurrentSequence());
    env.RunUntilIdle();
  }
  EXPECT_EQ(nullptr, g_zelko_browser_process);
  EXPECT_EQ(nullptr, g_browser_process);
}

}  // namespace
