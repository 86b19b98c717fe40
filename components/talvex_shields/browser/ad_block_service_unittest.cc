#include "components/talvex_shields/browser/ad_block_service.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_shields {
namespace {

class AdBlockServiceTest : public testing::Test {
 protected:
  AdBlockServiceTest()
      : service_(std::make_unique<AdBlockService>(
            base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}))) {}

  void SetLists(const char* default_list, const char* additional_list) {
    service_->SetFilterListText(EngineRole::kDefault, default_list);
    service_->SetFilterListText(EngineRole::kAdditional, additional_list);
    env_.RunUntilIdle();
  }

  // Runs the check on the service's sequence, as the request hook does.
  adblock::AdBlockMatchResult Check(const char* url, const char* tab_host,
                                    bool aggressive = false) {
    base::test::TestFuture<adblock::AdBlockMatchResult> future;
    service_->task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](AdBlockService* service, GURL url, std::string tab_host, BlockingMode mode) {
              return service->ShouldStartRequest({.url = url,
                                                  .resource_type = content::ResourceType::kScript,
                                                  .tab_host = tab_host,
                                                  .mode = mode});
            },
            service_.get(), GURL(url), std::string(tab_host),
            aggressive ? BlockingMode::kAggressive : BlockingMode::kStandard),
        future.GetCallback());
    return future.Take();
  }

  std::optional<std::string> Csp(const char* url, const char* tab_host) {
    base::test::TestFuture<std::optional<std::string>> future;
    service_->task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](AdBlockService* service, GURL url, std::string tab_host) {
              return service->GetCspDirectives({.url = url,
                                                .resource_type = content::ResourceType::kMainFrame,
                                                .tab_host = tab_host});
            },
            service_.get(), GURL(url), std::string(tab_host)),
        future.GetCallback());
    return future.Take();
  }

  base::test::TaskEnvironment env_;
  std::unique_ptr<AdBlockService> service_;
};

TEST_F(AdBlockServiceTest, MergesTheTwoEnginesAnswers) {
  SetLists(
      "||tracker.test^\n||both.test^\n@@||excepted.test^\n||imp.test^$important\n"
      "||site.test/own-ad.js\n",
      "@@||both.test^\n||excepted.test^\n@@||imp.test^\n");
  struct {
    const char* url;
    const char* tab_host;
    bool aggressive;
    bool matched, important, exception;
  } cases[] = {
      {"https://tracker.test/t.js", "site.test", false, true, false, false},
      {"https://both.test/t.js", "site.test", false, true, false, true},
      // Exception in the default engine, match in the additional one.
      {"https://excepted.test/t.js", "site.test", false, true, false, true},
      // An important default match wins over an additional exception.
      {"https://imp.test/t.js", "site.test", false, true, true, false},
      // Same-site in standard mode: the default engine is not asked.
      {"https://site.test/own-ad.js", "site.test", false, false, false, false},
      {"https://site.test/own-ad.js", "site.test", true, true, false, false},
      {"https://clean.test/a.js", "site.test", false, false, false, false},
  };
  for (const auto& c : cases) {
    adblock::AdBlockMatchResult result = Check(c.url, c.tab_host, c.aggressive);
    EXPECT_EQ(result.matched, c.matched) << c.url;
    EXPECT_EQ(result.important, c.important) << c.url;
    EXPECT_EQ(result.has_exception, c.exception) << c.url;
  }
}

TEST_F(AdBlockServiceTest, FirstPartyBlockingFeatureAsksTheDefaultEngine) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kZelkoAdblockDefault1pBlocking);
  SetLists("||site.test/own-ad.js\n", "");
  EXPECT_TRUE(Check("https://site.test/own-ad.js", "site.test").matched);
}

TEST_F(AdBlockServiceTest, DefaultRewriteIsWhatTheAdditionalEngineSees) {
  SetLists("||rw.test^$removeparam=utm\n", "||rw.test/page?keep=1$removeparam=keep\n");
  adblock::AdBlockMatchResult result = Check("https://rw.test/page?keep=1&utm=2", "site.test");
  ASSERT_TRUE(result.rewritten_url.has_value);
  EXPECT_EQ(result.rewritten_url.value, "https://rw.test/page");
}

