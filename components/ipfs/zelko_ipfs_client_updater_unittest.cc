/*
 * Checks the updater against real temporary folders and a recording delegate in place of the
 * component updater. One test ties the component's identifier to its key, one feeds folder
 * listings straight to the static program search, and one walks a single updater through
 * registration, events, readiness, cleanup and destruction. That last test is a sequence: its
 * expected counts build up from step to step.
 */
#include "components/ipfs/zelko_ipfs_client_updater.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "components/crx_file/id_util.h"
#include "components/ipfs/test/recording_component_delegate.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

using Events = ZelkoIpfsClientUpdater::Events;
using ComponentObserver = zelko_component_updater::ZelkoComponent::ComponentObserver;

using RecordingDelegate = test::RecordingComponentDelegate;

// Keeps the calls in order of arrival, so tests can compare whole lists and notice extra calls as
// well as missing ones.
class RecordingObserver : public ZelkoIpfsClientUpdater::Observer {
 public:
  void OnExecutableReady(const base::FilePath& path) override { ready.push_back(path); }
  void OnInstallationEvent(Events event) override { events.push_back(event); }
  std::vector<base::FilePath> ready;
  std::vector<Events> events;
};

// A failed ASSERT here returns from this helper only; the calling test carries on.
void Touch(const base::FilePath& path) { ASSERT_TRUE(base::WriteFile(path, "#!/bin/sh\n")); }

// The identifier is computed from a hash of the decoded key, so changing either constant alone
// fails here.
TEST(ZelkoIpfsClientUpdaterTest, TheComponentKeyNamesItsId) {
  std::string key;
  ASSERT_TRUE(base::Base64Decode(kIpfsClientComponentBase64PublicKey, &key));
  EXPECT_EQ(kIpfsClientComponentId, crx_file::id_util::GenerateId(key));
}

TEST(ZelkoIpfsClientUpdaterTest, FindsTheNodeProgramByItsVersionedName) {
  base::test::TaskEnvironment task_environment;
  struct Case {
    std::vector<std::string> files;
    std::string chosen;  // Empty: none.
  } cases[] = {
      {{"go-ipfs_v0.18.1.tar", "go-ipfs_v0.18.1_darwin-amd64"}, "go-ipfs_v0.18.1_darwin-amd64"},
      {{"go-ipfs_v0.19.0-rc1_darwin-arm64"}, "go-ipfs_v0.19.0-rc1_darwin-arm64"},
      {{"go-ipfs_v1.2_darwin-amd64"}, ""},
      {{"manifest.json", "ipfs"}, ""},
      {{"go-ipfs_v0.18.1_darwin"}, ""},
      {{}, ""},
  };
  // No case holds more than one acceptable file, so the results don't depend on listing order.
  // "go-ipfs_v1.2_darwin-amd64" fails for its missing third number, "go-ipfs_v0.18.1_darwin" for
  // its missing architecture. The folder added below satisfies both name patterns, so only the
  // files-only listing keeps it out.
  for (const Case& c : cases) {
    base::ScopedTempDir dir;
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    for (const std::string& file : c.files) Touch(dir.GetPath().Append(file));
    // A folder with a matching name is not a program.
    ASSERT_TRUE(base::CreateDirectory(dir.GetPath().Append("go-ipfs_v0.1.0_linux-amd64")));
    const base::FilePath found = ZelkoIpfsClientUpdater::InitExecutablePath(dir.GetPath());
    EXPECT_EQ(c.chosen, found.empty() ? "" : found.BaseName().value()) << c.files.size();
    if (!found.empty()) {
      struct stat info;
      ASSERT_EQ(0, stat(found.value().c_str(), &info));
      // The mask drops the file-type bits that st_mode also carries. Touch() creates the file
      // without execute permission, so those bits come from the search itself.
      EXPECT_EQ(0755u, info.st_mode & 0777);
    }
  }
}

TEST(ZelkoIpfsClientUpdaterTest, RegistersOnceUntilAnUpdateErrorAndTellsOfReadyPrograms) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  RecordingDelegate delegate;
  RecordingObserver observer;
  {
    // The inner scope destroys the updater before the delegate and observer, which lets the last
    // check see what its destructor did.
    ZelkoIpfsClientUpdater updater(&delegate, user_data.GetPath());
    updater.AddObserver(&observer);
    EXPECT_EQ(user_data.GetPath().Append("components").Append(kIpfsClientComponentId),
              updater.GetComponentDirectory());
    updater.Register();
    updater.Register();
    EXPECT_EQ(std::vector<std::string>{kIpfsClientComponentName}, delegate.names);
    ASSERT_EQ(1u, delegate.observers.size());

    // Another component's events reach nobody; this one's every event does.
    delegate.observers[0]->OnEvent(Events::COMPONENT_UPDATE_ERROR, "another");
    // The foreign error must not have cleared the registered state, so this call adds no second
    // name.
    updater.Register();
    EXPECT_EQ(1u, delegate.names.size());
    delegate.observers[0]->OnEvent(Events::COMPONENT_UPDATE_FOUND, kIpfsClientComponentId);
    delegate.observers[0]->OnEvent(Events::COMPONENT_UPDATE_ERROR, kIpfsClientComponentId);
    EXPECT_EQ((std::vector<Events>{Events::COMPONENT_UPDATE_FOUND, Events::COMPONENT_UPDATE_ERROR}),
              observer.events);
    // After the component's own error the name is registered a second time, while the delegate
    // still has just one observer.
    updater.Register();
    EXPECT_EQ(2u, delegate.names.size());
    EXPECT_EQ(1u, delegate.observers.size());

    // A version without a program tells nobody; one with a program does.
    const base::FilePath version = updater.GetComponentDirectory().Append("1.0.0");
    ASSERT_TRUE(base::CreateDirectory(version));
    delegate.ready.Run(version, "{}");
    // Runs both the scan on the thread pool and the reply that stores its result; the checks below
    // would otherwise come too early.
    task_environment.RunUntilIdle();
    EXPECT_TRUE(observer.ready.empty());
    EXPECT_TRUE(updater.GetExecutablePath().empty());
    const base::FilePath program = version.Append("go-ipfs_v0.18.1_linux-amd64");
    Touch(program);
    delegate.ready.Run(version, "{}");
    task_environment.RunUntilIdle();
    // Exactly one entry: the earlier run without a program left none behind.
    EXPECT_EQ(std::vector<base::FilePath>{program}, observer.ready);
    EXPECT_EQ(program, updater.GetExecutablePath());

    updater.Cleanup();
    // The deletion is only posted by Cleanup(), so the folder is still there until the tasks have
    // run.
    task_environment.RunUntilIdle();
    EXPECT_FALSE(base::PathExists(updater.GetComponentDirectory()));
    updater.RemoveObserver(&observer);
  }
  EXPECT_TRUE(delegate.observers.empty());
}

}  // namespace
}  // namespace ipfs
