/*
 * Runs hash lookups over real HTTP against a local test server, then checks in isolation what a
 * direct request looks like and how a threat type is picked from full hashes. The fixture joins
 * the service, its key service and its cache to that server, and a helper waits for the posted
 * answer so that a test can use it as a return value. Cache contents, error count and the server's
 * record of searches carry over from one lookup to the next within a test, so the order of lookups
 * matters to the expectations.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hash_realtime_service.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/test/hash_realtime_test_server.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "services/network/test/test_url_loader_factory.h"
#include "net/base/load_flags.h"
#include "base/functional/callback_helpers.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

// Holds the three callback arguments of one lookup. The defaults read as a failed lookup, which is
// also what the helper returns when no answer arrives in time.
struct Answer {
  bool successful = false;
  std::optional<SBThreatType> verdict;
  SBThreatType cached = SB_THREAT_TYPE_SAFE;
};

// The whole path against the loopback relay and gateway: the key from the
// gateway, the sealed search, the sealed answer (encoded by protoc).
class HashRealTimeServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    features_.InitAndEnableFeature(kTalvexSafeBrowsingHashRealTimeOverOhttp);
    ASSERT_TRUE(server_.Start());
    // Registration comes first because a preference has to exist before a value can be set on it.
    RegisterProfilePrefs(prefs_.registry());
    prefs_.SetUserPref(prefs::kSafeBrowsingEnhanced, base::Value(true));
    factory_ = network::NetworkURLLoaderFactory::Create();
    keys_ = std::make_unique<OhttpKeyService>(factory_, &prefs_, server_.key_url());
    service_ = std::make_unique<HashRealTimeService>(factory_, &cache_, keys_.get(),
                                                     server_.relay_url(), server_.search_url());
  }

  // Shuts down in the reverse order of construction: the service holds a plain pointer to the key
  // service, so it stops first.
  void TearDown() override {
    service_->Shutdown();
    keys_->Shutdown();
  }

  // Makes one lookup synchronous. The callback is posted to the current sequence, so it can run
  // only while the loop below pumps that sequence.
  Answer Lookup(const std::string& url, bool for_experiment = false) {
    std::optional<Answer> answer;
    service_->StartLookup(GURL(url), for_experiment,
                          base::BindOnce(
                              [](std::optional<Answer>* out, bool ok,
                                 std::optional<SBThreatType> verdict, SBThreatType cached) {
                                *out = Answer{ok, verdict, cached};
                              },
                              &answer),
                          base::SequencedTaskRunner::GetCurrentDefault());
    // RunUntilIdle returns as soon as no task is ready, even with a network reply still under way,
    // hence the sleep and retry. 2000 rounds of 5 ms wait at least 10 s, well beyond the service's
    // 3 s request timeout.
    for (int i = 0; i < 2000 && !answer; ++i) {
      base::RunLoop().RunUntilIdle();
      if (!answer) base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. It also tells a
    // lookup that timed out from one that answered unsuccessfully.
    EXPECT_TRUE(answer);
    return answer.value_or(Answer());
  }

  base::test::TaskEnvironment task_environment_;
  base::test::ScopedFeatureList features_;
  HashRealTimeTestServer server_;
  TestingPrefServiceSimple prefs_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  // The service points to the cache and the key service, and members are destroyed in reverse
  // order, so both must stay declared before it.
  HashRealTimeCache cache_;
  std::unique_ptr<OhttpKeyService> keys_;
  std::unique_ptr<HashRealTimeService> service_;
};

TEST_F(HashRealTimeServiceTest, AListedUrlIsFoundThroughTheRelayAndThenAnsweredFromTheCache) {
  Answer first = Lookup("http://hprt-malware.test/page?q=1");
  EXPECT_TRUE(first.successful);
  EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE, first.verdict);
  // This field reports what the cache held before the lookup, so it is still safe here although
  // the verdict is malware; the repeated lookup below sees malware in both.
  EXPECT_EQ(SB_THREAT_TYPE_SAFE, first.cached);
  ASSERT_EQ(1u, server_.searches().size());
  // Only 4-byte prefixes left, the listed expression's among them.
  const std::string listed = Sha256("hprt-malware.test/").substr(0, 4);
  bool asked = false;
  const std::vector<std::string> prefixes = server_.searches()[0];
  for (const std::string& prefix : prefixes) {
    EXPECT_EQ(4u, prefix.size());
    // The URL yields several host and path expressions, and the listed one is the bare host, so
    // its prefix may stand at any position in the request.
    asked |= prefix == listed;
  }
  EXPECT_TRUE(asked);

  Answer second = Lookup("http://hprt-malware.test/page?q=1");
  EXPECT_TRUE(second.successful);
  EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE, second.verdict);
  EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE, second.cached);
  // The count is unchanged, which shows that the second verdict came from the cache and not from
  // another search.
  EXPECT_EQ(1u, server_.searches().size());

  // The answer's other full hash was not asked for then; asked for now, it
  // is found, and a host the answer does not name is safe.
  Answer phishing = Lookup("http://elsewhere.test/");
  EXPECT_TRUE(phishing.successful);
  EXPECT_EQ(SB_THREAT_TYPE_URL_PHISHING, phishing.verdict);
  // Safe here means that the first answer's unrequested hash was not served from the cache; the
  // phishing verdict needed a search of its own.
  EXPECT_EQ(SB_THREAT_TYPE_SAFE, phishing.cached);
  Answer clean = Lookup("http://clean.test/");
  EXPECT_TRUE(clean.successful);
  EXPECT_EQ(SB_THREAT_TYPE_SAFE, clean.verdict);
}

// Ordinary lookups always go through the relay (whose key service works
// only with the relay feature on); the experiment's go to the search
// endpoint itself unless the relay is switched on for them too.
TEST_F(HashRealTimeServiceTest, AnExperimentsLookupAsksTheSearchDirectlyUnlessTheRelayIsOn) {
  // `searched` doubles as the expected success of the lookup. The second row is the failing one:
  // an ordinary lookup needs the relay, which is off. One failure stays below the three errors
  // that start a backoff, so the later rows can still search.
  struct Case {
    const char* url;
    bool relay_for_experiment;
    bool for_experiment;
    bool searched;
    bool direct;
  } kCases[] = {
      {"http://hprt-malware.test/1", false, true, true, true},
      {"http://hprt-malware.test/2", false, false, false, false},
      {"http://hprt-malware.test/3", true, true, true, false},
      {"http://hprt-malware.test/4", true, false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    // Overrides the fixture's feature state for this iteration only; the destructor restores it.
    base::test::ScopedFeatureList relay;
    relay.InitWithFeatureState(kTalvexSafeBrowsingHashRealTimeOverOhttp, c.relay_for_experiment);
    cache_ = HashRealTimeCache();  // Every case asks the server.
    // The server's counts run on through the whole test, so each case compares against the values
    // taken just before its lookup.
    const size_t searches = server_.searches().size();
    const size_t direct = server_.direct_searches();
    Answer answer = Lookup(c.url, c.for_experiment);
    EXPECT_EQ(c.searched, answer.successful);
    if (c.searched) {
      EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE, answer.verdict);
    }
    // A direct search raises both counts: the first row adds one to each, while a relayed search
    // adds one here and none to the direct count.
    EXPECT_EQ(searches + (c.searched ? 1 : 0), server_.searches().size());
    EXPECT_EQ(direct + (c.direct ? 1 : 0), server_.direct_searches());
  }
  // A failing direct search backs off as the relayed one does.
  base::test::ScopedFeatureList no_relay;
  no_relay.InitAndDisableFeature(kTalvexSafeBrowsingHashRealTimeOverOhttp);
  server_.SetSearchStatus(503);
  cache_ = HashRealTimeCache();
  // Three failures are exactly the threshold given to the backoff operator, so a further lookup
  // would not be sent.
  for (const char* url : {"http://a.test/", "http://b.test/", "http://c.test/"}) {
    EXPECT_FALSE(Lookup(url, /*for_experiment=*/true).successful);
  }
  EXPECT_TRUE(service_->IsInBackoffMode());
}

