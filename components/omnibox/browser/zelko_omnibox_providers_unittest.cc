/*
 * Runs the omnibox providers against a fake client that holds real history, bookmark and
 * preference objects, then checks the promotion sorting on hand-built results. The provider tests
 * share a fixture that registers the switches before a test body runs, so a test can turn one off
 * and start the same provider again. The sorting test needs no fixture, because its lines are made
 * by a small helper and identified by their relevance.
 */
#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/top_sites_table.h"
#include "components/omnibox/browser/topsites_provider.h"
#include "components/omnibox/browser/zelko_gated_providers.h"
#include "components/omnibox/browser/zelko_omnibox_prefs.h"
#include "components/omnibox/browser/zelko_search_promotion_provider.h"
#include "components/prefs/testing_pref_service.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "gtest/gtest.h"

namespace {

using Style = ACMatchClassification;

// Knows a single scheme: "https" classifies as URL, while "http" or anything else comes back
// UNKNOWN.
class Schemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const override {
    return scheme == "https" ? metrics::OmniboxInputType::URL : metrics::OmniboxInputType::UNKNOWN;
  }
};

// The two models are mutable because the const getters hand out non-const pointers to them, and
// public so that a test can fill them directly. The preference service is only pointed to, so it
// has to outlive the client.
class Client : public AutocompleteProviderClient {
 public:
  explicit Client(PrefService* prefs) : bookmarks_(base::FilePath()), prefs_(prefs) {}
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override { return schemes_; }
  GURL GetSearchURL(const std::u16string& terms) const override { return GURL(); }
  PrefService* GetPrefs() const override { return prefs_; }
  history::HistoryService* GetHistoryService() const override { return &history_; }
  bookmarks::BookmarkModel* GetBookmarkModel() const override { return &bookmarks_; }

  mutable history::HistoryService history_;
  mutable bookmarks::BookmarkModel bookmarks_;

 private:
  Schemes schemes_;
  PrefService* prefs_;
};

class ZelkoOmniboxProvidersTest : public testing::Test {
 protected:
  ZelkoOmniboxProvidersTest() : client_(&prefs_) {
    omnibox::RegisterZelkoOmniboxProfilePrefs(prefs_.registry());
  }

  AutocompleteInput Input(const std::u16string& text) const {
    return AutocompleteInput(text, metrics::PageClassification::OTHER, schemes_);
  }

  // Declaration order matters here. The task environment is built first and destroyed last, so the
  // services inside client_ live entirely within it, and prefs_ exists before client_ takes its
  // address and is destroyed after it.
  base::test::TaskEnvironment task_environment_;
  Schemes schemes_;
  TestingPrefServiceSimple prefs_;
  Client client_;
};

// The expected URLs depend on the contents and order of the top sites table, so the size check
// comes first: a changed table stops the test there, before the cases are tried. One provider
// serves all the cases, which also shows that a new Start replaces the earlier matches.
TEST_F(ZelkoOmniboxProvidersTest, TopSitesMatchInTableOrderWithTheirRuns) {
  auto provider = base::MakeRefCounted<TopSitesProvider>(&client_);
  ASSERT_EQ(502u, omnibox::kTopSites.size());
  struct Case {
    const char16_t* text;
    std::vector<std::string> urls;
    ACMatchClassifications first_runs;
  } cases[] = {
      // At the start: URL-and-match, then URL after the typed part.
      {u"YouTu",
       {"https://youtube.com/", "https://youtube-nocookie.com/"},
       {{0, Style::URL | Style::MATCH}, {5, Style::URL}}},
      // Inside: URL, URL-and-match from the match, nothing after it.
      {u"tube",
       {"https://youtube.com/", "https://rutube.ru/", "https://youtube-nocookie.com/"},
       {{0, Style::URL}, {3, Style::URL | Style::MATCH}, {7, Style::NONE}}},
      // The whole domain: one run.
      {u"github.com", {"https://github.com/"}, {{0, Style::URL | Style::MATCH}}},
      // Only the first three of the many that hold it, in table order.
      {u"goo",
       {"https://google.com/", "https://cloud.google.com/", "https://goo.ne.jp/"},
       {{0, Style::URL | Style::MATCH}, {3, Style::URL}}},
      // A query (several words) and nothing found: no lines.
      {u"you tube", {}, {}},
      {u"zzzqqq", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.text));
    provider->Start(Input(c.text), false);
    // This has to be an ASSERT, since the loop below indexes matches() by the expected count and
    // would read past the end of a shorter list.
    ASSERT_EQ(c.urls.size(), provider->matches().size());
    const int m = static_cast<int>(c.urls.size());
    for (int i = 0; i < m; ++i) {
      const AutocompleteMatch& match = provider->matches()[i];
      EXPECT_EQ(c.urls[i], match.destination_url.spec());
      // Relevance falls by one per line and ends at 100: three matches get 102, 101 and 100, and a
      // single match gets 100.
      EXPECT_EQ(m + 99 - i, match.relevance);
      EXPECT_EQ(AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED, match.type);
      EXPECT_EQ(u"zelko", match.keyword);
      EXPECT_FALSE(match.deletable);
    }
    // Only the first match's runs are compared. For "tube" in youtube.com the match starts at
    // offset 3 and ends at 7, which gives runs at 0, 3 and 7. Cases without matches have no first
    // element to read.
    if (m) {
      EXPECT_EQ(c.first_runs, provider->matches()[0].contents_class);
    }
  }
  // On focus, and with the switch off: nothing.
  AutocompleteInput on_focus = Input(u"");
  on_focus.set_focus_type(metrics::OmniboxFocusType::INTERACTION_FOCUS);
  provider->Start(on_focus, false);
  EXPECT_TRUE(provider->matches().empty());
  // "goo" gave three matches in the loop above, so an empty list now comes from the switch. It
  // stays off for the rest of this test, while other tests get a fresh fixture.
  prefs_.SetBoolean(omnibox::kTopSiteSuggestionsEnabled, false);
  provider->Start(Input(u"goo"), false);
  EXPECT_TRUE(provider->matches().empty());
}

