// Typing in a window's omnibox: the window's location bar runs its omnibox
// controller with the product's providers over the profile's real search
// engines, history and bookmarks.
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "browser/autocomplete/commander_provider.h"
#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"
#include "browser/autocomplete/zelko_omnibox_features.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_provider_client.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/zelko_features.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/omnibox/browser/topsites_provider.h"
#include "components/omnibox/browser/zelko_omnibox_prefs.h"
#include "components/omnibox/browser/zelko_search_promotion_provider.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "components/zelko_search_conversion/features.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "components/zelko_search_conversion/utils.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"
#include "redoze/browser/ui/location_bar.h"

namespace {

// Where a line came from, as the table names it.
std::string Kind(const AutocompleteMatch& match) {
  if (!match.provider) {
    return "?";
  }
  if (search_conversion::GetSearchPromotionTypeFromMatch(match) !=
      search_conversion::ConversionType::kNone) {
    return "promo";
  }
  switch (match.provider->type()) {
    case commander::CommanderProvider::kType:
      return "command";
    case AutocompleteProvider::TYPE_SEARCH:
      return match.keyword == TopSitesProvider::kKeyword ? "top" : "search";
    case AutocompleteProvider::TYPE_HISTORY_URL:
      return match.type == AutocompleteMatchType::URL_WHAT_YOU_TYPED ? "typed" : "history";
    case AutocompleteProvider::TYPE_HISTORY_QUICK:
      return "history";
    case AutocompleteProvider::TYPE_BOOKMARK:
      return "bookmark";
    case AutocompleteProvider::TYPE_SHORTCUTS:
      return "shortcut";
  }
  return "?";
}

class ZelkoOmniboxE2ETest : public ZelkoBrowserTestBase {
 protected:
  ZelkoOmniboxE2ETest() {
    features_.InitWithFeaturesAndParameters(
        {{search_conversion::features::kOmniboxBanner,
          {{search_conversion::features::kBannerTypeParamName, "type_C"}}},
         {zelko::features::kZelkoCommander, {}}},
        {});
  }

  void SetUp() override {
    history::HistoryService* history = HistoryServiceFactory::GetForBrowserContext(profile());
    history->AddPage(GURL("https://wiki.example.test/talvex"), base::Time::Now());
    history->SetPageTitle(GURL("https://wiki.example.test/talvex"), u"Talvex wiki");
    bookmarks::BookmarkModel* bookmarks = BookmarkModelFactory::GetForProfile(profile());
    base::RunLoop loaded;
    bookmarks->RunWhenLoaded(loaded.QuitClosure());
    loaded.Run();
    ASSERT_TRUE(bookmarks->AddURL(u"Recipes", GURL("https://recipes.test/")));
    // Google's results page as the default: the promotion may show.
    TemplateURLService* engines = TemplateURLServiceFactory::GetForProfile(profile());
    engines->SetUserSelectedDefaultSearchProvider(engines->GetTemplateURLForPrepopulateId(1));
    browser_ = Open(profile());
  }

  // Types `text` into the window's omnibox; the lines once every provider
  // is done.
  const AutocompleteResult& Type(Browser* browser, const std::u16string& text) {
    LocationBar* bar = browser->window()->GetLocationBar();
    bar->SetUserText(text);
    bar->UpdateSuggestions();
    task_environment_.RunUntilIdle();
    return bar->GetOmniboxEditModel()->result();
  }

  std::vector<std::string> Kinds(const AutocompleteResult& result) {
    std::vector<std::string> kinds;
    for (const AutocompleteMatch& match : result) {
      kinds.push_back(Kind(match));
    }
    return kinds;
  }

