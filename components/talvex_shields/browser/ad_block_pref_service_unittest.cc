/*
 * Checks which proxy configuration the preference service reports before, during and after
 * tracking, using a real tracker over testing preferences. The fixture supplies the registered
 * preferences and an ad-block service without providers; each test builds its own preference
 * service on top, which therefore dies before both.
 */
#include "components/talvex_shields/browser/ad_block_pref_service.h"

#include <memory>

#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/common/pref_names.h"
#include "gtest/gtest.h"
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"

namespace talvex_shields {
namespace {

using Availability = net::ProxyConfigService::ConfigAvailability;

class AdBlockPrefServiceProxyTest : public testing::Test {
 protected:
  // The embed preferences are needed even in proxy tests, because the constructor of
  // AdBlockPrefService reads all three.
  AdBlockPrefServiceProxyTest() {
    prefs_.registry()->RegisterBooleanPref(prefs::kFBEmbedControlType, true);
    prefs_.registry()->RegisterBooleanPref(prefs::kTwitterEmbedControlType, true);
    prefs_.registry()->RegisterBooleanPref(prefs::kLinkedInEmbedControlType, false);
    PrefProxyConfigTrackerImpl::RegisterPrefs(prefs_.registry());
  }
  // Deleting the ad-block service only posts the deletion of its engines; running the tasks here
  // lets that happen while the task environment still exists.
  ~AdBlockPrefServiceProxyTest() override {
    ad_block_service_.reset();
    task_environment_.RunUntilIdle();
  }

  // Declared first, so that the thread pool exists before the ad-block service asks it for a task
  // runner, and is torn down last.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<AdBlockService> ad_block_service_ = std::make_unique<AdBlockService>(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
};

// The value format of the proxy preference. A bare "first:1" serves every scheme and lands in
// single_proxies; "https=second:2" lands in proxies_for_https alone.
base::Value::Dict FixedServers(const char* server) {
  base::Value::Dict dict;
  dict.Set("mode", "fixed_servers");
  dict.Set("server", server);
  return dict;
}

TEST_F(AdBlockPrefServiceProxyTest, KeepsTheLatestConfigurationUntilShutdown) {
  AdBlockPrefService service(ad_block_service_.get(), &prefs_);
  net::ProxyConfigWithAnnotation config;
  // Nothing attached yet: pending, and the empty configuration.
  EXPECT_EQ(service.LatestProxyConfig(&config), Availability::CONFIG_PENDING);
  EXPECT_TRUE(config.value().is_direct());

  // Attaching reads the current configuration at once.
  prefs_.SetDict(proxy_config::prefs::kProxy, FixedServers("first:1"));
  auto system = std::make_unique<net::ProxyConfigServiceFixed>(
      net::ProxyConfigWithAnnotation::CreateDirect());
  // Ownership moves into the tracking service below; this pointer stays usable until Shutdown
  // deletes that service.
  net::ProxyConfigServiceFixed* system_raw = system.get();
  // The tracker is created after the preference was set, so the first read already finds
  // "first:1".
  auto tracker = std::make_unique<PrefProxyConfigTrackerImpl>(&prefs_, nullptr);
  auto tracking = tracker->CreateTrackingProxyConfigService(std::move(system));
  service.AttachProxyTracking(std::move(tracker), std::move(tracking));
  ASSERT_EQ(service.LatestProxyConfig(&config), Availability::CONFIG_VALID);
  EXPECT_EQ(config.value().proxy_rules().single_proxies.ToDebugString(), "first:1");

  // Changes of the profile's preference arrive; the system's stay hidden
  // while the preference is set.
  prefs_.SetDict(proxy_config::prefs::kProxy, FixedServers("https=second:2"));
  ASSERT_EQ(service.LatestProxyConfig(&config), Availability::CONFIG_VALID);
  EXPECT_EQ(config.value().proxy_rules().proxies_for_https.ToDebugString(), "second:2");
  // Gives the system a different availability, CONFIG_UNSET, so that its answer can be told from
  // the preference's once the preference is cleared.
  system_raw->SetConfig(net::ProxyConfigWithAnnotation::CreateDirect(),
                        Availability::CONFIG_UNSET);
  service.LatestProxyConfig(&config);
  EXPECT_EQ(config.value().proxy_rules().proxies_for_https.ToDebugString(), "second:2");

  // Without the preference the system's answer shows.
  prefs_.ClearPref(proxy_config::prefs::kProxy);
  EXPECT_EQ(service.LatestProxyConfig(&config), Availability::CONFIG_UNSET);

  // After shutdown the proxy objects are gone and nothing is followed.
  service.Shutdown();
  // Had tracking gone on, this value would turn the answer into CONFIG_VALID.
  prefs_.SetDict(proxy_config::prefs::kProxy, FixedServers("late:3"));
  EXPECT_EQ(service.LatestProxyConfig(&config), Availability::CONFIG_UNSET);
}

// Both calls pass a null tracker, which the release step has to skip. The two services hold the
// same direct configuration, so the availability is what shows whose answer is reported.
TEST_F(AdBlockPrefServiceProxyTest, AttachingAgainReplacesTheTracking) {
  AdBlockPrefService service(ad_block_service_.get(), &prefs_);
  service.AttachProxyTracking(nullptr, std::make_unique<net::ProxyConfigServiceFixed>(
                                           net::ProxyConfigWithAnnotation::CreateDirect()));
  service.AttachProxyTracking(
      nullptr, std::make_unique<net::ProxyConfigServiceFixed>(
                   net::ProxyConfigWithAnnotation::CreateDirect(), Availability::CONFIG_PENDING));
  net::ProxyConfigWithAnnotation config;
  EXPECT_EQ(service.LatestProxyConfig(&config), Availability::CONFIG_PENDING);
}

}  // namespace
}  // namespace talvex_shields
