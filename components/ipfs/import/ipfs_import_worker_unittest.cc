// Imports against the test node program, launched by the profile's IPFS
// service as a real child process: add, then copy into the dated folder,
// then publish under a key.
#include "components/ipfs/import/ipfs_import_worker.h"

#include <unistd.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/ipfs/ipfs_cid.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace ipfs {
namespace {

class IpfsImportTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath("/usr/bin/python3"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    ASSERT_TRUE(program_.IsValid());
    environment_ = std::make_unique<test::IpfsServiceTestEnvironment>(program_, "Default");
    service_ = &environment_->service();
    data_root_ = environment_->data_root();
  }

  // The node's calls in the order it served them.
  std::vector<std::string> NodeCalls() {
    std::vector<std::string> calls;
    for (const std::string& line :
         base::SplitString(test::ReadTextFile(data_root_.Append("requests.log")), "\n",
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      const size_t query = line.find('?');
      if (line.rfind("POST /api/v0/", 0) == 0 && line.find("swarm") == std::string::npos &&
          line.find("key/") == std::string::npos) {
        calls.push_back(line.substr(5, query == std::string::npos ? line.find(' ', 5) - 5
                                                                  : query - 5));
      }
    }
    return calls;
  }

  base::Value::Dict Store() {
    std::optional<base::Value::Dict> store =
        base::JSONReader::ReadDict(test::ReadTextFile(data_root_.Append("store.json")));
    return store ? std::move(*store) : base::Value::Dict();
  }

  static std::string TodaysFolder() {
    base::Time::Exploded now;
    base::Time::Now().UTCExplode(&now);
    char text[64];
    snprintf(text, sizeof(text), "/zelko-imports/%04d-%02d-%02d/", now.year, now.month,
             now.day_of_month);
    return text;
  }

  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
  std::unique_ptr<test::IpfsServiceTestEnvironment> environment_;
  base::FilePath data_root_;
  IpfsService* service_ = nullptr;
};

TEST_F(IpfsImportTest, APageIsAddedCopiedAndPublished) {
  // The import starts the node itself.
  const base::FilePath page = program_.root().Append("saved page.html");
  ASSERT_TRUE(base::WriteFile(page, "<html><body>saved</body></html>"));
  base::test::TestFuture<bool> launched;
  service_->LaunchDaemon(launched.GetCallback());
  ASSERT_TRUE(launched.Get());
  base::test::TestFuture<bool> keys_loaded;
  service_->GetIpnsKeysManager()->LoadKeys(keys_loaded.GetCallback());
  ASSERT_TRUE(keys_loaded.Get());
  base::test::TestFuture<bool, const std::string&, const std::string&> key;
  service_->GetIpnsKeysManager()->GenerateKey("pages", key.GetCallback());
  ASSERT_TRUE(key.Get<0>());

  base::test::TestFuture<const ImportedData&, ImportState> imported;
  service_->ImportFileToIpfs(page, "pages", imported.GetCallback());
  ASSERT_EQ(imported.Get<1>(), ImportState::kSuccess);
  const ImportedData& data = imported.Get<0>();
  EXPECT_TRUE(IsValidCID(data.hash)) << data.hash;
  EXPECT_EQ(data.filename, "saved page.html");
  EXPECT_EQ(data.size, 31);
  EXPECT_EQ(data.directory, TodaysFolder());
  EXPECT_EQ(data.published_key, "pages");
  EXPECT_EQ(NodeCalls(), (std::vector<std::string>{"/api/v0/add", "/api/v0/files/mkdir",
                                                   "/api/v0/files/cp", "/api/v0/name/publish"}));
  // The node holds the copy and the name points at the page.
  base::Value::Dict store = Store();
  const std::string* copied =
      store.FindDict("mfs")->FindString(TodaysFolder() + "/saved page.html");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(*copied, data.hash);
  const std::string* published = store.FindDict("names")->FindString(key.Get<2>());
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(*published, "/ipfs/" + data.hash);
}

TEST_F(IpfsImportTest, TextsAreNamedAfterTheirHostAndFailuresSayWhere) {
  base::test::TestFuture<const ImportedData&, ImportState> text;
  service_->ImportTextToIpfs("selected words", "example.test", text.GetCallback());
  ASSERT_EQ(text.Get<1>(), ImportState::kSuccess);
  EXPECT_TRUE(text.Get<0>().filename.rfind("example.test_", 0) == 0) << text.Get<0>().filename;
  EXPECT_EQ(text.Get<0>().published_key, "");

  struct Case {
    const char* text;
    const char* host;
    ImportState state;
  } cases[] = {{"", "example.test", ImportState::kRequestEmpty},
               {"words", "", ImportState::kRequestEmpty}};
  for (const Case& c : cases) {
    base::test::TestFuture<const ImportedData&, ImportState> failed;
    service_->ImportTextToIpfs(c.text, c.host, failed.GetCallback());
    EXPECT_EQ(failed.Get<1>(), c.state);
  }
  base::test::TestFuture<const ImportedData&, ImportState> unreadable;
  service_->ImportFileToIpfs(program_.root().Append("missing.html"), "", unreadable.GetCallback());
  EXPECT_EQ(unreadable.Get<1>(), ImportState::kRequestEmpty);
  // Publishing under a key the node does not have fails at the last step.
  const base::FilePath file = program_.root().Append("f.txt");
  ASSERT_TRUE(base::WriteFile(file, "f"));
  base::test::TestFuture<const ImportedData&, ImportState> unpublished;
  service_->ImportFileToIpfs(file, "no-such-key", unpublished.GetCallback());
  EXPECT_EQ(unpublished.Get<1>(), ImportState::kPublishFailed);
  EXPECT_FALSE(unpublished.Get<0>().hash.empty());
}

}  // namespace
}  // namespace ipfs

