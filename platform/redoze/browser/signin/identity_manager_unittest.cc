/*
 * Runs the identity manager against a local token endpoint over real HTTP and checks both what
 * callers hear and what the endpoint saw. The first fixture hands credentials over directly and
 * tests access token fetching, caching and failures; the second signs in with a password and
 * follows the account through replacement and sign-out. The plain tests at the end need no server:
 * they cover stored account information with its observers, and the identity token parser.
 * Counting the endpoint's requests is how the tests tell a cached answer from a fetched one.
 */
#include "redoze/browser/signin/identity_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/signin/access_token_fetcher.h"
#include "redoze/browser/signin/id_token_parser.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace signin {
namespace {

using Answer = base::test::TestFuture<AuthError, AccessTokenInfo>;

class IdentityManagerTokenTest : public testing::Test {
 protected:
  // The primary account is set without a refresh token, so each test decides through
  // UpdateCredentials() whether the account can fetch anything. A failed ASSERT here keeps the
  // test body from running.
  void SetUp() override {
    ASSERT_TRUE(endpoint_.Start());
    manager_ = std::make_unique<IdentityManager>(network::NetworkURLLoaderFactory::Create(),
                                                 endpoint_.token_url());
    manager_->SetPrimaryAccount({"acct-1", "gaia-1", "user@example.test"});
  }

  // Fetches and waits for the answer.
  std::pair<AuthError, AccessTokenInfo> Fetch(const std::string& account,
                                              const ScopeSet& scopes) {
    Answer answer;
    // The fetcher has to stay in scope until Take() returns: destroying it cancels the request,
    // and the wait would then get no answer.
    std::unique_ptr<AccessTokenFetcher> fetcher =
        manager_->CreateAccessTokenFetcherForAccount(account, "test", scopes,
                                                     answer.GetCallback());
    auto [error, info] = answer.Take();
    return {error, info};
  }

