#include "components/talvex_safe_browsing/core/browser/safe_browsing_url_checker_impl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "gtest/gtest.h"
#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/threading/platform_thread.h"
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_local_database_manager.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

// A local database whose listed URLs answer after the test says so; other
// URLs are safe at once.
class FakeDatabase : public SafeBrowsingDatabaseManager {
 public:
  FakeDatabase()
      : SafeBrowsingDatabaseManager(base::SequencedTaskRunner::GetCurrentDefault(),
                                    base::SequencedTaskRunner::GetCurrentDefault()) {}

  void CancelCheck(Client* client) override { pending_.erase(client); }
  bool CanCheckUrl(const GURL& url) const override { return true; }
  bool CheckBrowseUrl(const GURL& url, const std::vector<SBThreatType>& threat_types,
                      Client* client, ExperimentCacheSlot cache_slot,
                      ListCheckType check_type) override {
    slots_asked.push_back(cache_slot);
    if (!listed.count(url)) return true;
    pending_[client] = url;
    return false;
  }
  void EnableLookupMechanismExperiment() override { ++experiment_caches_enabled; }
  StoreSet GetStoresForFullHashRequests() override { return {}; }
  std::unique_ptr<StoreStateMap> GetStoreStateMap() override { return nullptr; }
  bool IsDatabaseReady() const override { return true; }
  void CheckUrlForHighConfidenceAllowlist(const GURL& url, const std::string& variation,
                                          base::OnceCallback<void(bool)> callback) override {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), false));
  }

  // Answers every pending check with its listed verdict.
  void AnswerAll() {
    auto pending = std::move(pending_);
    for (auto& [client, url] : pending) {
      client->OnCheckBrowseUrlResult(url, listed[url], ThreatMetadata());
    }
  }

  std::map<GURL, SBThreatType> listed;
  // The cache slot of every browse check, in order.
  std::vector<ExperimentCacheSlot> slots_asked;
  int experiment_caches_enabled = 0;

 private:
  ~FakeDatabase() override = default;
  std::map<Client*, GURL> pending_;
};

class RecordingDelegate : public UrlCheckerDelegate {
 public:
  explicit RecordingDelegate(scoped_refptr<SafeBrowsingDatabaseManager> database)
      : database_(std::move(database)) {}

  void MaybeDestroyNoStatePrefetchContents(WebContentsGetter) override { ++prefetch_cleanups; }
  void StartDisplayingBlockingPageHelper(const UnsafeResource& resource, const std::string&,
                                         const net::HttpRequestHeaders&, bool, bool) override {
    shown.push_back(resource);
  }
  void StartObservingInteractionsForDelayedBlockingPageHelper(const UnsafeResource& resource,
                                                              bool) override {
    delayed.push_back(resource);
  }
  void CheckLookupMechanismExperimentEligibility(
      const UnsafeResource&, base::OnceCallback<void(bool)> callback,
      scoped_refptr<base::SequencedTaskRunner> callback_task_runner) override {
    ++eligibility_questions;
    callback_task_runner->PostTask(FROM_HERE,
                                   base::BindOnce(std::move(callback), experiment_eligible));
  }
  bool IsPolicyAllowlisted(const GURL&) override { return false; }
  void ReplaceAllowlistDomains(std::vector<std::string>) override {}
  bool SkipsRequestByPolicy(const GURL&, int, int, const std::optional<base::UnguessableToken>&,
                            bool) override {
    return false;
  }
  void NotifySuspiciousSiteDetected(WebContentsGetter) override { ++suspicious; }
  const std::vector<SBThreatType>& WantedThreatTypes() override { return types_; }
  scoped_refptr<SafeBrowsingDatabaseManager> LocalDatabase() override { return database_; }

  std::vector<UnsafeResource> shown;
  std::vector<UnsafeResource> delayed;
  int prefetch_cleanups = 0;
  int suspicious = 0;
  int eligibility_questions = 0;
  bool experiment_eligible = true;

 private:
  ~RecordingDelegate() override = default;
  scoped_refptr<SafeBrowsingDatabaseManager> database_;
  std::vector<SBThreatType> types_{SB_THREAT_TYPE_URL_PHISHING, SB_THREAT_TYPE_URL_MALWARE};
};

struct Answer {
  bool slow;
  bool proceed;
  bool showed_interstitial;
  PerformedCheck performed;
};

