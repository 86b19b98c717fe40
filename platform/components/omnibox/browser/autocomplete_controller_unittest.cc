/*
 * Runs a controller with its default providers over a small history, bookmark list and search
 * engine service, and checks the merged result. The fixture fills the services, hands the
 * controller a client that points at them, and keeps a raw pointer to that client so a test can
 * change the open tab before a query. Answers that come at once are checked straight after Start;
 * those of the full history pass need the task environment to run first. The last test builds a
 * result by hand, without a controller.
 */
#include "components/omnibox/browser/autocomplete_controller.h"

#include <memory>

#include "base/test/task_environment.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "components/omnibox/browser/history_url_provider.h"
#include "components/prefs/testing_pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "gtest/gtest.h"

namespace {

class Schemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const override {
    return scheme == "http" || scheme == "https" ? metrics::OmniboxInputType::URL
                                                 : metrics::OmniboxInputType::UNKNOWN;
  }
};

class Client : public AutocompleteProviderClient {
 public:
  // The three services are borrowed, so they must outlive the client and with it the controller
  // that owns the client.
  Client(history::HistoryService* history, bookmarks::BookmarkModel* bookmarks,
         TemplateURLService* engines)
      : history_(history), bookmarks_(bookmarks), engines_(engines) {}
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override { return schemes_; }
  GURL GetSearchURL(const std::u16string& terms) const override {
    const TemplateURL* engine = engines_->GetDefaultSearchProvider();
    // Without a default engine the answer is an empty URL, not a read through null.
    return engine ? engine->ReplaceSearchTerms(terms, SearchTermsData()) : GURL();
  }
  TemplateURLService* GetTemplateURLService() const override { return engines_; }
  history::HistoryService* GetHistoryService() const override { return history_; }
  bookmarks::BookmarkModel* GetBookmarkModel() const override { return bookmarks_; }
  // Compares whole URLs. While open_tab_ is still empty, no valid address counts as open.
  bool IsTabOpenWithURL(const GURL& url) const override { return url == open_tab_; }

  GURL open_tab_;

 private:
  Schemes schemes_;
  history::HistoryService* history_;
  bookmarks::BookmarkModel* bookmarks_;
  TemplateURLService* engines_;
};

class AutocompleteControllerTest : public testing::Test {
 protected:
  AutocompleteControllerTest() : bookmarks_(base::FilePath()), engines_(nullptr) {
    // "exam" begins the host of the first page but stands only in the path of the second, which
    // lets the tests tell a prefix match from one found by the full pass.
    history_.AddPage(GURL("https://example.test/docs"), base::Time::Now());
    history_.SetPageTitle(GURL("https://example.test/docs"), u"Example docs");
    history_.AddPage(GURL("https://news.test/example"), base::Time::Now());
    bookmarks_.AddURL(u"Recipes box", GURL("https://recipes.test/"));
    auto client = std::make_unique<Client>(&history_, &bookmarks_, &engines_);
    // Taken before the move below, which leaves `client` null.
    client_ = client.get();
    controller_ = std::make_unique<AutocompleteController>(
        std::move(client), AutocompleteController::kDefaultProviders);
  }

  // Returns with only the answers given at once in the result. A test that wants the later ones
  // must run task_environment_ afterwards.
  void Start(const std::u16string& text) {
    controller_->Start(AutocompleteInput(text, metrics::PageClassification::OTHER, schemes_));
  }

  // Members are destroyed in reverse order: controller_ goes first, while the services its client
  // points at and the task environment still exist. Keep controller_ last and task_environment_
  // first.
  base::test::TaskEnvironment task_environment_;
  Schemes schemes_;
  history::HistoryService history_;
  bookmarks::BookmarkModel bookmarks_;
  TemplateURLService engines_;
  // Owned by controller_ through the moved unique_ptr; valid as long as the controller is.
  Client* client_;
  std::unique_ptr<AutocompleteController> controller_;
};

