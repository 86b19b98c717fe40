#include "components/talvex_unblocker/talvex_unblocker_service.h"

#include <memory>
#include <optional>
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_auth/talvex_auth_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_unblocker {
namespace {

constexpr char kServer[] = "https://sg.unblocker.test:8443";

net::AuthChallengeInfo Challenge(const std::string& challenger, bool is_proxy = true) {
  net::AuthChallengeInfo info;
  info.is_proxy = is_proxy;
  info.challenger = url::Origin::Create(GURL(challenger));
  info.scheme = "basic";
  info.realm = "unblocker";
  return info;
}

class TalvexUnblockerServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(endpoint_.Start());
    prefs_.registry()->RegisterBooleanPref(kEnabledPref, true);
    prefs_.registry()->RegisterStringPref(kServerPref, "SG Singapore");
    prefs_.registry()->RegisterListPref(kServerListPref);
    base::Value::List servers;
    servers.Append(base::Value::Dict().Set("name", "DE Frankfurt").Set("host", "de.unblocker.test"));
    servers.Append(base::Value::Dict()
                       .Set("name", "SG Singapore")
                       .Set("host", "sg.unblocker.test")
                       .Set("port", 8443));
    prefs_.SetList(kServerListPref, std::move(servers));
    identity_ = std::make_unique<signin::IdentityManager>(
        network::NetworkURLLoaderFactory::Create(), endpoint_.token_url());
    auth_ = std::make_unique<talvex_auth::TalvexUnblockerAuthService>(identity_.get(), &prefs_);
    auth_->Initialize();
  }

  void TearDown() override {
    if (service_) service_->Shutdown();
    auth_->Shutdown();
  }

  void SignIn(const std::string& access_token, int expires_in = 3600) {
    endpoint_.SetGrant("refresh-1", {access_token, expires_in});
    identity_->UpdateCredentials("acct-1", "refresh-1");
    identity_->SetPrimaryAccount({"acct-1", "obfuscated", "user@example.test"});
  }

  TalvexUnblockerService& Service() {
    if (!service_) {
      service_ = std::make_unique<TalvexUnblockerService>(&prefs_, auth_.get());
    }
    return *service_;
  }

  // Whether the service took `info`, and what it answered (run until it
  // did).
  struct Outcome {
    bool taken = false;
    std::optional<net::AuthCredentials> answer;
  };
  Outcome Offer(const net::AuthChallengeInfo& info) {
    base::test::TestFuture<const std::optional<net::AuthCredentials>&> answered;
    Outcome outcome;
    outcome.taken = Service().HandleProxyAuthChallenge(info, 7, answered.GetCallback());
    if (outcome.taken) {
      outcome.answer = answered.Get();
    }
    return outcome;
  }

  base::test::TaskEnvironment task_environment_;
  signin::TokenEndpointTestServer endpoint_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<signin::IdentityManager> identity_;
  std::unique_ptr<talvex_auth::TalvexUnblockerAuthService> auth_;
  std::unique_ptr<TalvexUnblockerService> service_;
};

TEST_F(TalvexUnblockerServiceTest, TheChosenServerIsTheEntryNamedByTheChoice) {
  EXPECT_EQ("sg.unblocker.test:8443", Service().GetSelectedServerHostPort());
  // No port: the TLS port.
  prefs_.SetString(kServerPref, "DE Frankfurt");
  EXPECT_EQ("de.unblocker.test:443", Service().GetSelectedServerHostPort());
  prefs_.SetString(kServerPref, "Nowhere");
  EXPECT_EQ(std::nullopt, Service().GetSelectedServerHostPort());
}

TEST_F(TalvexUnblockerServiceTest, TakesOnlyTheChosenServersProxyChallengesOverTls) {
  SignIn("abcdefgh");
  struct Case {
    const char* name;
    bool enabled;
    net::AuthChallengeInfo info;
  } cases[] = {
      {"unblocker off", false, Challenge(kServer)},
      {"a web server's challenge", true, Challenge(kServer, /*is_proxy=*/false)},
      {"another proxy", true, Challenge("https://other.unblocker.test:8443")},
      {"the chosen host on another port", true, Challenge("https://sg.unblocker.test:443")},
      {"another listed server", true, Challenge("https://de.unblocker.test:443")},
      {"the chosen server in the clear", true, Challenge("http://sg.unblocker.test:8443")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_.SetBoolean(kEnabledPref, c.enabled);
    EXPECT_FALSE(Offer(c.info).taken);
  }
  // Nothing was worth a token.
  EXPECT_TRUE(endpoint_.requests().empty());
  prefs_.SetBoolean(kEnabledPref, true);
  EXPECT_TRUE(Offer(Challenge(kServer)).taken);
}

TEST_F(TalvexUnblockerServiceTest, AnswersWithTheTokensHalves) {
  SignIn("abcdefgh");
  // No token held yet: a fresh one is asked for.
  Outcome first = Offer(Challenge(kServer));
  ASSERT_TRUE(first.taken);
  ASSERT_TRUE(first.answer);
  EXPECT_EQ(net::AuthCredentials("abcd", "efgh"), *first.answer);
  ASSERT_EQ(1u, endpoint_.requests().size());
  EXPECT_EQ("talvex_unblocker", endpoint_.requests()[0].scope);
  // Held and valid for long: answered from it, no new request.
  Outcome second = Offer(Challenge(kServer));
  EXPECT_EQ(net::AuthCredentials("abcd", "efgh"), second.answer);
  EXPECT_EQ(1u, endpoint_.requests().size());
}

TEST_F(TalvexUnblockerServiceTest, ATokenAboutToExpireIsRenewedFirst) {
  // Valid for 5 s: too short to send.
  SignIn("short-lived", 5);
  ASSERT_TRUE(Offer(Challenge(kServer)).answer);
  endpoint_.SetGrant("refresh-1", {"renewed!", 3600});
  Outcome renewed = Offer(Challenge(kServer));
  EXPECT_EQ(net::AuthCredentials("rene", "wed!"), renewed.answer);
  EXPECT_EQ(2u, endpoint_.requests().size());
}

TEST_F(TalvexUnblockerServiceTest, ATakenChallengeWithoutATokenIsCancelledNotLeftWaiting) {
  struct Case {
    const char* name;
    bool signed_in;
    int endpoint_status;
  } cases[] = {
      {"nobody signed in", false, 0},
      {"the token refused", true, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service_.reset();
    if (c.signed_in) {
      SignIn("unused");
      endpoint_.FailAllWith(c.endpoint_status);
    }
    Outcome outcome = Offer(Challenge(kServer));
    EXPECT_TRUE(outcome.taken);
    EXPECT_FALSE(outcome.answer);
  }
}

TEST_F(TalvexUnblockerServiceTest, ShuttingDownCancelsTheChallengesWaitingForAToken) {
  SignIn("never-arrives");
  endpoint_.HangAll();
  base::test::TestFuture<const std::optional<net::AuthCredentials>&> answered;
  ASSERT_TRUE(Service().HandleProxyAuthChallenge(Challenge(kServer), 1, answered.GetCallback()));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(answered.IsReady());
  Service().Shutdown();
  EXPECT_FALSE(answered.Get());
}

}  // namespace
}  // namespace talvex_unblocker