  base::test::ScopedFeatureList features_;
  Browser* browser_ = nullptr;
};

TEST_F(ZelkoOmniboxE2ETest, InputsGiveTheirLinesRelevancesAndPlaces) {
  // Commands only with the prefix here (the palette's matcher finds
  // commands for many words).
  profile()->GetPrefs()->SetBoolean(omnibox::kCommanderSuggestionsEnabled, false);
  struct Case {
    const char16_t* text;
    std::vector<std::string> kinds;
    std::vector<int> relevances;
  } cases[] = {
      // A word: the search first, the promotion last under it (800 is
      // above the top sites, yet it goes to the end), the top sites between.
      {u"twitch",
       {"search", "top", "promo"},
       {1300, 100, 800}},
      // Three top sites hold "goo": m+99-i is 102, 101, 100.
      {u"goo", {"search", "top", "top", "top", "promo"}, {1300, 102, 101, 100, 800}},
      // A visited page whose address starts with the text leads: no
      // promotion under a history line.
      // (The history URL and quick providers both find it; one line stays.)
      {u"wiki.example", {"history", "typed", "search"}, {1410, 1200, 1150}},
      // The bookmark's title starts with the text and leads: no promotion.
      {u"Recipes", {"bookmark", "search"}, {1360, 1300}},
      // An address: what was typed first, its search after, the visited
      // page holding it lower; no promotion under an address.
      {u"example.test", {"typed", "search", "history"}, {1200, 1150, 901}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.text));
    const AutocompleteResult& result = Type(browser_, c.text);
    EXPECT_EQ(c.kinds, Kinds(result));
    std::vector<int> relevances;
    for (const AutocompleteMatch& match : result) {
      relevances.push_back(match.relevance);
    }
    EXPECT_EQ(c.relevances, relevances);
  }
  // The promotion line searches on the promoted engine.
  const AutocompleteResult& with_promo = Type(browser_, u"a&b");
  ASSERT_EQ("promo", Kind(with_promo.match_at(with_promo.size() - 1)));
  EXPECT_EQ("https://search.talvex.com/search?q=a%26b&action=makeDefault",
            with_promo.match_at(with_promo.size() - 1).destination_url.spec());
}

TEST_F(ZelkoOmniboxE2ETest, CommandsOnlyAfterThePrefixAndMixedOtherwise) {
  const AutocompleteResult& prefixed = Type(browser_, u":> new tab");
  ASSERT_FALSE(prefixed.empty());
  const int n = static_cast<int>(prefixed.size());
  // 1000 plus the palette's count for the first, one less for each next.
  EXPECT_LE(prefixed.match_at(0).relevance, 1000 + 8);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ("command", Kind(prefixed.match_at(i)));
    EXPECT_EQ(prefixed.match_at(0).relevance - i, prefixed.match_at(i).relevance);
    EXPECT_GT(prefixed.match_at(i).relevance, 1000);
    EXPECT_EQ(0, prefixed.match_at(i).suggestion_group_id);
  }
  EXPECT_EQ(u"New tab", prefixed.match_at(0).description);

  // Without the prefix the commands come low, in their own group.
  // (Text the palette already answered brings no new commands: it tells
  // its observers only of a new query.)
  const AutocompleteResult& mixed = Type(browser_, u"new t");
  bool saw_command = false;
  for (const AutocompleteMatch& match : mixed) {
    if (Kind(match) == "command") {
      saw_command = true;
      EXPECT_LE(match.relevance, 100 + 8);
      EXPECT_EQ(commander::CommanderProvider::kSuggestionGroupId, match.suggestion_group_id);
    }
  }
  EXPECT_TRUE(saw_command);
  // The user's switch takes them out at the next keystroke; the prefix
  // still asks for them.
  profile()->GetPrefs()->SetBoolean(omnibox::kCommanderSuggestionsEnabled, false);
  for (const AutocompleteMatch& match : Type(browser_, u"new ta")) {
    EXPECT_NE("command", Kind(match));
  }
  EXPECT_EQ("command", Kind(Type(browser_, u":> new ta").match_at(0)));

  // Opening a command line runs it: a second tab opens.
  LocationBar* bar = browser_->window()->GetLocationBar();
  Type(browser_, u":> new tab");
  const int tabs = browser_->tab_strip_model()->count();
  ASSERT_TRUE(bar->AcceptSuggestion(0, WindowOpenDisposition::CURRENT_TAB));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(tabs + 1, browser_->tab_strip_model()->count());
}

