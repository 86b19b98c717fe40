/*
 * Registers the client's services in a real mojo service factory, checks which interface names it
 * accepts, then follows one service from launch to disconnect.
 */
#include "utility/zelko_content_utility_client.h"

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/service_factory.h"

namespace {

TEST(ZelkoContentUtilityClientTest, TheProductsServicesRunByTheirNames) {
  // Mojo bindings need a task runner on this thread, so this comes before the remote and outlives
  // it.
  base::test::TaskEnvironment task_environment;
  ZelkoContentUtilityClient client;
  mojo::ServiceFactory services;
  client.RegisterMainThreadServices(services);
  EXPECT_TRUE(services.CanRunService(zelko_wallet::mojom::ZelkoWalletUtilsService::Name_));
  ASSERT_TRUE(services.CanRunService(ipfs::mojom::IpfsService::Name_));
  EXPECT_FALSE(services.CanRunService("ipfs.mojom.Nothing"));

  // The IPFS launcher lives while its connection does: closing it stops
  // the (never started) node and ends the service.
  mojo::Remote<ipfs::mojom::IpfsService> ipfs;
  // Must outlive the callback below, which holds a raw pointer to it and runs later.
  bool gone = false;
  ASSERT_TRUE(services.RunService(ipfs::mojom::IpfsService::Name_,
                                  ipfs.BindNewPipeAndPassReceiver().PassPipe(),
                                  base::BindOnce([](bool* gone) { *gone = true; }, &gone)));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(ipfs.is_connected());
  EXPECT_FALSE(gone);
  ipfs.reset();
  // The disconnect is noticed in a task, so the flag flips only once the loop has run.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(gone);
}

}  // namespace
