/*
 * Checks the download service first through its static verdict mapping and then end to end,
 * against a local HTTP server that plays the verdict endpoint. The fixture wires a real loader
 * factory, a small file type table and test preferences into the service, and its Check helper
 * drives one download from the file on disk to the callback's answer. Tests choose the server's
 * behaviour beforehand, then compare the answer, the item's danger type and the request bodies the
 * server recorded.
 */
#include "components/talvex_safe_browsing/content/browser/download_protection_service.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

using Item = download::DownloadItem;

// Each verdict's danger type, and whether the file may be kept.
TEST(DownloadProtectionServiceTest, EachVerdictGivesItsDangerType) {
  const struct {
    ClientDownloadResponse::Verdict verdict;
    Item::DownloadDangerType danger;
    bool may_complete;
  } kVerdicts[] = {
      {ClientDownloadResponse::SAFE, Item::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS, true},
      {ClientDownloadResponse::UNKNOWN, Item::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS, true},
      {ClientDownloadResponse::UNCOMMON, Item::DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT, true},
      {ClientDownloadResponse::DANGEROUS, Item::DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT, false},
      {ClientDownloadResponse::DANGEROUS_HOST, Item::DOWNLOAD_DANGER_TYPE_DANGEROUS_HOST, false},
      {ClientDownloadResponse::POTENTIALLY_UNWANTED,
       Item::DOWNLOAD_DANGER_TYPE_POTENTIALLY_UNWANTED, false},
      {ClientDownloadResponse::DANGEROUS_ACCOUNT_COMPROMISE,
       Item::DOWNLOAD_DANGER_TYPE_DANGEROUS_ACCOUNT_COMPROMISE, false},
  };
  for (const auto& v : kVerdicts) {
    SCOPED_TRACE(v.verdict);
    EXPECT_EQ(v.danger, DownloadProtectionService::DangerTypeOf(v.verdict));
    // Fed with the expected danger type, so a wrong mapping fails the line above without hiding
    // what this one finds.
    EXPECT_EQ(v.may_complete, DownloadProtectionService::MayComplete(v.danger));
  }
}

// The download endpoint's stand-in: answers as the test says, and keeps
// what it was sent.
class VerdictServer {
 public:
  enum class Answer { kVerdict, kHttpError, kGarbage, kHang };