// What a direct search sends: a plain GET of the prefixes, no cache, no
// credentials, under the direct search's own annotation.
TEST(HashRealTimeServiceRequestTest, ADirectSearchIsAPlainGetUnderItsOwnAnnotation) {
  base::test::TaskEnvironment task_environment;
  base::test::ScopedFeatureList no_relay;
  no_relay.InitAndDisableFeature(kTalvexSafeBrowsingHashRealTimeOverOhttp);
  // This factory keeps requests pending instead of answering them, which leaves the request
  // available for inspection.
  network::TestURLLoaderFactory factory;
  HashRealTimeCache cache;
  // The key service may be null here because a direct search needs no gateway key.
  HashRealTimeService service(factory.GetSafeWeakWrapper(), &cache, nullptr,
                              GURL("https://relay.test/"),
                              GURL("https://search.test/v5/hashes:search"));
  service.StartLookup(GURL("http://site.test/a"), /*for_experiment=*/true, base::DoNothing(),
                      base::SequencedTaskRunner::GetCurrentDefault());
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1, factory.NumPending());
  const network::TestURLLoaderFactory::PendingRequest& sent = (*factory.pending_requests())[0];
  EXPECT_TRUE(sent.request.url.spec().starts_with("https://search.test/v5/hashes:search?$req="));
  EXPECT_NE(std::string::npos, sent.request.url.spec().find("&$ct=application/x-protobuf"));
  EXPECT_EQ("GET", sent.request.method);
  EXPECT_EQ(network::mojom::CredentialsMode::kOmit, sent.request.credentials_mode);
  EXPECT_TRUE(sent.request.load_flags & net::LOAD_DISABLE_CACHE);
  // The annotation is compared by the hash of its unique id, so renaming that id changes this
  // number.
  EXPECT_EQ(46027236, sent.traffic_annotation.unique_id_hash_code);
  service.Shutdown();
}

