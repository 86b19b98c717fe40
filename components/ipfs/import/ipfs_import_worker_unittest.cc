// Imports against the test node program, launched by the profile's IPFS
// service as a real child process: add, then copy into the dated folder,
// then publish under a key.
#include "components/ipfs/import/ipfs_import_worker.h"

#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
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

// Fixture that gives each test its own node program and its own service running against it. Tests
// call the service directly, then judge the outcome from two files under data_root_: requests.log,
// read by NodeCalls(), and store.json, read by Store().
class IpfsImportTest : public testing::Test {
 protected:
  void SetUp() override {
    // This check comes before anything else in SetUp because the node program is a Python script,
    // and without the interpreter the imports would fail for a reason that has nothing to do with
    // the import code.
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
    // Each log line is cut down to its path. "POST /api/v0/add?pin=true" has its '?' at index 16,
    // so substr(5, 11) gives "/api/v0/add". With no query the path ends at the next space.
    std::vector<std::string> calls;
    for (const std::string& line :
         base::SplitString(test::ReadTextFile(data_root_.Append("requests.log")), "\n",
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      const size_t query = line.find('?');
      // Calls about swarm and keys are dropped so that expected lists name just the import's own
      // steps. The search covers the whole line, arguments included, so a test whose file name
      // contains "swarm" would lose its calls from the list.
      if (line.rfind("POST /api/v0/", 0) == 0 && line.find("swarm") == std::string::npos &&
          line.find("key/") == std::string::npos) {
        calls.push_back(line.substr(5, query == std::string::npos ? line.find(' ', 5) - 5
                                                                  : query - 5));
      }
    }
    return calls;
  }

  // Reads the file afresh at each call, so the result is a snapshot: call it after the import's
  // future has resolved. A file that does not parse gives an empty dictionary, in which FindDict()
  // then returns null.
  base::Value::Dict Store() {
    std::optional<base::Value::Dict> store =
        base::JSONReader::ReadDict(test::ReadTextFile(data_root_.Append("store.json")));
    return store ? std::move(*store) : base::Value::Dict();
  }

  // Builds the folder from the UTC date, not the local one, and data.directory is compared with it
  // as a whole string. Month and day are padded to two digits, so month 3 is written 03, and the
  // trailing slash is part of the value.
  static std::string TodaysFolder() {
    base::Time::Exploded now;
    base::Time::Now().UTCExplode(&now);
    char text[64];
    snprintf(text, sizeof(text), "/zelko-imports/%04d-%02d-%02d/", now.year, now.month,
             now.day_of_month);
    return text;
  }

  // Members are destroyed in reverse order, so this order matters: the service environment goes
  // first, while the program it was built from and the task environment are still there.
  base::test::TaskEnvironment task_environment_;
  test::TestNodeProgram program_;
  std::unique_ptr<test::IpfsServiceTestEnvironment> environment_;
  base::FilePath data_root_;
  // Borrowed from environment_, which owns the service; it must not be used once environment_ is
  // reset.
  IpfsService* service_ = nullptr;
};

// Follows one import through all its steps with a key, checking both what the service reports and
// what the node ended up holding. The key has to exist before the import, which is why the node is
// launched and its keys are loaded first.
TEST_F(IpfsImportTest, APageIsAddedCopiedAndPublished) {
  // The import starts the node itself.
  const base::FilePath page = program_.root().Append("saved page.html");
  ASSERT_TRUE(base::WriteFile(page, "<html><body>saved</body></html>"));
  // Each Get() runs the loop until its callback has come, which makes these asynchronous steps
  // strictly sequential: launch, load the keys, generate one, import.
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
  // This reference points into the `imported` future, so the future has to stay in scope for as
  // long as `data` is read.
  const ImportedData& data = imported.Get<0>();
  EXPECT_TRUE(IsValidCID(data.hash)) << data.hash;
  EXPECT_EQ(data.filename, "saved page.html");
  // The length of the markup written above: 12 bytes of opening tags, 5 of text and 14 of closing
  // tags.
  EXPECT_EQ(data.size, 31);
  EXPECT_EQ(data.directory, TodaysFolder());
  EXPECT_EQ(data.published_key, "pages");
  // The whole vector is compared, so a repeated, extra or reordered call fails the test too. The
  // folder has to be made before the copy into it, and publishing needs the hash that the add
  // returned.
  EXPECT_EQ(NodeCalls(), (std::vector<std::string>{"/api/v0/add", "/api/v0/files/mkdir",
                                                   "/api/v0/files/cp", "/api/v0/name/publish"}));
  // The node holds the copy and the name points at the page.
  base::Value::Dict store = Store();
  const std::string* copied =
      store.FindDict("mfs")->FindString(TodaysFolder() + "/saved page.html");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(*copied, data.hash);
  // The store lists names under the third value GenerateKey reported, not under the "pages" label
  // that was passed to the import.
  const std::string* published = store.FindDict("names")->FindString(key.Get<2>());
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(*published, "/ipfs/" + data.hash);
}

// Covers text imports and the states reported for failures. Unusable input is told apart from a
// failure at the last step, after which the hash of the content already added is still reported.
TEST_F(IpfsImportTest, TextsAreNamedAfterTheirHostAndFailuresSayWhere) {
  base::test::TestFuture<const ImportedData&, ImportState> text;
  service_->ImportTextToIpfs("selected words", "example.test", text.GetCallback());
  ASSERT_EQ(text.Get<1>(), ImportState::kSuccess);
  // rfind with position 0 is a prefix test: the name must begin with the host and an underscore.
  // What follows is left unchecked.
  EXPECT_TRUE(text.Get<0>().filename.rfind("example.test_", 0) == 0) << text.Get<0>().filename;
  EXPECT_EQ(text.Get<0>().published_key, "");

  // Text and host are each required: every case leaves one of them empty and fills the other, so
  // neither check can hide behind the other.
  struct Case {
    const char* text;
    const char* host;
    ImportState state;
  } cases[] = {{"", "example.test", ImportState::kRequestEmpty},
               {"words", "", ImportState::kRequestEmpty}};
  for (const Case& c : cases) {
    // The future is made anew for each case because it takes one result, and its callback can be
    // run once.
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
  // The add came before the failed publish, so the caller still learns the hash of what the node
  // now holds.
  EXPECT_FALSE(unpublished.Get<0>().hash.empty());
}

}  // namespace
}  // namespace ipfs

