/*
 * Drives tokens against a fake service that holds its answers back until the test gives them, so
 * the states before and after an answer can both be observed. The fakes are declared before the
 * tokens on purpose: locals are destroyed in reverse order, and a token that was told yes calls
 * its service from its destructor.
 */
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko_shields {
namespace {

// Records the calls and keeps the answers for the test to give.
class FakeEphemeralStorageService : public FirstPartyEphemeralStorageSwitch {
 public:
  void CanEnable1PESForUrl(const GURL& url,
                           base::OnceCallback<void(bool)> callback) override {
    asked.push_back(url.spec());
    pending.push_back(std::move(callback));
  }
  // The token calls this only with false, when it is destroyed after a yes; switching on belongs
  // to the service's own answer. That is why these tests expect no " on" record.
  void Set1PESEnabledForUrl(const GURL& url, bool enable) override {
    switched.push_back(url.spec() + (enable ? " on" : " off"));
  }
  // Gives the oldest outstanding answer; one must be pending. The callback leaves the queue before
  // it runs, so a nested request cannot disturb it. It carries a token reference, so running it
  // can destroy the token.
  void Answer(bool enabled) {
    auto callback = std::move(pending.front());
    pending.erase(pending.begin());
    std::move(callback).Run(enabled);
  }

  std::vector<std::string> asked;
  std::vector<std::string> switched;
  std::vector<base::OnceCallback<void(bool)>> pending;
};

TEST(FirstPartyEphemeralStorageTokenTest, TabsOfOneSiteShareOneToken) {
  FakeEphemeralStorageService service;
  auto first = FirstPartyEphemeralStorageToken::GetOrCreate(
      &service, GURL("https://example.com/a?q=1"));
  auto second = FirstPartyEphemeralStorageToken::GetOrCreate(
      &service, GURL("https://example.com/b#x"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->site_url(), GURL("https://example.com/"));
  // Path, query and fragment are dropped when the key is formed, so the second request matched the
  // first and asked nothing.
  EXPECT_EQ(service.asked, std::vector<std::string>{"https://example.com/"});
  EXPECT_FALSE(first->enabled());
  service.Answer(true);
  EXPECT_EQ(first->enabled(), true);

  // On until both let go.
  first.reset();
  // The answered callback has already given up its reference, so `second` alone keeps the token
  // alive here.
  EXPECT_TRUE(service.switched.empty());
  second.reset();
  EXPECT_EQ(service.switched, std::vector<std::string>{"https://example.com/ off"});

  // A new holder starts over.
  auto again = FirstPartyEphemeralStorageToken::GetOrCreate(
      &service, GURL("https://example.com/"));
  EXPECT_EQ(service.asked.size(), 2u);
  service.Answer(false);
  // The one switch-off counted next is left over from the first round.
  again.reset();
  // A token whose answer was no never switches anything off.
  EXPECT_EQ(service.switched.size(), 1u);
}

TEST(FirstPartyEphemeralStorageTokenTest, KeysAreServiceAndOrigin) {
  FakeEphemeralStorageService profile_a;
  FakeEphemeralStorageService profile_b;
  auto https = FirstPartyEphemeralStorageToken::GetOrCreate(
      &profile_a, GURL("https://example.com/"));
  auto http = FirstPartyEphemeralStorageToken::GetOrCreate(
      &profile_a, GURL("http://example.com/"));
  auto port = FirstPartyEphemeralStorageToken::GetOrCreate(
      &profile_a, GURL("https://example.com:8443/"));
  auto other_profile = FirstPartyEphemeralStorageToken::GetOrCreate(
      &profile_b, GURL("https://example.com/"));
  // Three origins on profile_a give three questions. The same origin on profile_b gives one of its
  // own, because the service pointer is part of the key.
  EXPECT_NE(https, http);
  EXPECT_NE(https, port);
  EXPECT_NE(https, other_profile);
  EXPECT_EQ(profile_a.asked.size(), 3u);
  EXPECT_EQ(profile_b.asked.size(), 1u);
  // Still found after others came and went.
  http.reset();
  EXPECT_EQ(FirstPartyEphemeralStorageToken::GetOrCreate(
                &profile_a, GURL("https://example.com/x")),
            https);
  // Each answer releases the reference bound into its callback. For the http token, whose holder
  // was reset above, that is the last one, so it is destroyed within this loop.
  while (!profile_a.pending.empty()) {
    profile_a.Answer(true);
  }
  profile_b.Answer(true);
}

TEST(FirstPartyEphemeralStorageTokenTest, CallbacksRunOnceInOrder) {
  FakeEphemeralStorageService service;
  auto token = FirstPartyEphemeralStorageToken::GetOrCreate(
      &service, GURL("https://example.com/"));
  std::vector<int> order;
  token->AddOnReadyCallback(base::BindLambdaForTesting([&] { order.push_back(1); }));
  token->AddOnReadyCallback(base::BindLambdaForTesting([&] { order.push_back(2); }));
  EXPECT_TRUE(order.empty());
  service.Answer(true);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // After the answer, at once.
  token->AddOnReadyCallback(base::BindLambdaForTesting([&] { order.push_back(3); }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(FirstPartyEphemeralStorageTokenTest, OutstandingAnswerKeepsTheTokenAlive) {
  FakeEphemeralStorageService service;
  bool ran = false;
  {
    auto token = FirstPartyEphemeralStorageToken::GetOrCreate(
        &service, GURL("https://example.com/"));
    token->AddOnReadyCallback(base::BindLambdaForTesting([&] { ran = true; }));
  }
  // Every holder let go; the token lives on for the answer, then switches
  // off what it switched on.
  EXPECT_TRUE(service.switched.empty());
  // Within this call the token stores the yes, runs the lambda and loses its last reference, so
  // both effects are visible on return.
  service.Answer(true);
  EXPECT_TRUE(ran);
  EXPECT_EQ(service.switched, std::vector<std::string>{"https://example.com/ off"});

  // An answer that never comes (the service drops it) drops the token and
  // its waiting callbacks without running them.
  bool dropped_ran = false;
  {
    auto token = FirstPartyEphemeralStorageToken::GetOrCreate(
        &service, GURL("https://other.example/"));
    token->AddOnReadyCallback(
        base::BindLambdaForTesting([&] { dropped_ran = true; }));
  }
  // Destroying the unrun callback drops the last reference. The token has no answer, so its
  // destructor switches nothing off and the count stays at 1 from the first site.
  service.pending.clear();
  EXPECT_FALSE(dropped_ran);
  EXPECT_EQ(service.switched.size(), 1u);
  auto fresh = FirstPartyEphemeralStorageToken::GetOrCreate(
      &service, GURL("https://other.example/"));
  EXPECT_EQ(service.asked.back(), "https://other.example/");
  // Answer needs a pending callback and the queue was emptied above, so this works only because
  // `fresh` asked the service again.
  service.Answer(false);
}

}  // namespace
}  // namespace zelko_shields