TEST_F(AutocompleteControllerTest, MergesProvidersByRelevanceAndTheFullPassArrivesLater) {
  Start(u"exam");
  ASSERT_GE(controller_->result().size(), 2u);
  // The history page whose address starts with the text leads, above the
  // search for the text.
  EXPECT_EQ(GURL("https://example.test/docs"), controller_->result().match_at(0).destination_url);
  bool has_search = false;
  for (const AutocompleteMatch& match : controller_->result()) {
    has_search |= match.type == AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED;
    // Sorted, highest first.
    EXPECT_LE(match.relevance, controller_->result().match_at(0).relevance);
  }
  EXPECT_TRUE(has_search);
  // Has to be checked before the tasks run, since it shows that a provider is still working.
  EXPECT_FALSE(controller_->done());
  // The pass over the whole history finds the page with the text inside its
  // address.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(controller_->done());
  bool has_inner = false;
  for (const AutocompleteMatch& match : controller_->result()) {
    has_inner |= match.destination_url == GURL("https://news.test/example");
  }
  EXPECT_TRUE(has_inner);
}

TEST_F(AutocompleteControllerTest, WithoutTheFullPassOnlyThePrefixMatchesCome) {
  // Switched off ahead of Start so that the query runs without the pass. The idle run below still
  // gives a posted pass the chance to run and be counted.
  controller_->history_url_provider()->set_search_url_database(false);
  Start(u"exam");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, controller_->history_url_provider()->full_passes_run());
  for (const AutocompleteMatch& match : controller_->result()) {
    // The quick provider finds it by its title-less address too, so only the
    // URL provider's own matches are checked.
    if (match.provider == controller_->history_url_provider()) {
      EXPECT_NE(GURL("https://news.test/example"), match.destination_url);
    }
  }
}

TEST_F(AutocompleteControllerTest, BookmarksOpenTabsAndEmptyInput) {
  // Set before Start because open tabs are looked up while the result is being made.
  client_->open_tab_ = GURL("https://recipes.test/");
  Start(u"recipes");
  ASSERT_FALSE(controller_->result().empty());
  const AutocompleteMatch& top = controller_->result().match_at(0);
  EXPECT_EQ(AutocompleteMatchType::BOOKMARK_TITLE, top.type);
  EXPECT_TRUE(top.has_tab_match);
  EXPECT_NE(nullptr, top.GetActionWithId(static_cast<int>(OmniboxActionId::kTabSwitch)));

  // Two spaces are trimmed to empty text, and without an on-focus request that gives an empty
  // result, replacing the earlier one. `top` refers into that earlier result and must not be read
  // from here on.
  Start(u"  ");
  EXPECT_TRUE(controller_->result().empty());
}

TEST(AutocompleteResultTest, SortAndCullKeepsTheBestOfOneDestinationAndEightLines) {
  AutocompleteResult result;
  // Appended in rising relevance, so the sort has to turn the order round. i = 10 and 11 wrap to
  // paths 0 and 1 with relevance 110 and 111, beating the copies with 100 and 101.
  for (int i = 0; i < 12; ++i) {
    AutocompleteMatch match(nullptr, 100 + i, false, AutocompleteMatchType::HISTORY_URL);
    match.destination_url = GURL("https://a.test/" + std::to_string(i % 10));
    result.AppendMatch(match);
  }
  result.SortAndCull();
  ASSERT_EQ(AutocompleteResult::kMaxMatches, result.size());
  EXPECT_EQ(111, result.match_at(0).relevance);
  EXPECT_EQ(GURL("https://a.test/1"), result.match_at(0).destination_url);
  // "a.test/0" and "a.test/1" came twice; only their better copies stay.
  EXPECT_EQ(110, result.match_at(1).relevance);
  EXPECT_EQ(109, result.match_at(2).relevance);
}

}  // namespace
