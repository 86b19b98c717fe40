/*
 * Tests the tracker alone under mock time, and the fetcher against a loopback token endpoint in
 * real time. The tracker tests step the clock to the exact limit and record what each callback
 * heard. The fetcher tests sign in with the credential "refresh", let the endpoint grant, refuse
 * or hang, and check the token, the error histogram and the number of fetches still held.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetch_tracker.h"
#include "gtest/gtest.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

// Every answer a caller got, in order.
struct Answers {
  // The callbacks hold a bare pointer to this object, so it must not move or go away while one of
  // them can still run.
  SafeBrowsingTokenFetchTracker::OnTokenFetchedCallback Callback() {
    return base::BindOnce([](Answers* self, const std::string& token) {
      self->tokens.push_back(token);
    }, base::Unretained(this));
  }
  SafeBrowsingTokenFetchTracker::OnTokenFetchTimeoutCallback TimeoutCallback() {
    return base::BindOnce([](Answers* self, int id) { self->timeouts.push_back(id); },
                          base::Unretained(this));
  }
  std::vector<std::string> tokens;
  std::vector<int> timeouts;
};

class SafeBrowsingTokenFetchTrackerTest : public testing::Test {
 protected:
  // With mock time the one-second limit passes only when a test moves the clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(SafeBrowsingTokenFetchTrackerTest, EachRequestIsAnsweredOnceWithinASecond) {
  SafeBrowsingTokenFetchTracker tracker;
  Answers late, in_time;
  // Both requests start at the same mock instant, so their time limits fall due together.
  const int late_id = tracker.StartTrackingTokenFetch(late.Callback(), late.TimeoutCallback());
  const int in_time_id =
      tracker.StartTrackingTokenFetch(in_time.Callback(), in_time.TimeoutCallback());
  EXPECT_EQ(0, late_id);
  EXPECT_EQ(1, in_time_id);

  // The second request is answered before the first, which shows that ids and not arrival order
  // pick the callback.
  tracker.DeliverToken(in_time_id, "token");
  // 999 ms is one short of kTimeLimit, so nothing may happen yet; the next millisecond makes it
  // 1000 and fires both timers.
  task_environment_.FastForwardBy(base::Milliseconds(999));
  EXPECT_TRUE(late.tokens.empty());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  // The late caller got an empty token once and the fetcher heard of it; the
  // token handed over afterwards goes nowhere.
  EXPECT_EQ(std::vector<std::string>{""}, late.tokens);
  EXPECT_EQ(std::vector<int>{0}, late.timeouts);
  // The id left the map at the time limit, so this delivery finds no callback.
  tracker.DeliverToken(late_id, "too late");
  EXPECT_EQ(std::vector<std::string>{""}, late.tokens);
  // The one answered in time hears nothing of its time-out.
  EXPECT_EQ(std::vector<std::string>{"token"}, in_time.tokens);
  EXPECT_TRUE(in_time.timeouts.empty());
}

TEST_F(SafeBrowsingTokenFetchTrackerTest, ADestroyedTrackerAnswersNobody) {
  Answers answers;
  {
    SafeBrowsingTokenFetchTracker tracker;
    tracker.StartTrackingTokenFetch(answers.Callback(), answers.TimeoutCallback());
  }
  // The delayed task outlives the tracker and still falls due, but its weak pointer is dead by
  // then.
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_TRUE(answers.tokens.empty());
  EXPECT_TRUE(answers.timeouts.empty());
}

// Against the loopback token endpoint through the platform's identity manager.
class SafeBrowsingAccessTokenFetcherTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(endpoint_.Start());
    // The identity manager is built after the endpoint has started, because it needs the running
    // server's URL.
    identity_ = std::make_unique<signin::IdentityManager>(
        network::NetworkURLLoaderFactory::Create(), endpoint_.token_url());
  }

  void SignIn() {
    identity_->SetPrimaryAccount({"acct", "gaia", "user@example.test"});
    // "refresh" is the credential that a test's SetGrant call must name for the endpoint to hand
    // out a token.
    identity_->UpdateCredentials("acct", "refresh");
  }

  // Runs the task loop until the answer arrives, so it also works for an answer given inside
  // FetchToken. A request that is never answered would fail here by time-out.
  std::string Fetch(SafeBrowsingAccessTokenFetcher& fetcher) {
    base::test::TestFuture<const std::string&> token;
    fetcher.FetchToken(token.GetCallback());
    return token.Get();
  }

  // Declared first so that it is destroyed last, after the identity manager and the endpoint that
  // use its task runners.
  base::test::TaskEnvironment task_environment_;
  signin::TokenEndpointTestServer endpoint_;
  std::unique_ptr<signin::IdentityManager> identity_;
};

TEST_F(SafeBrowsingAccessTokenFetcherTest, TheSignedInUsersTokenForTheSafeBrowsingScope) {
  endpoint_.SetGrant("refresh", {"sb-token", 3600});
  SignIn();
  // A HistogramTester counts only what is recorded after its creation, so it has to exist before
  // the fetch.
  base::HistogramTester histograms;
  SafeBrowsingAccessTokenFetcher fetcher(identity_.get());
  EXPECT_EQ("sb-token", Fetch(fetcher));
  ASSERT_EQ(1u, endpoint_.requests().size());
  EXPECT_EQ(kSafeBrowsingOAuthScope, endpoint_.requests()[0].scope);
  histograms.ExpectUniqueSample("SafeBrowsing.TokenFetcher.ErrorType", 0, 1);
  // The platform fetcher is erased before the caller is answered, so none is pending by now.
  EXPECT_EQ(0u, fetcher.pending_fetches_for_testing());

  // A token the server refused is fetched afresh next time.
  endpoint_.SetGrant("refresh", {"sb-token-2", 3600});
  // The endpoint already grants "sb-token-2", yet the cached token is returned until it is
  // invalidated.
  EXPECT_EQ("sb-token", Fetch(fetcher));
  fetcher.InvalidateAccessToken("sb-token");
  EXPECT_EQ("sb-token-2", Fetch(fetcher));
}

TEST_F(SafeBrowsingAccessTokenFetcherTest, FailuresAnswerAnEmptyToken) {
  base::HistogramTester histograms;
  // Nobody signed in.
  SafeBrowsingAccessTokenFetcher fetcher(identity_.get());
  // The error state is recorded even though the caller sees nothing but an empty token.
  EXPECT_EQ("", Fetch(fetcher));
  histograms.ExpectUniqueSample("SafeBrowsing.TokenFetcher.ErrorType",
                                signin::AuthError::USER_NOT_SIGNED_UP, 1);
  // Refused credentials.
  SignIn();
  // This test never calls SetGrant, so the endpoint does not accept the credential.
  EXPECT_EQ("", Fetch(fetcher));
  // Two buckets hold samples by now, so a unique-sample check would no longer fit.
  histograms.ExpectBucketCount("SafeBrowsing.TokenFetcher.ErrorType",
                               signin::AuthError::INVALID_GAIA_CREDENTIALS, 1);
  // No identity manager at all.
  SafeBrowsingAccessTokenFetcher without(nullptr);
  // This answer bypasses OnTokenFetched and adds no sample to the error histogram.
  EXPECT_EQ("", Fetch(without));
}

TEST_F(SafeBrowsingAccessTokenFetcherTest, ASlowEndpointAnswersEmptyAfterASecondAndOnlyOnce) {
  SignIn();
  endpoint_.HangAll();
  SafeBrowsingAccessTokenFetcher fetcher(identity_.get());
  int answers = 0;
  // Starts as a non-empty text, so that an empty token is seen to come from the answer.
  std::string token = "unset";
  base::RunLoop run_loop;
  fetcher.FetchToken(base::BindOnce(
      [](int* answers, std::string* out, base::OnceClosure quit, const std::string& token) {
        ++*answers;
        *out = token;
        std::move(quit).Run();
      },
      &answers, &token, run_loop.QuitClosure()));
  const base::TimeTicks start = base::TimeTicks::Now();
  run_loop.Run();
  // The clock is read after FetchToken has started the timer, so the measured wait can fall
  // slightly short of 1000 ms; 990 leaves room for that.
  EXPECT_GE(base::TimeTicks::Now() - start, base::Milliseconds(990));
  EXPECT_EQ("", token);
  // The platform fetcher went with the time-out.
  EXPECT_EQ(0u, fetcher.pending_fetches_for_testing());
  // Runs whatever is still queued, so that a second answer would raise the counter.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, answers);
}

}  // namespace
}  // namespace talvex_safe_browsing
