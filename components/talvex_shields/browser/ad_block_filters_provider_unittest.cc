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
  FakeProvider(AdBlockFiltersProviderManager* manager, bool is_default_engine, std::string list)
      : AdBlockFiltersProvider(manager, is_default_engine), list_(std::move(list)) {}
  std::string GetNameForDebugging() override { return "FakeProvider"; }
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

class CountingObserver : public AdBlockFiltersProviderObserver {
 public:
  void OnFiltersChanged() override { ++changes; }
  int changes = 0;
};

class AdBlockFiltersProviderTest : public testing::Test {
 protected:
  AdBlockFiltersProviderTest() {
    RegisterAdBlockLocalStatePrefs(local_state_.registry());
  }

  std::string Combined(bool is_default_engine) {
    base::test::TestFuture<bool, const std::vector<uint8_t>&> future;
    manager_->LoadDATBufferForEngine(is_default_engine, future.GetCallback());
    auto [serialized, bytes] = future.Take();
    EXPECT_FALSE(serialized);
    return std::string(bytes.begin(), bytes.end());
  }

  base::test::TaskEnvironment env_;
  TestingPrefServiceSimple local_state_;
  AdBlockFiltersProviderManager own_manager_;
  // The manager the test's providers register with.
  AdBlockFiltersProviderManager* manager_ = &own_manager_;
};

TEST_F(AdBlockFiltersProviderTest, CombinedListsPerEngine) {
  EXPECT_EQ(Combined(true), "\n");
  FakeProvider one(manager_, true, "||a.test^");
  EXPECT_EQ(Combined(true), "\n||a.test^");
  {
    FakeProvider two(manager_, true, "||b.test^");
    std::string combined = Combined(true);
    EXPECT_TRUE(combined == "\n||a.test^\n||b.test^" || combined == "\n||b.test^\n||a.test^");
  }
  EXPECT_EQ(Combined(true), "\n||a.test^");
  EXPECT_EQ(Combined(false), "\n");
}

TEST_F(AdBlockFiltersProviderTest, RegisteringIsSilentAndRemovingNotifies) {
  CountingObserver observer;
  manager_->AddObserver(&observer);
  auto provider = std::make_unique<FakeProvider>(manager_, false, "");
  EXPECT_EQ(observer.changes, 0);
  provider->Change("x");
  EXPECT_EQ(observer.changes, 1);
  provider.reset();
  EXPECT_EQ(observer.changes, 2);
  manager_->RemoveObserver(&observer);
}

TEST_F(AdBlockFiltersProviderTest, CustomFiltersEdits) {
  AdBlockCustomFiltersProvider custom(manager_, &local_state_);
  EXPECT_TRUE(custom.HideElementOnHost(".ad", "site.test"));
  EXPECT_EQ(custom.GetCustomFilters(), "\nsite.test##.ad\n");
  EXPECT_TRUE(custom.CreateSiteExemption("site.test"));
  EXPECT_TRUE(custom.CreateSiteExemption("site.test"));
  EXPECT_EQ(custom.GetCustomFilters(),
            "\nsite.test##.ad\n\n@@||site.test^$first-party\n\n@@||site.test^$first-party\n");
  EXPECT_EQ(Combined(false), "\n" + custom.GetCustomFilters());

  AdBlockCustomFiltersProvider without_state(manager_, nullptr);
  EXPECT_FALSE(without_state.UpdateCustomFilters("||x.test^"));
  EXPECT_EQ(without_state.GetCustomFilters(), "");
}

TEST_F(AdBlockFiltersProviderTest, LocalhostRulesFeedTheDefaultEngine) {
  EXPECT_EQ(std::string(AdBlockLocalhostFiltersProvider::kRules).size(), 512u);
  AdBlockLocalhostFiltersProvider localhost(manager_);
  EXPECT_EQ(Combined(true), std::string("\n") + AdBlockLocalhostFiltersProvider::kRules);
}

TEST_F(AdBlockFiltersProviderTest, ComponentListIsEmptyUntilReady) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("list.txt"), "||comp.test^\n"));
  AdBlockComponentFiltersProvider component(manager_, nullptr, "", "", "list", true);
  EXPECT_EQ(Combined(true), "\n");
  component.OnComponentReady(dir.GetPath());
  EXPECT_EQ(Combined(true), "\n||comp.test^\n");
}

// The service's engine loaders follow every source.
class AdBlockServiceLoadersTest : public AdBlockFiltersProviderTest {
 protected:
  AdBlockServiceLoadersTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {
    manager_ = service_.filters_provider_manager();
  }

  bool Blocks(const char* url) {
    base::test::TestFuture<adblock::AdBlockMatchResult> future;
    service_.task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(&AdBlockService::ShouldStartRequest, base::Unretained(&service_),
                       GURL(url), 3, std::string("site.test"), false, false, false, false),
        future.GetCallback());
    return future.Take().matched;
  }

  AdBlockDefaultResourceProvider resources_;
  AdBlockService service_;
};

TEST_F(AdBlockServiceLoadersTest, AnySourceChangeRebuildsBothEngines) {
  FakeProvider default_list(manager_, true, "||default.test^\n");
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
  FakeProvider list(manager_, true, "||stub.test^$redirect=noop.js\n");
  service_.StartEngineLoaders(&resources_);
  env_.RunUntilIdle();

  auto redirect = [&] {
    base::test::TestFuture<adblock::AdBlockMatchResult> future;
    service_.task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(&AdBlockService::ShouldStartRequest, base::Unretained(&service_),
                       GURL("https://stub.test/a.js"), 3, std::string("site.test"), false,
                       false, false, false),
        future.GetCallback());
    return future.Take().redirect.has_value;
  };
  EXPECT_FALSE(redirect());
  resources_.OnComponentReady(dir.GetPath());
  env_.RunUntilIdle();
  EXPECT_TRUE(redirect());
}

}  // namespace
}  // namespace talvex_shields

namespace talvex_shields {
namespace {

TEST_F(AdBlockServiceLoadersTest, EnginesBuiltCallbackWaitsForAListSourcesChange) {
  FakeProvider list(manager_, true, "||first.test^\n");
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
  EXPECT_FALSE(Blocks("https://first.test/a.js"));
  EXPECT_TRUE(Blocks("https://third.test/a.js"));
}

}  // namespace
}  // namespace talvex_shields