class SafeBrowsingUrlCheckerImplTest : public testing::Test {
 protected:
  SafeBrowsingUrlCheckerImplTest()
      : database_(base::MakeRefCounted<FakeDatabase>()),
        delegate_(base::MakeRefCounted<RecordingDelegate>(database_)) {}

  void MakeChecker(SafeBrowsingUrlCheckerImpl::Options options = {}) {
    options.ui_task_runner = base::SequencedTaskRunner::GetCurrentDefault();
    checker_ = std::make_unique<SafeBrowsingUrlCheckerImpl>(std::move(options), delegate_);
  }

  // Checks `url`; every answer (the slow-check notice included) goes to
  // `answers_`, and a slow notice is followed through its slot.
  void Check(const std::string& url) {
    checker_->CheckUrl(
        GURL(url), "GET",
        base::BindOnce(
            [](std::vector<Answer>* answers,
               SafeBrowsingUrlCheckerImpl::InProcessSlowNotice* slot, bool proceed, bool showed,
               PerformedCheck performed, bool) {
              answers->push_back({slot != nullptr, proceed, showed, performed});
              if (slot) {
                *slot = base::BindOnce(
                    [](std::vector<Answer>* answers, bool proceed, bool showed,
                       PerformedCheck performed, bool) {
                      answers->push_back({false, proceed, showed, performed});
                    },
                    answers);
              }
            },
            &answers_));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  scoped_refptr<FakeDatabase> database_;
  scoped_refptr<RecordingDelegate> delegate_;
  std::unique_ptr<SafeBrowsingUrlCheckerImpl> checker_;
  std::vector<Answer> answers_;
};

TEST_F(SafeBrowsingUrlCheckerImplTest, ATestUrlIsAnsweredWithoutALookupAndNeverInline) {
  MakeChecker();
  Check("redoze://safe-browsing/match?type=billing");
  EXPECT_TRUE(answers_.empty());
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, delegate_->shown.size());
  const UnsafeResource& resource = delegate_->shown[0];
  EXPECT_EQ(SB_THREAT_TYPE_BILLING, resource.threat_type);
  EXPECT_EQ(ThreatSource::LOCAL_PVER4, resource.threat_source);
  EXPECT_FALSE(resource.is_subresource);
  // The warning's outcome is the answer.
  resource.DispatchCallback(false, true);
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, answers_.size());
  EXPECT_FALSE(answers_[0].proceed);
  EXPECT_TRUE(answers_[0].showed_interstitial);
  // One character off, or an extra key: an ordinary URL.
  EXPECT_FALSE(ThreatTypeOfTestUrl(GURL("redoze://safe-browsing/match?type=billinG")));
  EXPECT_FALSE(ThreatTypeOfTestUrl(GURL("redoze://safe-browsing/match?type=malware&x=1")));
  EXPECT_EQ(SB_THREAT_TYPE_URL_MALWARE,
            ThreatTypeOfTestUrl(GURL("redoze://safe-browsing/match?type=scamWeb3")));
}

TEST_F(SafeBrowsingUrlCheckerImplTest, WithoutListsOrLookupsEveryUrlProceedsAtOnce) {
  SafeBrowsingUrlCheckerImpl::Options options;
  options.local_lists_allowed = false;
  MakeChecker(options);
  Check("http://listed.test/");
  ASSERT_EQ(1u, answers_.size());
  EXPECT_TRUE(answers_[0].proceed);
  EXPECT_EQ(PerformedCheck::kNoLookup, answers_[0].performed);
}

TEST_F(SafeBrowsingUrlCheckerImplTest, ASlowCheckNoticesFirstAndARedirectWaitsItsTurn) {
  database_->listed[GURL("http://slow.test/")] = SB_THREAT_TYPE_SAFE;
  MakeChecker();
  Check("http://slow.test/");
  Check("http://next.test/");
  ASSERT_EQ(1u, answers_.size());
  EXPECT_TRUE(answers_[0].slow);
  EXPECT_FALSE(answers_[0].proceed);
  database_->AnswerAll();
  ASSERT_EQ(3u, answers_.size());
  // Ordinary checks share the ordinary full-hash cache.
  EXPECT_EQ(database_->slots_asked,
            std::vector<ExperimentCacheSlot>(2, ExperimentCacheSlot::kOrdinarySlot));
  EXPECT_EQ(0, database_->experiment_caches_enabled);
  // The slow one through its slot, then the redirect, in order.
  EXPECT_TRUE(answers_[1].proceed);
  EXPECT_EQ(PerformedCheck::kLocalListCheck, answers_[1].performed);
  EXPECT_TRUE(answers_[2].proceed);
}

