// Tests that run the profile's IPFS service outside the browser's content
// main loop have no utility client to start the node's launcher with: this
// gives them one that runs it (IpfsServiceImpl), as the product's utility
// client does. Installed once for the test process, and only where no
// utility client is set already.
#ifndef COMPONENTS_IPFS_TEST_IPFS_UTILITY_SERVICE_FOR_TESTING_H_
#define COMPONENTS_IPFS_TEST_IPFS_UTILITY_SERVICE_FOR_TESTING_H_

namespace ipfs::test {

void EnsureIpfsUtilityServiceForTesting();

}  // namespace ipfs::test

#endif  // COMPONENTS_IPFS_TEST_IPFS_UTILITY_SERVICE_FOR_TESTING_H_
