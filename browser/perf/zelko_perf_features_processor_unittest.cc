/*
 * Tests the two halves of the processor: the switch check, against command lines built by hand,
 * and the cookie list polling, against a real ad-block service over test preferences. Catalogues
 * are handed straight to the service's manager as JSON. Mock time drives the one-second retries,
 * so the tests choose exactly which looks happen before and after each catalogue.
 */
#include "browser/perf/zelko_perf_features_processor.h"

#include <map>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "components/talvex_shields/browser/features.h"
#include "gtest/gtest.h"

namespace zelko {
namespace {

class ZelkoPerfFeaturesTest : public testing::Test {
 protected:
  // With mock time the delayed retries run only when a test moves the clock, without real waiting.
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
    // Init() leaves an existing command line as it is, so each case must drop the previous one
    // first.
    base::CommandLine::Reset();
    std::vector<const char*> argv;
    for (const std::string& arg : c.argv) {
      argv.push_back(arg.c_str());
    }
    base::CommandLine::Init(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(c.perf_run, IsPerfTestingRun()) << c.argv.size();
  }
  // Leaves no command line behind, a state in which IsPerfTestingRun() answers false.
  base::CommandLine::Reset();
}

// A catalogue in the ad-block catalogue's form, of the given list uuids.
std::string Catalog(const std::vector<std::string>& uuids) {
  std::string json = "[";
  for (const std::string& uuid : uuids) {
    // The text is longer than the opening bracket only after the first entry, so two uuids get one
    // comma between them and an empty list gives "[]".
    json += (json.size() > 1 ? "," : "") + std::string(R"({"uuid": ")") + uuid +
            R"(", "title": "List", "langs": [], "list_text_component": {)"
            R"("component_id": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "base64_public_key": "a2V5"}})";
  }
  return json + "]";
}

class ZelkoPerfCookieListTest : public ZelkoPerfFeaturesTest {
 protected:
  ZelkoPerfCookieListTest() {
    // Otherwise the catalogue switches the list on by itself.
    features_.InitAndDisableFeature(zelko_shields::features::kZelkoAdblockCookieListDefault);
    talvex_shields::RegisterAdBlockLocalStatePrefs(local_state_.registry());
    EXPECT_TRUE(profile_dir_.CreateUniqueTempDir());
    // The last callback drops the request it is given, so no subscription download manager is ever
    // delivered through it.
    service_ = std::make_unique<talvex_shields::AdBlockService>(
        &local_state_, "en-US", /*cus=*/nullptr, task_environment_.GetMainThreadTaskRunner(),
        base::BindRepeating(
            [](base::OnceCallback<void(
                   base::WeakPtr<talvex_shields::AdBlockSubscriptionDownloadManager>)>) {}),
        profile_dir_.GetPath());
  }

  ~ZelkoPerfCookieListTest() override {
    // The service holds a pointer to local_state_, so it goes first, while the preferences and
    // directory still exist; the loop then runs what its teardown posted.
    service_.reset();
    task_environment_.RunUntilIdle();
  }

  // Reads the stored preference rather than asking the manager, so it shows that the choice was
  // recorded. A missing entry or a missing "enabled" counts as off.
  bool CookieListEnabled() {
    const base::Value::Dict& lists = local_state_.GetDict("zelko.ad_block.regional_filters");
    const base::Value::Dict* entry = lists.FindDict(talvex_shields::kCookieListUuid);
    return entry && entry->FindBool("enabled").value_or(false);
  }

  base::test::ScopedFeatureList features_;
  TestingPrefServiceSimple local_state_;
  base::ScopedTempDir profile_dir_;
  std::unique_ptr<talvex_shields::AdBlockService> service_;
};

TEST_F(ZelkoPerfCookieListTest, TheCookieListIsSwitchedOnOnceTheCatalogueHasIt) {
  talvex_shields::AdBlockComponentServiceManager* manager =
      service_->component_service_manager();
  ASSERT_TRUE(manager);
  EnableAdblockCookieList(service_->AsWeakPtr());
  // Looks happen at 0, 1 and 2 seconds, all before any catalogue; the next is due at 3.
  task_environment_.FastForwardBy(base::Milliseconds(2500));
  // A catalogue without the list, and one whose uuid has the standard
  // length: it keeps looking.
  manager->OnFilterListCatalogLoaded(Catalog({"AC023D22-AE88-4060-A978-4FEEEC422169"}));
  // Now at 5.5 seconds: the looks at 3, 4 and 5 saw a catalogue without the cookie list, and the
  // next is due at 6.
  task_environment_.FastForwardBy(base::Seconds(3));
  EXPECT_FALSE(CookieListEnabled());
  EXPECT_FALSE(manager->IsFilterListEnabled(talvex_shields::kCookieListUuid));
  manager->OnFilterListCatalogLoaded(Catalog({talvex_shields::kCookieListUuid}));
  // The catalogue's arrival alone switches nothing on; that takes the look at 6 seconds, which the
  // next step to 6.5 covers.
  EXPECT_FALSE(manager->IsFilterListEnabled(talvex_shields::kCookieListUuid));
  // Seen at the next look, within a second, and kept in the preferences.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(CookieListEnabled());
  EXPECT_TRUE(manager->IsFilterListEnabled(talvex_shields::kCookieListUuid));
  // Done: no further looks.
  const size_t pending = task_environment_.GetPendingMainThreadTaskCount();
  task_environment_.FastForwardBy(base::Seconds(10));
  EXPECT_GE(pending, task_environment_.GetPendingMainThreadTaskCount());
}

TEST_F(ZelkoPerfCookieListTest, RetriesEndWhenTheServiceIsGone) {
  EnableAdblockCookieList(service_->AsWeakPtr());
  // The looks at 0 to 5 seconds find no list, which leaves one waiting for 6.
  task_environment_.FastForwardBy(base::Seconds(5));
  service_.reset();
  task_environment_.FastForwardBy(base::Seconds(2));
  // The look at 6 seconds found the service gone and posted nothing; Max() means that no delayed
  // task is left.
  EXPECT_EQ(base::TimeDelta::Max(), task_environment_.NextMainThreadPendingTaskDelay());
}

}  // namespace
}  // namespace zelko