TEST_F(SafeBrowsingUrlCheckerImplTest, AnUnsafeVerdictWaitsForTheWarningAndBlocksTheRest) {
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  SafeBrowsingUrlCheckerImpl::Options options;
  options.request_destination = 8;  // An image.
  MakeChecker(options);
  Check("http://first.test/");
  Check("http://malware.test/");
  Check("http://after.test/");
  database_->AnswerAll();
  ASSERT_EQ(1u, delegate_->shown.size());
  const UnsafeResource resource = delegate_->shown[0];
  EXPECT_TRUE(resource.is_subresource);
  EXPECT_FALSE(resource.is_subframe);
  EXPECT_EQ(GURL("http://first.test/"), resource.original_url);
  EXPECT_EQ((std::vector<GURL>{GURL("http://malware.test/"), GURL("http://after.test/")}),
            resource.redirect_urls);
  resource.DispatchCallback(false, false);
  base::RunLoop().RunUntilIdle();
  // first: proceed; malware: notice, then do-not-proceed; after: do-not-proceed.
  ASSERT_EQ(4u, answers_.size());
  EXPECT_TRUE(answers_[0].proceed);
  EXPECT_TRUE(answers_[1].slow);
  EXPECT_FALSE(answers_[2].proceed);
  EXPECT_FALSE(answers_[3].proceed);
}

TEST_F(SafeBrowsingUrlCheckerImplTest, APrefetchIsCancelledWithoutAWarning) {
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  SafeBrowsingUrlCheckerImpl::Options options;
  options.load_flags = kLoadFlagPrefetch;
  MakeChecker(options);
  Check("http://malware.test/");
  database_->AnswerAll();
  EXPECT_TRUE(delegate_->shown.empty());
  EXPECT_EQ(1, delegate_->prefetch_cleanups);
  ASSERT_EQ(2u, answers_.size());
  EXPECT_FALSE(answers_[1].proceed);
  EXPECT_FALSE(answers_[1].showed_interstitial);
}

TEST_F(SafeBrowsingUrlCheckerImplTest, ACheckThatOutlastsTheTimeLimitProceedsAndItsVerdictIsDropped) {
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  MakeChecker();
  Check("http://malware.test/");
  task_environment_.FastForwardBy(SafeBrowsingLookupMechanismRunner::kTimeLimit);
  ASSERT_EQ(2u, answers_.size());
  EXPECT_TRUE(answers_[1].proceed);
  // The mechanism went with its check: nothing is left to answer late.
  database_->AnswerAll();
  EXPECT_EQ(2u, answers_.size());
  EXPECT_TRUE(delegate_->shown.empty());
}

// The experiment's mechanisms here have no real-time services: each falls
// back to the fake lists, which hold a listed URL until the test answers.
class SafeBrowsingUrlCheckerExperimentTest : public SafeBrowsingUrlCheckerImplTest {
 protected:
  void MakeExperimentChecker(bool prefetch = false) {
    experimenter_ = base::MakeRefCounted<SafeBrowsingLookupMechanismExperimenter>(
        prefetch, nullptr, base::SequencedTaskRunner::GetCurrentDefault());
    SafeBrowsingUrlCheckerImpl::Options options;
    options.full_url_lookups = true;
    options.load_flags = prefetch ? kLoadFlagPrefetch : 0;
    options.experiment_allowed = true;
    options.experimenter = experimenter_;
    MakeChecker(std::move(options));
  }

  scoped_refptr<SafeBrowsingLookupMechanismExperimenter> experimenter_;
};

