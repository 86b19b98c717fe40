/*
 * Checks the providers and their manager at two levels. The first fixture asks a bare manager for
 * an engine's combined text and compares it exactly; the second points `manager_` at an
 * AdBlockService's own manager, starts the engine loaders and looks at which script requests are
 * blocked or redirected. Most sources are FakeProviders, which register when built and unregister
 * when destroyed, so a test's scopes decide which lists are in play. Loads finish in posted tasks,
 * hence the waits on futures and the RunUntilIdle calls before results are read.
 */
#include "components/talvex_shields/browser/ad_block_filters_provider.h"

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_resource_provider.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_shields {
namespace {

// A provider with a fixed list, changed by the test.
class FakeProvider : public AdBlockFiltersProvider {
 public:
  FakeProvider(AdBlockFiltersProviderManager* manager, EngineRole engine, std::string list)
      : AdBlockFiltersProvider(manager, engine), list_(std::move(list)) {}
  std::string GetNameForDebugging() override { return "FakeProvider"; }
  // Replies inside the call, unlike the custom and localhost providers, which post their reply.
  void LoadDATBuffer(DATCallback callback) override {
    std::move(callback).Run(false, std::vector<uint8_t>(list_.begin(), list_.end()));
  }
  void Change(std::string list) {
    list_ = std::move(list);
    NotifyObservers();
  }

 private:
  std::string list_;
};

// A script request of "site.test", checked on the service's sequence.
adblock::AdBlockMatchResult CheckScript(AdBlockService* service, GURL url) {
  return service->ShouldStartRequest(
      {.url = url, .resource_type = content::ResourceType::kScript, .tab_host = "site.test"});
}

// Notices are sent synchronously, so a plain counter can be read right after a change without
// running tasks in between.
class CountingObserver : public AdBlockFiltersProviderObserver {
 public:
  void OnFiltersChanged() override { ++changes; }
  int changes = 0;
};

class AdBlockFiltersProviderTest : public testing::Test {
 protected:
  AdBlockFiltersProviderTest() {
    // The custom-filters pref has to be registered before a provider reads or writes it.
    RegisterAdBlockLocalStatePrefs(local_state_.registry());
  }

  // Take() runs the message loop until the reply comes. The helper is for text lists only: a
  // serialized reply fails the test.
  std::string Combined(EngineRole engine) {
    base::test::TestFuture<bool, const std::vector<uint8_t>&> future;
    manager_->LoadDATBufferForEngine(engine, future.GetCallback());
    auto [serialized, bytes] = future.Take();
    EXPECT_FALSE(serialized);
    return std::string(bytes.begin(), bytes.end());
  }

  // Declared first so that it is built before, and destroyed after, the members that post tasks or
  // check their sequence.
  base::test::TaskEnvironment env_;
  TestingPrefServiceSimple local_state_;
  AdBlockFiltersProviderManager own_manager_;
  // The manager the test's providers register with.
  AdBlockFiltersProviderManager* manager_ = &own_manager_;
};

TEST_F(AdBlockFiltersProviderTest, CombinedListsPerEngine) {
  EXPECT_EQ(Combined(EngineRole::kDefault), "\n");
  FakeProvider one(manager_, EngineRole::kDefault, "||a.test^");
  EXPECT_EQ(Combined(EngineRole::kDefault), "\n||a.test^");
  {
    FakeProvider two(manager_, EngineRole::kDefault, "||b.test^");
    std::string combined = Combined(EngineRole::kDefault);
    // Both orders pass because the manager keeps its providers in a set ordered by address.
    EXPECT_TRUE(combined == "\n||a.test^\n||b.test^" || combined == "\n||b.test^\n||a.test^");
  }
  // `two` unregistered itself at the end of its scope, so its list is gone from this request.
  EXPECT_EQ(Combined(EngineRole::kDefault), "\n||a.test^");
  EXPECT_EQ(Combined(EngineRole::kAdditional), "\n");
}

TEST_F(AdBlockFiltersProviderTest, RegisteringIsSilentAndRemovingNotifies) {
  CountingObserver observer;
  manager_->AddObserver(&observer);
  auto provider = std::make_unique<FakeProvider>(manager_, EngineRole::kAdditional, "");
  EXPECT_EQ(observer.changes, 0);
  provider->Change("x");
  EXPECT_EQ(observer.changes, 1);
  provider.reset();
  EXPECT_EQ(observer.changes, 2);
  // The manager is a fixture member and outlives `observer`, so the pointer must be taken out
  // before the test returns.
  manager_->RemoveObserver(&observer);
}

TEST_F(AdBlockFiltersProviderTest, CustomFiltersEdits) {
  AdBlockCustomFiltersProvider custom(manager_, &local_state_);
  EXPECT_TRUE(custom.HideElementOnHost(".ad", "site.test"));
  EXPECT_EQ(custom.GetCustomFilters(), "\nsite.test##.ad\n");
  EXPECT_TRUE(custom.CreateSiteExemption("site.test"));
  // The repeated call appends the same rule again. Each rule brings its own leading and trailing
  // newline, which leaves a blank line between neighbours.
  EXPECT_TRUE(custom.CreateSiteExemption("site.test"));
  EXPECT_EQ(custom.GetCustomFilters(),
            "\nsite.test##.ad\n\n@@||site.test^$first-party\n\n@@||site.test^$first-party\n");
  EXPECT_EQ(Combined(EngineRole::kAdditional), "\n" + custom.GetCustomFilters());

  // Made after the combined text is compared: it registers too, and its empty list would add one
  // more newline.
  AdBlockCustomFiltersProvider without_state(manager_, nullptr);
  EXPECT_FALSE(without_state.UpdateCustomFilters("||x.test^"));
  EXPECT_EQ(without_state.GetCustomFilters(), "");
}

TEST_F(AdBlockFiltersProviderTest, LocalhostRulesFeedTheDefaultEngine) {
  // Counts the characters before the terminating zero, so an edit that changes the length of the
  // rules shows up here.
  EXPECT_EQ(std::string(AdBlockLocalhostFiltersProvider::kRules).size(), 512u);
  AdBlockLocalhostFiltersProvider localhost(manager_);
  EXPECT_EQ(Combined(EngineRole::kDefault),
            std::string("\n") + AdBlockLocalhostFiltersProvider::kRules);
}

TEST_F(AdBlockFiltersProviderTest, ComponentListIsEmptyUntilReady) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("list.txt"), "||comp.test^\n"));
  // A null update service registers nothing, so the test plays the installer and calls
  // OnComponentReady itself.
  AdBlockComponentFiltersProvider component(manager_, nullptr, "", "", "list",
                                            EngineRole::kDefault);
  EXPECT_EQ(Combined(EngineRole::kDefault), "\n");
  component.OnComponentReady(dir.GetPath());
  // The directory has no engine.dat, so list.txt is read and sent as text.
  EXPECT_EQ(Combined(EngineRole::kDefault), "\n||comp.test^\n");
}