namespace ipfs {
namespace {

// Imports a small tree holding two symbolic links that lead to a separate temporary folder, and
// checks that the target's text does not reach the node's store.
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
  // The second link targets a directory. It is a case of its own, since a walk that skips linked
  // files could still descend through a linked folder and pick up secret.txt from there.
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
  // Entries are matched by their "/site" ending and by the imported hash together, so the dated
  // part of the path need not be rebuilt here, and an entry of the same name with other content
  // does not count.
  for (const auto [path, cid] : *mfs) {
    copied |= path.ends_with("/site") && cid.is_string() && cid.GetString() == data.hash;
  }
  EXPECT_TRUE(copied) << store;
}

// Checks that a link import takes its name from the URL, that a repeated request joins the one
// already running, and that unusable links end in kRequestEmpty without a hash.
TEST_F(IpfsImportTest, ALinkIsDownloadedThenImportedAndOneImportRunsPerThing) {
  net::test_server::EmbeddedTestServer site;
  // The handler gives the same reply for any path, so the file name expected below can come from
  // the URL alone.
  site.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("image/png");
        response->set_content("png bytes");
        return response;
      }));
  ASSERT_TRUE(site.Start());
  // The query is there on purpose: the expected name is "photo.png", without "?size=2".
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
  // The comparison yields 0 or 1, so `adds` ends as the number of add calls the node logged. Equal
  // hashes alone would not show that one upload happened, since the same bytes give the same hash
  // twice.
  for (const std::string& call : NodeCalls()) adds += call == "/api/v0/add";
  EXPECT_EQ(1, adds);
  EXPECT_NE(std::string::npos, test::ReadTextFile(data_root_.Append("store.json")).find("png"));

  // Refused at once: no address, other schemes, and a server that is not
  // there.
  base::test::TestFuture<const ImportedData&, ImportState> empty, file, gone;
  service_->ImportLinkToIpfs(GURL(), empty.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, empty.Get<1>());
  // A local path given as a link must not be read: the import takes files through another method.
  service_->ImportLinkToIpfs(GURL("file:///etc/passwd"), file.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, file.Get<1>());
  service_->ImportLinkToIpfs(GURL("http://127.0.0.1:1/x"), gone.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, gone.Get<1>());
  EXPECT_TRUE(gone.Get<0>().hash.empty());
}

}  // namespace
}  // namespace ipfs

