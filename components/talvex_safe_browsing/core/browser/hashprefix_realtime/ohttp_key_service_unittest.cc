/*
 * Runs the key service against canned network answers, in-memory preferences and a mock clock. A
 * test puts the gateway's answer in place, builds a service whose first fetch starts at once, then
 * asks for the key and checks what came back and what was stored. Because preferences and network
 * belong to the fixture, a second service can be built on what the first one left behind.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"

#include <memory>
#include <optional>
#include <string>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

constexpr char kKeyUrl[] = "https://gateway.test/v1/ohttp/hpkekeyconfig";

class OhttpKeyServiceTest : public testing::Test {
 protected:
  // The feature and the preference are both set before a service exists, so one built by a test
  // starts enabled unless the test changes them. The key configuration is a genuine serialised
  // one, since text that does not parse counts as a failed fetch.
  OhttpKeyServiceTest() {
    features_.InitAndEnableFeature(kTalvexSafeBrowsingHashRealTimeOverOhttp);
    RegisterProfilePrefs(prefs_.registry());
    prefs_.SetUserPref(prefs::kSafeBrowsingEnhanced, base::Value(true));
    ohttp::KeyConfig config;
    config.key_id = 3;
    config.public_key = hpke::GenerateKeyPair()->public_key;
    key_ = ohttp::SerializeKeyConfig(config);
  }

  // A canned answer has to be added before this call if the start-up fetch is to see it. Running
  // until idle does not move the mock clock.
  std::unique_ptr<OhttpKeyService> MakeService() {
    auto service = std::make_unique<OhttpKeyService>(network_.GetSafeWeakWrapper(), &prefs_,
                                                     GURL(kKeyUrl));
    base::RunLoop().RunUntilIdle();  // The first background fetch starts.
    return service;
  }

  std::optional<std::string> GetKey(OhttpKeyService& service) {
    base::test::TestFuture<std::optional<std::string>> key;
    service.GetOhttpKey(key.GetCallback());
    return key.Take();
  }

  // Declared first so that it is destroyed last, after the network factory and preferences that
  // run on it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedFeatureList features_;
  TestingPrefServiceSimple prefs_;
  network::TestURLLoaderFactory network_;
  std::string key_;
};

TEST_F(OhttpKeyServiceTest, TheKeyIsFetchedOnceKeptInThePreferencesAndRestored) {
  network_.AddResponse(kKeyUrl, key_);
  std::unique_ptr<OhttpKeyService> service = MakeService();
  EXPECT_EQ(key_, GetKey(*service));
  EXPECT_FALSE(prefs_.GetString(OhttpKeyService::kKeyPref).empty());
  service->Shutdown();
  // A new run of the browser has it without asking.
  network_.ClearResponses();
  std::unique_ptr<OhttpKeyService> restored = MakeService();
  EXPECT_EQ(key_, GetKey(*restored));
  // With the canned answers cleared, a request would stay pending, so zero shows that the key came
  // from the preferences.
  EXPECT_EQ(0, network_.NumPending());
  // A lookup that says the key is unknown drops it; it is fetched again
  // within a minute.
  restored->NotifyLookupResponse(key_, 422, nullptr);
  // Emptying the stored key makes the check after the wait meaningful: only a new fetch can fill
  // it again. 61 seconds is just past the one-minute kRetryInterval.
  prefs_.SetUserPref(OhttpKeyService::kKeyPref, base::Value(""));
  network_.AddResponse(kKeyUrl, key_);
  task_environment_.FastForwardBy(base::Seconds(61));
  EXPECT_FALSE(prefs_.GetString(OhttpKeyService::kKeyPref).empty());
  network_.ClearResponses();
  EXPECT_EQ(key_, GetKey(*restored));
  EXPECT_EQ(0, network_.NumPending());
}

// The bad answer arrives as a successful response, so it is the parsing that fails. The start-up
// fetch and two lookups lead into backoff.
TEST_F(OhttpKeyServiceTest, FailedFetchesBackOffAndABadConfigIsAFailure) {
  network_.AddResponse(kKeyUrl, "not a key configuration");
  std::unique_ptr<OhttpKeyService> service = MakeService();
  EXPECT_FALSE(GetKey(*service));
  EXPECT_FALSE(GetKey(*service));
  EXPECT_TRUE(service->IsBackingOff());
  network_.ClearResponses();
  // A good key is on offer from here, so the empty answer that follows is due to backoff and not
  // to the network.
  network_.AddResponse(kKeyUrl, key_);
  // In backoff, nothing is asked.
  EXPECT_FALSE(GetKey(*service));
  task_environment_.FastForwardBy(base::Seconds(300));
  EXPECT_FALSE(service->IsBackingOff());
  EXPECT_EQ(key_, GetKey(*service));
}

TEST_F(OhttpKeyServiceTest, WithoutEnhancedProtectionThereIsNoKey) {
  // Turned off before the service is built, while a valid key is on offer, so the missing key can
  // only come from the setting.
  prefs_.SetUserPref(prefs::kSafeBrowsingEnhanced, base::Value(false));
  network_.AddResponse(kKeyUrl, key_);
  std::unique_ptr<OhttpKeyService> service = MakeService();
  EXPECT_FALSE(service->enabled());
  EXPECT_FALSE(GetKey(*service));
}

}  // namespace
}  // namespace talvex_safe_browsing