TEST_F(SafeBrowsingUrlCheckerExperimentTest, MechanismsThatNeverAnswerAreRecordedAsTimedOut) {
  base::HistogramTester histograms;
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  MakeExperimentChecker();
  Check("http://malware.test/");
  EXPECT_TRUE(experimenter_->HasRunFor(0));
  task_environment_.FastForwardBy(SafeBrowsingLookupMechanismRunner::kTimeLimit);
  // The checker answered from its time limit, as without the experiment.
  ASSERT_EQ(1u, answers_.size());
  EXPECT_TRUE(answers_[0].proceed);
  EXPECT_EQ(PerformedCheck::kFullUrlLookup, answers_[0].performed);
  EXPECT_EQ(1, delegate_->eligibility_questions);
  // Nothing is logged until the load's response (or its end) is known.
  histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.TimedOutResult", 0);
  experimenter_->SetResponseTime(base::TimeTicks::Now());
  histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.TimedOutResult", 7, 1);
  histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.WarningsResult", 0, 1);
  histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.HPRT.TimedOut", true, 1);
  // Late answers find nothing to record.
  database_->AnswerAll();
  task_environment_.RunUntilIdle();
  histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.WarningsResult", 1);
}

TEST_F(SafeBrowsingUrlCheckerExperimentTest, AVerdictOfEveryMechanismIsComparedOnceAllAreKnown) {
  base::HistogramTester histograms;
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  MakeExperimentChecker();
  Check("http://malware.test/");
  task_environment_.RunUntilIdle();  // Each mechanism reaches the lists.
  // Each in its own full-hash cache slot, the caches split beforehand.
  EXPECT_GE(database_->experiment_caches_enabled, 1);
  std::vector<ExperimentCacheSlot> slots = database_->slots_asked;
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<ExperimentCacheSlot>{ExperimentCacheSlot::kFullUrlArmSlot,
                                                     ExperimentCacheSlot::kHashPrefixArmSlot,
                                                     ExperimentCacheSlot::kLocalListArmSlot}));
  database_->AnswerAll();  // The three hear the lists' verdict.
  task_environment_.RunUntilIdle();
  // The full-URL verdict decides: the warning, asked about for eligibility.
  ASSERT_EQ(1u, delegate_->shown.size());
  EXPECT_EQ(1, delegate_->eligibility_questions);
  // A second answer for the same URL counts for nothing.
  experimenter_->OnEligibilityAnswer(0, false);
  experimenter_->MarkCheckerGone();
  histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.WarningsResult", 7, 1);
  histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.URT.DelayedResponse", 0, 1);
  histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.URT.DelayedResponseTime", 0);
}

TEST_F(SafeBrowsingUrlCheckerExperimentTest, ACheckerDestroyedMidExperimentDropsItsRuns) {
  base::HistogramTester histograms;
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  MakeExperimentChecker();
  Check("http://malware.test/");
  EXPECT_TRUE(experimenter_->HasRunFor(0));
  checker_.reset();
  EXPECT_FALSE(experimenter_->HasRunFor(0));
  database_->AnswerAll();
  task_environment_.FastForwardBy(SafeBrowsingLookupMechanismRunner::kTimeLimit);
  experimenter_->MarkCheckerGone();
  EXPECT_TRUE(answers_.empty());
  EXPECT_EQ(0, delegate_->eligibility_questions);
  histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.WarningsResult", 0);
  // Its mechanisms no longer hold it: the owner's reference is the last.
  EXPECT_TRUE(experimenter_->HasOneRef());
}

TEST_F(SafeBrowsingUrlCheckerExperimentTest, ARedirectChainIsComparedAsAWholeUnlessNoneIsEligible) {
  struct Case {
    const char* name;
    bool prefetch;
    bool eligible;
    int all_eligible_samples;
    int chain_results;
  } cases[] = {
      {"eligible chain", false, true, 1, 1},
      {"nothing eligible", false, false, 0, 0},
      {"prefetch", true, true, 0, 0},  // A prefetch is never eligible.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::HistogramTester histograms;
    answers_.clear();
    delegate_->experiment_eligible = c.eligible;
    MakeExperimentChecker(c.prefetch);
    Check("http://first.test/");
    Check("http://second.test/");
    task_environment_.RunUntilIdle();
    ASSERT_EQ(2u, answers_.size());
    EXPECT_TRUE(answers_[1].proceed);
    EXPECT_TRUE(experimenter_->HasRunFor(1));
    experimenter_->SetResponseTime(base::TimeTicks::Now());
    histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.Redirects.AllChecksEligible",
                                c.all_eligible_samples);
    histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.Redirects.WarningsResult",
                                c.chain_results);
    // Chains are never compared URL by URL.
    histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.WarningsResult", 0);
    // Logged or not, the runs are gone.
    EXPECT_FALSE(experimenter_->HasRunFor(0));
    checker_.reset();
  }
}

