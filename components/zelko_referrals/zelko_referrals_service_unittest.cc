/*
 * Checks the start rules of the referral service against a fake delegate: no start without a
 * delegate, a single start however often it is asked, and the fallback for an empty key. It looks
 * only at immediate effects and never waits for the file read that Start posts.
 */
#include "components/zelko_referrals/zelko_referrals_service.h"

#include "base/functional/bind.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace zelko_referrals {
namespace {

class FakeDelegate : public ZelkoReferralsService::Delegate {
 public:
  explicit FakeDelegate(int* destroyed) : destroyed_(destroyed) {}
  ~FakeDelegate() override { ++*destroyed_; }

  base::FilePath GetUserDataDirectory() override { return base::FilePath("/tmp"); }
  bool IsAccountServiceReady() override { return true; }
  bool IsAuthenticated() override { return true; }
  std::string GetAccountToken() override { return "token"; }
  bool IsAccountTokenValid() override { return true; }
  // Can drop the callback, since the fake claims a valid signed-in token and the service then
  // doesn't ask for another.
  void RequestAccessToken(base::OnceCallback<void(std::string)> callback) override {}
  std::string GetAccountId() override { return "someone@example.com"; }
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() override {
    return nullptr;
  }
  // Counts requests for the source, not runs of the callback it returns; Start asks once each time
  // it gets past its guard.
  base::RepeatingCallback<base::Time()> GetFirstRunTimeSource() override {
    ++time_reads_;
    return base::BindRepeating(
        [] { return base::Time::FromSecondsSinceUnixEpoch(1'700'000'000); });
  }

  int time_reads_ = 0;

 private:
  int* destroyed_;
};

TEST(ZelkoReferralsServiceTest, StartsOnceAndOnlyWithADelegate) {
  // Declared first, so it exists when Start posts to the thread pool and is destroyed after the
  // service.
  base::test::TaskEnvironment task_environment;
  TestingPrefServiceSimple local_state;
  ZelkoReferralsService::RegisterLocalStatePrefs(local_state.registry());
  // Outlives the service, whose delegate counts into it when it goes.
  int destroyed = 0;
  ZelkoReferralsService service(local_state, "", "osx-kv");
  // An empty key falls back to the built-in one.
  EXPECT_FALSE(service.api_key().empty());
  EXPECT_EQ("osx-kv", service.platform());
  service.Start();
  EXPECT_FALSE(service.started());

  service.SetDelegate(std::make_unique<FakeDelegate>(&destroyed));
  // Replacing the delegate destroys the previous one.
  service.SetDelegate(std::make_unique<FakeDelegate>(&destroyed));
  // Only the first fake is gone; the second lives until the service is destroyed.
  EXPECT_EQ(1, destroyed);
  auto* delegate = static_cast<FakeDelegate*>(service.delegate());
  service.Start();
  service.Start();
  EXPECT_TRUE(service.started());
  EXPECT_EQ(1, delegate->time_reads_);
  EXPECT_EQ(base::Time::FromSecondsSinceUnixEpoch(1'700'000'000), service.first_run_time());

  ZelkoReferralsService keyed(local_state, "from-environment", "osx-kv");
  EXPECT_EQ("from-environment", keyed.api_key());
}

}  // namespace
}  // namespace zelko_referrals
