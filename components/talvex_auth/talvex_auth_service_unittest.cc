/*
 * Runs the auth services against a real identity manager and a local token endpoint, so the tests
 * can count the requests that go out. SignIn() changes the account, Token() asks for a token and
 * waits for it, and the endpoint's request list shows whether the answer came from the cache, a
 * back-off or the network. The request counts add up within a test, so each expected number
 * depends on the asks before it.
 */
#include "components/talvex_auth/talvex_auth_service.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_auth {
namespace {

// Notes what a service told it, in order.
class RecordingObserver : public TalvexAuthService::Observer {
 public:
  // Records the email as read from the service during the call, which shows that the new account
  // is already in place when observers hear of it.
  void OnAccountChanged(TalvexAuthService* service) override {
    events.push_back("changed:" + service->auth_manager()->account().email);
  }
  void OnAccountServiceShutdown(TalvexAuthService* service) override {
    events.push_back("shutdown");
  }
  std::vector<std::string> events;
};

class TalvexAuthServiceTest : public testing::Test {
 protected:
  // A failed start ends the setup, and gtest then skips the test body, which would otherwise use a
  // null identity_.
  void SetUp() override {
    ASSERT_TRUE(endpoint_.Start());
    identity_ = std::make_unique<signin::IdentityManager>(
        network::NetworkURLLoaderFactory::Create(), endpoint_.token_url());
  }

  // Take() runs the loop until the callback has delivered, so cached and fetched tokens both read
  // as a plain return value. An empty string means that no token was had.
  std::string Token(TalvexAuthService& service, bool force = false) {
    base::test::TestFuture<std::string> token;
    service.auth_manager()->RequestAccessToken(token.GetCallback(), force);
    return token.Take();
  }

  // The refresh token is stored before the account becomes primary, so whoever reacts to the
  // account change can already request a token for it.
  void SignIn(const std::string& id, const std::string& email, const std::string& refresh) {
    identity_->UpdateCredentials(id, refresh);
    identity_->SetPrimaryAccount({id, "obfuscated-" + id, email});
  }

