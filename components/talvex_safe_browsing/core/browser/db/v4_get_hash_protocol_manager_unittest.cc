/*
 * Drives the full-hash manager against an in-memory URL loader factory and a hand-moved clock,
 * checking what a caller hears, when a request leaves and what each cache then holds. A typical
 * test starts a lookup with Ask, reads the factory's pending count to tell a cached or held lookup
 * from one sent to the server, completes the request with Answer and reads the outcome from
 * future_. Moving clock_ changes what the manager takes for the present but fires no timer, so
 * tests that end a wait also call RunHeldLookupsForTests. Steps within one test build on the same
 * manager's caches and back-off, so their order matters.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_get_hash_protocol_manager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/test/simple_test_clock.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/test/test_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

const ListIdentifier kMalware(OSX, URL, MALWARE);
// No lookup below asks on this list; it only widens the set of stores the fixture's manager is
// created with.
const ListIdentifier kScam(ALL_PLATFORMS, URL, SCAM_WEB3);

class V4GetHashProtocolManagerTest : public testing::Test {
 protected:
  // Also called by hand inside loops: replacing the manager gives each case empty caches, no
  // back-off and no held lookups left over from the case before.
  void SetUp() override {
    manager_ = V4GetHashProtocolManager::Create(factory_.GetSafeWeakWrapper(),
                                                StoreSet{kMalware, kScam},
                                                GetV4ProtocolConfig("durezevi", false));
    // A SimpleTestClock starts at the null time, and a null next_gethash_time_ stands for "no
    // wait". Starting from the real time keeps the two apart.
    clock_.SetNow(base::Time::Now());
    manager_->SetClockForTests(&clock_);
  }

  // Asks about `full_hash` matched on `list` by its 4-byte prefix.
  void Ask(const FullHashStr& full_hash, const ListIdentifier& list,
           ExperimentCacheSlot slot = ExperimentCacheSlot::kOrdinarySlot) {
    FullHashMatchMap matches;
    matches[full_hash].emplace_back(list, full_hash.substr(0, 4));
    // Drops the previous lookup's result, so that a later IsReady or Wait speaks of this lookup
    // and not of the last one.
    future_.Clear();
    manager_->GetFullHashes(matches, {"state"}, future_.GetCallback(), slot);
  }

  // Answers the pending request, if any; false when none was sent.
  bool Answer(const std::string& body, int status = 200, int net_error = 0) {
    // Because of this early return, ASSERT_TRUE(Answer(...)) in the tests also proves that the
    // lookup really went to the server.
    if (factory_.NumPending() == 0) return false;
    network::URLLoaderCompletionStatus completion(net_error);
    auto head = network::CreateURLResponseHead(static_cast<net::HttpStatusCode>(status));
    // Copied rather than referenced, since completing the request takes it out of the pending list
    // this URL is read from.
    const GURL url = (*factory_.pending_requests())[0].request.url;
    EXPECT_TRUE(factory_.SimulateResponseForPendingRequest(url, completion, std::move(head), body));
    return true;
  }

  // Declared first so that it outlives everything that posts tasks. The manager keeps a raw
  // pointer to clock_, so clock_ must likewise stay declared before manager_, which is then
  // destroyed first.
  base::test::TaskEnvironment task_environment_;
  network::TestURLLoaderFactory factory_;
  base::SimpleTestClock clock_;
  std::unique_ptr<V4GetHashProtocolManager> manager_;
  base::test::TestFuture<const std::vector<FullHashInfo>&, FullHashLookupStatus> future_;
};

TEST_F(V4GetHashProtocolManagerTest, AnswersAreCachedForTheirDurations) {
  const FullHashStr bad = Sha256("malware.test/");
  Ask(bad, kMalware);
  ASSERT_EQ(factory_.NumPending(), 1);
  // The query itself travels in the request URL, and this header tells the server to treat the
  // request as a POST.
  EXPECT_EQ((*factory_.pending_requests())[0].request.headers.GetHeader("X-HTTP-Method-Override"),
            "POST");
  ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
  ASSERT_TRUE(future_.Wait());
  ASSERT_EQ(future_.Get<0>().size(), 1u);
  EXPECT_EQ(future_.Get<0>()[0].full_hash, bad);
  EXPECT_EQ(future_.Get<0>()[0].metadata.threat_pattern_type, ThreatPatternType::MALWARE_LANDING);
  EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kComplete);

  // Within the 300 s cache duration: from the cache.
  clock_.Advance(base::Seconds(299));
  // No time passed on clock_ between the first question and its answer, so the entry is now 299 s
  // old, one second short of its end.
  Ask(bad, kMalware);
  EXPECT_EQ(factory_.NumPending(), 0);
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(future_.Get<0>().size(), 1u);
  // Past it: asked again.
  clock_.Advance(base::Seconds(2));
  // 299 s + 2 s = 301 s since the answer, so the cached match no longer counts and a second
  // request has to leave.
  Ask(bad, kMalware);
  EXPECT_EQ(factory_.NumPending(), 1);
  ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
  ASSERT_TRUE(future_.Wait());

  // A prefix the answer has nothing for is safe for the negative duration.
  const FullHashStr clean = Sha256("clean.test/");
  Ask(clean, kMalware);
  // The body is the same as before and still lists only the hash of malware.test. The lookup for
  // the other hash must come back empty, which shows that results are picked by what the caller
  // asked and not handed over wholesale.
  ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
  ASSERT_TRUE(future_.Wait());
  EXPECT_TRUE(future_.Get<0>().empty());
  EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kComplete);
  clock_.Advance(base::Seconds(100));
  Ask(clean, kMalware);
  EXPECT_EQ(factory_.NumPending(), 0);
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kComplete);
}

// The lookup-mechanism experiment's arms learn apart: an arm's answer is
// cached for that arm alone, an ordinary check's answer for everyone, and
// every cache expires like the ordinary one. The full-URL arm shares the
// ordinary cache.
TEST_F(V4GetHashProtocolManagerTest, ExperimentSlotsKeepTheirAnswersApart) {
  using Slot = ExperimentCacheSlot;
  const FullHashStr bad = Sha256("malware.test/");
  const FullHashStr clean = Sha256("clean.test/");
  const FullHashStr other = Sha256("other.test/");
  // One row of a script run from top to bottom on a single manager. `asks` tells whether the
  // lookup must reach the server; `after` and `enable_experiment` take effect before the lookup.
  // Each row relies on what earlier rows cached, so inserting or moving one can change what the
  // later ones should expect.
  struct Step {
    const char* what;
    const FullHashStr* full_hash;
    Slot slot;
    bool asks;
    base::TimeDelta after = base::TimeDelta();
    bool enable_experiment = false;
  } kSteps[] = {
      {"before the experiment, an arm's answer", &bad, Slot::kLocalListArmSlot, true},
      {"... answers an ordinary check", &bad, Slot::kOrdinarySlot, false},
      {"the hash-prefix arm starts empty", &bad, Slot::kHashPrefixArmSlot, true, {}, true},
      {"and keeps its own answer", &bad, Slot::kHashPrefixArmSlot, false},
      {"the ordinary cache keeps what it had", &bad, Slot::kOrdinarySlot, false},
      {"the full-URL arm reads the ordinary cache", &bad, Slot::kFullUrlArmSlot, false},
      {"the local-list arm has not learnt it", &bad, Slot::kLocalListArmSlot, true},
      {"an arm's entry expires as the ordinary one", &bad, Slot::kHashPrefixArmSlot, true,
       base::Seconds(301)},
      {"an arm's safe answer", &clean, Slot::kHashPrefixArmSlot, true},
      {"... stays with that arm", &clean, Slot::kHashPrefixArmSlot, false},
      {"... and is not the ordinary check's", &clean, Slot::kOrdinarySlot, true},
      {"an ordinary answer reaches the full-URL arm", &clean, Slot::kFullUrlArmSlot, false},
      {"... and the local-list arm", &clean, Slot::kLocalListArmSlot, false},
      {"the full-URL arm's answer", &other, Slot::kFullUrlArmSlot, true},
      {"... is the ordinary check's", &other, Slot::kOrdinarySlot, false},
      {"... but not the local-list arm's", &other, Slot::kLocalListArmSlot, true},
      {"... nor the hash-prefix arm's", &other, Slot::kHashPrefixArmSlot, true},
  };
  // Traced for `other`: the full-URL arm asks and its answer lands in the ordinary cache, so the
  // ordinary check is served from there, while the local-list and hash-prefix arms each still have
  // to ask. For `clean` the ordinary check's answer reaches all caches, so the full-URL and
  // local-list arms after it send nothing.
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    clock_.Advance(step.after);
    if (step.enable_experiment) manager_->SetLookupMechanismExperimentIsEnabled();
    Ask(*step.full_hash, kMalware, step.slot);
    // Can only be 0 or 1, because each row that asks is answered before the next row runs.
    EXPECT_EQ(factory_.NumPending(), step.asks ? 1 : 0);
    if (step.asks) {
      ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
    }
    ASSERT_TRUE(future_.Wait());
    // The one fixture body serves every row and confirms only `bad`; `clean` and `other` get a
    // complete answer with no match in it.
    EXPECT_EQ(future_.Get<0>().size(), *step.full_hash == bad ? 1u : 0u);
    EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kComplete);
  }
}

TEST_F(V4GetHashProtocolManagerTest, EveryCacheHoldsAtMostItsBoundDeadEntriesFirst) {
  const size_t bound = V4GetHashProtocolManager::kMaxCachedPrefixes;
  // Distinct 4-byte prefixes, each the start of its full hash.
  auto full_hash_of = [](uint32_t i) {
    // Writes i into the first four bytes, highest byte first, and leaves the other 28 zero. For i
    // = 258 the prefix is 00 00 01 02. Different values of i therefore never share a prefix, and
    // each counts as one cache entry.
    std::string hash(32, '\0');
    for (int byte = 0; byte < 4; ++byte) {
      hash[byte] = static_cast<char>((i >> (24 - 8 * byte)) & 0xff);
    }
    return hash;
  };
  // Has no matches, only a negative duration of 60 s, so every prefix asked about is cached as a
  // "no match" that dies 60 s later.
  FindFullHashesResponse nothing_listed;
  nothing_listed.mutable_negative_cache_duration()->set_seconds(60);
  const std::string answer = nothing_listed.SerializeAsString();
  manager_->SetLookupMechanismExperimentIsEnabled();

  // One more prefix than a cache holds, asked by an ordinary check: it
  // goes to every cache, and every cache stops at the bound.
  FullHashMatchMap matches;
  // The `<=` is deliberate: i runs from 0 to 10000, which makes 10001 prefixes against a bound of
  // 10000. The values bound + 1 and bound + 2 stay unused for the lookups further down.
  for (uint32_t i = 0; i <= bound; ++i) {
    const FullHashStr hash = full_hash_of(i);
    matches[hash].emplace_back(kMalware, hash.substr(0, 4));
  }
  future_.Clear();
  manager_->GetFullHashes(matches, {"state"}, future_.GetCallback(),
                          ExperimentCacheSlot::kOrdinarySlot);
  ASSERT_TRUE(Answer(answer));
  ASSERT_TRUE(future_.Wait());
  for (ExperimentCacheSlot slot :
       {ExperimentCacheSlot::kOrdinarySlot, ExperimentCacheSlot::kHashPrefixArmSlot,
        ExperimentCacheSlot::kLocalListArmSlot}) {
    EXPECT_EQ(manager_->full_hash_cache_for_tests(slot).size(), bound);
  }
  // Once they are dead, the next answer a full cache takes clears them out;
  // a cache the answer does not reach keeps them until it needs the room.
  using Slot = ExperimentCacheSlot;
  clock_.Advance(base::Seconds(61));
  // At 61 s all the 60 s entries are dead. This arm's answer brings its own cache to 10001
  // entries, over the bound, so the dead ones are removed and only the new one is left. The
  // ordinary cache is not touched by an arm's answer and stays at 10000.
  Ask(full_hash_of(bound + 1), kMalware, Slot::kLocalListArmSlot);
  ASSERT_TRUE(Answer(answer));
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(manager_->full_hash_cache_for_tests(Slot::kLocalListArmSlot).size(), 1u);
  EXPECT_EQ(manager_->full_hash_cache_for_tests(Slot::kOrdinarySlot).size(), bound);
  // An ordinary answer goes to all three caches. The ordinary and hash-prefix ones were full of
  // dead entries and shrink to this one prefix; the local-list cache held one live entry and now
  // has two.
  Ask(full_hash_of(bound + 2), kMalware, Slot::kOrdinarySlot);
  ASSERT_TRUE(Answer(answer));
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(manager_->full_hash_cache_for_tests(Slot::kOrdinarySlot).size(), 1u);
  EXPECT_EQ(manager_->full_hash_cache_for_tests(Slot::kHashPrefixArmSlot).size(), 1u);
  EXPECT_EQ(manager_->full_hash_cache_for_tests(Slot::kLocalListArmSlot).size(), 2u);
  // The live entries still answer.
  Ask(full_hash_of(bound + 1), kMalware, Slot::kLocalListArmSlot);
  EXPECT_EQ(factory_.NumPending(), 0);
  ASSERT_TRUE(future_.Wait());
  Ask(full_hash_of(bound + 2), kMalware, Slot::kHashPrefixArmSlot);
  EXPECT_EQ(factory_.NumPending(), 0);
  ASSERT_TRUE(future_.Wait());
}

// Follows one failure through its whole course: the failed lookup is reported incomplete, a later
// one is held during the back-off, and it is sent and answered once the wait is over.
TEST_F(V4GetHashProtocolManagerTest, FailuresBackOffAndTheRefusalsSaySo) {
  const FullHashStr bad = Sha256("malware.test/");
  Ask(bad, kMalware);
  ASSERT_TRUE(Answer("", 503));
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kIncomplete);
  // The length of the back-off is only known to lie between 15 and 30 minutes, so the clock steps
  // below are chosen to work for any value in that range: 14 minutes is still inside it, and 14 +
  // 17 = 31 minutes is past it.
  const base::TimeDelta wait = manager_->next_gethash_time_for_tests() - clock_.Now();
  EXPECT_GE(wait, base::Minutes(15));
  EXPECT_LE(wait, base::Minutes(30));
  // During the back-off nothing is sent, and nothing is answered either:
  // the lookup is held until the wait is over, then asks.
  clock_.Advance(base::Minutes(14));
  Ask(bad, kMalware);
  EXPECT_EQ(factory_.NumPending(), 0);
  // Lets any posted task run first, so that the check below would catch an answer delivered
  // asynchronously.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(future_.IsReady());
  EXPECT_EQ(manager_->held_lookups_for_tests(), 1u);
  // Woken while the wait still runs: held again.
  manager_->RunHeldLookupsForTests();
  EXPECT_EQ(manager_->held_lookups_for_tests(), 1u);
  EXPECT_EQ(factory_.NumPending(), 0);
  clock_.Advance(base::Minutes(17));
  manager_->RunHeldLookupsForTests();
  EXPECT_EQ(manager_->held_lookups_for_tests(), 0u);
  EXPECT_EQ(factory_.NumPending(), 1);
  ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(future_.Get<0>().size(), 1u);
  EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kComplete);
  // A good answer clears the wait altogether instead of leaving a time in the past behind.
  EXPECT_TRUE(manager_->next_gethash_time_for_tests().is_null());
}

// A "no match" is an answer only until its negative expiry: at that
// instant and after it, the server is asked again.
TEST_F(V4GetHashProtocolManagerTest, ACachedNoMatchAnswersSafeOnlyBeforeItsExpiry) {
  const FullHashStr clean = Sha256("clean.test/");
  // `since_answer` is counted from the moment the "no match" was cached, as the clock stands still
  // between question and answer.
  struct Case {
    base::TimeDelta since_answer;
    bool asks;
  } kCases[] = {
      {base::Seconds(299), false},
      {base::Seconds(300) - base::Microseconds(1), false},
      {base::Seconds(300), true},  // The fixture's negative duration.
      {base::Seconds(301), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.since_answer.InMicroseconds());
    // Without a new manager, the answers cached by earlier cases would mix with the one whose age
    // is being tested.
    SetUp();
    Ask(clean, kMalware);
    ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
    ASSERT_TRUE(future_.Wait());
    ASSERT_TRUE(future_.Get<0>().empty());
    clock_.Advance(c.since_answer);
    Ask(clean, kMalware);
    EXPECT_EQ(factory_.NumPending(), c.asks ? 1 : 0);
    if (c.asks) {
      // The expired entry is not handed out while the request is on its way; the caller waits for
      // the new answer.
      EXPECT_FALSE(future_.IsReady());
      ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
    }
    ASSERT_TRUE(future_.Wait());
    EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kComplete);
  }
}

// The back-off's last instant still belongs to it: a lookup then is held,
// and one a moment later asks at once.
TEST_F(V4GetHashProtocolManagerTest, TheLastInstantOfABackOffStillHoldsALookup) {
  const FullHashStr bad = Sha256("malware.test/");
  // `from_wait_end` is the distance from the end of the back-off; negative values lie before it.
  struct Case {
    base::TimeDelta from_wait_end;
    bool asks_at_once;
  } kCases[] = {
      {-base::Seconds(1), false},
      {base::TimeDelta(), false},
      {base::Microseconds(1), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.from_wait_end.InMicroseconds());
    SetUp();
    Ask(bad, kMalware);
    ASSERT_TRUE(Answer("", 503));
    ASSERT_TRUE(future_.Wait());
    const base::Time wait_end = manager_->next_gethash_time_for_tests();
    // Set from the manager's own wait end, since the back-off's length is not fixed. At exactly
    // that time the lookup is still held, so a request needs a clock strictly later than the
    // wait's end.
    clock_.SetNow(wait_end + c.from_wait_end);
    Ask(bad, kMalware);
    EXPECT_EQ(factory_.NumPending(), c.asks_at_once ? 1 : 0);
    EXPECT_EQ(manager_->held_lookups_for_tests(), c.asks_at_once ? 0u : 1u);
    // True for every case: the lookup is either held or in flight, and neither state may produce
    // an answer yet.
    EXPECT_FALSE(future_.IsReady());
  }
}

// What a back-off holds is bounded, goes with its cancelled check, and
// leaves as one request per cache slot, each prefix asked once; every
// lookup hears its own answer.
TEST_F(V4GetHashProtocolManagerTest, HeldLookupsAreBoundedCancellableAndMergedAtTheWaitsEnd) {
  const FullHashStr bad = Sha256("malware.test/");
  const FullHashStr clean = Sha256("clean.test/");
  Ask(bad, kMalware);
  ASSERT_TRUE(Answer("", 503));
  ASSERT_TRUE(future_.Wait());
  const base::Time wait_end = manager_->next_gethash_time_for_tests();
  clock_.SetNow(wait_end - base::Seconds(1));

  using Future = base::test::TestFuture<const std::vector<FullHashInfo>&, FullHashLookupStatus>;
  // Each lookup gets its own future, because several are outstanding at once and each result must
  // be told apart. The owner is only an identity for CancelLookups.
  auto ask = [&](const FullHashStr& full_hash, Future& future, const void* owner) {
    FullHashMatchMap matches;
    matches[full_hash].emplace_back(kMalware, full_hash.substr(0, 4));
    manager_->GetFullHashes(matches, {"state"}, future.GetCallback(),
                            ExperimentCacheSlot::kOrdinarySlot, owner);
  };
  Future first_bad, second_bad, clean_answer, cancelled;
  // Only the addresses serve, as four distinct owners; the values are never set or read.
  int owners[4];
  ask(bad, first_bad, &owners[0]);
  ask(bad, second_bad, &owners[1]);
  ask(clean, clean_answer, &owners[2]);
  ask(bad, cancelled, &owners[3]);
  EXPECT_EQ(manager_->held_lookups_for_tests(), 4u);
  manager_->CancelLookups(&owners[3]);
  EXPECT_EQ(manager_->held_lookups_for_tests(), 3u);

  // Past the bound a lookup is not held: it hears at once that nothing is
  // confirmed (never that its prefix is safe).
  std::vector<std::unique_ptr<Future>> fillers;
  // Three lookups are held at this point, so 97 fillers bring the count to 100. Each filler owns
  // its lookup through its own address, which stays the same when the vector grows because the
  // futures sit behind unique_ptr.
  while (manager_->held_lookups_for_tests() < V4GetHashProtocolManager::kMaxHeldLookups) {
    fillers.push_back(std::make_unique<Future>());
    ask(clean, *fillers.back(), fillers.back().get());
  }
  Future over_bound;
  ask(bad, over_bound, &over_bound);
  // Ready without running the loop: a lookup refused at the bound has its callback run before
  // GetFullHashes returns.
  ASSERT_TRUE(over_bound.IsReady());
  EXPECT_EQ(over_bound.Get<1>(), FullHashLookupStatus::kIncomplete);
  EXPECT_TRUE(over_bound.Get<0>().empty());
  // The fillers must go before the wait ends, or they would be sent along and counted among the
  // waiting lookups below.
  for (auto& filler : fillers) manager_->CancelLookups(filler.get());
  EXPECT_EQ(manager_->held_lookups_for_tests(), 3u);

  // One step past the end is needed, since at the wait's last instant the lookups would simply be
  // held again.
  clock_.SetNow(wait_end + base::Milliseconds(1));
  manager_->RunHeldLookupsForTests();
  EXPECT_EQ(manager_->held_lookups_for_tests(), 0u);
  ASSERT_EQ(factory_.NumPending(), 1);
  const std::optional<FindFullHashesRequest> decoded =
      V4TestServer::DecodeFullHashRequest((*factory_.pending_requests())[0].request.url);
  ASSERT_TRUE(decoded);
  const FindFullHashesRequest& sent = *decoded;
  std::set<std::string> sent_prefixes;
  for (const auto& entry : sent.threat_info().threat_entries()) sent_prefixes.insert(entry.hash());
  // Counted on the message itself, as the set would hide a duplicate. Three lookups over two
  // prefixes (bad, bad, clean) must give two entries.
  EXPECT_EQ(sent.threat_info().threat_entries_size(), 2);
  EXPECT_EQ(sent_prefixes, (std::set<std::string>{bad.substr(0, 4), clean.substr(0, 4)}));
  // One request now carries all three lookups, so its single answer has to be split among them.
  EXPECT_EQ(manager_->waiting_lookups_for_tests(), 3u);

  ASSERT_TRUE(Answer(V4TestServer::FixtureBody("full_hashes")));
  for (Future* future : {&first_bad, &second_bad}) {
    ASSERT_TRUE(future->Wait());
    ASSERT_EQ(future->Get<0>().size(), 1u);
    EXPECT_EQ(future->Get<0>()[0].full_hash, bad);
    EXPECT_EQ(future->Get<1>(), FullHashLookupStatus::kComplete);
  }
  ASSERT_TRUE(clean_answer.Wait());
  EXPECT_TRUE(clean_answer.Get<0>().empty());
  EXPECT_EQ(clean_answer.Get<1>(), FullHashLookupStatus::kComplete);
  // Gives a late callback the chance to run before checking that the cancelled lookup heard
  // nothing.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(cancelled.IsReady());
}

// Both bodies must be refused as a whole. If the negative duration in the first were honoured
// despite its broken match, a listed URL would count as a "no match" for the next hour.
TEST_F(V4GetHashProtocolManagerTest, AMalformedAnswerIsNotCachedAsSafe) {
  const FullHashStr bad = Sha256("malware.test/");
  FindFullHashesResponse response;
  ThreatMatch* match = response.add_matches();
  match->set_threat_type(MALWARE);
  match->set_platform_type(OSX);
  match->set_threat_entry_type(URL);  // no threat
  response.mutable_negative_cache_duration()->set_seconds(3600);
  // The first body parses as a message but its match has no threat; the second does not parse at
  // all, as both bytes announce a further byte that never comes. The clock does not move between
  // the rounds, so the second request going out also shows that a malformed answer starts no
  // back-off.
  for (const std::string& body : {response.SerializeAsString(), std::string("\xff\xff", 2)}) {
    Ask(bad, kMalware);
    ASSERT_TRUE(Answer(body));
    ASSERT_TRUE(future_.Wait());
    EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kIncomplete);
    EXPECT_TRUE(manager_->full_hash_cache_for_tests().empty());
  }
  // So the next check asks again.
  Ask(bad, kMalware);
  EXPECT_EQ(factory_.NumPending(), 1);
}

// Calls the parser directly, which sets the minimum wait on the manager as a side effect. Ten days
// are cut to 24 hours, a negative wait becomes none and 30 s passes unchanged.
TEST_F(V4GetHashProtocolManagerTest, ServerDurationsAreBounded) {
  struct Case {
    int64_t minimum_wait_seconds;
    base::TimeDelta expected;
  } kCases[] = {
      {10 * 24 * 3600, base::Hours(24)},
      {-50, base::TimeDelta()},
      {30, base::Seconds(30)},
  };
  // The cases share one manager, so this also shows that each answer replaces the wait of the one
  // before: 24 hours first, then nothing, then 30 s.
  for (const Case& c : kCases) {
    FindFullHashesResponse response;
    response.mutable_minimum_wait_duration()->set_seconds(c.minimum_wait_seconds);
    ThreatMatch* match = response.add_matches();
    match->set_threat_type(MALWARE);
    match->set_platform_type(OSX);
    match->set_threat_entry_type(URL);
    match->mutable_threat()->set_hash(Sha256("x"));
    // Far too large to be expressed in microseconds in 64 bits, so the duration has to be bounded
    // without overflowing on the way. The expiry must come out at the 24 hour limit.
    match->mutable_cache_duration()->set_seconds(INT64_MAX / 2);
    std::vector<FullHashInfo> infos;
    base::Time negative;
    ASSERT_TRUE(manager_->ParseHashResponse(response.SerializeAsString(), &infos, &negative));
    EXPECT_EQ(manager_->next_gethash_time_for_tests() - clock_.Now(), c.expected);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].positive_expiry - clock_.Now(), base::Hours(24));
    // The response names no negative duration, which means an expiry of now: such a "no match" is
    // not kept for later lookups.
    EXPECT_EQ(negative, clock_.Now());
  }
}

TEST_F(V4GetHashProtocolManagerTest, OversizedAnswersAreRefused) {
  Ask(Sha256("malware.test/"), kMalware);
  // The body is 1024 * 1024 + 1 = 1048577 bytes, one over the limit. The caller must hear
  // "incomplete", not "no match", and nothing may be cached.
  ASSERT_TRUE(Answer(std::string(V4GetHashProtocolManager::kMaxFullHashResponseSize + 1, 'x')));
  ASSERT_TRUE(future_.Wait());
  EXPECT_EQ(future_.Get<1>(), FullHashLookupStatus::kIncomplete);
  EXPECT_TRUE(manager_->full_hash_cache_for_tests().empty());
}

TEST_F(V4GetHashProtocolManagerTest, MatchMetadataByThreatType) {
  // Uses its own manager, as the fixture's does not ask about these lists. It is not given clock_,
  // so its expiries follow the real time, which is why the last check compares with
  // base::Time::Now().
  auto manager = V4GetHashProtocolManager::Create(
      factory_.GetSafeWeakWrapper(),
      StoreSet{ListIdentifier(OSX, URL, SUBRESOURCE_FILTER), ListIdentifier(OSX, URL, API_BLOCKLIST),
               ListIdentifier(OSX, URL, SOCIAL_ENGINEERING_URLS)},
      GetV4ProtocolConfig("durezevi", false));
  FindFullHashesResponse response;
  // Adds a complete match, with a hash derived from the threat type's number so that each type has
  // its own.
  auto add = [&](ThreatType type, std::vector<std::pair<std::string, std::string>> entries) {
    ThreatMatch* match = response.add_matches();
    match->set_threat_type(type);
    match->set_platform_type(OSX);
    match->set_threat_entry_type(URL);
    match->mutable_threat()->set_hash(Sha256(std::to_string(type)));
    for (const auto& [key, value] : entries) {
      auto* entry = match->mutable_threat_entry_metadata()->add_entries();
      entry->set_key(key);
      entry->set_value(value);
    }
  };
  add(SUBRESOURCE_FILTER, {{"sf_absv", "warn"}, {"sf_bas", "enforce"}, {"other", "x"}});
  // The unexpected key ends the reading of permissions: LATE comes after it and must not show up
  // in the result.
  add(API_BLOCKLIST, {{"permission", "GEOLOCATION"}, {"permission", "NOTIFICATIONS"},
                      {"bogus", "y"}, {"permission", "LATE"}});
  // Here, by contrast, an unknown key is passed over and the pattern type behind it is still
  // found.
  add(SOCIAL_ENGINEERING_URLS, {{"ignored", "1"}, {"se_pattern_type", "PHISHING"}});
  // A list this manager never asks about is dropped without harm.
  add(BILLING, {});
  std::vector<FullHashInfo> infos;
  base::Time negative;
  ASSERT_TRUE(manager->ParseHashResponse(response.SerializeAsString(), &infos, &negative));
  // Four matches went in and the unasked list's one is left out without failing the parse. The
  // rest keep the response's order, which the indices below rely on.
  ASSERT_EQ(infos.size(), 3u);
  const std::map<SubresourceFilterType, SubresourceFilterLevel> expected_filter = {
      {SubresourceFilterType::ABUSIVE, SubresourceFilterLevel::WARN},
      {SubresourceFilterType::BETTER_ADS, SubresourceFilterLevel::ENFORCE}};
  EXPECT_EQ(infos[0].metadata.subresource_filter_match, expected_filter);
  EXPECT_EQ(infos[1].metadata.api_permissions,
            (std::set<std::string>{"GEOLOCATION", "NOTIFICATIONS"}));
  EXPECT_EQ(infos[2].metadata.threat_pattern_type, ThreatPatternType::PHISHING);
  // A match without cache duration is already expired.
  EXPECT_LT(infos[0].positive_expiry, base::Time::Now() + base::Seconds(1));
}

}  // namespace
}  // namespace talvex_safe_browsing