TEST_F(AdBlockServiceTest, CspMergePutsAdditionalFirst) {
  SetLists("||d.test^$csp=img-src 'none'\n||both.test^$csp=img-src 'none'\n",
           "||a.test^$csp=font-src 'none'\n||both.test^$csp=font-src 'none'\n");
  EXPECT_EQ(Csp("https://d.test/", "d.test"), "img-src 'none'");
  EXPECT_EQ(Csp("https://a.test/", "a.test"), "font-src 'none'");
  EXPECT_EQ(Csp("https://both.test/", "both.test"), "font-src 'none', img-src 'none'");
  EXPECT_EQ(Csp("https://none.test/", "none.test"), std::nullopt);
}

TEST_F(AdBlockServiceTest, CosmeticMergeDropsHasSelectorsInStandardMode) {
  SetLists("site.test##.ad\nsite.test##div:has(.ad)\n", "site.test##.extra\n");
  base::test::TestFuture<base::Value::Dict> future;
  service_->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&AdBlockService::UrlCosmeticResources, base::Unretained(service_.get()),
                     std::string("https://site.test/"), BlockingMode::kStandard),
      future.GetCallback());
  base::Value::Dict resources = future.Take();
  const base::Value::List* hide = resources.FindList("hide_selectors");
  const base::Value::List* force = resources.FindList("force_hide_selectors");
  ASSERT_TRUE(hide && force);
  ASSERT_EQ(hide->size(), 1u);
  EXPECT_EQ((*hide)[0].GetString(), ".ad");
  ASSERT_EQ(force->size(), 1u);
  EXPECT_EQ((*force)[0].GetString(), ".extra");
}

TEST(MergeCosmeticResourcesTest, MergesTheNamedKeysOnly) {
  base::Value::Dict from;
  from.Set("hide_selectors", base::Value::List().Append("a"));
  base::Value::Dict from_styles;
  from_styles.Set(".x", base::Value::List().Append("color: red"));
  from_styles.Set(".y", base::Value::List().Append("top: 0"));
  from.Set("style_selectors", std::move(from_styles));
  from.Set("exceptions", base::Value::List().Append("e2"));
  from.Set("injected_script", "two()");
  from.Set("generichide", true);
  from.Set("remove_selectors", base::Value::List().Append("r"));

  base::Value::Dict into;
  into.Set("hide_selectors", base::Value::List().Append("b"));
  base::Value::Dict into_styles;
  into_styles.Set(".x", base::Value::List().Append("margin: 0"));
  into.Set("style_selectors", std::move(into_styles));
  into.Set("exceptions", base::Value::List().Append("e1"));
  into.Set("injected_script", "one()");
  into.Set("generichide", false);

  MergeCosmeticResources(from, into, /*force_hide=*/false);
  EXPECT_EQ(into.FindList("hide_selectors")->size(), 2u);
  EXPECT_EQ(into.FindDict("style_selectors")->FindList(".x")->size(), 2u);
  EXPECT_NE(into.FindDict("style_selectors")->FindList(".y"), nullptr);
  EXPECT_EQ(into.FindList("exceptions")->size(), 2u);
  EXPECT_EQ(*into.FindString("injected_script"), "one()\ntwo()");
  EXPECT_EQ(into.FindBool("generichide"), true);
  EXPECT_EQ(into.FindList("remove_selectors"), nullptr);
}

