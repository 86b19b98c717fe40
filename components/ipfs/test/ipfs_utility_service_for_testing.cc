/*
 * Supplies a utility client whose one service is the IPFS launcher, and installs it where none is
 * set. Repeated calls are harmless, since a later one finds the client already there and puts it
 * back.
 */
#include "components/ipfs/test/ipfs_utility_service_for_testing.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "components/services/ipfs/ipfs_service_impl.h"
#include "content/public/browser/service_process_host.h"
#include "content/public/common/content_client.h"
#include "content/public/utility/content_utility_client.h"
#include "mojo/public/cpp/bindings/service_factory.h"

namespace ipfs::test {
namespace {

class IpfsUtilityClient : public content::ContentUtilityClient {
 public:
  void RegisterMainThreadServices(mojo::ServiceFactory& services) override {
    services.Add<mojom::IpfsService>(
        base::BindRepeating([](mojo::PendingReceiver<mojom::IpfsService> receiver) {
          return std::make_unique<IpfsServiceImpl>(std::move(receiver));
        }));
  }
};

}  // namespace

void EnsureIpfsUtilityServiceForTesting() {
  // Kept for the test process: utility contexts may outlive any one test.
  static IpfsUtilityClient* const client = new IpfsUtilityClient();
  // The setter returns the previous client, so setting null is the way to read it; the call at the
  // end must follow on every path, or an existing client would be lost.
  content::ContentUtilityClient* current = content::SetUtilityClientForTesting(nullptr);
  const content::ContentClient* content_client = content::GetContentClient();
  if (!current && !(content_client && content_client->utility())) {
    current = client;
  }
  content::SetUtilityClientForTesting(current);
}

}  // namespace ipfs::test
