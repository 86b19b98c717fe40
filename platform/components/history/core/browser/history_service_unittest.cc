/*
 * Exercises a history service from outside: distinct domains counted over day windows, old visits
 * dropped, and the redirects that led to a page. The tests add visits at chosen times, then ask
 * and wait, because answers arrive through a later task and so need a live task environment. The
 * domain counts run in Berlin time across a clock change, which makes a window cut at local
 * midnights differ from one measured in multiples of 24 hours.
 */
#include "components/history/core/browser/history_service.h"

#include <memory>

#include "base/test/scoped_time_zone.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace history {
namespace {

using Results = std::pair<DomainDiversityResults, DomainDiversityResults>;

class HistoryServiceTest : public testing::Test {
 protected:
  Results Ask(base::Time report_time, int days, DomainMetricBitmaskType mask) {
    base::test::TestFuture<Results> answer;
    history_.GetDomainDiversity(report_time, days, mask, answer.GetCallback());
    EXPECT_FALSE(answer.IsReady());  // Never answered at once.
    // Take() runs the task loop until the callback has delivered its pair.
    return answer.Take();
  }

  // Members are built from top to bottom, so the zone and the task environment are in place before
  // the service and outlast it.
  base::test::ScopedTimeZone time_zone_{"Europe/Berlin"};
  base::test::TaskEnvironment task_environment_;
  HistoryService history_;
};

TEST_F(HistoryServiceTest, DistinctRegistrableDomainsOfEachWindow) {
  // Noon, two days before a daylight-saving change (2026-03-29).
  base::Time report_time;
  ASSERT_TRUE(base::Time::FromString("2026-03-31T12:00:00+02:00", &report_time));
  // Local midnight of 31 March at +02:00, which is 22:00 UTC on 30 March.
  const base::Time today = report_time.LocalMidnight();
  history_.AddPage(GURL("https://www.example.co.uk/a"), today + base::Hours(1));
  history_.AddPage(GURL("https://mail.example.co.uk/"), today + base::Hours(2));
  history_.AddPage(GURL("http://192.168.0.1/"), today - base::Hours(3));  // Yesterday.
  // Six times 24 hours before midnight is 23:00 on 24 March, since the night of the change lost an
  // hour. The two added hours make it 01:00 on 25 March, just inside the seven-day window that
  // starts that day.
  history_.AddPage(GURL("https://week.test/"), today - base::Days(6) + base::Hours(2));
  // Falls at 23:00 on 22 March: outside both seven-day windows, inside the 28-day one.
  history_.AddPage(GURL("https://eight.test/"), today - base::Days(8));
  // Likewise 01:00 on 4 March, the first day of the 28 that end with 31 March.
  history_.AddPage(GURL("https://month.test/"), today - base::Days(27) + base::Hours(2));
  history_.AddPage(GURL("ftp://files.test/"), today);      // Not a web page.
  // Exactly the end of the newest window, which shows that the end is exclusive.
  history_.AddPage(GURL("https://later.test/"), today + base::Days(1));  // Tomorrow.

  Results results = Ask(report_time, 2, kEnableLast1DayMetric | kEnableLast7DayMetric |
                                            kEnableLast28DayMetric);
  ASSERT_EQ(2u, results.first.size());
  const DomainMetricSet& day = results.first[0];
  EXPECT_EQ(today + base::Days(1), day.end_time);
  ASSERT_TRUE(day.one_day_metric && day.seven_day_metric && day.twenty_eight_day_metric);
  EXPECT_EQ(1, day.one_day_metric->count);  // example.co.uk, twice.
  EXPECT_EQ(today, day.one_day_metric->start_time);
  EXPECT_EQ(3, day.seven_day_metric->count);
  // The same three plus eight.test and month.test.
  EXPECT_EQ(5, day.twenty_eight_day_metric->count);
  // The day before: the windows end at today's midnight.
  const DomainMetricSet& yesterday = results.first[1];
  EXPECT_EQ(today, yesterday.end_time);
  EXPECT_EQ(1, yesterday.one_day_metric->count);
  EXPECT_EQ(2, yesterday.seven_day_metric->count);  // 192.168.0.1 and week.test.
  // Nothing is synced: every device's visits are this one's.
  EXPECT_EQ(2u, results.second.size());

  Results seven_only = Ask(report_time, 1, kEnableLast7DayMetric);
  ASSERT_EQ(1u, seven_only.first.size());
  // A metric left out of the mask is absent, not zero.
  EXPECT_FALSE(seven_only.first[0].one_day_metric);
  EXPECT_FALSE(seven_only.first[0].twenty_eight_day_metric);
  EXPECT_EQ(3, seven_only.first[0].seven_day_metric->count);
}

TEST_F(HistoryServiceTest, OldVisitsGoAndAnAnswerAfterTheServiceIsDropped) {
  base::Time now;
  ASSERT_TRUE(base::Time::FromString("2026-06-10T12:00:00Z", &now));
  history_.AddPage(GURL("https://a.test/"), now - base::Days(40));
  history_.AddPage(GURL("https://b.test/"), now);
  // No task has run since the visits were added, so dropping the 40-day-old one cannot depend on a
  // posted task.
  EXPECT_EQ(1u, history_.visit_count_for_testing());

  auto gone = std::make_unique<HistoryService>();
  bool answered = false;
  gone->GetDomainDiversity(now, 1, kEnableLast7DayMetric,
                           base::BindOnce([](bool* answered, Results) { *answered = true; },
                                          &answered));
  gone.reset();
  // Gives any task still queued its chance to run; without this the check below would pass even if
  // the answer were merely late.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace history

namespace history {
namespace {

// The redirects that led to a page, nearest first, from its latest visit.
TEST(HistoryServiceRedirectsTest, TheLatestVisitSaysWhichUrlsRedirectedToAPage) {
  base::test::TaskEnvironment task_environment;
  HistoryService history;
  const GURL a("https://a.test/"), b("https://b.test/"), page("https://page.test/");
  const base::Time now = base::Time::Now();
  history.AddPage(page, now - base::Minutes(2));  // Reached directly first.
  // The chain is in travel order and ends with the page itself; the answer leaves the page out and
  // reverses the rest, giving b, a.
  history.AddPage(page, now, {a, b, page});
  // A chain that does not end with the page works too: b is still reported.
  history.AddPage(GURL("https://other.test/"), now, {b});
  auto ask = [&history](const GURL& url) {
    base::test::TestFuture<std::vector<GURL>> answer;
    history.QueryRedirectsTo(url, answer.GetCallback());
    EXPECT_FALSE(answer.IsReady());  // Never answered at once.
    return answer.Take();
  };
  EXPECT_EQ((std::vector<GURL>{b, a}), ask(page));
  EXPECT_EQ((std::vector<GURL>{b}), ask(GURL("https://other.test/")));
  EXPECT_TRUE(ask(a).empty());  // Not visited itself.
  history.AddPage(page, now + base::Minutes(1));
  EXPECT_TRUE(ask(page).empty());  // The latest visit came directly.
}

}  // namespace
}  // namespace history