namespace ipfs {
namespace {

// The node's identifier of raw content: CIDv1, raw codec, SHA-256, base32.
std::string RawContentCid(const std::string& content) {
  // The four leading bytes are the version, the codec, the hash function and the digest length,
  // 0x20 being 32. With the digest that makes 36 bytes, or 288 bits: 57 full base32 digits and one
  // for the last 3 bits. After the "b" prefix the text is 59 characters long and starts with
  // "bafkrei".
  std::string bytes = {'\x01', '\x55', '\x12', '\x20'};
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(content.data()), content.size(), digest);
  bytes.append(reinterpret_cast<const char*>(digest), sizeof(digest));
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
  std::string cid = "b";
  uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Bits already written out are not masked away; they drift up and fall off the top of the
    // 32-bit buffer. That is harmless because at most 4 unread bits are left before a byte is
    // added, so no more than 12 are ever in use.
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 5) {
      cid.push_back(kAlphabet[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  // The last digit is filled with zero bits on the right. With 3 bits left they are shifted up by
  // 2.
  if (bits > 0) cid.push_back(kAlphabet[(buffer << (5 - bits)) & 31]);
  return cid;
}

// Content no compressor or chance match shortens: each import's bytes differ.
std::string NoiseOfSize(size_t size, uint64_t seed) {
  // A xorshift generator: the same seed gives the same bytes on every run, so a failure can be
  // reproduced. The seed must not be 0, since shifts and xors of 0 stay 0 and the content would be
  // all zero bytes.
  std::string content(size, '\0');
  for (char& c : content) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    c = static_cast<char>(seed);
  }
  return content;
}

// Imports larger than 32 MiB stream from their files: a file, a folder whose
// files add up past it and a link's download reach the node whole (the
// node's identifiers are the content's own hashes), and nothing of them
// stays behind in temporary folders.
TEST_F(IpfsImportTest, FilesFoldersAndLinksOverThirtyTwoMebibytesImportWhole) {
  // 34,603,013 bytes. The odd 5 at the end keeps the size off any round chunk boundary, so a lost
  // last piece would show in both hash and size.
  constexpr size_t kBig = 33 * 1024 * 1024 + 5;
  const std::string file_content = NoiseOfSize(kBig, 1);
  const base::FilePath file = program_.root().Append("film.bin");
  ASSERT_TRUE(base::WriteFile(file, file_content));
  base::test::TestFuture<const ImportedData&, ImportState> file_import;
  service_->ImportFileToIpfs(file, "", file_import.GetCallback());
  ASSERT_EQ(ImportState::kSuccess, file_import.Get<1>());
  EXPECT_EQ(RawContentCid(file_content), file_import.Get<0>().hash);
  EXPECT_EQ(static_cast<int64_t>(kBig), file_import.Get<0>().size);

  const base::FilePath folder = program_.root().Append("album");
  ASSERT_TRUE(base::CreateDirectory(folder.Append("side b")));
  // Each file alone is below 32 MiB, but together they come to 34 MiB and one byte, so the total
  // is what passes the limit. Different seeds give them different identifiers in the node's
  // blocks.
  const std::string first = NoiseOfSize(17 * 1024 * 1024, 2);
  const std::string second = NoiseOfSize(17 * 1024 * 1024 + 1, 3);
  ASSERT_TRUE(base::WriteFile(folder.Append("one.bin"), first));
  ASSERT_TRUE(base::WriteFile(folder.Append("side b").Append("two.bin"), second));
  base::test::TestFuture<const ImportedData&, ImportState> folder_import;
  service_->ImportDirectoryToIpfs(folder, "", folder_import.GetCallback());
  ASSERT_EQ(ImportState::kSuccess, folder_import.Get<1>());
  base::Value::Dict store = Store();
  const base::Value::Dict* blocks = store.FindDict("blocks");
  ASSERT_TRUE(blocks);
  // The folder's own hash says nothing directly about its files, so each file is looked up by the
  // identifier computed here from its full content.
  EXPECT_TRUE(blocks->contains(RawContentCid(first)));
  EXPECT_TRUE(blocks->contains(RawContentCid(second)));

  // The handler below receives a bare pointer to this string. It is declared before `site` so that
  // the server is destroyed first and cannot serve from a string that is gone.
  const std::string link_content = NoiseOfSize(kBig, 4);
  net::test_server::EmbeddedTestServer site;
  site.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* content, const net::test_server::HttpRequest&)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("video/mp4");
        response->set_content(*content);
        return response;
      },
      &link_content));
  ASSERT_TRUE(site.Start());
  base::test::TestFuture<const ImportedData&, ImportState> link_import;
  service_->ImportLinkToIpfs(site.GetURL("/films/long.mp4"), link_import.GetCallback());
  ASSERT_EQ(ImportState::kSuccess, link_import.Get<1>());
  EXPECT_EQ("long.mp4", link_import.Get<0>().filename);
  EXPECT_EQ(RawContentCid(link_content), link_import.Get<0>().hash);
  EXPECT_EQ(static_cast<int64_t>(kBig), link_import.Get<0>().size);
  // The download's temporary folder goes with the import.
  base::FilePath temp;
  ASSERT_TRUE(base::GetTempDir(&temp));
  // Counts the matching folders that still contain a "download" file, the name LinkDownload gives
  // its file. A folder without one is not counted.
  auto downloads_left = [&temp] {
    int count = 0;
    base::FileEnumerator left(temp, false, base::FileEnumerator::DIRECTORIES, "zelko-ipfs-link*");
    for (base::FilePath path = left.Next(); !path.empty(); path = left.Next()) {
      count += base::PathExists(path.Append("download"));
    }
    return count;
  };
  // The import's result can arrive before the folder is deleted, because the deletion is posted to
  // a background sequence. So the test polls up to 200 times, 25 ms apart, about 5 seconds in all,
  // and runs the loop between checks so that tasks can proceed.
  for (int i = 0; i < 200 && downloads_left() > 0; ++i) {
    base::RunLoop wait;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, wait.QuitClosure(), base::Milliseconds(25));
    wait.Run();
  }
  EXPECT_EQ(0, downloads_left());
}