TEST(AdBlockServiceRebuildTest, ChecksDuringARebuildAreAnsweredByThePreviousEngine) {
  // Pool tasks (the engine builds) wait for the test; the engines' sequence
  // is the main thread here, so checks run while a build is outstanding.
  base::test::TaskEnvironment env(base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
  AdBlockService service(env.GetMainThreadTaskRunner());
  service.SetFilterListText(EngineRole::kDefault, "||old.test^\n");
  env.RunUntilIdle();

  auto check = [&](const char* url) {
    bool matched = false;
    service.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                   [](AdBlockService* service, GURL url,
                                                      bool* matched) {
                                                     *matched =
                                                         service
                                                             ->ShouldStartRequest(
                                                                 {.url = url,
                                                                  .resource_type = content::
                                                                      ResourceType::kScript,
                                                                  .tab_host = "site.test"})
                                                             .matched;
                                                   },
                                                   &service, GURL(url), &matched));
    base::RunLoop().RunUntilIdle();
    return matched;
  };

  service.SetFilterListText(EngineRole::kDefault, "||new.test^\n");
  EXPECT_TRUE(check("https://old.test/a.js"));
  EXPECT_FALSE(check("https://new.test/a.js"));
  env.RunUntilIdle();
  EXPECT_FALSE(check("https://old.test/a.js"));
  EXPECT_TRUE(check("https://new.test/a.js"));

  // Two quick changes: the later list wins whichever build finishes last.
  service.SetFilterListText(EngineRole::kDefault, "||first.test^\n");
  service.SetFilterListText(EngineRole::kDefault, "||second.test^\n");
  env.RunUntilIdle();
  EXPECT_FALSE(check("https://first.test/a.js"));
  EXPECT_TRUE(check("https://second.test/a.js"));
}

