/*
 * Checks how the status manager judges the primary account's enrolment, when it plans its next
 * refresh and what it stores in preferences. The schedule tests share a fixture whose clock,
 * preferences and identity manager outlive the managers built on them, so a test usually arranges
 * sign-in and the stored refresh time before it makes a manager. The last test runs on real time
 * against a loopback token server and follows one refresh from the token request to the updated
 * account information.
 */
#include "browser/safe_browsing/advanced_protection_status_manager.h"

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/signin/id_token_parser.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace safe_browsing {
namespace {

// The tests expect sample 1 (not enrolled) or 2 (enrolled) when a manager is made, and 3 (not
// enrolled) or 4 (enrolled) when the status changes later.
constexpr char kHistogram[] = "SafeBrowsing.AdvancedProtection.Enabled";

// Both values of `enrolled` give the same account id, so two calls describe one account whose
// enrolment differs. The tests name that id again, as "acct", when they add credentials or remove
// the account.
signin::AccountInfo Account(bool enrolled) {
  signin::AccountInfo info;
  info.account_id = "acct";
  info.gaia = "gaia";
  info.email = "user@example.test";
  info.is_under_advanced_protection = enrolled;
  return info;
}

// Gives the text form the preference holds: whole microseconds since the Windows epoch, in
// decimal. One second after the epoch becomes "1000000". Tests both write this form and compare
// against it, so it has to match what the manager reads and writes.
std::string StoredTime(base::Time time) {
  return base::NumberToString(time.ToDeltaSinceWindowsEpoch().InMicroseconds());
}

// The refresh schedule under mock time; the identity manager has no token
// endpoint, so refreshes it starts fail at once.
class AdvancedProtectionScheduleTest : public testing::Test {
 protected:
  AdvancedProtectionScheduleTest() {
    AdvancedProtectionStatusManager::RegisterProfilePrefs(prefs_.registry());
  }

  // The account information goes in first, so the enrolment flag is already on record when the
  // account becomes primary.
  void SignIn(bool enrolled) {
    identity_.UpdateAccountInfo(Account(enrolled));
    identity_.SetPrimaryAccount(Account(enrolled));
  }

  // The manager gets plain pointers to the fixture's members and so must be destroyed before the
  // fixture is. Each call starts from whatever the preferences hold at that moment, much like a
  // browser restart.
  std::unique_ptr<AdvancedProtectionStatusManager> Make() {
    return std::make_unique<AdvancedProtectionStatusManager>(
        &prefs_, &identity_, AdvancedProtectionStatusManager::kMinimumRefreshDelay);
  }

  // Declared first so that the mock clock and task runner exist before the other members are built
  // and go away after them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple prefs_;
  signin::IdentityManager identity_;
};

TEST_F(AdvancedProtectionScheduleTest, WithoutAStoredRefreshTheFirstComesAMinuteAfterStart) {
  for (bool enrolled : {false, true}) {
    SCOPED_TRACE(enrolled);
    SignIn(enrolled);
    // Made anew in each pass and before the manager, so it sees exactly the one startup sample of
    // that pass.
    base::HistogramTester histograms;
    auto manager = Make();
    EXPECT_EQ(enrolled, manager->IsUnderAdvancedProtection());
    histograms.ExpectUniqueSample(kHistogram, enrolled ? 2 : 1, 1);
    ASSERT_TRUE(manager->IsRefreshScheduledForTesting());
    EXPECT_EQ(base::Minutes(1), manager->GetNextRefreshDelayForTesting());
    manager->Shutdown();
  }
}

// The expected delay is one day minus the age of the stored refresh, but at least a minute: 24 h -
// 2 h gives 22 h, while an age of 23 h 59 min 30 s leaves 30 s, which is raised to a minute. A
// time in the future also gives a minute, not the 25 h that plain subtraction would.
TEST_F(AdvancedProtectionScheduleTest, AStoredRefreshSchedulesTheNextADayLater) {
  SignIn(true);
  struct Case {
    const char* name;
    base::TimeDelta age;
    base::TimeDelta expected;
  } cases[] = {
      {"two hours old", base::Hours(2), base::Hours(22)},
      {"nearly a day old", base::Hours(23) + base::Minutes(59) + base::Seconds(30),
       base::Minutes(1)},
      {"in the future", -base::Hours(1), base::Minutes(1)},
      {"over a day old", base::Days(2), base::Minutes(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mock clock does not move between this write and the manager's read, so the delays can be
    // compared exactly.
    prefs_.SetString(AdvancedProtectionStatusManager::kLastRefreshPref,
                     StoredTime(base::Time::Now() - c.age));
    auto manager = Make();
    ASSERT_TRUE(manager->IsRefreshScheduledForTesting());
    EXPECT_EQ(c.expected, manager->GetNextRefreshDelayForTesting());
    manager->Shutdown();
  }
  // Not enrolled with a stored time: nothing to confirm, no timer.
  SignIn(false);
  prefs_.SetString(AdvancedProtectionStatusManager::kLastRefreshPref,
                   StoredTime(base::Time::Now()));
  // The stored time makes the difference: without one, the first test expects a timer even for an
  // account that is not enrolled.
  EXPECT_FALSE(Make()->IsRefreshScheduledForTesting());
}

TEST_F(AdvancedProtectionScheduleTest, AccountNotificationsConfirmTheStatus) {
  auto manager = Make();
  EXPECT_FALSE(manager->IsRefreshScheduledForTesting());  // Not signed in.
  // Created after the manager, so the startup sample is not counted and what follows comes from
  // account notifications.
  base::HistogramTester histograms;
  SignIn(true);
  EXPECT_TRUE(manager->IsUnderAdvancedProtection());
  histograms.ExpectBucketCount(kHistogram, 4, 1);
  EXPECT_EQ(base::Time::Now(), manager->last_refresh_for_testing());
  EXPECT_EQ(StoredTime(base::Time::Now()),
            prefs_.GetString(AdvancedProtectionStatusManager::kLastRefreshPref));
  EXPECT_EQ(base::Days(1), manager->GetNextRefreshDelayForTesting());

  // Another account's information changes nothing.
  signin::AccountInfo other = Account(false);
  // This account differs from the primary one in its id and its enrolment flag, so a manager that
  // did not compare ids would drop the enrolment here.
  other.account_id = "other";
  identity_.UpdateAccountInfo(other);
  EXPECT_TRUE(manager->IsUnderAdvancedProtection());

  // Signing out ends the enrolment and the daily refresh.
  identity_.SetPrimaryAccount({});
  EXPECT_FALSE(manager->IsUnderAdvancedProtection());
  histograms.ExpectBucketCount(kHistogram, 3, 1);
  EXPECT_FALSE(manager->IsRefreshScheduledForTesting());

  // The primary account's information removed: not enrolled.
  SignIn(true);
  EXPECT_TRUE(manager->IsUnderAdvancedProtection());
  identity_.RemoveAccount("acct");
  EXPECT_FALSE(manager->IsUnderAdvancedProtection());
  manager->Shutdown();
}

TEST_F(AdvancedProtectionScheduleTest, ATransientTokenErrorRetriesInFiveMinutes) {
  SignIn(false);
  identity_.UpdateCredentials("acct", "refresh");
  auto manager = Make();
  // The refresh a minute after start fails to connect (no endpoint here).
  task_environment_.FastForwardBy(base::Minutes(1));
  // Lets remaining work of the failed refresh finish without moving the clock, so the retry delay
  // still reads as the full five minutes.
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(manager->IsRefreshScheduledForTesting());
  EXPECT_EQ(base::Minutes(5), manager->GetNextRefreshDelayForTesting());
  manager->Shutdown();
  EXPECT_FALSE(manager->IsRefreshScheduledForTesting());
}

// The refresh against the loopback identity provider: the identity token's
// flags decide, through the account information.
TEST(AdvancedProtectionRefreshTest, TheIdentityTokenSaysWhetherTheAccountIsEnrolled) {
  // Runs on real time, because the answers come over a real loopback connection that a mock clock
  // would not wait for.
  base::test::TaskEnvironment task_environment;
  signin::TokenEndpointTestServer endpoint;
  ASSERT_TRUE(endpoint.Start());
  TestingPrefServiceSimple prefs;
  AdvancedProtectionStatusManager::RegisterProfilePrefs(prefs.registry());
  signin::IdentityManager identity(network::NetworkURLLoaderFactory::Create(),
                                   endpoint.token_url());
  identity.SetPrimaryAccount(Account(false));
  identity.UpdateCredentials("acct", "refresh");
  endpoint.SetGrant("refresh", {"access", 3600,
                                signin::TokenEndpointTestServer::MakeIdToken(
                                    {signin::kAdvancedProtectionServiceFlag})});
  // A delay of one millisecond replaces the usual minimum, which would make this test wait a
  // minute on the real clock.
  AdvancedProtectionStatusManager manager(&prefs, &identity, base::Milliseconds(1));
  EXPECT_FALSE(manager.IsUnderAdvancedProtection());
  // Polls until the status flips, and gives up after 2000 rounds of 2 ms, at least four seconds.
  // The sleep leaves time for the network exchange between runs of the loop.
  for (int i = 0; i < 2000 && !manager.IsUnderAdvancedProtection(); ++i) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(2));
  }
  EXPECT_TRUE(manager.IsUnderAdvancedProtection());
  ASSERT_EQ(1u, endpoint.requests().size());
  EXPECT_EQ(AdvancedProtectionStatusManager::kOAuthLoginScope, endpoint.requests()[0].scope);
  // The lookup key is built as not enrolled, so a true flag in the result must come from the
  // stored account information.
  ASSERT_TRUE(identity.FindExtendedAccountInfo(Account(false)));
  EXPECT_TRUE(identity.FindExtendedAccountInfo(Account(false))->is_under_advanced_protection);
  EXPECT_FALSE(prefs.GetString(AdvancedProtectionStatusManager::kLastRefreshPref).empty());
  manager.Shutdown();
}

}  // namespace
}  // namespace safe_browsing
