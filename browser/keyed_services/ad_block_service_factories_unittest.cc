#include "browser/keyed_services/ad_block_service_factories.h"

#include <memory>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "browser/profiles/zelko_profile_util.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "gtest/gtest.h"
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"

namespace zelko {
namespace {

using talvex_shields::AdBlockSubscriptionDownloadManager;

TEST(AdBlockServiceFactoriesTest, PrefServiceIsSharedWithOffTheRecordAndTracksTheProxyPref) {
  base::test::TaskEnvironment task_environment;
  EnsureZelkoKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  talvex_shields::AdBlockPrefService* service =
      AdBlockPrefServiceFactory::GetForBrowserContext(profile.get());
  ASSERT_TRUE(service);
  EXPECT_EQ(service, AdBlockPrefServiceFactory::GetForBrowserContext(
                         profile->GetPrimaryOTRProfile(true)));
  EXPECT_EQ(service, AdBlockPrefServiceFactory::GetForBrowserContext(
                         profile->GetOffTheRecordProfile(GetTorProfileID(), true)));

  // The system's configuration (direct) until the profile sets one.
  net::ProxyConfigWithAnnotation config;
  ASSERT_EQ(service->LatestProxyConfig(&config), net::ProxyConfigService::CONFIG_VALID);
  EXPECT_TRUE(config.value().is_direct());
  base::Value::Dict proxy;
  proxy.Set("mode", "fixed_servers");
  proxy.Set("server", "https=proxy.test:8080");
  profile->GetPrefs()->SetDict(proxy_config::prefs::kProxy, std::move(proxy));
  ASSERT_EQ(service->LatestProxyConfig(&config), net::ProxyConfigService::CONFIG_VALID);
  EXPECT_EQ(config.value().proxy_rules().proxies_for_https.ToDebugString(), "proxy.test:8080");
}

class SubscriptionDownloadManagerGetterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(user_data_.CreateUniqueTempDir());
    EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_manager_ = std::make_unique<ProfileManager>(user_data_.GetPath());
  }

  // A getter run whose answers land in `answers`.
  void RunGetter() {
    GetSubscriptionDownloadManagerOfDefaultProfile(
        profile_manager_.get(),
        base::BindOnce(
            [](std::vector<AdBlockSubscriptionDownloadManager*>* answers,
               base::WeakPtr<AdBlockSubscriptionDownloadManager> manager) {
              answers->push_back(manager.get());
            },
            &answers_));
  }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir user_data_;
  std::unique_ptr<ProfileManager> profile_manager_;
  std::vector<AdBlockSubscriptionDownloadManager*> answers_;
};

TEST_F(SubscriptionDownloadManagerGetterTest, WaitersAnswerWhenTheDefaultProfileArrives) {
  RunGetter();
  RunGetter();
  EXPECT_TRUE(answers_.empty());

  // Another profile first: still waiting.
  ASSERT_TRUE(profile_manager_->GetProfile(user_data_.GetPath().Append("Profile 1")));
  EXPECT_TRUE(answers_.empty());

  Profile* default_profile =
      profile_manager_->GetProfile(user_data_.GetPath().Append(ProfileManager::kInitialProfile));
  ASSERT_TRUE(default_profile);
  AdBlockSubscriptionDownloadManager* manager =
      AdBlockSubscriptionDownloadManagerFactory::GetForBrowserContext(default_profile);
  ASSERT_TRUE(manager);
  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_EQ(answers_[0], manager);
  EXPECT_EQ(answers_[1], manager);

  // Once it is loaded, the answer comes at once; later profiles add nothing.
  RunGetter();
  ASSERT_EQ(answers_.size(), 3u);
  EXPECT_EQ(answers_[2], manager);
  ASSERT_TRUE(profile_manager_->GetProfile(user_data_.GetPath().Append("Profile 2")));
  EXPECT_EQ(answers_.size(), 3u);
}

TEST_F(SubscriptionDownloadManagerGetterTest, AWaiterGoesUnansweredWithTheProfileManager) {
  RunGetter();
  profile_manager_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(answers_.empty());
  // No profile manager at all: nothing to wait on.
  GetSubscriptionDownloadManagerOfDefaultProfile(
      nullptr, base::BindOnce([](base::WeakPtr<AdBlockSubscriptionDownloadManager>) {
        ADD_FAILURE() << "answered without a profile manager";
      }));
}

}  // namespace
}  // namespace zelko