  // Members are destroyed in reverse order: the manager goes first, then the endpoint, and the
  // task environment they both run on goes last.
  base::test::TaskEnvironment task_environment_;
  TokenEndpointTestServer endpoint_;
  std::unique_ptr<IdentityManager> manager_;
};

// Follows one token through its life: fetched, served from the cache, refused and replaced, then
// dropped with its credentials. The request count rises only where the endpoint is really asked:
// 1, 2 for the other scope set, 3 after the refusal.
TEST_F(IdentityManagerTokenTest, ARefreshTokenBecomesAnAccessTokenThatIsThenCached) {
  endpoint_.SetGrant("refresh-1", {"access-1", 3600, TokenEndpointTestServer::MakeIdToken({})});
  manager_->UpdateCredentials("acct-1", "refresh-1");
  auto [error, info] = Fetch("acct-1", {"scope/b", "scope/a"});
  EXPECT_EQ(AuthError::NONE, error.state());
  EXPECT_EQ("access-1", info.token);
  // The grant lasts 3600 seconds, which is 60 minutes; asking for more than 59 leaves a minute for
  // the time the test itself takes.
  EXPECT_GT(info.expiration_time, base::Time::Now() + base::Minutes(59));
  EXPECT_FALSE(info.id_token.empty());
  ASSERT_EQ(1u, endpoint_.requests().size());
  EXPECT_EQ("refresh-1", endpoint_.requests()[0].refresh_token);
  // The scopes were passed as b, a. ScopeSet is a sorted set, so they are sent in sorted order,
  // and the same scopes in another order find the same cache entry.
  EXPECT_EQ("scope/a scope/b", endpoint_.requests()[0].scope);
  EXPECT_EQ("application/x-www-form-urlencoded", endpoint_.requests()[0].content_type);
  EXPECT_FALSE(endpoint_.requests()[0].had_cookie);

  // Cached: no second request. Another scope set is another token.
  EXPECT_EQ("access-1", Fetch("acct-1", {"scope/a", "scope/b"}).second.token);
  EXPECT_EQ(1u, endpoint_.requests().size());
  // {"scope/a"} is a subset of the cached set but a different key, so the endpoint is asked again.
  // It still holds the same grant and hands out "access-1" once more.
  EXPECT_EQ("access-1", Fetch("acct-1", {"scope/a"}).second.token);
  EXPECT_EQ(2u, endpoint_.requests().size());

  // A refused token is dropped; the next request fetches a fresh one.
  endpoint_.SetGrant("refresh-1", {"access-2", 3600});
  // The token passed must equal the cached one for the entry to go. The entry for {"scope/a"} is
  // separate and stays.
  manager_->RemoveAccessTokenFromCache("acct-1", {"scope/a", "scope/b"}, "access-1");
  EXPECT_EQ("access-2", Fetch("acct-1", {"scope/a", "scope/b"}).second.token);
  EXPECT_EQ(3u, endpoint_.requests().size());

  // Signing the credentials out drops the cache with them.
  manager_->UpdateCredentials("acct-1", std::string());
  // This scope set was still cached with "access-1" a moment ago. The error, with the count still
  // at 3, shows that the cached token went with the refresh token and that no request was sent.
  EXPECT_EQ(AuthError::USER_NOT_SIGNED_UP, Fetch("acct-1", {"scope/a"}).first.state());
  EXPECT_EQ(3u, endpoint_.requests().size());
}

// Checks that each kind of failure reaches the callback as its own error state with an empty
// token, and that IsTransientError() tells the ones worth retrying from the rest.
TEST_F(IdentityManagerTokenTest, FailuresAreErrorValues) {
  // No credentials: no request at all.
  EXPECT_EQ(AuthError::USER_NOT_SIGNED_UP, Fetch("acct-1", {"s"}).first.state());
  // An empty account id is treated as any account without credentials.
  EXPECT_EQ(AuthError::USER_NOT_SIGNED_UP, Fetch("", {"s"}).first.state());
  EXPECT_TRUE(endpoint_.requests().empty());

  struct Case {
    const char* name;
    TokenEndpointTestServer::Grant grant;
    AuthError::State expected;
  };
  // The first three rows are error answers with an HTTP status. The last two carry a token without
  // a lifetime and a lifetime without a token; neither is usable, so both count as an unreadable
  // answer.
  const Case cases[] = {
      {"refused credentials", {"", 0, "", 400, "invalid_grant"}, AuthError::INVALID_GAIA_CREDENTIALS},
      {"other error", {"", 0, "", 403, "rate_limited"}, AuthError::SERVICE_ERROR},
      {"server down", {"", 0, "", 503, ""}, AuthError::SERVICE_UNAVAILABLE},
      {"no expiry", {"tok", 0}, AuthError::UNEXPECTED_SERVICE_RESPONSE},
      {"empty token", {"", 100}, AuthError::UNEXPECTED_SERVICE_RESPONSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endpoint_.SetGrant("r", c.grant);
    // Setting the credentials again clears the account's cached tokens, so every row has to ask
    // the endpoint.
    manager_->UpdateCredentials("acct-1", "r");
    auto [error, info] = Fetch("acct-1", {"s"});
    EXPECT_EQ(c.expected, error.state());
    EXPECT_TRUE(info.token.empty());
    // Of the states expected in these rows, only SERVICE_UNAVAILABLE is transient; refused
    // credentials, the provider's own error and an unreadable answer are not.
    EXPECT_EQ(c.expected == AuthError::SERVICE_UNAVAILABLE, error.IsTransientError());
  }

  // Nobody listening: a transient connection failure.
  IdentityManager unreachable(network::NetworkURLLoaderFactory::Create(),
                              GURL("http://127.0.0.1:1/token"));
  // With no refresh token the answer would be USER_NOT_SIGNED_UP and no connection would be tried.
  unreachable.UpdateCredentials("acct-1", "r");
  Answer answer;
  auto fetcher = unreachable.CreateAccessTokenFetcherForAccount("acct-1", "test", {"s"},
                                                                answer.GetCallback());
  EXPECT_EQ(AuthError::CONNECTION_FAILED, std::get<0>(answer.Take()).state());
}

TEST_F(IdentityManagerTokenTest, ADestroyedFetcherNeverAnswers) {
  endpoint_.SetGrant("refresh-1", {"access-1", 3600});
  manager_->UpdateCredentials("acct-1", "refresh-1");
  bool answered = false;
  auto fetcher = manager_->CreateAccessTokenFetcherForAccount(
      "acct-1", "test", {"s"},
      base::BindOnce([](bool* answered, AuthError, AccessTokenInfo) { *answered = true; },
                     &answered));
  // The fetcher goes before the loop has run, so nothing it posted can have been delivered yet.
  // RunUntilIdle() then runs whatever is queued, and the flag must still be false.
  fetcher.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(answered);
}

// Writes each notification down as one string, so that a test can compare kind, account and order
// in a single check. An empty primary account gives "primary:", which stands for a sign-out; ":ap"
// marks advanced protection.
class AccountObserver : public IdentityManager::Observer {
 public:
  void OnPrimaryAccountChanged(const CoreAccountInfo& account) override {
    events.push_back("primary:" + account.account_id);
  }
  void OnExtendedAccountInfoUpdated(const AccountInfo& info) override {
    events.push_back("updated:" + info.account_id +
                     (info.is_under_advanced_protection ? ":ap" : ""));
  }
  void OnExtendedAccountInfoRemoved(const AccountInfo& info) override {
    events.push_back("removed:" + info.account_id);
  }
  std::vector<std::string> events;
};

using SignInAnswer = base::test::TestFuture<AuthError>;

// Signing in with a password at the token endpoint.
class IdentityManagerSignInTest : public testing::Test {
 protected:
  // The password holds an apostrophe and a space, so a successful sign-in also shows that form
  // escaping keeps such characters intact. No account is signed in at the start.
  void SetUp() override {
    ASSERT_TRUE(endpoint_.Start());
    endpoint_.AddAccount("sub-1", "ada@example.test", "ada's password");
    manager_ = std::make_unique<IdentityManager>(network::NetworkURLLoaderFactory::Create(),
                                                 endpoint_.token_url());
  }
  // Takes the manager as a parameter because some tests sign in on one of their own instead of
  // `manager_`. Take() runs the loop until the posted answer arrives.
  AuthError::State SignIn(IdentityManager& manager, const std::string& email,
                          const std::string& password) {
    SignInAnswer answer;
    manager.SignInWithPassword(email, password, answer.GetCallback());
    return answer.Take().state();
  }

  base::test::TaskEnvironment task_environment_;
  TokenEndpointTestServer endpoint_;
  std::unique_ptr<IdentityManager> manager_;
};

TEST_F(IdentityManagerSignInTest, APasswordSignInNamesTheAccountAndKeepsItsCredentials) {
  AccountObserver observer;
  manager_->AddObserver(&observer);
  EXPECT_EQ(AuthError::NONE, SignIn(*manager_, "ada@example.test", "ada's password"));
  EXPECT_EQ("sub-1", manager_->GetPrimaryAccountInfo().account_id);
  EXPECT_EQ("ada@example.test", manager_->GetPrimaryAccountInfo().email);
  EXPECT_TRUE(manager_->HasAccountWithRefreshToken("sub-1"));
  // A sign-in tells observers once, although it sets both credentials and account:
  // UpdateCredentials() notifies nobody.
  EXPECT_EQ((std::vector<std::string>{"primary:sub-1"}), observer.events);
  ASSERT_EQ(1u, endpoint_.requests().size());
  // Copied, as the token fetch further down sends the endpoint another request.
  const TokenEndpointTestServer::SeenRequest seen = endpoint_.requests()[0];
  EXPECT_EQ("password", seen.grant_type);
  EXPECT_EQ("ada@example.test", seen.username);
  EXPECT_TRUE(seen.had_password);
  // The address carries no query, so the e-mail address and password travelled in the body alone.
  EXPECT_EQ("", seen.query);
  EXPECT_EQ("application/x-www-form-urlencoded", seen.content_type);
  EXPECT_FALSE(seen.had_cookie);

  // The credentials it handed out give access tokens of any scope.
  Answer answer;
  auto fetcher = manager_->CreateAccessTokenFetcherForAccount("sub-1", "test", {"wallet"},
                                                              answer.GetCallback());
  auto [error, info] = answer.Take();
  EXPECT_EQ(AuthError::NONE, error.state());
  // The access token is good for the scope it was fetched for and for no other, hence the empty
  // account for "other".
  EXPECT_EQ("ada@example.test", endpoint_.AccountOfAccessToken(info.token, "wallet"));
  EXPECT_EQ("", endpoint_.AccountOfAccessToken(info.token, "other"));

  // Signing out drops them with the account.
  manager_->SignOut();
  EXPECT_FALSE(manager_->HasPrimaryAccount());
  EXPECT_FALSE(manager_->HasAccountWithRefreshToken("sub-1"));
  manager_->SignOut();  // nobody: nothing to tell
  // Two calls of SignOut() leave only one "primary:", because the second finds no primary account
  // and returns early.
  EXPECT_EQ((std::vector<std::string>{"primary:sub-1", "primary:"}), observer.events);
  // The observer is a local that dies before the fixture's manager, so it has to be removed here.
  manager_->RemoveObserver(&observer);
}

TEST_F(IdentityManagerSignInTest, RefusedAndFailedSignInsChangeNothing) {
  // Starts from a signed-in account, so that the failures below have something they could wrongly
  // replace.
  ASSERT_EQ(AuthError::NONE, SignIn(*manager_, "ada@example.test", "ada's password"));
  struct Case {
    const char* email;
    const char* password;
    AuthError::State expected;
  } const cases[] = {
      {"ada@example.test", "Ada's password", AuthError::INVALID_GAIA_CREDENTIALS},
      {"ada@example.test", "", AuthError::INVALID_GAIA_CREDENTIALS},
      {"eve@example.test", "ada's password", AuthError::INVALID_GAIA_CREDENTIALS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.email) + " " + c.password);
    EXPECT_EQ(c.expected, SignIn(*manager_, c.email, c.password));
    // The account signed in before stays, with its credentials.
    EXPECT_EQ("sub-1", manager_->GetPrimaryAccountInfo().account_id);
    EXPECT_TRUE(manager_->HasAccountWithRefreshToken("sub-1"));
  }
  endpoint_.FailAllWith(503);
  // The right password no longer helps: with the provider answering 503 the error speaks of the
  // service, not of the credentials.
  EXPECT_EQ(AuthError::SERVICE_UNAVAILABLE, SignIn(*manager_, "ada@example.test", "ada's password"));

  // Nobody listening, and no endpoint at all.
  IdentityManager unreachable(network::NetworkURLLoaderFactory::Create(),
                              GURL("http://127.0.0.1:1/token"));
  EXPECT_EQ(AuthError::CONNECTION_FAILED, SignIn(unreachable, "ada@example.test", "p"));
  // Made without a loader factory, this manager refuses before any request, with the same state as
  // a failed connection.
  IdentityManager none;
  EXPECT_EQ(AuthError::CONNECTION_FAILED, SignIn(none, "ada@example.test", "p"));
  EXPECT_FALSE(unreachable.HasPrimaryAccount() || none.HasPrimaryAccount());
}

TEST_F(IdentityManagerSignInTest, AnAnswerThatNamesNoAccountSignsNobodyIn) {
  net::test_server::EmbeddedTestServer odd;
  odd.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("application/json");
        // A refresh token, but an identity token without a subject.
        response->set_content(R"({"refresh_token":"r","id_token":")" +
                              TokenEndpointTestServer::MakeIdToken({}) + R"("})");
        return response;
      }));
  ASSERT_TRUE(odd.Start());
  // This manager talks to the odd server; the fixture's own endpoint and manager take no part.
  IdentityManager manager(network::NetworkURLLoaderFactory::Create(), odd.GetURL("/token"));
  EXPECT_EQ(AuthError::UNEXPECTED_SERVICE_RESPONSE, SignIn(manager, "ada@example.test", "p"));
  EXPECT_FALSE(manager.HasPrimaryAccount());
  odd.ShutdownAndWaitUntilComplete();
}