  VerdictServer() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&VerdictServer::Handle, base::Unretained(this)));
  }
  // The handler is bound with an unretained pointer, and `bodies_` and `lock_` are destroyed
  // before `server_`. Stopping the server here first ensures that no request reaches the handler
  // once they are gone.
  ~VerdictServer() { server_.ShutdownAndWaitUntilComplete(); }
  bool Start() { return server_.Start(); }
  GURL url() { return server_.GetURL("/safebrowsing/clientreport/download?client=test"); }

  // The tests write these while the server's own thread reads them in the handler, hence the
  // atomics.
  std::atomic<Answer> answer{Answer::kVerdict};
  std::atomic<int> verdict{ClientDownloadResponse::SAFE};

  std::vector<std::string> bodies() {
    // Returns a copy made under the lock, so a test can read it while more requests arrive.
    std::lock_guard<std::mutex> hold(lock_);
    return bodies_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    {
      // The body is recorded before the answer is chosen, so a request that is left hanging is
      // counted too. The tests rely on this to learn that a request has arrived.
      std::lock_guard<std::mutex> hold(lock_);
      bodies_.push_back(request.content);
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    switch (answer.load()) {
      case Answer::kVerdict: {
        ClientDownloadResponse answered;
        answered.set_verdict(static_cast<ClientDownloadResponse::Verdict>(verdict.load()));
        response->set_content(answered.SerializeAsString());
        break;
      }
      case Answer::kHttpError:
        response->set_code(net::HTTP_INTERNAL_SERVER_ERROR);
        break;
      case Answer::kGarbage:
        // The status stays 200, so it is the parsing of the body that fails and not the HTTP
        // check.
        response->set_content("\xff\xff\xff");
        break;
      case Answer::kHang:
        return std::make_unique<net::test_server::HungResponse>();
    }
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  std::mutex lock_;
  std::vector<std::string> bodies_;
};

class DownloadProtectionServiceCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // The server must be listening before url() is called below, as its port is part of the URL.
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    // The preferences must be registered before the service reads them or a test changes them.
    RegisterProfilePrefs(prefs_.registry());
    table_ = DownloadFileTypeTable::CreateForTesting();
    DownloadFileTypeConfig config;
    config.set_version_id(1);
    for (const char* extension : {"exe", "txt"}) {
      DownloadFileType* type = config.add_file_types();
      type->set_file_extension(extension);
      // One type that is asked about and one that is not, so both outcomes of the policy lookup
      // can be tested.
      type->set_ping_setting(std::string(extension) == "exe" ? DownloadFileType::PING_FULL
                                                             : DownloadFileType::PING_NONE);
      type->add_platform_settings()->set_platform(
          DownloadFileType::PlatformSettings::PLATFORM_2);
    }
    config.mutable_default_file_type()->add_platform_settings()->set_platform(
        DownloadFileType::PlatformSettings::PLATFORM_2);
    ASSERT_EQ(ConfigUpdateResult::kSuccess,
              table_->InstallSerializedConfig(config.SerializeAsString()));
    DownloadProtectionService::Params params;
    params.download_request_url = server_.url();
    params.url_loader_factory = network::NetworkURLLoaderFactory::Create();
    // The service keeps plain pointers to the preferences and the table. Both members are declared
    // before `service_`, so they are destroyed after it.
    params.prefs = &prefs_;
    params.file_types = table_.get();
    // The referrer chain getter is left null, which makes these tests cover a request built
    // without one.
    params.population = base::BindRepeating([] {
      RedozeUserPopulation population;
      population.set_user_population(RedozeUserPopulation::SAFE_BROWSING);
      return population;
    });
    service_ = std::make_unique<DownloadProtectionService>(std::move(params));
  }

  // Checks a file of `body` fetched through `chain`; the answer.
  std::optional<bool> Check(const std::vector<GURL>& chain, const std::string& name,
                            const std::string& body) {
    // The bytes lie under a ".part" name while the item carries the final one: for "setup.exe" the
    // service reads setup.exe.part but looks up the policy of "exe".
    const base::FilePath part = dir_.GetPath().Append(name + ".part");
    EXPECT_TRUE(base::WriteFile(part, body));
    // Kept in the fixture so that a test can still look at the danger type after this returns.
    item_ = std::make_unique<Item>(chain, dir_.GetPath().Append(name));
    base::test::TestFuture<bool> answer;
    // A true result means that the callback will not run, so waiting for it would never end.
    if (service_->ShouldCompleteDownload(item_.get(), part, answer.GetCallback())) {
      return std::nullopt;  // Not asked about.
    }
    EXPECT_EQ(Item::DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING, item_->GetDangerType());
    // Runs the message loop until the service answers.
    return answer.Get();
  }

  base::test::TaskEnvironment task_environment_;
  VerdictServer server_;
  base::ScopedTempDir dir_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<DownloadFileTypeTable> table_;
  std::unique_ptr<DownloadProtectionService> service_;
  std::unique_ptr<Item> item_;
};

// The request names the whole chain (the redirects first, the download
// last), the file's digest and size, its name and the population; a
// verdict that is dangerous refuses the file.
TEST_F(DownloadProtectionServiceCheckTest, TheRequestDescribesTheFileAndTheVerdictDecides) {
  server_.verdict = ClientDownloadResponse::DANGEROUS;
  // Nothing is fetched from these URLs; they only describe the download, whose bytes the helper
  // writes itself. The single body counted below is the request to the endpoint.
  const std::vector<GURL> chain = {GURL("http://a.test/get"), GURL("http://b.test/hop"),
                                   GURL(server_.url().Resolve("/files/setup.exe"))};
  // Comparing with an optional separates a refusal from a file that was not asked about, which
  // would give nullopt.
  EXPECT_EQ(false, Check(chain, "setup.exe", "MZ program"));
  EXPECT_EQ(Item::DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT, item_->GetDangerType());
  ASSERT_EQ(1u, server_.bodies().size());
  ClientDownloadRequest request;
  ASSERT_TRUE(request.ParseFromString(server_.bodies()[0]));
  EXPECT_EQ(chain.back().spec(), request.url());
  // SHA-256 of "MZ program", computed with sha256sum.
  EXPECT_EQ("8b06c5fc916e99e35b74afa2bf2fdcd079cc33d0f7e8e84859c69c529e4748d1",
            [&] {
              std::string hex;
              // The digest travels as raw bytes, so each is written as two hex digits: 0x8b gives
              // 8 from the high half and b from the low half. The unsigned type keeps the shift
              // from yielding a negative index.
              for (unsigned char c : request.digests().sha256()) {
                static constexpr char kDigits[] = "0123456789abcdef";
                hex += kDigits[c >> 4];
                hex += kDigits[c & 15];
              }
              return hex;
            }());
  // "MZ program" is ten characters long, the space included.
  EXPECT_EQ(10, request.length());
  ASSERT_EQ(3, request.resources_size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chain[i].spec(), request.resources(i).url());
    EXPECT_EQ(i == 2 ? ClientDownloadRequest::Resource::RESOURCE_TYPE_0
                     : ClientDownloadRequest::Resource::RESOURCE_TYPE_1,
              request.resources(i).type());
  }
  EXPECT_EQ("setup.exe", request.file_basename());
  EXPECT_EQ(RedozeUserPopulation::SAFE_BROWSING, request.population().user_population());
  // True only when every required field of the message has been set.
  EXPECT_TRUE(request.IsInitialized());
}