// Each provider object is kept across the switch change, so the second round shows that Start
// reads the preference again and clears what the first round left.
TEST_F(ZelkoOmniboxProvidersTest, SwitchesEmptyTheirProvidersAtTheNextStart) {
  client_.history_.AddPage(GURL("https://visited.test/page"), base::Time::Now());
  client_.bookmarks_.AddURL(u"Visited bookmark", GURL("https://visited.test/b"));
  auto bookmarks = base::MakeRefCounted<ZelkoBookmarkProvider>(&client_);
  auto quick = base::MakeRefCounted<ZelkoHistoryQuickProvider>(&client_);
  auto url = base::MakeRefCounted<ZelkoHistoryURLProvider>(&client_, nullptr);
  auto zero = base::MakeRefCounted<ZelkoLocalHistoryZeroSuggestProvider>(&client_, nullptr);
  const AutocompleteInput input = Input(u"visited");

  bookmarks->Start(input, false);
  quick->Start(input, false);
  url->Start(input, false);
  // Runs the work that Start may have posted, so that the pass counter and the matches are final
  // when they are checked.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(bookmarks->matches().empty());
  EXPECT_FALSE(quick->matches().empty());
  // This is the baseline for the second round, where the counter must still be 1.
  EXPECT_EQ(1, url->full_passes_run());

  prefs_.SetBoolean(omnibox::kBookmarkSuggestionsEnabled, false);
  prefs_.SetBoolean(omnibox::kHistorySuggestionsEnabled, false);
  bookmarks->Start(input, false);
  quick->Start(input, false);
  url->Start(input, false);
  // Draining the queue again is what gives the unchanged counter its meaning: a pass that was
  // posted but not yet run would otherwise go unnoticed.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(bookmarks->matches().empty());
  EXPECT_TRUE(quick->matches().empty());
  // The URL provider still runs, but makes no pass over the history.
  EXPECT_EQ(1, url->full_passes_run());
  EXPECT_TRUE(url->matches().empty());

  // The on-focus history needs both switches.
  AutocompleteInput on_focus = Input(u"");
  on_focus.set_focus_type(metrics::OmniboxFocusType::INTERACTION_FOCUS);
  // History goes back on so that, of the two switches, only kAutocompleteEnabled is off for this
  // start.
  prefs_.SetBoolean(omnibox::kHistorySuggestionsEnabled, true);
  prefs_.SetBoolean(omnibox::kAutocompleteEnabled, false);
  zero->Start(on_focus, false);
  EXPECT_TRUE(zero->matches().empty());
}

AutocompleteMatch Line(AutocompleteMatchType::Type type, int relevance, int promotion = 0) {
  AutocompleteMatch match(nullptr, relevance, false, type);
  match.destination_url = GURL("https://l.test/" + std::to_string(relevance));
  if (promotion) {
    match.RecordAdditionalInfo(search_conversion::kSearchPromotionTypeProperty, promotion);
  }
  return match;
}

TEST(SortZelkoSearchPromotionMatchTest, LastUnderASearchLineElseGone) {
  using T = AutocompleteMatchType;
  AutocompleteResult led_by_search;
  led_by_search.AppendMatch(Line(T::SEARCH_WHAT_YOU_TYPED, 1300));
  led_by_search.AppendMatch(Line(T::SEARCH_WHAT_YOU_TYPED, 800, 5));
  led_by_search.AppendMatch(Line(T::HISTORY_URL, 700));
  led_by_search.AppendMatch(Line(T::SEARCH_WHAT_YOU_TYPED, 102));
  // The order goes from 1300, 800, 700, 102 to 1300, 700, 102, 800. The tagged line ends up below
  // lines of lower relevance, so the result is not sorted by relevance afterwards.
  SortZelkoSearchPromotionMatch(&led_by_search);
  ASSERT_EQ(4u, led_by_search.size());
  EXPECT_EQ(800, led_by_search.match_at(3).relevance);
  EXPECT_EQ(700, led_by_search.match_at(1).relevance);
  EXPECT_EQ(102, led_by_search.match_at(2).relevance);

  AutocompleteResult led_by_history;
  led_by_history.AppendMatch(Line(T::HISTORY_URL, 1400));
  led_by_history.AppendMatch(Line(T::SEARCH_WHAT_YOU_TYPED, 800, 4));
  led_by_history.AppendMatch(Line(T::SEARCH_WHAT_YOU_TYPED, 700));
  SortZelkoSearchPromotionMatch(&led_by_history);
  // The tagged 800 line is removed, which leaves 1400 and 700; the loop then checks that neither
  // of them carries a promotion.
  ASSERT_EQ(2u, led_by_history.size());
  for (const AutocompleteMatch& match : led_by_history) {
    EXPECT_EQ(search_conversion::ConversionType::kNone,
              search_conversion::GetSearchPromotionTypeFromMatch(match));
  }

  // A property that is no number marks no promotion.
  AutocompleteMatch odd = Line(T::SEARCH_WHAT_YOU_TYPED, 1);
  odd.RecordAdditionalInfo(search_conversion::kSearchPromotionTypeProperty, "abc");
  EXPECT_EQ(search_conversion::ConversionType::kNone,
            search_conversion::GetSearchPromotionTypeFromMatch(odd));
}

}  // namespace
