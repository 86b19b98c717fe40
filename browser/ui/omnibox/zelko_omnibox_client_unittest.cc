#include "browser/ui/omnibox/zelko_omnibox_client.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/values.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_search_conversion/p3a.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "redoze/browser/ui/location_bar.h"

namespace {

constexpr char kHistogram[] = "Zelko.Omnibox.SearchCount.3";

AutocompleteMatch Search(const char* url) {
  return AutocompleteMatch(AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED, GURL(url), u"q");
}

class ZelkoOmniboxClientTest : public ZelkoBrowserTestBase {
 protected:
  ZelkoOmniboxClientTest() {
    search_conversion::p3a::RegisterSearchConversionLocalStatePrefs(
        browser_process_.testing_local_state()->registry());
  }

  // Stored searches: `today` today, `six_days_ago` six days ago (inside
  // the week) and `eight_days_ago` (outside it).
  void SeedSearches(int today, int six_days_ago, int eight_days_ago) {
    const base::Time midnight = base::Time::Now().LocalMidnight();
    base::Value::List days;
    for (const auto& [age, value] : {std::pair{0, today}, {6, six_days_ago}, {8, eight_days_ago}}) {
      base::Value::Dict day;
      day.Set("day", (midnight - base::Days(age) - base::Time::UnixEpoch()).InSecondsF());
      day.Set("value", value);
      days.Append(std::move(day));
    }
    profile()->GetPrefs()->SetList(ZelkoOmniboxClient::kSearchCountPref, std::move(days));
  }

  // Opens line `line` of `matches` in `browser`'s location bar.
  void Accept(Browser* browser, std::vector<AutocompleteMatch> matches, size_t line) {
    LocationBar* location_bar = browser->window()->GetLocationBar();
    AutocompleteResult result;
    for (AutocompleteMatch& match : matches) {
      result.AppendMatch(std::move(match));
    }
    location_bar->GetOmniboxEditModel()->SetResult(std::move(result));
    location_bar->SetUserText(u"q");
    ASSERT_TRUE(location_bar->AcceptSuggestion(line, WindowOpenDisposition::CURRENT_TAB));
  }

  TestingBrowserProcess browser_process_;
  base::HistogramTester histograms_;
};

TEST_F(ZelkoOmniboxClientTest, SearchesOfTheWeekAreCountedAndReportedInBuckets) {
  // 4 in the week; the 300 of eight days ago are outside it.
  SeedSearches(0, 4, 300);
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/start"});
  ASSERT_TRUE(dynamic_cast<ZelkoOmniboxClient*>(
      browser->window()->GetLocationBar()->GetOmniboxEditModel()->client()));
  // The window reports once, counting nothing.
  histograms_.ExpectUniqueSample(kHistogram, 1, 1);

  // An address match opens the page and counts nothing.
  Accept(browser, {AutocompleteMatch(AutocompleteMatchType::URL_WHAT_YOU_TYPED,
                                     GURL("http://127.0.0.1:9/page"), u"page")},
         0);
  EXPECT_EQ(GURL("http://127.0.0.1:9/page"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  histograms_.ExpectTotalCount(kHistogram, 1);
  // The location bar shows the page again.
  EXPECT_EQ(u"http://127.0.0.1:9/page", browser->window()->GetLocationBar()->GetText());

  // The 5th search of the week is still bucket 1, the 6th bucket 2.
  Accept(browser, {Search("http://127.0.0.1:9/search?q=5")}, 0);
  histograms_.ExpectBucketCount(kHistogram, 1, 2);
  Accept(browser, {Search("http://127.0.0.1:9/search?q=6")}, 0);
  histograms_.ExpectBucketCount(kHistogram, 2, 1);
  EXPECT_EQ(GURL("http://127.0.0.1:9/search?q=6"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());

  // More than 500: the last bucket.
  SeedSearches(500, 0, 0);
  Accept(browser, {Search("http://127.0.0.1:9/search?q=501")}, 0);
  histograms_.ExpectBucketCount(kHistogram, 7, 1);

  // A second window reports the stored week once.
  Open(profile());
  histograms_.ExpectBucketCount(kHistogram, 7, 2);
  // Every search type counts: a search suggestion of another engine too.
  Accept(browser, {AutocompleteMatch(AutocompleteMatchType::SEARCH_OTHER_ENGINE,
                                     GURL("http://127.0.0.1:9/other"), u"other")},
         0);
  histograms_.ExpectBucketCount(kHistogram, 7, 3);
}

TEST_F(ZelkoOmniboxClientTest, APromotionOpenedBelowTheFirstLineIsRecorded) {
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/start"});
  AutocompleteMatch promotion = Search("http://127.0.0.1:9/promo");
  promotion.RecordAdditionalInfo(search_conversion::kSearchPromotionTypeProperty, "5");
  const auto triggered = [this] {
    return browser_process_.local_state()
        ->GetDict(search_conversion::p3a::kActionStatusesPref)
        .FindBool("banner_c.triggered")
        .value_or(false);
  };
  // As the default (first) line it is not reported.
  Accept(browser, {promotion, Search("http://127.0.0.1:9/b")}, 0);
  EXPECT_FALSE(triggered());
  // From line 2 it is; its page opens like any search.
  Accept(browser, {Search("http://127.0.0.1:9/a"), Search("http://127.0.0.1:9/b"), promotion}, 2);
  EXPECT_TRUE(triggered());
  EXPECT_EQ(GURL("http://127.0.0.1:9/promo"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  // A line beyond the result opens nothing.
  EXPECT_FALSE(browser->window()->GetLocationBar()->AcceptSuggestion(
      7, WindowOpenDisposition::CURRENT_TAB));
}

}  // namespace