TEST_F(HashRealTimeServiceTest, FailingSearchesBackOffAndAnswerUnsuccessful) {
  server_.SetSearchStatus(503);
  for (const char* url : {"http://a.test/", "http://b.test/", "http://c.test/"}) {
    Answer answer = Lookup(url);
    EXPECT_FALSE(answer.successful);
    // A failed lookup carries no verdict at all, not a safe one, so a caller can tell "unknown"
    // from "checked and safe".
    EXPECT_FALSE(answer.verdict);
  }
  EXPECT_TRUE(service_->IsInBackoffMode());
  // Taken once backoff has begun, so that the next lookup must fail without adding to it.
  const size_t searches = server_.searches().size();
  EXPECT_FALSE(Lookup("http://d.test/").successful);
  EXPECT_EQ(searches, server_.searches().size());  // Nothing left in backoff.
}

TEST(DetermineSBThreatTypeTest, TheMostSevereRelevantDetailOfTheUrlsOwnHashesDecides) {
  const GURL url("http://site.test/");
  // Builds one full hash, that of "site.test/", carrying the given details in the given order. The
  // last expectation reuses it with a different URL to get a mismatch.
  auto make = [&](std::vector<std::pair<V5::ThreatType, std::vector<V5::ThreatAttribute>>> details) {
    V5::FullHash full_hash;
    full_hash.set_full_hash(Sha256("site.test/"));
    for (const auto& [type, attributes] : details) {
      V5::FullHash::FullHashDetail* detail = full_hash.add_full_hash_details();
      detail->set_threat_type(type);
      for (V5::ThreatAttribute attribute : attributes) detail->add_attributes(attribute);
    }
    return std::vector<V5::FullHash>{full_hash};
  };
  // Malware comes last here and first in the next case, so severity has to decide and not the
  // position of the detail.
  EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE,
            DetermineSBThreatType(url, make({{V5::UNWANTED_SOFTWARE, {}}, {V5::MALWARE, {}}})));
  EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE,
            DetermineSBThreatType(url, make({{V5::MALWARE, {}}, {V5::SOCIAL_ENGINEERING, {}}})));
  // The canary attribute alone lowers social engineering to a suspicious site; together with the
  // frame-only attribute, as below, the detail no longer counts.
  EXPECT_EQ(SB_THREAT_TYPE_SUSPICIOUS_SITE,
            DetermineSBThreatType(url, make({{V5::SOCIAL_ENGINEERING, {V5::CANARY}}})));
  EXPECT_EQ(SB_THREAT_TYPE_SAFE,
            DetermineSBThreatType(url, make({{V5::API_ABUSE, {}},
                                             {V5::SOCIAL_ENGINEERING, {V5::CANARY, V5::FRAME_ONLY}}})));
  // Another URL's hash never decides.
  EXPECT_EQ(SB_THREAT_TYPE_SAFE,
            DetermineSBThreatType(GURL("http://other.test/"), make({{V5::MALWARE, {}}})));
}

}  // namespace
}  // namespace talvex_safe_browsing