// A request for the lists an engine is built or being built from joins that
// build; other lists in between start a build of their own, and the lists
// asked for last are the ones installed.
TEST(AdBlockServiceRebuildTest, ListsAlreadyBeingBuiltAreNotBuiltAgain) {
  struct Case {
    const char* name;
    std::vector<const char*> default_lists;  // set one after another, no build ending between
    int builds;                              // of both engines
  } cases[] = {
      {"the same lists twice", {"||same.test^\n", "||same.test^\n"}, 2},
      {"the same lists three times", {"||same.test^\n", "||same.test^\n", "||same.test^\n"}, 2},
      {"other lists between", {"||same.test^\n", "||other.test^\n", "||same.test^\n"}, 4},
      {"different lists", {"||other.test^\n", "||same.test^\n"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::TaskEnvironment env(
        base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
    AdBlockService service(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
    for (const char* list : c.default_lists) {
      service.SetFilterListText(EngineRole::kDefault, list);
    }
    env.RunUntilIdle();
    EXPECT_EQ(service.engines_built_from_text(), c.builds);
    adblock::AdBlockMatchResult same;
    adblock::AdBlockMatchResult other;
    service.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](AdBlockService::RequestChecker checker, adblock::AdBlockMatchResult* same,
               adblock::AdBlockMatchResult* other) {
              *same = checker.ShouldStartRequest({.url = GURL("https://same.test/a.js"),
                                                  .resource_type = content::ResourceType::kScript,
                                                  .tab_host = "site.test"});
              *other = checker.ShouldStartRequest({.url = GURL("https://other.test/a.js"),
                                                   .resource_type = content::ResourceType::kScript,
                                                   .tab_host = "site.test"});
            },
            service.request_checker(), &same, &other));
    env.RunUntilIdle();
    EXPECT_TRUE(same.matched);
    EXPECT_FALSE(other.matched);
    // Once built, the same lists start nothing either; a change to one
    // engine's lists builds that engine alone.
    service.SetFilterListText(EngineRole::kDefault, c.default_lists.back());
    env.RunUntilIdle();
    EXPECT_EQ(service.engines_built_from_text(), c.builds);
    service.SetFilterListText(EngineRole::kDefault, "||later.test^\n");
    env.RunUntilIdle();
    EXPECT_EQ(service.engines_built_from_text(), c.builds + 1);
  }
}

// Quitting while a build is on its way: the built engine, the install task
// and the engines themselves all go without touching a destroyed object or
// the wrong sequence.
TEST(AdBlockServiceRebuildTest, ServiceGoneWhileABuildIsOutstanding) {
  struct Case {
    const char* name;
    bool run_builds_first;  // The build finished, its install is queued.
  } cases[] = {{"build pending", false}, {"install pending", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::TaskEnvironment env(
        base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
    auto service = std::make_unique<AdBlockService>(
        base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
    service->SetFilterListText(EngineRole::kDefault, "||old.test^\n");
    service->SetFilterListText(EngineRole::kAdditional, "||other.test^\n");
    if (c.run_builds_first) {
      env.RunUntilIdle();
      service->SetFilterListText(EngineRole::kDefault, "||new.test^\n");
      // Let the pool build and post the install, but destroy the service
      // before the engine sequence gets to it.
      base::RunLoop().RunUntilIdle();
    }
    service.reset();
    env.RunUntilIdle();
  }
}

// A check queued on the engines' sequence holds the service's request
// checker, not the service: it still runs against the engines when the
// service went on the main thread before it, and matches nothing once the
// engines are gone too.
TEST(AdBlockServiceRebuildTest, QueuedCheckOutlivesTheService) {
  // Pool tasks wait for the test, so the checks below are still queued when
  // the service goes.
  base::test::TaskEnvironment env(base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
  auto service = std::make_unique<AdBlockService>(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  service->SetFilterListText(EngineRole::kDefault, "||ads.test^\n");
  env.RunUntilIdle();

  scoped_refptr<base::SequencedTaskRunner> runner = service->task_runner();
  AdBlockService::RequestChecker checker = service->request_checker();
  auto post_check = [&](bool* matched) {
    runner->PostTask(FROM_HERE,
                     base::BindOnce(
                         [](AdBlockService::RequestChecker checker, bool* matched) {
                           *matched = checker
                                          .ShouldStartRequest(
                                              {.url = GURL("https://ads.test/a.js"),
                                               .resource_type = content::ResourceType::kScript,
                                               .tab_host = "site.test"})
                                          .matched;
                         },
                         checker, matched));
  };
  bool while_alive = false;
  post_check(&while_alive);
  env.RunUntilIdle();
  EXPECT_TRUE(while_alive);
  bool queued_before = false;
  post_check(&queued_before);
  service.reset();
  bool queued_after = true;
  post_check(&queued_after);
  env.RunUntilIdle();
  EXPECT_TRUE(queued_before);
  EXPECT_FALSE(queued_after);
}

// The other queries posted with the checker (a document's CSP directives,
// a page's cosmetic resources, the deciding rule) answer the same way: from
// the engines while they are there, with nothing once they are gone.
TEST(AdBlockServiceRebuildTest, QueuedQueriesOutliveTheService) {
  base::test::TaskEnvironment env(base::test::TaskEnvironment::ThreadPoolExecutionMode::QUEUED);
  auto service = std::make_unique<AdBlockService>(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  service->set_keep_filter_texts_for_debugging(true);
  service->SetFilterListText(EngineRole::kDefault,
                             "||site.test^$csp=script-src 'none'\nsite.test##.ad\n||ads.test^\n");
  env.RunUntilIdle();

  struct Answers {
    std::optional<std::string> csp;
    size_t hide_selectors = 0;
    std::optional<std::string> rule;
  };
  scoped_refptr<base::SequencedTaskRunner> runner = service->task_runner();
  AdBlockService::RequestChecker checker = service->request_checker();
  auto post_queries = [&](Answers* answers) {
    runner->PostTask(
        FROM_HERE, base::BindOnce(
                       [](AdBlockService::RequestChecker checker, Answers* answers) {
                         const AdBlockRequest document = {
                             .url = GURL("https://site.test/"),
                             .resource_type = content::ResourceType::kMainFrame,
                             .tab_host = "site.test"};
                         answers->csp = checker.GetCspDirectives(document);
                         const base::Value::Dict resources = checker.UrlCosmeticResources(
                             "https://site.test/", BlockingMode::kStandard);
                         const base::Value::List* hide = resources.FindList("hide_selectors");
                         answers->hide_selectors = hide ? hide->size() : 0;
                         answers->rule = checker.DecidingRuleForDebugging(
                             {.url = GURL("https://ads.test/a.js"),
                              .resource_type = content::ResourceType::kScript,
                              .tab_host = "site.test"});
                       },
                       checker, answers));
  };
  Answers queued_before;
  post_queries(&queued_before);
  service.reset();
  Answers queued_after;
  post_queries(&queued_after);
  env.RunUntilIdle();
  EXPECT_EQ(queued_before.csp, std::optional<std::string>("script-src 'none'"));
  EXPECT_EQ(queued_before.hide_selectors, 1u);
  EXPECT_EQ(queued_before.rule, std::optional<std::string>("||ads.test^"));
  EXPECT_EQ(queued_after.csp, std::nullopt);
  EXPECT_EQ(queued_after.hide_selectors, 0u);
  EXPECT_EQ(queued_after.rule, std::nullopt);
}

// The browser's last step: the thread pool has stopped with loads for the
// engines still queued, and the service goes on the main thread.
TEST(AdBlockServiceRebuildTest, ServiceGoneAfterThePoolStopped) {
  base::test::TaskEnvironment env;
  auto service = std::make_unique<AdBlockService>(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  service->SetFilterListText(EngineRole::kDefault, "||old.test^\n");
  service->SetFilterListText(EngineRole::kAdditional, "||other.test^\n");
  env.RunUntilIdle();
  // The engines' weak pointers are now bound to their sequence; queue more
  // work for them, keep one pointer the way an unfinished reply would, and
  // stop the pool before anything runs.
  base::WeakPtr<AdBlockEngine> still_held = service->default_engine()->AsWeakPtr();
  base::RunLoop used_on_its_sequence;
  service->task_runner()->PostTaskAndReply(
      FROM_HERE, base::BindOnce([](base::WeakPtr<AdBlockEngine> engine) { (void)engine.get(); },
                                still_held),
      used_on_its_sequence.QuitClosure());
  used_on_its_sequence.Run();
  service->SetFilterListText(EngineRole::kDefault, "||new.test^\n");
  service->SetFilterListText(EngineRole::kAdditional, "||newer.test^\n");
  base::ThreadPoolInstance::Get()->Shutdown();
  service.reset();
  EXPECT_FALSE(still_held.MaybeValid());
}

TEST_F(AdBlockServiceTest, TagsGoToTheDefaultEngineAndDebugInfoHasBoth) {
  SetLists("||tagged.test^$tag=embeds\n", "");
  EXPECT_FALSE(Check("https://tagged.test/a.js", "site.test").matched);
  service_->EnableTag("embeds", true);
  EXPECT_TRUE(Check("https://tagged.test/a.js", "site.test").matched);
  // Survives a rebuild.
  service_->SetFilterListText(EngineRole::kAdditional, "||x.test^\n");
  env_.RunUntilIdle();
  EXPECT_TRUE(Check("https://tagged.test/a.js", "site.test").matched);

  base::test::TestFuture<base::Value::Dict, base::Value::Dict> info;
  service_->GetDebugInfoAsync(info.GetCallback());
  auto [default_info, additional_info] = info.Take();
  EXPECT_TRUE(default_info.FindInt("compiled_regex_count"));
  EXPECT_TRUE(additional_info.FindInt("compiled_regex_count"));
}

}  // namespace
}  // namespace talvex_shields

namespace talvex_shields {
namespace {

TEST_F(AdBlockServiceTest, EnginesBuiltCallbackRunsOnceTheNewListsAnswer) {
  // Nothing is being built: the callback still runs, later.
  base::test::TestFuture<void> idle;
  service_->RunWhenEnginesBuilt(idle.GetCallback());
  EXPECT_FALSE(idle.IsReady());
  EXPECT_TRUE(idle.Wait());

  // Two changes in a row and a callback after each: both run, after the
  // last list is in use, without the test draining the pool.
  service_->SetFilterListText(EngineRole::kDefault, "||first.test^\n");
  base::test::TestFuture<void> first;
  service_->RunWhenEnginesBuilt(first.GetCallback());
  service_->SetFilterListText(EngineRole::kAdditional, "||second.test^\n");
  base::test::TestFuture<void> second;
  service_->RunWhenEnginesBuilt(second.GetCallback());
  EXPECT_TRUE(second.Wait());
  EXPECT_TRUE(first.IsReady());
  EXPECT_TRUE(Check("https://first.test/a.js", "site.test").matched);
  EXPECT_TRUE(Check("https://second.test/a.js", "site.test").matched);

  // A list that fails to build still ends the wait.
  service_->SetFilterListText(EngineRole::kDefault, std::string(1, '\0') + "\xff\xfe");
  base::test::TestFuture<void> after_bad;
  service_->RunWhenEnginesBuilt(after_bad.GetCallback());
  EXPECT_TRUE(after_bad.Wait());
}

}  // namespace
}  // namespace talvex_shields
