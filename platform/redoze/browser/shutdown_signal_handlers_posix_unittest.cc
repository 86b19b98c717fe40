#include "redoze/browser/shutdown_signal_handlers_posix.h"

#include <signal.h>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace {

void Record(int* out, base::RepeatingClosure quit, int signal_number) {
  *out = signal_number;
  quit.Run();
}

TEST(ShutdownSignalHandlersTest, ASignalBecomesAPostedTask) {
  base::test::TaskEnvironment task_environment;
  base::RunLoop run_loop;
  int received = 0;
  InstallShutdownSignalHandlers(
      base::BindRepeating(&Record, &received, run_loop.QuitClosure()),
      task_environment.GetMainThreadTaskRunner());
  ASSERT_EQ(0, raise(SIGTERM));
  run_loop.Run();
  EXPECT_EQ(SIGTERM, received);
  UninstallShutdownSignalHandlers();
}

}  // namespace
