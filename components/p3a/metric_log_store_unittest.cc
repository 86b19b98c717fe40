/*
 * Exercises MetricLogStore against in-memory preferences and a stub delegate whose rules depend on
 * name prefixes alone. The store tests file or preload answers, walk them through staging and
 * discarding, and then look at the store, the preferences or the recorded histogram. Because the
 * preferences outlast a store, a later store of the same kind in one test loads what an earlier
 * one wrote. UniformRandomIndex is tested by itself at the end.
 */
#include "components/p3a/metric_log_store.h"

#include <set>
#include <string>

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/p3a/metric_names.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

// The text shows which name, value and upload type arrived: "A" with 1 becomes "A=1/p3a". Names
// starting with "Gone." count as no longer collected, and those starting with "Transient." as
// forgotten once sent.
class FakeDelegate : public MetricLogStoreDelegate {
 public:
  std::string SerializeAnswer(std::string_view name, uint64_t value, MetricCadence cadence,
                              bool is_constellation, std::string_view upload_type) override {
    return std::string(name) + "=" + std::to_string(value) + "/" + std::string(upload_type);
  }
  bool IsCollectedMetric(std::string_view name) const override {
    return !name.starts_with("Gone.");
  }
  bool IsTransientMetric(std::string_view name) const override {
    return name.starts_with("Transient.");
  }
};

class MetricLogStoreTest : public testing::Test {
 protected:
  // Registration comes before any store exists, since MakeStore reads the preference at once.
  MetricLogStoreTest() { MetricLogStore::RegisterLocalStatePrefs(local_state_.registry()); }

  // The store keeps references to the fixture's delegate and preferences, so it must not outlive
  // the fixture.
  std::unique_ptr<MetricLogStore> MakeStore(MetricCadence cadence, bool constellation = false) {
    auto store = std::make_unique<MetricLogStore>(delegate_, local_state_, constellation, cadence);
    store->LoadPersistedUnsentLogs();
    return store;
  }

  // Stages and "sends" every unsent answer.
  void SendAll(MetricLogStore& store) {
    // Ends because each discard takes one name out of the unsent set; marking alone would leave it
    // there and loop forever.
    while (store.has_unsent_logs()) {
      store.StageNextLog();
      store.MarkStagedLogAsSent();
      store.DiscardStagedLog();
    }
  }

  base::test::TaskEnvironment task_environment_;
  FakeDelegate delegate_;
  TestingPrefServiceSimple local_state_;
};

TEST_F(MetricLogStoreTest, AnswersAreStagedSentAndComeBackEachPeriod) {
  auto store = MakeStore(MetricCadence::kTypical);
  EXPECT_FALSE(store->has_unsent_logs());
  store->SetAnswer("A", 1);
  ASSERT_TRUE(store->has_unsent_logs());
  // The only unsent answer is always the one staged.
  store->StageNextLog();
  EXPECT_EQ("A=1/p3a", store->staged_log());
  EXPECT_EQ("p3a", store->StagedUploadType());
  store->DiscardStagedLog();
  EXPECT_FALSE(store->has_unsent_logs());
  // Changed after it was sent: kept, not sent again this period.
  store->SetAnswer("A", 2);
  EXPECT_FALSE(store->has_unsent_logs());
  const base::Value::Dict& stored = local_state_.GetDict("p3a.logs");
  EXPECT_EQ("2", *stored.FindDict("A")->FindString("value"));
  EXPECT_EQ(true, stored.FindDict("A")->FindBool("sent"));
  // The discard wrote this time, and the later SetAnswer left it in place while rewriting value
  // and sent.
  EXPECT_GT(stored.FindDict("A")->FindDouble("timestamp").value_or(0), 0);
  store->BeginNewPeriod();
  ASSERT_TRUE(store->has_unsent_logs());
  store->StageNextLog();
  EXPECT_EQ("A=2/p3a", store->staged_log());
  // Erasing the staged answer leaves nothing staged.
  store->EraseAnswer("A");
  EXPECT_FALSE(store->has_staged_log());
  // With nothing staged this must change nothing; otherwise "A" would reappear in the preferences
  // and the last check would fail.
  store->DiscardStagedLog();
  EXPECT_FALSE(store->has_unsent_logs());
  EXPECT_TRUE(local_state_.GetDict("p3a.logs").empty());
}

