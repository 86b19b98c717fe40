/*
 * Runs real data removals on a testing profile and checks which per-site shield settings are
 * reset, and when the IPFS repository collection is started, waited for and ended. The fixture
 * gives each test its own user-data directory, a profile inside it and a hand-driven clock that
 * stamps the content settings. Remove() sends a request through the profile's remover and blocks
 * until it completes, so the checks that follow see the final state. For IPFS, a shell script acts
 * as the node program and leaves its traces in files that the test reads back.
 */
#include "browser/browsing_data/zelko_browsing_data_remover_delegate.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/process/process.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/simple_test_clock.h"
#include "base/test/task_environment.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "content/public/browser/browsing_data_remover.h"
#include "content/public/test/browsing_data_remover_completion_observer.h"
#include "gtest/gtest.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace {

using Remover = content::BrowsingDataRemover;
using Filter = content::BrowsingDataFilterBuilder;

constexpr uint64_t kContentSettings = durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS;

std::unique_ptr<Filter> DeleteOnly(const char* domain) {
  auto filter = Filter::Create(Filter::Mode::kDelete);
  filter->AddRegisterableDomain(domain);
  return filter;
}

// Real profiles with their real removers, built with the product's keyed
// services; the product's delegate is in place for each.
class ZelkoBrowsingDataRemoverDelegateTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(user_data_.CreateUniqueTempDir());
    // Set before the profile is built, so that anything looking up the user-data directory finds
    // the temporary one.
    ASSERT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, user_data_.GetPath()));
    // Has to come before Build(), because the product's services and delegate are set up for
    // profiles made afterwards.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().SetPath(user_data_.GetPath().Append("Default")).Build();
    map_ = HostContentSettingsMapFactory::GetForProfile(profile_.get());
    ASSERT_TRUE(map_);
    // A fixed time that is not null, as a null begin or end means an open range. The clock moves
    // only when a test moves it, so each setting's last-modified time is known exactly.
    clock_.SetNow(base::Time::FromSecondsSinceUnixEpoch(1'000'000));
    map_->SetClockForTesting(&clock_);
  }

  void TearDown() override {
    // The profile goes while its directory, the path override and the clock its settings map
    // points to are still there.
    profile_.reset();
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
  }

  // Returns the mask of data types that failed, so 0 means full success. Without a filter the
  // removal covers all sites, which is what lets the repository collection run.
  uint64_t Remove(base::Time begin, base::Time end, uint64_t mask,
                  std::unique_ptr<Filter> filter = nullptr) {
    Remover* remover = profile_->GetBrowsingDataRemover();
    content::BrowsingDataRemoverCompletionObserver observer(remover);
    remover->RemoveWithFilterAndReply(begin, end, mask, Remover::ORIGIN_TYPE_UNPROTECTED_WEB,
                                      std::move(filter), &observer);
    return observer.BlockUntilCompletion();
  }

  bool ShieldsUp(const GURL& url) { return zelko_shields::GetZelkoShieldsEnabled(map_, url); }

  // Writes an executable shell script at `path` with `body`.
  static void WriteScript(const base::FilePath& path, const std::string& body) {
    // The ASSERTs return from this helper only, not from the test that calls it. Mode 0700 is
    // needed for the file to be launched as a program.
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, "#!/bin/sh\n" + body));
    ASSERT_TRUE(base::SetPosixFilePermissions(path, 0700));
  }

  base::FilePath ComponentDir() const {
    // Where the node program component installs under the user-data
    // directory.
    return ipfs::ZelkoIpfsClientUpdater::ComponentDirectoryFor(user_data_.GetPath());
  }

  // The cast holds only because the product's delegate is installed in place of the platform's.
  ZelkoBrowsingDataRemoverDelegate* Delegate() {
    return static_cast<ZelkoBrowsingDataRemoverDelegate*>(
        profile_->GetBrowsingDataRemoverDelegate());
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  base::SimpleTestClock clock_;
  std::unique_ptr<TestingProfile> profile_;
  HostContentSettingsMap* map_ = nullptr;
};

