// The IPFS service's DNS observer against the browser's secure-DNS
// settings and the network service's change notices, with the network
// service going away and coming back.
#include "browser/ipfs/ipfs_dns_resolver_impl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "components/prefs/testing_pref_service.h"
#include "content/public/browser/network_service_instance.h"
#include "gtest/gtest.h"
#include "redoze/browser/net/stub_resolver_config_reader.h"
#include "services/network/network_service.h"

namespace ipfs {
namespace {

class IpfsDnsResolverImplTest : public testing::Test {
 protected:
  IpfsDnsResolverImplTest() { StubResolverConfigReader::RegisterPrefs(local_state_.registry()); }

  void Set(const char* mode, const char* templates) {
    local_state_.SetString(kDnsOverHttpsModePref, mode);
    local_state_.SetString(kDnsOverHttpsTemplatesPref, templates);
  }
  // Subscribes a recorder of what each notice carried.
  base::CallbackListSubscription Record(IpfsDnsResolver* resolver,
                                        std::vector<std::optional<std::string>>* seen) {
    return resolver->AddObserver(base::BindRepeating(
        [](std::vector<std::optional<std::string>>* seen, std::optional<std::string> server) {
          seen->push_back(std::move(server));
        },
        seen));
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<content::NetworkServiceInstance> network_service_ =
      std::make_unique<content::NetworkServiceInstance>();
  StubResolverConfigReader reader_{&local_state_};
};

TEST_F(IpfsDnsResolverImplTest, TheFirstServerOfAnActiveSettingIsTheNodes) {
  IpfsDnsResolverImpl resolver(&reader_);
  struct Case {
    const char* mode;
    const char* templates;
    std::optional<std::string> server;
  } cases[] = {
      {"automatic", "https://one.test/dns-query{?dns} https://two.test/dns-query",
       "https://one.test/dns-query{?dns}"},
      {"secure", "https://two.test/dns-query", "https://two.test/dns-query"},
      {"off", "https://one.test/dns-query https://two.test/dns-query", std::nullopt},
      {"secure", "", std::nullopt},
      {"no-such-mode", "https://one.test/dns-query", std::nullopt},
      // Only https templates are servers.
      {"secure", "http://plain.test/dns-query https://two.test/q", "https://two.test/q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.templates);
    Set(c.mode, c.templates);
    EXPECT_EQ(c.server, resolver.GetFirstDnsOverHttpsServer());
  }
  IpfsDnsResolverImpl without_reader(nullptr);
  EXPECT_EQ(std::nullopt, without_reader.GetFirstDnsOverHttpsServer());
}

TEST_F(IpfsDnsResolverImplTest, EveryChangeReachesEverySubscriberOnceWithTheValueThen) {
  IpfsDnsResolverImpl resolver(&reader_);
  std::vector<std::optional<std::string>> first, second;
  base::CallbackListSubscription a = Record(&resolver, &first);
  base::CallbackListSubscription b = Record(&resolver, &second);
  task_environment_.RunUntilIdle();
  local_state_.SetString(kDnsOverHttpsModePref, "secure");
  task_environment_.RunUntilIdle();
  local_state_.SetString(kDnsOverHttpsTemplatesPref, "https://one.test/dns-query");
  task_environment_.RunUntilIdle();
  // Two preference changes, two notices each; the first came while the
  // templates were still empty.
  EXPECT_EQ((std::vector<std::optional<std::string>>{std::nullopt, "https://one.test/dns-query"}),
            first);
  EXPECT_EQ(first, second);
  // A notice without a change still carries the value of now.
  network_service_->get()->OnDnsConfigChanged();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(3u, first.size());
  EXPECT_EQ("https://one.test/dns-query", first.back());
  // A dropped handle hears nothing more.
  b = base::CallbackListSubscription();
  Set("off", "https://one.test/dns-query");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(4u, first.size());
  EXPECT_EQ(std::nullopt, first.back());
  EXPECT_EQ(3u, second.size());
}

TEST_F(IpfsDnsResolverImplTest, AfterTheNetworkServiceRestartsItSubscribesAgainEachSecond) {
  IpfsDnsResolverImpl resolver(&reader_);
  std::vector<std::optional<std::string>> seen;
  base::CallbackListSubscription subscription = Record(&resolver, &seen);
  task_environment_.RunUntilIdle();
  network_service_->Restart();
  task_environment_.RunUntilIdle();
  // Before the second has passed, notices of the new service are lost.
  network_service_->get()->OnDnsConfigChanged();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(seen.empty());
  task_environment_.FastForwardBy(kDnsResubscribeDelay);
  network_service_->get()->OnDnsConfigChanged();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, seen.size());

  // No service for a while: it keeps trying, and hears the next one.
  network_service_.reset();
  task_environment_.FastForwardBy(kDnsResubscribeDelay * 5);
  network_service_ = std::make_unique<content::NetworkServiceInstance>();
  task_environment_.FastForwardBy(kDnsResubscribeDelay);
  network_service_->get()->OnDnsConfigChanged();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, seen.size());
}

}  // namespace
}  // namespace ipfs