TEST_F(ZelkoOmniboxE2ETest, TheAutocompleteSwitchKeepsTheProvidersIdle) {
  LocationBar* bar = browser_->window()->GetLocationBar();
  EXPECT_FALSE(Type(browser_, u"goo").empty());
  const int starts = bar->GetOmniboxController()->starts_for_testing();
  profile()->GetPrefs()->SetBoolean(omnibox::kAutocompleteEnabled, false);
  bar->Revert();
  EXPECT_TRUE(Type(browser_, u"goog").empty());
  EXPECT_EQ(starts, bar->GetOmniboxController()->starts_for_testing());
  profile()->GetPrefs()->SetBoolean(omnibox::kAutocompleteEnabled, true);
  EXPECT_FALSE(Type(browser_, u"googl").empty());
}

TEST_F(ZelkoOmniboxE2ETest, PrivateWindowsAndAnsweredPromotionsShowNoPromotion) {
  Browser* private_window = Open(incognito());
  for (const AutocompleteMatch& match : Type(private_window, u"twitch")) {
    EXPECT_NE("promo", Kind(match));
  }
  // "Maybe later" and dismissal act at the next keystroke.
  EXPECT_EQ("promo", Kinds(Type(browser_, u"twitch")).back());
  search_conversion::SetMaybeLater(profile()->GetPrefs());
  EXPECT_NE("promo", Kinds(Type(browser_, u"twitc")).back());
  // Clicked 71 hours ago: still hidden; 72 hours ago: back.
  profile()->GetPrefs()->SetTime(search_conversion::kMaybeLaterClickedTimePref,
                                 base::Time::Now() - base::Hours(71));
  EXPECT_NE("promo", Kinds(Type(browser_, u"twitch")).back());
  profile()->GetPrefs()->SetTime(search_conversion::kMaybeLaterClickedTimePref,
                                 base::Time::Now() - search_conversion::kMaybeLaterPeriod);
  EXPECT_EQ("promo", Kinds(Type(browser_, u"twitc")).back());
  search_conversion::SetDismissed(profile()->GetPrefs());
  EXPECT_NE("promo", Kinds(Type(browser_, u"twitc")).back());
}

// The profile's own client, with one page open in a tab.
class OneOpenTabClient : public RedozeAutocompleteProviderClient {
 public:
  OneOpenTabClient(Profile* profile, GURL open) : RedozeAutocompleteProviderClient(profile),
                                                   open_(std::move(open)) {}
  bool IsTabOpenWithURL(const GURL& url) const override { return url == open_; }

 private:
  const GURL open_;
};

TEST_F(ZelkoOmniboxE2ETest, OpenTabLinesSwitchToTheirTabByDefault) {
  const GURL wiki("https://wiki.example.test/talvex");
  for (const bool by_default : {false, true}) {
    SCOPED_TRACE(by_default);
    base::test::ScopedFeatureList feature;
    feature.InitWithFeatureState(omnibox::kOmniboxTabSwitchByDefault, by_default);
    AutocompleteController controller(std::make_unique<OneOpenTabClient>(profile(), wiki),
                                      AutocompleteController::kDefaultProviders);
    controller.Start(AutocompleteInput(u"wiki.example", metrics::PageClassification::OTHER,
                                       ZelkoAutocompleteSchemeClassifier(profile())));
    task_environment_.RunUntilIdle();
    const AutocompleteMatch* line = nullptr;
    for (const AutocompleteMatch& match : controller.result()) {
      if (match.destination_url == wiki) {
        line = &match;
      }
    }
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->has_tab_match);
    constexpr int kTabSwitch = static_cast<int>(OmniboxActionId::kTabSwitch);
    if (!by_default) {
      // The platform's way: a tab-switch button, opening navigates.
      EXPECT_FALSE(line->takeover_action);
      EXPECT_TRUE(line->GetActionWithId(kTabSwitch));
      continue;
    }
    // Opening switches to the tab; the button opens the page here.
    ASSERT_TRUE(line->takeover_action);
    EXPECT_EQ(kTabSwitch, line->takeover_action->GetID());
    EXPECT_EQ(line->takeover_action->GetLabelStrings().hint, line->contents);
    EXPECT_FALSE(line->GetActionWithId(kTabSwitch));
    ASSERT_EQ(1u, line->actions.size());
    EXPECT_EQ(wiki, line->actions[0]->url());
    EXPECT_EQ(static_cast<int>(OmniboxActionId::kUnknown), line->actions[0]->GetID());
  }
}

}  // namespace
