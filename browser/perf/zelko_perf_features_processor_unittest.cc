#include "browser/perf/zelko_perf_features_processor.h"

#include <map>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/test/task_environment.h"
#include "browser/perf/ad_block_catalog_lists.h"
#include "gtest/gtest.h"

namespace zelko {
namespace {

class FakeCatalogLists : public AdBlockCatalogLists {
 public:
  bool HasComponentServiceManager() const override { return has_manager; }
  bool HasFilterList(std::string_view uuid) const override {
    return catalog.count(std::string(uuid)) > 0;
  }
  void EnableFilterList(const std::string& uuid, bool enabled) override {
    ++enable_calls;
    catalog[uuid] = enabled;
  }
  base::WeakPtr<AdBlockCatalogLists> AsWeakPtr() override {
    return weak_factory_.GetWeakPtr();
  }

  bool has_manager = false;
  std::map<std::string, bool> catalog;
  int enable_calls = 0;

 private:
  base::WeakPtrFactory<AdBlockCatalogLists> weak_factory_{this};
};

class ZelkoPerfFeaturesTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(ZelkoPerfFeaturesTest, BothSwitchesAreNeeded) {
  struct Case {
    std::vector<std::string> argv;
    bool perf_run;
  } cases[] = {
      {{"talvex"}, false},
      {{"talvex", "--enable-zelko-features-for-perf-testing"}, false},
      {{"talvex", "--user-data-dir=/tmp/perf"}, false},
      {{"talvex", "--enable-zelko-features-for-perf-testing", "--user-data-dir=/tmp/perf"},
       true},
  };
  for (const Case& c : cases) {
    base::CommandLine::Reset();
    std::vector<const char*> argv;
    for (const std::string& arg : c.argv) {
      argv.push_back(arg.c_str());
    }
    base::CommandLine::Init(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(c.perf_run, IsPerfTestingRun()) << c.argv.size();
  }
  base::CommandLine::Reset();
}

TEST_F(ZelkoPerfFeaturesTest, TheCookieListIsSwitchedOnOnceTheCatalogueHasIt) {
  FakeCatalogLists lists;
  EnableAdblockCookieList(lists.AsWeakPtr());
  // No manager yet, then a catalogue without the list: it keeps looking.
  task_environment_.FastForwardBy(base::Milliseconds(2500));
  lists.has_manager = true;
  lists.catalog["other-list"] = false;
  // A uuid of the standard length is not the cookie list.
  lists.catalog["AC023D22-AE88-4060-A978-4FEEEC422169"] = false;
  task_environment_.FastForwardBy(base::Seconds(3));
  EXPECT_EQ(0, lists.enable_calls);
  lists.catalog[kCookieListUuid] = false;
  // Seen at the next look, within a second.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(1, lists.enable_calls);
  EXPECT_TRUE(lists.catalog[kCookieListUuid]);
  EXPECT_FALSE(lists.catalog["other-list"]);
  // Done: no further looks.
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(1, lists.enable_calls);
  EXPECT_EQ(0u, task_environment_.GetPendingMainThreadTaskCount());
}

TEST_F(ZelkoPerfFeaturesTest, RetriesEndWhenTheServiceIsGone) {
  auto lists = std::make_unique<FakeCatalogLists>();
  EnableAdblockCookieList(lists->AsWeakPtr());
  task_environment_.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(1u, task_environment_.GetPendingMainThreadTaskCount());
  lists.reset();
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(0u, task_environment_.GetPendingMainThreadTaskCount());
}

}  // namespace
}  // namespace zelko