TEST(ExperimentThreatTypeTest, ThreatTypesGroupAsTheReportCountsThem) {
  using Details = ClientSafeBrowsingReportRequest::HashRealTimeExperimentDetails;
  const std::pair<std::optional<SBThreatType>, std::optional<ExperimentThreatType>> cases[] = {
      {SB_THREAT_TYPE_URL_PHISHING, Details::PHISHING},
      {SB_THREAT_TYPE_URL_MALWARE, Details::MALWARE},
      {SB_THREAT_TYPE_URL_SCAM_WEB3, Details::MALWARE},  // Counts as malware.
      {SB_THREAT_TYPE_URL_UNWANTED, Details::UNWANTED},
      {SB_THREAT_TYPE_BILLING, Details::BILLING},
      {SB_THREAT_TYPE_SAFE, Details::SAFE_OR_OTHER},
      {SB_THREAT_TYPE_MANAGED_POLICY_BLOCK, Details::SAFE_OR_OTHER},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [type, expected] : cases) {
    EXPECT_EQ(expected, ToExperimentThreatType(type)) << (type ? *type : -1);
  }
}

TEST(ThreatTypeOfRealTimeResponseTest, EveryEntryCountsAndTheMostSevereDecides) {
  using ThreatInfo = RTLookupResponse::ThreatInfo;
  struct Entry {
    ThreatInfo::LookupThreatType type;
    ThreatInfo::LookupVerdictType verdict;
  };
  struct Case {
    std::vector<Entry> entries;
    SBThreatType expected;
  } cases[] = {
      {{}, SB_THREAT_TYPE_SAFE},
      {{{ThreatInfo::WEB_MALWARE, ThreatInfo::DANGEROUS}}, SB_THREAT_TYPE_URL_MALWARE},
      // A safe first entry does not hide a dangerous second one.
      {{{ThreatInfo::SOCIAL_ENGINEERING, ThreatInfo::SAFE},
        {ThreatInfo::WEB_MALWARE, ThreatInfo::DANGEROUS}},
       SB_THREAT_TYPE_URL_MALWARE},
      // Billing first, phishing later: phishing is the more severe.
      {{{ThreatInfo::UNCLEAR_BILLING, ThreatInfo::DANGEROUS},
        {ThreatInfo::SOCIAL_ENGINEERING, ThreatInfo::DANGEROUS}},
       SB_THREAT_TYPE_URL_PHISHING},
      {{{ThreatInfo::MANAGED_POLICY, ThreatInfo::WARN}}, SB_THREAT_TYPE_MANAGED_POLICY_WARN},
      {{{ThreatInfo::UNWANTED_SOFTWARE, ThreatInfo::SUSPICIOUS}}, SB_THREAT_TYPE_SAFE},
  };
  for (const Case& c : cases) {
    RTLookupResponse response;
    for (const Entry& e : c.entries) {
      ThreatInfo* info = response.add_threat_infos();
      info->set_threat_type(e.type);
      info->set_verdict_type(e.verdict);
    }
    EXPECT_EQ(c.expected, ThreatTypeOfRealTimeResponse(response)) << c.entries.size();
  }
}

}  // namespace
}  // namespace talvex_safe_browsing

namespace talvex_safe_browsing {
namespace {

// With delayed warnings, a phishing document proceeds at once while its
// warning waits; the URLs after it wait for the warning's outcome, and are
// then checked (after proceeding) or refused (after going back).
TEST_F(SafeBrowsingUrlCheckerImplTest, ADelayedWarningLetsThePageLoadAndHoldsTheRedirects) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kTalvexSafeBrowsingDelayedWarnings);
  database_->listed[GURL("http://phish.test/")] = SB_THREAT_TYPE_URL_PHISHING;
  database_->listed[GURL("http://malware.test/")] = SB_THREAT_TYPE_URL_MALWARE;
  const struct {
    bool proceed;
    // What the URL after the phishing one hears.
    std::optional<bool> next_proceeds;
    size_t warnings_shown;
  } kCases[] = {{true, std::nullopt, 1u}, {false, false, 0u}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.proceed);
    answers_.clear();
    delegate_->delayed.clear();
    delegate_->shown.clear();
    SafeBrowsingUrlCheckerImpl::Options options;
    options.request_destination = kDestinationDocument;
    MakeChecker(options);
    Check("http://phish.test/");
    Check("http://malware.test/");
    database_->AnswerAll();
    // The phishing URL proceeds through its slot; no warning page yet.
    ASSERT_EQ(2u, answers_.size());
    EXPECT_TRUE(answers_[1].proceed);
    EXPECT_FALSE(answers_[1].showed_interstitial);
    EXPECT_TRUE(delegate_->shown.empty());
    ASSERT_EQ(1u, delegate_->delayed.size());
    EXPECT_TRUE(delegate_->delayed[0].is_delayed_warning);
    EXPECT_EQ(GURL("http://phish.test/"), delegate_->delayed[0].url);
    // The redirect waits for the warning's outcome.
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(2u, answers_.size());