// The service's engine loaders follow every source.
class AdBlockServiceLoadersTest : public AdBlockFiltersProviderTest {
 protected:
  AdBlockServiceLoadersTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {
    // Providers made through `manager_` now feed this service. They are locals of the tests, so
    // they are gone before the service and its manager.
    manager_ = service_.filters_provider_manager();
  }

  // A script request of "site.test", checked on `service`'s sequence.
  static adblock::AdBlockMatchResult CheckOn(AdBlockService& service, const char* url) {
    base::test::TestFuture<adblock::AdBlockMatchResult> future;
    // Unretained holds because Take() below waits for the check to finish before `service` can go
    // out of scope.
    service.task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE, base::BindOnce(&CheckScript, base::Unretained(&service), GURL(url)),
        future.GetCallback());
    return future.Take();
  }
  bool Blocks(const char* url) { return CheckOn(service_, url).matched; }

  // Declared before `service_` so that it is destroyed after it, since the loaders are given a
  // pointer to it.
  AdBlockDefaultResourceProvider resources_;
  AdBlockService service_;
};

TEST_F(AdBlockServiceLoadersTest, AnySourceChangeRebuildsBothEngines) {
  // Both sources exist before the loaders start, as registering sends no notice that would set off
  // a load.
  FakeProvider default_list(manager_, EngineRole::kDefault, "||default.test^\n");
  AdBlockCustomFiltersProvider custom(manager_, &local_state_);
  service_.StartEngineLoaders(&resources_);
  env_.RunUntilIdle();
  EXPECT_TRUE(Blocks("https://default.test/a.js"));
  EXPECT_FALSE(Blocks("https://custom.test/a.js"));

  ASSERT_TRUE(custom.UpdateCustomFilters("||custom.test^\n"));
  env_.RunUntilIdle();
  EXPECT_TRUE(Blocks("https://custom.test/a.js"));
  EXPECT_TRUE(Blocks("https://default.test/a.js"));

  default_list.Change("||other.test^\n");
  env_.RunUntilIdle();
  // The changed list replaces the old one in the rebuilt engine instead of adding to it.
  EXPECT_FALSE(Blocks("https://default.test/a.js"));
  EXPECT_TRUE(Blocks("https://other.test/a.js"));
  EXPECT_TRUE(Blocks("https://custom.test/a.js"));
}