// No verdict (an HTTP error, an answer that does not parse) lets the file
// through as not dangerous; types the policy does not ask about, files of
// other schemes and a profile with safe browsing off are not asked about.
TEST_F(DownloadProtectionServiceCheckTest, WithoutAVerdictTheFileIsKeptAndSomeAreNeverAsked) {
  const GURL exe = server_.url().Resolve("/files/tool.exe");
  for (VerdictServer::Answer answer :
       {VerdictServer::Answer::kHttpError, VerdictServer::Answer::kGarbage}) {
    server_.answer = answer;
    // True rather than nullopt shows that the server was asked and that the failure let the file
    // through.
    EXPECT_EQ(true, Check({exe}, "tool.exe", "bytes"));
    EXPECT_EQ(Item::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS, item_->GetDangerType());
  }
  // The two requests above are counted already; the three downloads below must add none.
  const size_t asked = server_.bodies().size();
  EXPECT_EQ(std::nullopt, Check({server_.url().Resolve("/files/notes.txt")}, "notes.txt", "n"));
  // The target name ends in exe, whose policy asks for a ping, so only the scheme can rule this
  // one out.
  EXPECT_EQ(std::nullopt, Check({GURL("file:///tmp/tool.exe")}, "local.exe", "l"));
  // This comes last because the preference stays off for the rest of the test.
  prefs_.SetBoolean(prefs::kSafeBrowsingEnabled, false);
  EXPECT_EQ(std::nullopt, Check({exe}, "off.exe", "o"));
  EXPECT_EQ(asked, server_.bodies().size());
}

// A download that goes while it is checked is left alone; a service that
// goes first lets the download go on.
TEST_F(DownloadProtectionServiceCheckTest, AnItemOrServiceThatGoesMidCheckIsSafe) {
  // A reply that never comes keeps both checks pending while their item or service is destroyed.
  server_.answer = VerdictServer::Answer::kHang;
  const GURL exe = server_.url().Resolve("/files/slow.exe");
  const base::FilePath part = dir_.GetPath().Append("slow.exe.part");
  ASSERT_TRUE(base::WriteFile(part, "slow"));
  auto item = std::make_unique<Item>(std::vector<GURL>{exe}, dir_.GetPath().Append("slow.exe"));
  bool answered = false;
  // The pending check holds the pointer to `answered`, even after the item has gone.
  EXPECT_FALSE(service_->ShouldCompleteDownload(
      item.get(), part, base::BindOnce([](bool* answered, bool) { *answered = true; }, &answered)));
  // Waits until the request has arrived, so the digest step is over and the check is held by the
  // loader when the item goes.
  ASSERT_TRUE(base::test::RunUntil([&] { return !server_.bodies().empty(); }));
  // The item's destruction notifies the check, which drops its pointer and stays with the pending
  // request.
  item.reset();
  task_environment_.RunUntilIdle();

  base::test::TestFuture<bool> late;
  auto other = std::make_unique<Item>(std::vector<GURL>{exe}, dir_.GetPath().Append("slow.exe"));
  EXPECT_FALSE(service_->ShouldCompleteDownload(other.get(), part, late.GetCallback()));
  // The first request still hangs, so the second one brings the count to two.
  ASSERT_TRUE(base::test::RunUntil([&] { return server_.bodies().size() == 2; }));
  // Destroying the service destroys its loaders and the checks bound to them. The second item is
  // still alive, so its check also has to stop observing it before answering true.
  service_.reset();
  EXPECT_TRUE(late.Get());
}

}  // namespace
}  // namespace talvex_safe_browsing
