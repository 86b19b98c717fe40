#include "components/talvex_safe_browsing/core/browser/safe_browsing_url_checker_impl.h"

#include <algorithm>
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
  explicit RecordingDelegate(scoped_refptr<FakeDatabase> database)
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
  scoped_refptr<FakeDatabase> database_;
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

}  // namespace
}  // namespace talvex_safe_browsing