// Covers both ways two sign-ins can meet: overlapping, where the second is refused and the first
// goes on, and one after the other, where the second account takes over.
TEST_F(IdentityManagerSignInTest, OneSignInAtATimeAndAnotherAccountReplacesTheFirst) {
  endpoint_.AddAccount("sub-2", "bob@example.test", "bob's password");
  SignInAnswer first, second;
  manager_->SignInWithPassword("ada@example.test", "ada's password", first.GetCallback());
  EXPECT_TRUE(manager_->IsSigningIn());
  // The first request cannot have been answered yet, since the loop has not run since it was sent.
  // The right password does not matter here: the refusal comes before any request.
  manager_->SignInWithPassword("bob@example.test", "bob's password", second.GetCallback());
  EXPECT_EQ(AuthError::REQUEST_CANCELED, second.Take().state());
  EXPECT_EQ(AuthError::NONE, first.Take().state());
  // The loader is reset before the callback is posted, so whoever hears the answer can sign in
  // again at once.
  EXPECT_FALSE(manager_->IsSigningIn());
  EXPECT_EQ("sub-1", manager_->GetPrimaryAccountInfo().account_id);

  // Bob signs in over Ada: her credentials go.
  EXPECT_EQ(AuthError::NONE, SignIn(*manager_, "bob@example.test", "bob's password"));
  EXPECT_EQ("sub-2", manager_->GetPrimaryAccountInfo().account_id);
  // Only the newest account keeps a refresh token after a password sign-in: "sub-1" differs from
  // the new subject, so its credentials were dropped.
  EXPECT_FALSE(manager_->HasAccountWithRefreshToken("sub-1"));
  EXPECT_TRUE(manager_->HasAccountWithRefreshToken("sub-2"));
}


