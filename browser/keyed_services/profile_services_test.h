#ifndef BROWSER_KEYED_SERVICES_PROFILE_SERVICES_TEST_H_
#define BROWSER_KEYED_SERVICES_PROFILE_SERVICES_TEST_H_

#include <memory>

#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {

// A fixture for tests of the browser's profile services: every factory
// start-up registers is built, and each test gets a fresh regular profile.
class ProfileServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
  }

  base::test::TaskEnvironment task_environment_;
  std::unique_ptr<TestingProfile> profile_;
};

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_PROFILE_SERVICES_TEST_H_