    delegate_->delayed[0].DispatchCallback(c.proceed, false);
    base::RunLoop().RunUntilIdle();
    database_->AnswerAll();
    base::RunLoop().RunUntilIdle();
    // After proceeding the redirect is checked (its malware verdict goes
    // to a warning); after going back it is refused unchecked.
    EXPECT_EQ(c.warnings_shown, delegate_->shown.size());
    if (c.next_proceeds) {
      ASSERT_EQ(3u, answers_.size());
      EXPECT_EQ(*c.next_proceeds, answers_[2].proceed);
    }
  }
}

// The checker over the real local database and the loopback V4 server,
// on mock time: a URL whose prefix is listed, met while the full-hash
// server fails or is in its back-off. Its time limit, the back-off's start
// and end and the check's start fall in every order; the URL never
// proceeds as safe, and once the server confirms it the warning shows.
class SafeBrowsingUrlCheckerBackOffTest : public SafeBrowsingUrlCheckerImplTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(kSafeBrowsingV4ServerUrlSwitch,
                                                              server_.v4_base_url());
    factory_ = network::NetworkURLLoaderFactory::Create();
  }

  void TearDown() override {
    checker_.reset();
    StopDatabase();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kSafeBrowsingV4ServerUrlSwitch);
  }

  // A fresh manager over the stores on disk, fetched once.
  void StartDatabase() {
    const scoped_refptr<base::SequencedTaskRunner> runner =
        base::SequencedTaskRunner::GetCurrentDefault();
    local_database_ = base::MakeRefCounted<V4LocalDatabaseManager>(
        dir_.GetPath().Append(V4LocalDatabaseManager::kStoreDirectoryName),
        base::BindRepeating([] { return 0; }), MigrateResultCallback(), runner, runner);
    // The manager keeps the callback for its whole life and calls it on
    // every later update, so the count lives as long as the fixture.
    database_updates_ = 0;
    local_database_->RegisterDatabaseUpdatedCallback(
        base::BindRepeating([](int* count) { ++*count; }, &database_updates_));
    local_database_->Start(factory_,
                     GetV4ProtocolConfig("durezevi", false));
    WaitUntil([&] { return local_database_->IsDatabaseReady(); });
    WaitUntil([&] { return local_database_->update_manager_for_tests()->IsUpdateScheduled(); });
    local_database_->update_manager_for_tests()->ScheduleUpdateNowForTests();
    WaitUntil([&] { return database_updates_ > 0; });
    delegate_ = base::MakeRefCounted<RecordingDelegate>(local_database_);
  }

  void StopDatabase() {
    if (!local_database_) return;
    local_database_->Stop(/*shutdown=*/true);
    local_database_.reset();
    delegate_.reset();
    task_environment_.RunUntilIdle();
  }

  // Real network answers arrive in real time; mock time stands still.
  void WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 4000 && !done(); ++i) {
      task_environment_.RunUntilIdle();
      if (!done()) base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    ASSERT_TRUE(done());
  }

  V4GetHashProtocolManager* get_hash() { return local_database_->get_hash_manager_for_tests(); }
  // No full-hash lookup held or in flight.
  bool LookupsSettled() {
    return get_hash()->held_lookups_for_tests() == 0 &&
           get_hash()->waiting_lookups_for_tests() == 0;
  }

  V4TestServer server_;
  base::ScopedTempDir dir_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  scoped_refptr<V4LocalDatabaseManager> local_database_;
  int database_updates_ = 0;
};