TEST(IdentityManagerTest, AccountInformationIsStoredAndObserved) {
  // Without a loader factory this manager can do everything but fetch tokens, which is all this
  // test needs.
  IdentityManager manager;
  AccountObserver observer;
  manager.AddObserver(&observer);
  manager.SetPrimaryAccount({"a", "g", "e"});
  EXPECT_EQ("a", manager.GetPrimaryAccountId(ConsentLevel::kSignin));
  EXPECT_EQ("", manager.GetPrimaryAccountId(ConsentLevel::kSync));
  // Having a primary account does not mean that extended information exists for it; that comes
  // through UpdateAccountInfo() alone. {"a"} fills in just the account id, which is all the lookup
  // uses.
  EXPECT_FALSE(manager.FindExtendedAccountInfo({"a"}));
  AccountInfo info;
  info.account_id = "a";
  info.is_under_advanced_protection = true;
  manager.UpdateAccountInfo(info);
  // An ASSERT, because the next line reads through the optional.
  ASSERT_TRUE(manager.FindExtendedAccountInfo({"a"}));
  EXPECT_TRUE(manager.FindExtendedAccountInfo({"a"})->is_under_advanced_protection);
  manager.RemoveAccount("a");
  EXPECT_FALSE(manager.FindExtendedAccountInfo({"a"}));
  // Removing the account adds no "primary:" entry: RemoveAccount() forgets what is stored for it
  // but leaves the primary account set.
  EXPECT_EQ((std::vector<std::string>{"primary:a", "updated:a:ap", "removed:a"}),
            observer.events);
  manager.RemoveObserver(&observer);
}

