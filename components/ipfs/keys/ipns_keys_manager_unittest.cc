// IPNS keys against the test node program, launched by the profile's IPFS
// service as a real child process.
#include "components/ipfs/keys/ipns_keys_manager.h"

#include <stdlib.h>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"

namespace ipfs {
namespace {

// Starts a node for each test, so keys and pins made by one test do not reach the next.
class IpnsKeysManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    // The ASSERTs in SetUp stop it at the first failure, and gtest then does not run the test
    // body, so the bodies can use service_ and keys_ without null checks.
    ASSERT_TRUE(program_.IsValid());
    environment_ = std::make_unique<test::IpfsServiceTestEnvironment>(program_, "Default");
    service_ = &environment_->service();
    data_root_ = environment_->data_root();
    base::test::TestFuture<bool> launched;
    service_->LaunchDaemon(launched.GetCallback());
    // Get() runs the message loop until the callback fires. Success here means only that the
    // process was launched; its HTTP interface may not answer yet.
    ASSERT_TRUE(launched.Get());
    keys_ = service_->GetIpnsKeysManager();
  }

  // Reads the peer id straight from the node's config file. A config that does not parse and a
  // config without the id both give an empty string, so callers must check for that before
  // comparing.
  std::string PeerIdInConfig() {
    std::optional<base::Value::Dict> config =
        base::JSONReader::ReadDict(test::ReadTextFile(data_root_.Append("config")));
    const std::string* id = config ? config->FindStringByDottedPath("Identity.PeerID") : nullptr;
    return id ? *id : "";
  }

  // Declared first and so destroyed last: the environment and the service still have a task runner
  // while they shut down.
  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
  std::unique_ptr<test::IpfsServiceTestEnvironment> environment_;
  base::FilePath data_root_;
  // Borrowed from environment_, as is keys_ from the service; neither is owned here.
  IpfsService* service_ = nullptr;
  IpnsKeysManager* keys_ = nullptr;
};

TEST_F(IpnsKeysManagerTest, GenerateListRemoveAndImport) {
  // Loaded while the node still starts: the listing retries until it answers;
  // two callers share one listing.
  base::test::TestFuture<bool> first;
  base::test::TestFuture<bool> second;
  keys_->LoadKeys(first.GetCallback());
  // Issued before the first Get(), so no message loop has run in between and the first listing
  // cannot have finished.
  keys_->LoadKeys(second.GetCallback());
  ASSERT_TRUE(first.Get());
  ASSERT_TRUE(second.Get());
  // The node's own identity key goes by this name and exists without being generated.
  ASSERT_EQ(keys_->GetKeys().count("self"), 1u);

  base::test::TestFuture<bool, const std::string&, const std::string&> made;
  keys_->GenerateKey("site", made.GetCallback());
  ASSERT_TRUE(made.Get<0>());
  EXPECT_EQ(made.Get<1>(), "site");
  const std::string id = made.Get<2>();
  EXPECT_EQ(keys_->GetKeys().at("site"), id);
  // A cached name is answered without asking the node again.
  base::test::TestFuture<bool, const std::string&, const std::string&> again;
  keys_->GenerateKey("site", again.GetCallback());
  EXPECT_EQ(again.Get<2>(), id);
  // Two GenerateKey calls but one request: this count, not the equal id above, proves that the
  // second answer came from the cache.
  EXPECT_EQ(test::CountNodeRequests(data_root_, "/api/v0/key/gen"), 1u);

  base::test::TestFuture<const std::string&, bool> removed;
  keys_->RemoveKey("site", removed.GetCallback());
  EXPECT_TRUE(removed.Get<1>());
  EXPECT_EQ(keys_->GetKeys().count("site"), 0u);
  base::test::TestFuture<const std::string&, bool> missing;
  // The name left the cache with the first removal, and removing it again must report failure
  // instead of passing silently.
  keys_->RemoveKey("site", missing.GetCallback());
  EXPECT_FALSE(missing.Get<1>());

  // A key file whose name would break a multipart header imports intact.
  const base::FilePath key_file = program_.root().Append("my \"key\".key");
  // The quotes in the file name are the point of this case; the content is just 32 equal bytes.
  ASSERT_TRUE(base::WriteFile(key_file, std::string(32, '\x07')));
  base::test::TestFuture<const std::string&, const std::string&, bool> imported;
  keys_->ImportKey(key_file, "imported", imported.GetCallback());
  ASSERT_TRUE(imported.Get<2>());
  EXPECT_EQ(imported.Get<0>(), "imported");
  // The key is stored under the name given to ImportKey, not under the file's name.
  EXPECT_EQ(keys_->GetKeys().at("imported"), imported.Get<1>());
  base::test::TestFuture<const std::string&, const std::string&, bool> unreadable;
  // A file that cannot be read must still answer the callback, otherwise Get() would wait in vain.
  keys_->ImportKey(program_.root().Append("no such file"), "x", unreadable.GetCallback());
  EXPECT_FALSE(unreadable.Get<2>());

  // The node stopping empties the cache.
  base::test::TestFuture<bool> stopped;
  service_->ShutdownDaemon(stopped.GetCallback());
  ASSERT_TRUE(stopped.Get());
  EXPECT_TRUE(keys_->GetKeys().empty());
}

// Both operations go through IpfsService and not through keys_, and their effect is checked on
// disk.
TEST_F(IpnsKeysManagerTest, RotateAndExportRunTheNodeProgram) {
  const std::string before = PeerIdInConfig();
  // Without this check an unreadable config would give an empty id, and the comparison after the
  // rotation could pass for the wrong reason.
  ASSERT_FALSE(before.empty());
  base::test::TestFuture<bool> rotated;
  service_->RotateKey(rotated.GetCallback());
  ASSERT_TRUE(rotated.Get());
  EXPECT_NE(PeerIdInConfig(), before);

  const base::FilePath target = program_.root().Append("self.key");
  base::test::TestFuture<bool> exported;
  service_->ExportKey("self", target, exported.GetCallback());
  ASSERT_TRUE(exported.Get());
  std::string key;
  ASSERT_TRUE(base::ReadFileToString(target, &key));
  EXPECT_EQ(key.size(), 32u);

  // Three names that must be refused: one with no key behind it, one that a command line would
  // read as an option, and the empty name.
  for (const char* name : {"missing", "-o=/tmp/elsewhere", ""}) {
    base::test::TestFuture<bool> refused;
    service_->ExportKey(name, program_.root().Append("other.key"), refused.GetCallback());
    EXPECT_FALSE(refused.Get()) << name;
  }
}

}  // namespace
}  // namespace ipfs
