/*
 * Tests the frecency score, the stored records and the palette ranking against a test pref service
 * and a mock clock. Records reach the dictionary pref in two ways: through RecordUse, which stamps
 * them with the current time, and through SetRecord, which writes chosen counts and times. The
 * tests then read the outcome back through Score, the raw dictionary or the order of the ranked
 * entries. Mock time moves on FastForwardBy, so recencies can be stated as exact numbers.
 */
#include "browser/ui/commander/command_frecency.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace commander {
namespace {

class CommandFrecencyTest : public testing::Test {
 protected:
  // The dictionary must be registered before Score or RecordUse touches it, since a pref service
  // expects registration ahead of reads and writes.
  CommandFrecencyTest() { prefs_.registry()->RegisterDictionaryPref(kCommandFrecenciesPref); }

  static std::unique_ptr<PaletteEntry> Entry(const std::u16string& title, double score) {
    auto entry = std::make_unique<PaletteEntry>();
    entry->title = title;
    entry->score = score;
    return entry;
  }
  // Writes a record directly, under the key that belongs to the title. A second call for the same
  // title replaces the first record, which the loop over future times relies on.
  void SetRecord(const std::u16string& title, int count, double last_visit_ms) {
    ScopedDictPrefUpdate update(&prefs_, kCommandFrecenciesPref);
    base::Value::Dict record;
    record.Set("visit_count", count);
    record.Set("last_visit", last_visit_ms);
    update->Set(CommandFrecency::KeyForTitle(title), std::move(record));
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple prefs_;
};

TEST_F(CommandFrecencyTest, ScoreIsCountToThePower115TimesRecency) {
  auto entry = Entry(u"Close tab", 1);
  EXPECT_EQ(0, CommandFrecency::Score(&prefs_, *entry));
  CommandFrecency::RecordUse(&prefs_, *entry);
  EXPECT_DOUBLE_EQ(1.0, CommandFrecency::Score(&prefs_, *entry));
  // The recency halves after a minute.
  task_environment_.FastForwardBy(base::Minutes(1));
  EXPECT_NEAR(0.5, CommandFrecency::Score(&prefs_, *entry), 1e-9);
  CommandFrecency::RecordUse(&prefs_, *entry);
  // Two uses, the second just now: the recency is back to 1, so the score is 2^1.15, about 2.219.
  EXPECT_NEAR(std::pow(2.0, 1.15), CommandFrecency::Score(&prefs_, *entry), 1e-9);
  const base::Value::Dict* record =
      prefs_.GetDict(kCommandFrecenciesPref).FindDict(CommandFrecency::KeyForTitle(u"Close tab"));
  ASSERT_TRUE(record);
  EXPECT_EQ(2, record->FindInt("visit_count"));
  EXPECT_DOUBLE_EQ(base::Time::Now().InMillisecondsFSinceUnixEpoch(),
                   *record->FindDouble("last_visit"));
}

TEST_F(CommandFrecencyTest, RecordsKeepNoTitlesAndStayBounded) {
  for (size_t i = 0; i < CommandFrecency::kMaxRecords + 20; ++i) {
    // The two final letters make the titles distinct: i = 0 gives "Aa" and i = 235, which is 9 x
    // 26 + 1, gives "Bj".
    CommandFrecency::RecordUse(&prefs_, *Entry(u"My bank - statement " + std::u16string(1, u'A' + i % 26) +
                                                   std::u16string(1, u'a' + i / 26), 1));
    // Spaces the uses a second apart, so their last visits differ and it is clear which records
    // are oldest.
    task_environment_.FastForwardBy(base::Seconds(1));
  }
  const base::Value::Dict& records = prefs_.GetDict(kCommandFrecenciesPref);
  EXPECT_EQ(CommandFrecency::kMaxRecords, records.size());
  for (const auto [key, value] : records) {
    EXPECT_EQ(std::string::npos, key.find("bank")) << key;
    EXPECT_EQ(32u, key.size());
  }
  // The oldest went first; the newest is kept.
  EXPECT_EQ(0, CommandFrecency::Score(&prefs_, *Entry(u"My bank - statement Aa", 1)));
  // Records past the age bound no longer count and are dropped at the next
  // use.
  task_environment_.FastForwardBy(CommandFrecency::kMaxAge + base::Days(1));
  auto old = Entry(u"My bank - statement Bj", 1);
  EXPECT_EQ(0, CommandFrecency::Score(&prefs_, *old));
  CommandFrecency::RecordUse(&prefs_, *Entry(u"fresh", 1));
  // Just "fresh" is left: that one RecordUse drops all the expired records, not merely enough to
  // meet the size bound.
  EXPECT_EQ(1u, prefs_.GetDict(kCommandFrecenciesPref).size());
}

TEST_F(CommandFrecencyTest, StoredTimesAreReadAsTheFormatSays) {
  const double now_ms = base::Time::Now().InMillisecondsFSinceUnixEpoch();
  // A minute ago, once: 1 x 0.5.
  SetRecord(u"a", 1, now_ms - 60000);
  EXPECT_NEAR(0.5, CommandFrecency::Score(&prefs_, *Entry(u"a", 1)), 1e-9);
  // NaN reads as 1601: beyond the age bound, so no score here.
  SetRecord(u"b", 3, std::nan(""));
  EXPECT_EQ(0, CommandFrecency::Score(&prefs_, *Entry(u"b", 1)));
  // Just now: the full recency.
  SetRecord(u"c", 1, now_ms);
  EXPECT_DOUBLE_EQ(1.0, CommandFrecency::Score(&prefs_, *Entry(u"c", 1)));
  // Times in the future (exactly one recency unit ahead once divided by
  // zero) count as just now: finite, and never below a past use's score.
  const double count_score = std::pow(2.0, 1.15);
  // The values bracket one minute at 59999, 60000 and 60001 ms, then go on to an hour, about ten
  // years and infinity.
  for (double ahead_ms : {1.0, 59999.0, 60000.0, 60001.0, 3.6e6, 3.2e11, 1e300,
                          std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(ahead_ms);
    SetRecord(u"future", 2, now_ms + ahead_ms);
    const double score = CommandFrecency::Score(&prefs_, *Entry(u"future", 1));
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_DOUBLE_EQ(count_score, score);
  }
}

TEST_F(CommandFrecencyTest, RankingWeighsUsageAndBreaksNearTiesByTitle) {
  PaletteEntries entries;
  entries.push_back(Entry(u"b", 0.5));
  entries.push_back(Entry(u"a", 0.5004));
  entries.push_back(Entry(u"c", 0.9));
  entries.push_back(Entry(u"d", 0.3));
  entries.push_back(Entry(u"used", 0.6));
  CommandFrecency::RecordUse(&prefs_, *Entry(u"used", 1));
  // The unused entries are weighed by 0.5: a gets 0.2502, b 0.25 and d 0.15. The limit of 3
  // matches the three places checked below.
  RankPaletteEntries(&prefs_, entries, 3);
  // used: (1 + 0.5) x 0.6 = 0.9; c: 0.45; a and b tie within 0.001 and go
  // by title.
  std::vector<std::u16string> titles;
  for (size_t i = 0; i < 3; ++i) {
    titles.push_back(entries[i]->title);
  }
  EXPECT_EQ((std::vector<std::u16string>{u"used", u"c", u"a"}), titles);
}

}  // namespace
}  // namespace commander