TEST_F(AdBlockServiceLoadersTest, ResourcesArriveWithoutARebuild) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(base::WriteFile(
      dir.GetPath().Append("resources.json"),
      R"([{"name":"noop.js","aliases":[],"kind":{"mime":"application/javascript"},)"
      R"("content":"KGZ1bmN0aW9uKCl7fSkoKTs="}])"));
  // The rule names a resource that has not been delivered yet, so the first check finds no
  // redirect.
  FakeProvider list(manager_, EngineRole::kDefault, "||stub.test^$redirect=noop.js\n");
  service_.StartEngineLoaders(&resources_);
  env_.RunUntilIdle();

  auto redirect = [&] { return CheckOn(service_, "https://stub.test/a.js").redirect.has_value; };
  EXPECT_FALSE(redirect());
  // Only the resources change here: no filter provider sends a notice, yet the same rule gains its
  // redirect.
  resources_.OnComponentReady(dir.GetPath());
  env_.RunUntilIdle();
  EXPECT_TRUE(redirect());
}

}  // namespace
}  // namespace talvex_shields

namespace talvex_shields {
namespace {

TEST_F(AdBlockServiceLoadersTest, EnginesBuiltCallbackWaitsForAListSourcesChange) {
  FakeProvider list(manager_, EngineRole::kDefault, "||first.test^\n");
  service_.StartEngineLoaders(&resources_);
  base::test::TestFuture<void> started;
  service_.RunWhenEnginesBuilt(started.GetCallback());
  // The callback runs only once the source's list answers, without the
  // test draining the pool first.
  EXPECT_TRUE(started.Wait());
  EXPECT_TRUE(Blocks("https://first.test/a.js"));

  // Two changes before the loads end: the wait covers the newer one.
  list.Change("||second.test^\n");
  list.Change("||third.test^\n");
  base::test::TestFuture<void> changed;
  service_.RunWhenEnginesBuilt(changed.GetCallback());
  EXPECT_TRUE(changed.Wait());
  // An engine still built from the first list would block this address, so the check shows that
  // the wait did not end on the old engine.
  EXPECT_FALSE(Blocks("https://first.test/a.js"));
  EXPECT_TRUE(Blocks("https://third.test/a.js"));
}

// Each service has its own manager: a provider feeds only the engines of
// the service it registered with, and its changes rebuild nothing else.
TEST_F(AdBlockServiceLoadersTest, ProvidersFeedOnlyTheServiceTheyRegisterWith) {
  // Declared before `theirs`, so that provider unregisters from a manager that still exists.
  AdBlockService other(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  FakeProvider mine(manager_, EngineRole::kDefault, "||mine.test^\n");
  FakeProvider theirs(other.filters_provider_manager(), EngineRole::kDefault,
                      "||theirs.test^\n");
  service_.StartEngineLoaders(&resources_);
  // Both services get the same resource provider, so the differing results below come from their
  // filter lists.
  other.StartEngineLoaders(&resources_);
  env_.RunUntilIdle();
  auto other_blocks = [&](const char* url) { return CheckOn(other, url).matched; };
  EXPECT_TRUE(Blocks("https://mine.test/a.js"));
  EXPECT_FALSE(Blocks("https://theirs.test/a.js"));
  EXPECT_TRUE(other_blocks("https://theirs.test/a.js"));
  EXPECT_FALSE(other_blocks("https://mine.test/a.js"));

  mine.Change("||changed.test^\n");
  env_.RunUntilIdle();
  EXPECT_TRUE(Blocks("https://changed.test/a.js"));
  // The change went through the first service's manager alone, so the other engine keeps the list
  // it had.
  EXPECT_FALSE(other_blocks("https://changed.test/a.js"));
  EXPECT_TRUE(other_blocks("https://theirs.test/a.js"));
}

}  // namespace
}  // namespace talvex_shields