namespace ipfs {
namespace {

TEST_F(IpfsImportTest, AFolderIsAddedWithItsTreeButNothingOutsideIt) {
  base::ScopedTempDir outside;
  ASSERT_TRUE(outside.CreateUniqueTempDir());
  ASSERT_TRUE(base::WriteFile(outside.GetPath().Append("secret.txt"), "not for the node"));
  const base::FilePath folder = program_.root().Append("site");
  ASSERT_TRUE(base::CreateDirectory(folder.Append("css")));
  ASSERT_TRUE(base::WriteFile(folder.Append("index.html"), "<p>home</p>"));
  ASSERT_TRUE(base::WriteFile(folder.Append("css").Append("a.css"), "p{}"));
  // Links out of the folder are left out, files and folders alike.
  ASSERT_EQ(0, symlink(outside.GetPath().Append("secret.txt").value().c_str(),
                       folder.Append("secret.txt").value().c_str()));
  ASSERT_EQ(0, symlink(outside.GetPath().value().c_str(), folder.Append("elsewhere").value().c_str()));

  base::test::TestFuture<const ImportedData&, ImportState> imported;
  service_->ImportDirectoryToIpfs(folder, "", imported.GetCallback());
  ASSERT_EQ(ImportState::kSuccess, imported.Get<1>());
  const ImportedData& data = imported.Get<0>();
  EXPECT_EQ("site", data.filename);
  EXPECT_TRUE(IsValidCID(data.hash));
  const std::string store = test::ReadTextFile(data_root_.Append("store.json"));
  EXPECT_EQ(std::string::npos, store.find("not for the node"));
  // The folder is the node's, under the dated import folder.
  base::Value::Dict parsed = Store();
  const base::Value::Dict* mfs = parsed.FindDict("mfs");
  ASSERT_TRUE(mfs);
  bool copied = false;
  for (const auto [path, cid] : *mfs) {
    copied |= path.ends_with("/site") && cid.is_string() && cid.GetString() == data.hash;
  }
  EXPECT_TRUE(copied) << store;
}

TEST_F(IpfsImportTest, ALinkIsDownloadedThenImportedAndOneImportRunsPerThing) {
  net::test_server::EmbeddedTestServer site;
  site.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("image/png");
        response->set_content("png bytes");
        return response;
      }));
  ASSERT_TRUE(site.Start());
  const GURL link = site.GetURL("/pictures/photo.png?size=2");
  base::test::TestFuture<const ImportedData&, ImportState> first, second;
  service_->ImportLinkToIpfs(link, first.GetCallback());
  // The same link again while the first runs: one worker, one outcome.
  service_->ImportLinkToIpfs(link, second.GetCallback());
  ASSERT_EQ(ImportState::kSuccess, first.Get<1>());
  ASSERT_EQ(ImportState::kSuccess, second.Get<1>());
  EXPECT_EQ("photo.png", first.Get<0>().filename);
  EXPECT_EQ(first.Get<0>().hash, second.Get<0>().hash);
  int adds = 0;
  for (const std::string& call : NodeCalls()) adds += call == "/api/v0/add";
  EXPECT_EQ(1, adds);
  EXPECT_NE(std::string::npos, test::ReadTextFile(data_root_.Append("store.json")).find("png"));

  // Refused at once: no address, other schemes, and a server that is not
  // there.
  base::test::TestFuture<const ImportedData&, ImportState> empty, file, gone;
  service_->ImportLinkToIpfs(GURL(), empty.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, empty.Get<1>());
  service_->ImportLinkToIpfs(GURL("file:///etc/passwd"), file.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, file.Get<1>());
  service_->ImportLinkToIpfs(GURL("http://127.0.0.1:1/x"), gone.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, gone.Get<1>());
  EXPECT_TRUE(gone.Get<0>().hash.empty());
}

}  // namespace
}  // namespace ipfs