TEST_F(ZelkoBrowsingDataRemoverDelegateTest, ARangeResetsTheShieldSettingsChangedWithinIt) {
  // With start as 0:00, the four sites change at 0:00, 1:00, 1:30 and 2:00, and the range runs
  // from 1:00 to 2:00. Two of them thus sit exactly on its edges.
  const base::Time start = clock_.Now();
  const GURL before("https://before.test/");
  const GURL at_begin("https://at-begin.test/");
  const GURL inside("https://inside.test/");
  const GURL at_end("https://at-end.test/");
  zelko_shields::SetZelkoShieldsEnabled(map_, false, before);
  clock_.Advance(base::Hours(1));
  const base::Time begin = clock_.Now();
  zelko_shields::SetZelkoShieldsEnabled(map_, false, at_begin);
  clock_.Advance(base::Minutes(30));
  zelko_shields::SetZelkoShieldsEnabled(map_, false, inside);
  clock_.Advance(base::Minutes(30));
  const base::Time end = clock_.Now();
  zelko_shields::SetZelkoShieldsEnabled(map_, false, at_end);

  struct {
    const char* name;
    base::Time begin;
    base::Time end;
    // True means the setting was reset to shields up, false that the site's "down" was kept. For
    // [begin, end), at_begin is reset because its time is not less than begin, and at_end is kept
    // because its time equals end.
    bool before, at_begin, inside, at_end;  // shields up afterwards
  } cases[] = {
      {"[begin, end)", begin, end, false, true, true, false},
      {"[begin, no end)", begin, base::Time(), false, true, true, true},
      {"[null, end)", base::Time(), end, true, true, true, false},
      {"a range after every change", end + base::Hours(1), base::Time::Max(), false, false,
       false, false},
  };
  // The third case has a null begin but a real end, so it is not taken for an all-time removal and
  // still goes through the range check. In the last one begin is an hour after the newest change,
  // so every site is skipped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Raises all shields first, so that what the previous case left behind does not carry over.
    for (const GURL& url : {before, at_begin, inside, at_end}) {
      zelko_shields::SetZelkoShieldsEnabled(map_, true, url);
    }
    // Each setting again at its own time.
    clock_.SetNow(start);
    zelko_shields::SetZelkoShieldsEnabled(map_, false, before);
    clock_.SetNow(begin);
    zelko_shields::SetZelkoShieldsEnabled(map_, false, at_begin);
    clock_.SetNow(begin + base::Minutes(30));
    zelko_shields::SetZelkoShieldsEnabled(map_, false, inside);
    clock_.SetNow(end);
    zelko_shields::SetZelkoShieldsEnabled(map_, false, at_end);
    EXPECT_EQ(0u, Remove(c.begin, c.end, kContentSettings));
    EXPECT_EQ(c.before, ShieldsUp(before));
    EXPECT_EQ(c.at_begin, ShieldsUp(at_begin));
    EXPECT_EQ(c.inside, ShieldsUp(inside));
    EXPECT_EQ(c.at_end, ShieldsUp(at_end));
  }
}

// A removal for one site within the last hour used to reset the shield
// settings of every site changed in that hour.
TEST_F(ZelkoBrowsingDataRemoverDelegateTest, AOneSiteRemovalResetsOnlyThatSitesShields) {
  // Both sites change at the same moment inside the range, so the filter alone decides which one
  // is reset.
  const GURL listed("https://www.listed.test/");
  const GURL other("https://other.test/");
  const base::Time begin = clock_.Now();
  for (const GURL& url : {listed, other}) {
    zelko_shields::SetZelkoShieldsEnabled(map_, false, url);
    // A second setting type shows that the reset goes through more than the shields switch. ALLOW
    // is used because BLOCK is what a reset setting reads as.
    zelko_shields::SetAdControlType(map_, zelko_shields::ControlType::ALLOW, url);
  }
  clock_.Advance(base::Minutes(10));
  EXPECT_EQ(0u, Remove(begin, begin + base::Hours(1), kContentSettings,
                       DeleteOnly("listed.test")));
  EXPECT_TRUE(ShieldsUp(listed));
  EXPECT_EQ(zelko_shields::ControlType::BLOCK, zelko_shields::GetAdControlType(map_, listed));
  EXPECT_FALSE(ShieldsUp(other));
  EXPECT_EQ(zelko_shields::ControlType::ALLOW, zelko_shields::GetAdControlType(map_, other));
}