TEST(IdTokenParserTest, ReadsTheAccountOfTokensThatNameOne) {
  const IdTokenAccount named =
      ParseIdTokenAccount(TokenEndpointTestServer::MakeAccountIdToken("sub-1", "a@example.test"));
  EXPECT_EQ("sub-1", named.subject);
  EXPECT_EQ("a@example.test", named.email);
  // The bad inputs are an empty text, too few parts, a payload naming nobody, one lacking either
  // the subject or the address, and an overlong text. 20000 characters exceed the limit of 16 *
  // 1024 = 16384, so that one is refused before it is split.
  for (const std::string& bad :
       {std::string(), std::string("a.b"), TokenEndpointTestServer::MakeIdToken({}),
        TokenEndpointTestServer::MakeAccountIdToken("", "a@example.test"),
        TokenEndpointTestServer::MakeAccountIdToken("sub-1", ""), std::string(20000, 'a')}) {
    SCOPED_TRACE(bad.substr(0, 40));
    // Both fields are checked each time, as a token with only one of the two texts must not yield
    // half an account.
    EXPECT_EQ("", ParseIdTokenAccount(bad).subject);
    EXPECT_EQ("", ParseIdTokenAccount(bad).email);
  }
}

TEST(IdTokenParserTest, ReadsTheServiceFlagsOfWellFormedTokensOnly) {
  // The flag is second in the list, so the name before it has to be skipped rather than end the
  // search.
  EXPECT_TRUE(ParseIdTokenServiceFlags(
                  TokenEndpointTestServer::MakeIdToken({"other", kAdvancedProtectionServiceFlag}))
                  .is_under_advanced_protection);
  EXPECT_FALSE(ParseIdTokenServiceFlags(TokenEndpointTestServer::MakeIdToken({"other"}))
                   .is_under_advanced_protection);
  EXPECT_TRUE(ParseIdTokenServiceFlags(TokenEndpointTestServer::MakeIdToken({"child"}))
                  .is_child_account);
  // The inputs fail at different steps: the first three do not have exactly three parts, "!!!"
  // lies outside the base64 alphabet, and the last is valid JSON of the wrong kind.
  for (const char* bad : {"", "a.b", "a.b.c.d", "x.!!!.y", "x.bm90IGpzb24.y",
                          "x.WyJhZHZfcHJvdCJd.y" /* a list, not an object */}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseIdTokenServiceFlags(bad).is_under_advanced_protection);
  }
}

}  // namespace
}  // namespace signin