  // Declared first so that it is destroyed last: the server and the identity manager need its task
  // runners until they are gone.
  base::test::TaskEnvironment task_environment_;
  signin::TokenEndpointTestServer endpoint_;
  std::unique_ptr<signin::IdentityManager> identity_;
};

TEST_F(TalvexAuthServiceTest, FollowsTheSignedInAccountAndTellsItsObservers) {
  SignIn("acct-1", "first@example.test", "refresh-1");
  TalvexReferralsAuthService service(identity_.get(), nullptr);
  EXPECT_EQ("talvex_referrals", service.scope());
  // Construction alone neither reads the account nor makes the manager ready; Initialize() does
  // both.
  EXPECT_FALSE(service.auth_manager()->is_ready());
  service.Initialize();
  // The account signed in before the service started is its account.
  EXPECT_TRUE(service.auth_manager()->is_ready());
  EXPECT_EQ("acct-1", service.auth_manager()->account().account_id);
  EXPECT_EQ("obfuscated-acct-1", service.auth_manager()->account().gaia);

  RecordingObserver observer;
  service.AddObserver(&observer);
  service.AddObserver(&observer);  // Refused: heard once.
  SignIn("acct-2", "second@example.test", "refresh-2");
  // An empty account is a sign-out. Observers hear it as a change too, with an empty email, hence
  // the bare "changed:" below.
  identity_->SetPrimaryAccount({});
  service.Shutdown();
  EXPECT_EQ((std::vector<std::string>{"changed:second@example.test", "changed:", "shutdown"}),
            observer.events);
  EXPECT_TRUE(service.auth_manager()->account().IsEmpty());
  // After shutdown the identity manager's changes no longer reach it.
  SignIn("acct-3", "third@example.test", "refresh-3");
  EXPECT_EQ(3u, observer.events.size());
  // Shutdown() leaves the observer list as it is, and the observer, declared after the service, is
  // destroyed before it, so it has to be removed here.
  service.RemoveObserver(&observer);
}

TEST_F(TalvexAuthServiceTest, TokensOfTheScopeAreCachedRefreshedOnDemandAndBackedOffAfterARefusal) {
  endpoint_.SetGrant("refresh-1", {"access-1", 3600});
  SignIn("acct-1", "first@example.test", "refresh-1");
  TalvexReferralsAuthService service(identity_.get(), nullptr);
  service.Initialize();

  EXPECT_EQ("access-1", Token(service));
  ASSERT_EQ(1u, endpoint_.requests().size());
  EXPECT_EQ("talvex_referrals", endpoint_.requests()[0].scope);
  EXPECT_TRUE(service.auth_manager()->IsTokenValid());
  EXPECT_EQ("talvex_referrals", service.auth_manager()->token_info().scope);
  EXPECT_EQ("access-1", service.auth_manager()->token_info().access_token);
  // Valid: no second request, unless forced.
  EXPECT_EQ("access-1", Token(service));
  EXPECT_EQ(1u, endpoint_.requests().size());
  // The endpoint now has a new token, but the service keeps handing out access-1 until an ask is
  // forced; the count then goes from 1 to 2.
  endpoint_.SetGrant("refresh-1", {"access-2", 3600});
  EXPECT_EQ("access-2", Token(service, /*force=*/true));
  EXPECT_EQ(2u, endpoint_.requests().size());

  // Refused: empty, and the next ask waits out the back-off without a request.
  endpoint_.FailAllWith(400);
  // Forced because access-2 is still cached and would otherwise be returned without asking. The
  // refusal also drops that cached token.
  EXPECT_EQ("", Token(service, /*force=*/true));
  EXPECT_FALSE(service.auth_manager()->IsTokenValid());
  EXPECT_EQ(3u, endpoint_.requests().size());
  EXPECT_EQ("", Token(service));
  EXPECT_EQ(3u, endpoint_.requests().size());

  // Signed out: nothing to ask for.
  identity_->SetPrimaryAccount({});
  EXPECT_EQ("", Token(service));
  EXPECT_EQ(3u, endpoint_.requests().size());
}

// Only refused credentials are a credentials error (the user must sign in
// again); signing the same account in anew clears it and asks at once.
TEST_F(TalvexAuthServiceTest, RefusedCredentialsAreACredentialsErrorUntilTheAccountSignsInAgain) {
  SignIn("acct-1", "first@example.test", "refresh-1");
  TalvexReferralsAuthService service(identity_.get(), nullptr);
  service.Initialize();
  // The first three grants all fail and give an empty token, but only status 400 with
  // "invalid_grant" counts as a credentials error. A 503 or 403 leaves the flag unset.
  const struct {
    const char* name;
    signin::TokenEndpointTestServer::Grant grant;
    bool credentials_error;
  } kCases[] = {
      {"refused", {"", 0, "", 400, "invalid_grant"}, true},
      {"server down", {"", 0, "", 503, ""}, false},
      {"other error", {"", 0, "", 403, "rate_limited"}, false},
      {"granted", {"access-1", 3600}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    endpoint_.SetGrant("refresh-1", c.grant);
    // The same account signing in again lifts the wait after a refusal.
    SignIn("acct-1", "first@example.test", "refresh-1");
    EXPECT_FALSE(service.auth_manager()->HasCredentialsError());
    // Taken anew in each round because requests add up over the cases. Exactly one more shows that
    // the previous round's refusal no longer holds the ask back.
    const size_t asked = endpoint_.requests().size();
    // The failing grants carry an empty access token, so one comparison serves both refusals and
    // the granted case.
    EXPECT_EQ(c.grant.access_token, Token(service, /*force=*/true));
    EXPECT_EQ(asked + 1, endpoint_.requests().size());
    EXPECT_EQ(c.credentials_error, service.auth_manager()->HasCredentialsError());
  }
  // Another account starts without one.
  endpoint_.SetGrant("refresh-1", {"", 0, "", 400, "invalid_grant"});
  // The last case left access-1 cached and no back-off running, so a forced ask is enough to reach
  // the endpoint and be refused.
  EXPECT_EQ("", Token(service, /*force=*/true));
  EXPECT_TRUE(service.auth_manager()->HasCredentialsError());
  SignIn("acct-2", "second@example.test", "refresh-2");
  EXPECT_FALSE(service.auth_manager()->HasCredentialsError());
}

TEST_F(TalvexAuthServiceTest, AnotherAccountDropsTheOldTokenAndItsAsksShareOneRequest) {
  endpoint_.SetGrant("refresh-1", {"access-1", 3600});
  endpoint_.SetGrant("refresh-2", {"access-2", 3600});
  SignIn("acct-1", "first@example.test", "refresh-1");
  TalvexUnblockerAuthService service(identity_.get(), nullptr);
  service.Initialize();
  EXPECT_EQ("access-1", Token(service));

  // Two asks while the request is in flight share it.
  base::test::TestFuture<std::string> first;
  base::test::TestFuture<std::string> second;
  // The switch drops access-1 at once, before any request for the new account has been made.
  SignIn("acct-2", "second@example.test", "refresh-2");
  EXPECT_FALSE(service.auth_manager()->IsTokenValid());
  // Both asks are made before the loop runs again, so the second finds the first still in flight
  // and waits for the same answer.
  service.auth_manager()->RequestAccessToken(first.GetCallback(), false);
  service.auth_manager()->RequestAccessToken(second.GetCallback(), false);
  EXPECT_EQ("access-2", first.Take());
  EXPECT_EQ("access-2", second.Take());
  // One request for the first account and one shared by both asks of the second; without sharing
  // there would be three.
  EXPECT_EQ(2u, endpoint_.requests().size());
  EXPECT_EQ("talvex_unblocker", endpoint_.requests()[1].scope);
  EXPECT_EQ("refresh-2", endpoint_.requests()[1].refresh_token);
}

}  // namespace
}  // namespace talvex_auth
