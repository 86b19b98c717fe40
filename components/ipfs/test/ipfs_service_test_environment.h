// One profile's IPFS service on the test node program: its preferences (the
// node program installed in the component directory) and free loopback
// ports, for tests that run the node as a real child process.
#ifndef COMPONENTS_IPFS_TEST_IPFS_SERVICE_TEST_ENVIRONMENT_H_
#define COMPONENTS_IPFS_TEST_IPFS_SERVICE_TEST_ENVIRONMENT_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "components/ipfs/ipfs_service.h"
#include "components/prefs/testing_pref_service.h"

namespace ipfs::test {

class TestNodeProgram;

class IpfsServiceTestEnvironment {
 public:
  IpfsServiceTestEnvironment(const TestNodeProgram& program, const std::string& profile_name,
                             std::unique_ptr<IpfsDnsResolver> dns_resolver = nullptr,
                             std::unique_ptr<IpfsServiceDelegate> delegate = nullptr);
  ~IpfsServiceTestEnvironment();

  IpfsService& service() { return *service_; }
  TestingPrefServiceSimple& prefs() { return prefs_; }
  const base::FilePath& data_root() const { return data_root_; }

  // Launches the node and waits until it answers; false when it does not.
  bool LaunchAndWaitUntilItAnswers();

 private:
  TestingPrefServiceSimple prefs_;
  base::FilePath data_root_;
  std::unique_ptr<IpfsService> service_;
};

}  // namespace ipfs::test

#endif  // COMPONENTS_IPFS_TEST_IPFS_SERVICE_TEST_ENVIRONMENT_H_