TEST_F(SafeBrowsingUrlCheckerBackOffTest, AListedUrlNeverProceedsDuringABackOff) {
  const std::string kListed = "http://malware.test/";
  constexpr base::TimeDelta kLimit = SafeBrowsingLookupMechanismRunner::kTimeLimit;
  enum class Outcome { kRefused, kWarning };
  struct Row {
    const char* name;
    // When the check starts, from the back-off's end.
    base::TimeDelta start_from_wait_end;
    bool server_recovered;
    Outcome outcome;
  } kRows[] = {
      // The whole time limit inside the back-off.
      {"at the back-off's start", base::TimeDelta::Min(), false, Outcome::kRefused},
      {"limit before the end", -(kLimit + base::Seconds(5)), true, Outcome::kRefused},
      // The back-off ends inside the time limit: asked then.
      {"end inside the limit, answered", -base::Seconds(3), true, Outcome::kWarning},
      {"end inside the limit, failing", -base::Seconds(3), false, Outcome::kRefused},
      {"at the end's instant", base::TimeDelta(), true, Outcome::kWarning},
      {"after the end, answered", base::Seconds(1), true, Outcome::kWarning},
      {"after the end, failing", base::Seconds(1), false, Outcome::kRefused},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    StartDatabase();
    answers_.clear();
    // The first lookup fails: its answer is no confirmation, and the
    // back-off starts.
    server_.SetFailureStatus(503);
    MakeChecker();
    Check(kListed);
    WaitUntil([&] { return answers_.size() == 2; });
    EXPECT_TRUE(answers_[0].slow);
    EXPECT_FALSE(answers_[1].proceed);
    EXPECT_FALSE(answers_[1].showed_interstitial);
    const base::Time wait_end = get_hash()->next_gethash_time_for_tests();
    ASSERT_GT(wait_end, base::Time::Now() + base::Minutes(14));

    if (!row.start_from_wait_end.is_min()) {
      task_environment_.FastForwardBy(wait_end + row.start_from_wait_end - base::Time::Now());
    }
    server_.SetFailureStatus(row.server_recovered ? std::nullopt : std::optional<int>(503));
    answers_.clear();
    MakeChecker();
    const base::Time check_start = base::Time::Now();
    Check(kListed);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].slow);
    // The held lookup asks just past the wait's end, when that comes
    // before the limit; its answer comes in real time.
    const base::Time asks_at = std::max(wait_end + base::Milliseconds(1),
                                        check_start + V4GetHashProtocolManager::kMinHoldDelay);
    if (asks_at < check_start + kLimit) {
      task_environment_.FastForwardBy(asks_at - base::Time::Now());
      WaitUntil([&] { return LookupsSettled(); });
      task_environment_.RunUntilIdle();
    }
    if (answers_.size() == 1 && delegate_->shown.empty()) {
      task_environment_.FastForwardBy(check_start + kLimit - base::Time::Now());
    }
    if (row.outcome == Outcome::kWarning) {
      ASSERT_EQ(delegate_->shown.size(), 1u);
      EXPECT_EQ(delegate_->shown[0].threat_type, SB_THREAT_TYPE_URL_MALWARE);
      EXPECT_EQ(answers_.size(), 1u);  // The answer waits for the warning.
    } else {
      EXPECT_TRUE(delegate_->shown.empty());
      ASSERT_EQ(answers_.size(), 2u);
      EXPECT_FALSE(answers_[1].proceed);
      EXPECT_FALSE(answers_[1].showed_interstitial);
    }
    // The checker goes, and with it whatever it still waited for.
    checker_.reset();
    EXPECT_EQ(get_hash()->held_lookups_for_tests(), 0u);
    server_.SetFailureStatus(std::nullopt);
    StopDatabase();
  }
}

// A check cancelled while its lookup is held takes the lookup with it.
TEST_F(SafeBrowsingUrlCheckerBackOffTest, ACancelledCheckLeavesNothingHeld) {
  StartDatabase();
  server_.SetFailureStatus(503);
  MakeChecker();
  Check("http://malware.test/");
  WaitUntil([&] { return answers_.size() == 2; });
  for (int i = 0; i < 3; ++i) {
    MakeChecker();
    Check("http://malware.test/");
    task_environment_.RunUntilIdle();
  }
  // Each new checker replaced (and cancelled) the one before it.
  EXPECT_EQ(get_hash()->held_lookups_for_tests(), 1u);
  checker_.reset();
  EXPECT_EQ(get_hash()->held_lookups_for_tests(), 0u);
  server_.SetFailureStatus(std::nullopt);
}

}  // namespace
}  // namespace talvex_safe_browsing
