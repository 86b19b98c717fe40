#include "content/public/browser/service_process_host.h"

#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/utility/content_utility_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace content {
namespace {

// A utility client that registers no service at all.
class NoServicesUtilityClient : public ContentUtilityClient {};

// A name no utility context can run ends its context (and says so),
// rather than taking the browser down with it.
TEST(ServiceProcessHostTest, AServiceNoOneRegisteredEndsItsContext) {
  base::test::TaskEnvironment task_environment;
  NoServicesUtilityClient client;
  ContentUtilityClient* old_client = SetUtilityClientForTesting(&client);
  const size_t running_before = ServiceProcessHost::RunningCount();

  mojo::MessagePipe pipe;
  ServiceProcessHost::LaunchByName("test.mojom.NobodysService", std::move(pipe.handle0),
                                   ServiceProcessHost::Options());
  EXPECT_EQ(running_before + 1, ServiceProcessHost::RunningCount());
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return ServiceProcessHost::RunningCount() == running_before; }));

  SetUtilityClientForTesting(old_client);
}

}  // namespace
}  // namespace content
