/*
 * Wires one IpfsService to test preferences, a data directory and three ports, setting up the
 * utility client and the preferences before the service that uses them. The launch helper then
 * drives that service by running the message loop until its callbacks come, so the calling test
 * needs a task environment.
 */
#include "components/ipfs/test/ipfs_service_test_environment.h"

#include "base/strings/string_number_conversions.h"
#include "base/test/test_future.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_utility_service_for_testing.h"
#include "components/ipfs/test/test_node_program.h"
#include "services/network/network_url_loader_factory.h"

namespace ipfs::test {

IpfsServiceTestEnvironment::IpfsServiceTestEnvironment(
    const TestNodeProgram& program, const std::string& profile_name,
    std::unique_ptr<IpfsDnsResolver> dns_resolver, std::unique_ptr<IpfsServiceDelegate> delegate) {
  EnsureIpfsUtilityServiceForTesting();
  RegisterIpfsProfilePrefs(prefs_.registry());
  RegisterIpfsBinaryPathPref(prefs_.registry());
  prefs_.SetFilePath(kIpfsBinaryPathPref, program.path());
  data_root_ = program.root().Append(profile_name).Append("zelko_ipfs");
  IpfsService::Options options;
  options.data_root = data_root_;
  options.component_dir = program.root();
  // A successful pick stays locked for the life of the process, so the three ports differ from
  // each other and from those of a second environment.
  options.api_port = base::NumberToString(PickFreeLoopbackPort());
  options.gateway_port = base::NumberToString(PickFreeLoopbackPort());
  options.swarm_port = base::NumberToString(PickFreeLoopbackPort());
  service_ = std::make_unique<IpfsService>(&prefs_, network::NetworkURLLoaderFactory::Create(),
                                           options, std::move(dns_resolver), std::move(delegate));
}

IpfsServiceTestEnvironment::~IpfsServiceTestEnvironment() = default;

bool IpfsServiceTestEnvironment::LaunchAndWaitUntilItAnswers() {
  base::test::TestFuture<bool> launched;
  service_->LaunchDaemon(launched.GetCallback());
  if (!launched.Get()) {
    return false;
  }
  // A finished launch does not yet prove that the node takes requests, so the success of a peer
  // query decides; the peer list itself is ignored.
  base::test::TestFuture<bool, const std::vector<std::string>&> peers;
  service_->GetConnectedPeers(peers.GetCallback());
  return peers.Get<0>();
}

}  // namespace ipfs::test