// What cannot be imported whole is refused before anything is sent: a file
// past the bound (sparse, so it costs no disk), one that is not a regular
// file, and a folder whose files add up past the bound.
TEST_F(IpfsImportTest, ImportsPastTheBoundOrOfNoFileAreRefused) {
  const base::FilePath huge = program_.root().Append("huge.bin");
  ASSERT_TRUE(base::WriteFile(huge, ""));
  // One byte past the bound, the smallest size that must be refused.
  ASSERT_EQ(0, truncate(huge.value().c_str(), kMaxImportSize + 1));
  const base::FilePath fifo = program_.root().Append("pipe");
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // an import that opened it like a plain file could hang.
  ASSERT_EQ(0, mkfifo(fifo.value().c_str(), 0600));
  const base::FilePath folder = program_.root().Append("too much");
  ASSERT_TRUE(base::CreateDirectory(folder));
  for (const char* name : {"a.bin", "b.bin"}) {
    ASSERT_TRUE(base::WriteFile(folder.Append(name), ""));
    // Each file is a little over half the bound and passes on its own; the two together exceed it
    // whether the bound is even or odd, so the sum has to be checked.
    ASSERT_EQ(0, truncate(folder.Append(name).value().c_str(), kMaxImportSize / 2 + 1));
  }
  // The last path is a directory, which the file import has to refuse although it exists; folders
  // go through ImportDirectoryToIpfs.
  for (const base::FilePath& path : {huge, fifo, program_.root()}) {
    SCOPED_TRACE(path.value());
    base::test::TestFuture<const ImportedData&, ImportState> imported;
    service_->ImportFileToIpfs(path, "", imported.GetCallback());
    EXPECT_EQ(ImportState::kRequestEmpty, imported.Get<1>());
  }
  base::test::TestFuture<const ImportedData&, ImportState> folder_import;
  service_->ImportDirectoryToIpfs(folder, "", folder_import.GetCallback());
  EXPECT_EQ(ImportState::kRequestEmpty, folder_import.Get<1>());
  EXPECT_TRUE(NodeCalls().empty());
}

}  // namespace
}  // namespace ipfs