TEST_F(MetricLogStoreTest, NewPeriodsForgetSentTransientAnswersAndCountTheKeptOnes) {
  // The expected class counts plain answers alone: 9 plain and 4 transient give 2, where all 13
  // would give 3, and 0 plain with 3 transient give 0, not 1. The plain counts sit at the edges of
  // the classes.
  struct Case {
    int plain;
    int transient;
    int expected_class;
  } cases[] = {{5, 2, 2}, {0, 3, 0}, {1, 0, 1}, {10, 0, 3}, {9, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plain << " + " << c.transient);
    // Without this, MakeStore would load the plain answers kept from the round before.
    local_state_.ClearPref("p3a.logs");
    auto store = MakeStore(MetricCadence::kTypical);
    for (int i = 0; i < c.plain; ++i) store->SetAnswer("Plain." + std::to_string(i), 1);
    for (int i = 0; i < c.transient; ++i) store->SetAnswer("Transient." + std::to_string(i), 1);
    SendAll(*store);
    // Created just before the rotation, because it counts only samples recorded after its
    // construction.
    base::HistogramTester histograms;
    store->BeginNewPeriod();
    histograms.ExpectUniqueSample("Zelko.P3A.SentAnswersCount", c.expected_class, 1);
    EXPECT_EQ(static_cast<size_t>(c.plain), store->answer_count());
  }
  // Other cadences record nothing.
  auto express = MakeStore(MetricCadence::kExpress);
  express->SetAnswer("Plain.x", 1);
  SendAll(*express);
  base::HistogramTester histograms;
  express->BeginNewPeriod();
  histograms.ExpectTotalCount("Zelko.P3A.SentAnswersCount", 0);
}

TEST_F(MetricLogStoreTest, PreparationStoresNeverKeepP2AAnswers) {
  auto prep = MakeStore(MetricCadence::kTypical, /*constellation=*/true);
  auto json = MakeStore(MetricCadence::kTypical);
  // The same name and value go to both stores: the preparation store returns early on the prefix,
  // while the JSON store files it.
  prep->SetAnswer("Zelko.P2A.TotalAdImpressions", 1);
  json->SetAnswer("Zelko.P2A.TotalAdImpressions", 1);
  EXPECT_FALSE(prep->has_unsent_logs());
  ASSERT_TRUE(json->has_unsent_logs());
  json->StageNextLog();
  EXPECT_EQ("p2a", json->StagedUploadType());
}

TEST_F(MetricLogStoreTest, LoadingStopsAtTheFirstMalformedEntry) {
  struct Entry {
    const char* name;
    base::Value value;
  };
  struct Case {
    const char* label;
    base::Value::Dict entry;
    bool loads;
    bool sent;
  };
  // Builds a stored entry by hand. The value may be of any type, so a wrong one can be tried, and
  // sent and timestamp are left out when not given.
  auto entry = [](base::Value value, std::optional<bool> sent, std::optional<double> timestamp) {
    base::Value::Dict dict;
    dict.Set("value", std::move(value));
    if (sent) dict.Set("sent", *sent);
    if (timestamp) dict.Set("timestamp", *timestamp);
    return dict;
  };
  Case cases[] = {
      {"sent, no timestamp", entry(base::Value("12"), true, std::nullopt), true, true},
      {"sent, timestamp 0", entry(base::Value("12"), true, 0.0), false, false},
      {"unsent, timestamp 0", entry(base::Value("12"), false, 0.0), true, false},
      {"unsent, timestamp set", entry(base::Value("12"), false, 5.0), false, false},
      {"value a number", entry(base::Value(12), false, std::nullopt), false, false},
      {"value not decimal", entry(base::Value("1x"), false, std::nullopt), false, false},
      {"no sent", entry(base::Value("12"), std::nullopt, std::nullopt), false, false},
  };
  // Not const, because the entry is moved out of the case into the stored dictionary.
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    base::Value::Dict stored;
    // "A" sorts first and always loads; "M" is the case; "Z" would load
    // after it; "Gone." left the catalogue.
    stored.Set("A", entry(base::Value("1"), false, std::nullopt));
    stored.Set("Gone.Old", entry(base::Value("1"), false, std::nullopt));
    stored.Set("M", std::move(c.entry));
    stored.Set("Z", entry(base::Value("3"), false, std::nullopt));
    local_state_.SetDict("p3a.logs", std::move(stored));
    auto store = MakeStore(MetricCadence::kTypical);
    std::set<std::string> unsent;
    while (store->has_unsent_logs()) {
      store->StageNextLog();
      // One letter tells the entries apart: "M=12/p3a" gives "M".
      unsent.insert(store->staged_log().substr(0, 1));
      store->DiscardStagedLog();
    }
    std::set<std::string> expected = {"A"};
    if (c.loads) {
      // A sent "M" loads but is never offered for staging, so in that case "Z" is what proves that
      // reading went on.
      if (!c.sent) expected.insert("M");
      expected.insert("Z");
    }
    EXPECT_EQ(expected, unsent);
    // Obsolete names go only when the whole dictionary was read.
    EXPECT_EQ(!c.loads, local_state_.GetDict("p3a.logs").contains("Gone.Old"));
  }
}

TEST_F(MetricLogStoreTest, UniformIndicesCoverTheirRange) {
  std::set<size_t> seen;
  // The chance that 2000 uniform draws miss one of seven values is about 7 x (6/7)^2000,
  // practically zero.
  for (int i = 0; i < 2000; ++i) {
    const size_t index = UniformRandomIndex(7);
    ASSERT_LT(index, 7u);
    seen.insert(index);
  }
  EXPECT_EQ(7u, seen.size());
  // Size 1 is the smallest allowed and leaves 0 as the only index.
  EXPECT_EQ(0u, UniformRandomIndex(1));
}

}  // namespace
}  // namespace p3a