TEST_F(ZelkoBrowsingDataRemoverDelegateTest, CacheRemovalCollectsTheIpfsRepositoryOnce) {
  if (!ipfs::IpfsServiceFactory::GetForContext(profile_.get())) {
    GTEST_FAIL() << "the regular profile has no IPFS service";
  }
  const base::FilePath out = user_data_.GetPath().Append("gc-runs.txt");
  // The collection takes a while: the removal must wait for it.
  const base::FilePath program = ComponentDir().Append("1.0").Append("ipfs");
  // The script sleeps before it writes, so a removal that did not wait would find no file. It
  // appends one line per run with its arguments and IPFS_PATH, giving "repo gc|" followed by the
  // repository's directory.
  WriteScript(program, "sleep 0.3\necho \"$*|$IPFS_PATH\" >> '" + out.value() + "'\n");
  profile_->GetPrefs()->SetFilePath(ipfs::kIpfsBinaryPathPref, program);

  EXPECT_EQ(0u, Remove(base::Time(), base::Time::Max(), Remover::DATA_TYPE_CACHE));
  std::string runs;
  ASSERT_TRUE(base::ReadFileToString(out, &runs));
  EXPECT_EQ("repo gc|" + profile_->GetPath().Append("zelko_ipfs").value() + "\n", runs);

  // Neither a removal of other data nor one restricted by site collects.
  EXPECT_EQ(0u, Remove(base::Time(), base::Time::Max(), kContentSettings));
  EXPECT_EQ(0u, Remove(base::Time(), base::Time::Max(), Remover::DATA_TYPE_CACHE,
                       DeleteOnly("listed.test")));
  ASSERT_TRUE(base::ReadFileToString(out, &runs));
  // Still one line: a further run would have appended a second.
  EXPECT_EQ(1u, std::count(runs.begin(), runs.end(), '\n'));
}

// The program path comes from a preference that anyone with the profile's
// files can write: only the installed component's program is run.
TEST_F(ZelkoBrowsingDataRemoverDelegateTest, AProgramOutsideTheComponentIsNeverRun) {
  // Both scripts append to the same file, so a run of either would show, including a fallback to
  // the component's own program when the preference is refused.
  const base::FilePath out = user_data_.GetPath().Append("ran.txt");
  const std::string body = "echo ran >> '" + out.value() + "'\n";
  const base::FilePath outside = user_data_.GetPath().Append("elsewhere").Append("ipfs");
  WriteScript(outside, body);
  WriteScript(ComponentDir().Append("1.0").Append("ipfs"), body);
  // In order: a program elsewhere, a path that starts in the component directory but climbs out
  // through "..", a relative path, a file that does not exist in the component, and an empty path.
  const base::FilePath paths[] = {
      outside,
      ComponentDir().Append("..").Append("elsewhere").Append("ipfs"),
      base::FilePath("ipfs_node_component/1.0/ipfs"),
      ComponentDir().Append("1.0").Append("missing"),
      base::FilePath(),
  };
  for (const base::FilePath& path : paths) {
    SCOPED_TRACE(path.value());
    profile_->GetPrefs()->SetFilePath(ipfs::kIpfsBinaryPathPref, path);
    // A refused program is not a failure of the removal: it still completes and reports 0.
    EXPECT_EQ(0u, Remove(base::Time(), base::Time::Max(), Remover::DATA_TYPE_CACHE));
    EXPECT_FALSE(base::PathExists(out));
  }
}

TEST_F(ZelkoBrowsingDataRemoverDelegateTest, AHangingCollectionIsEndedAndTheRemovalFinishes) {
  const base::FilePath pid_file = user_data_.GetPath().Append("pid");
  const base::FilePath program = ComponentDir().Append("1.0").Append("ipfs");
  // $$ is the shell's process id, and exec keeps that id for sleep. The file therefore names the
  // very process the delegate launched, and ending it leaves no child behind.
  WriteScript(program, "echo $$ > '" + pid_file.value() + "'\nexec sleep 60\n");
  profile_->GetPrefs()->SetFilePath(ipfs::kIpfsBinaryPathPref, program);
  // Far below the 60 second sleep, so the timeout path is sure to be taken, yet long enough for
  // the script to write its id first.
  Delegate()->SetIpfsGcTimeoutForTesting(base::Milliseconds(500));

  EXPECT_EQ(0u, Remove(base::Time(), base::Time::Max(), Remover::DATA_TYPE_CACHE));
  std::string pid_text;
  ASSERT_TRUE(base::ReadFileToString(pid_file, &pid_text));
  int pid = 0;
  // echo ends the file with a newline, which StringToInt would reject, hence the trim.
  ASSERT_TRUE(base::StringToInt(base::TrimWhitespaceASCII(pid_text, base::TRIM_ALL), &pid));
  // Remove() has returned only after the wait and the termination, so the process must be gone by
  // now.
  EXPECT_FALSE(base::IsProcessAlive(pid));
}

}  // namespace
