#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/scoped_observation.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/values_util.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/download/public/background_service/background_download_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "components/talvex_shields/common/pref_names.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_shields {
namespace {

using net::test_server::BasicHttpResponse;
using net::test_server::HttpRequest;
using net::test_server::HttpResponse;
using net::test_server::HttpResponseDelegate;

// A server on 127.0.0.1 that answers every connection with a response
// whose body is shorter than its Content-Length, then closes.
class TruncatingServer {
 public:
  TruncatingServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(listen(listener_, 4), 0);
    EXPECT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0 || stopping_) {
          if (connection >= 0) {
            close(connection);
          }
          return;
        }
        char request[4096];
        (void)!recv(connection, request, sizeof(request), 0);
        const char kResponse[] =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n"
            "Connection: close\r\n\r\n||cut.test^\n";
        (void)!send(connection, kResponse, sizeof(kResponse) - 1, 0);
        close(connection);
      }
    });
  }
  ~TruncatingServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  GURL Url(const std::string& path) const {
    return GURL("http://127.0.0.1:" + std::to_string(port_) + path);
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// What the server answers for each path; thread-safe.
class ListServer {
 public:
  struct Answer {
    int status = 200;
    std::string content_type = "text/plain";
    std::string body;
  };

  ListServer() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&ListServer::Handle, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
  }

  void Set(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> hold(lock_);
    answers_[path] = std::move(answer);
  }
  int Requests(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_[path];
  }
  GURL Url(const std::string& path) { return server_.GetURL(path); }

 private:
  std::unique_ptr<HttpResponse> Handle(const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock_);
    ++requests_[request.relative_url];
    auto it = answers_.find(request.relative_url);
    if (it == answers_.end()) {
      return nullptr;
    }
    auto response = std::make_unique<BasicHttpResponse>();
    response->set_code(it->second.status);
    response->set_content_type(it->second.content_type);
    response->set_content(it->second.body);
    return response;
  }

  std::mutex lock_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> requests_;
  net::test_server::EmbeddedTestServer server_;
};

// Asks for the additional engine's lists on every change, as the engine
// loaders of the service do (that is when the list files are read).
class ListReader : public AdBlockFiltersProviderObserver {
 public:
  explicit ListReader(AdBlockFiltersProviderManager* manager) : manager_(manager) {
    observation_.Observe(manager_);
  }
  void OnFiltersChanged() override {
    manager_->LoadDATBufferForEngine(EngineRole::kAdditional,
                                     base::BindOnce([](bool, const std::vector<uint8_t>&) {}));
  }

 private:
  AdBlockFiltersProviderManager* const manager_;
  base::ScopedObservation<AdBlockFiltersProvider, AdBlockFiltersProviderObserver> observation_{
      this};
};

class CountingObserver : public SubscriptionServiceObserver {
 public:
  void OnSubscriptionsChanged() override { ++changes; }
  int changes = 0;
};

class AdBlockSubscriptionServiceManagerTest : public testing::Test {
 protected:
  AdBlockSubscriptionServiceManagerTest() {
    RegisterAdBlockLocalStatePrefs(local_state_.registry());
    EXPECT_TRUE(profile_dir_.CreateUniqueTempDir());
  }

  void SetUp() override {
    // Lists come through a real background download service over the
    // loopback server.
    download_service_ = std::make_unique<download::BackgroundDownloadService>(
        profile_dir_.GetPath().Append("Download Service"),
        network::NetworkURLLoaderFactory::Create());
    download_manager_ = AdBlockSubscriptionDownloadManager::Create(
        download_service_.get(),
        base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  }

  void TearDown() override {
    manager_.reset();
    download_manager_.reset();
    download_service_.reset();
    env_.RunUntilIdle();
  }

  void StartManager(bool with_download_manager = true) {
    AdBlockSubscriptionServiceManager::DownloadManagerGetter getter;
    if (with_download_manager) {
      getter = base::BindRepeating(
          [](base::WeakPtr<AdBlockSubscriptionDownloadManager> download_manager,
             base::OnceCallback<void(base::WeakPtr<AdBlockSubscriptionDownloadManager>)>
                 callback) { std::move(callback).Run(download_manager); },
          download_manager_->AsWeakPtr());
    }
    manager_ = std::make_unique<AdBlockSubscriptionServiceManager>(
        &local_state_, getter, profile_dir_.GetPath(), &filters_provider_manager_);
    manager_->AddObserver(&observer_);
  }

  // Runs the main thread and the pool until the network answers; mock time
  // stands still meanwhile.
  void WaitForDownloads() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      env_.RunUntilIdle();
      if (download_manager_->pending_download_count() == 0) {
        // The stored file's reply and the provider's read.
        env_.RunUntilIdle();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "downloads did not finish";
  }

  std::string StoredList(const GURL& url) {
    std::string text;
    if (!base::ReadFileToString(
            manager_->SubscriptionDirectory(url).Append(
                AdBlockSubscriptionDownloadManager::kListFile),
            &text)) {
      return "<none>";
    }
    return text;
  }

  SubscriptionInfo Info(const GURL& url) {
    std::optional<SubscriptionInfo> info = manager_->GetSubscription(url);
    EXPECT_TRUE(info) << url;
    return info.value_or(SubscriptionInfo());
  }

  void StoreRecord(const GURL& url, bool enabled, base::Time last_attempt,
                   base::Time last_success, int expires) {
    ScopedDictPrefUpdate update(&local_state_, prefs::kAdBlockListSubscriptions);
    update->Set(url.spec(), base::Value::Dict()
                                .Set("enabled", enabled)
                                .Set("last_update_attempt", base::TimeToValue(last_attempt))
                                .Set("last_successful_update_attempt",
                                     base::TimeToValue(last_success))
                                .Set("expires", expires));
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  base::ScopedTempDir profile_dir_;
  ListServer server_;
  AdBlockFiltersProviderManager filters_provider_manager_;
  ListReader list_reader_{&filters_provider_manager_};
  CountingObserver observer_;
  std::unique_ptr<download::BackgroundDownloadService> download_service_;
  std::unique_ptr<AdBlockSubscriptionDownloadManager> download_manager_;
  std::unique_ptr<AdBlockSubscriptionServiceManager> manager_;
};

TEST_F(AdBlockSubscriptionServiceManagerTest, NewSubscriptionDownloadsAtOnceAndReadsItsHeader) {
  base::HistogramTester histograms;
  const GURL url = server_.Url("/list.txt");
  server_.Set("/list.txt", {.body = "! Title: Server list\n! Homepage: https://h.test/\n"
                                    "! Expires: 2 days\n||ads.test^\n"});
  StartManager();
  ASSERT_EQ(manager_->CreateSubscription(url), std::nullopt);

  // Stored at once, before any download ended.
  const base::Value::Dict* record =
      local_state_.GetDict(prefs::kAdBlockListSubscriptions).FindDict(url.spec());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->FindBool("enabled"), true);
  EXPECT_EQ(record->FindInt("expires"), 168);
  EXPECT_EQ(base::ValueToTime(record->Find("last_update_attempt")), base::Time());
  EXPECT_FALSE(record->contains("title"));

  WaitForDownloads();
  EXPECT_EQ(server_.Requests("/list.txt"), 1);
  EXPECT_EQ(StoredList(url), "! Title: Server list\n! Homepage: https://h.test/\n"
                             "! Expires: 2 days\n||ads.test^\n");
  const SubscriptionInfo info = Info(url);
  EXPECT_EQ(info.last_update_attempt, base::Time::Now());
  EXPECT_EQ(info.last_successful_update_attempt, base::Time::Now());
  EXPECT_EQ(info.title, "Server list");
  EXPECT_EQ(info.homepage, "https://h.test/");
  EXPECT_EQ(info.expires, 48);
  EXPECT_EQ(info.last_download_error, std::nullopt);
  EXPECT_GE(observer_.changes, 2);  // the download, then the header
  histograms.ExpectUniqueSample(
      "ZelkoShields.AdBlockSubscriptionDownloadManager.DownloadSucceeded", true, 1);

  // Adding it again changes nothing and downloads nothing.
  ASSERT_EQ(manager_->CreateSubscription(url), std::nullopt);
  WaitForDownloads();
  EXPECT_EQ(server_.Requests("/list.txt"), 1);

  // A later version without header: the title stays, the rest goes back.
  server_.Set("/list.txt", {.body = "||other.test^\n"});
  manager_->RefreshSubscription(url);
  WaitForDownloads();
  EXPECT_EQ(Info(url).title, "Server list");
  EXPECT_EQ(Info(url).homepage, std::nullopt);
  EXPECT_EQ(Info(url).expires, 168);

  // Adding a disabled list starts it anew.
  manager_->EnableSubscription(url, false);
  EXPECT_FALSE(Info(url).enabled);
  ASSERT_EQ(manager_->CreateSubscription(url), std::nullopt);
  EXPECT_TRUE(Info(url).enabled);
  EXPECT_EQ(Info(url).title, std::nullopt);
  WaitForDownloads();
  EXPECT_EQ(server_.Requests("/list.txt"), 3);
}

TEST_F(AdBlockSubscriptionServiceManagerTest, HostileDownloadsFailAndKeepThePreviousList) {
  const GURL url = server_.Url("/hostile.txt");
  const std::string good = "||good.test^\n";
  server_.Set("/hostile.txt", {.body = good});
  download_manager_->set_max_list_size_for_testing(1024);
  StartManager();
  ASSERT_EQ(manager_->CreateSubscription(url), std::nullopt);
  WaitForDownloads();
  ASSERT_EQ(StoredList(url), good);
  const base::Time success = Info(url).last_successful_update_attempt;

  struct {
    const char* name;
    ListServer::Answer answer;
    SubscriptionDownloadError error;
  } cases[] = {
      {"an HTML page", {.content_type = "text/html", .body = "<p>login</p>"},
       SubscriptionDownloadError::kNotPlainText},
      {"not found", {.status = 404, .body = "no"}, SubscriptionDownloadError::kHttpStatus},
      {"server error", {.status = 500, .body = "oops"}, SubscriptionDownloadError::kHttpStatus},
      {"too large", {.body = std::string(4096, 'a')}, SubscriptionDownloadError::kTooLarge},
      {"not UTF-8", {.body = "||bad.test^\n\xff\xfe\xc3(\n"}, SubscriptionDownloadError::kNotUtf8},
  };
  for (const auto& c : cases) {
    env_.FastForwardBy(base::Minutes(1));
    server_.Set("/hostile.txt", c.answer);
    manager_->RefreshSubscription(url);
    WaitForDownloads();
    const SubscriptionInfo info = Info(url);
    EXPECT_EQ(StoredList(url), good) << c.name;
    EXPECT_EQ(info.last_download_error, c.error) << c.name;
    EXPECT_EQ(info.last_update_attempt, base::Time::Now()) << c.name;
    EXPECT_EQ(info.last_successful_update_attempt, success) << c.name;
  }

  // A body cut short by the server.
  {
    TruncatingServer truncating;
    const GURL cut = truncating.Url("/cut.txt");
    ASSERT_EQ(manager_->CreateSubscription(cut), std::nullopt);
    WaitForDownloads();
    EXPECT_EQ(StoredList(cut), "<none>");
    EXPECT_EQ(Info(cut).last_download_error, SubscriptionDownloadError::kNetwork);
    EXPECT_EQ(Info(cut).last_successful_update_attempt, base::Time());
  }

  // A good answer afterwards clears the error.
  server_.Set("/hostile.txt", {.body = "||better.test^\n"});
  manager_->RefreshSubscription(url);
  WaitForDownloads();
  EXPECT_EQ(StoredList(url), "||better.test^\n");
  EXPECT_EQ(Info(url).last_download_error, std::nullopt);
}

TEST_F(AdBlockSubscriptionServiceManagerTest, UpdateChecksFollowExpiryFailuresAndTheEnabledFlag) {
  const base::Time now = base::Time::Now();
  struct {
    const char* path;
    bool enabled;
    base::Time last_attempt, last_success;
    int expires;
    int downloads_at_first_check;
  } records[] = {
      {"/fresh.txt", true, now - base::Hours(1), now - base::Hours(1), 168, 0},
      {"/expired.txt", true, now - base::Hours(49), now - base::Hours(49), 48, 1},
      {"/failed.txt", true, now - base::Minutes(30), now - base::Hours(2), 168, 1},
      {"/never.txt", true, base::Time(), base::Time(), 168, 1},
      {"/disabled.txt", false, base::Time(), base::Time(), 168, 0},
      {"/bad-expiry.txt", true, now - base::Hours(200), now - base::Hours(200), 400, 1},
  };
  for (const auto& r : records) {
    StoreRecord(server_.Url(r.path), r.enabled, r.last_attempt, r.last_success, r.expires);
    server_.Set(r.path, {.status = 503, .body = "down"});
  }
  StartManager();
  // An expiry out of range reads as a week.
  EXPECT_EQ(Info(server_.Url("/bad-expiry.txt")).expires, 168);

  env_.FastForwardBy(base::Seconds(59));
  WaitForDownloads();
  for (const auto& r : records) {
    EXPECT_EQ(server_.Requests(r.path), 0) << r.path;
  }
  env_.FastForwardBy(base::Seconds(1));
  WaitForDownloads();
  for (const auto& r : records) {
    // Scheduled downloads retry a 503 before giving up.
    EXPECT_EQ(server_.Requests(r.path) > 0 ? 1 : 0, r.downloads_at_first_check) << r.path;
  }
  std::map<std::string, int> before;
  for (const auto& r : records) {
    before[r.path] = server_.Requests(r.path);
  }

  // Every failed list is tried again at the next hourly check; the
  // disabled one only when asked.
  env_.FastForwardBy(base::Hours(1));
  WaitForDownloads();
  for (const auto& r : records) {
    const bool again = r.downloads_at_first_check == 1;
    EXPECT_EQ(server_.Requests(r.path) > before[r.path], again) << r.path;
  }
  EXPECT_EQ(server_.Requests("/disabled.txt"), 0);
  manager_->RefreshSubscription(server_.Url("/disabled.txt"));
  WaitForDownloads();
  EXPECT_EQ(server_.Requests("/disabled.txt"), 1);
}

TEST_F(AdBlockSubscriptionServiceManagerTest, BeforeTheDownloadManagerNothingIsDownloaded) {
  StartManager(/*with_download_manager=*/false);
  const GURL url = server_.Url("/later.txt");
  server_.Set("/later.txt", {.body = "||x.test^\n"});
  ASSERT_EQ(manager_->CreateSubscription(url), std::nullopt);
  manager_->RefreshSubscription(url);
  env_.FastForwardBy(base::Hours(2));
  EXPECT_EQ(server_.Requests("/later.txt"), 0);
  EXPECT_TRUE(Info(url).enabled);
}

TEST_F(AdBlockSubscriptionServiceManagerTest, OnlyPlainWebUrlsWithoutCredentialsAreAccepted) {
  StartManager();
  struct {
    const char* url;
    std::optional<SubscriptionUrlError> error;
  } cases[] = {
      {"https://lists.test/a.txt", std::nullopt},
      {"http://lists.test/a.txt", std::nullopt},
      {"file:///etc/passwd", SubscriptionUrlError::kUnsupportedScheme},
      {"javascript:alert(1)", SubscriptionUrlError::kUnsupportedScheme},
      {"ftp://lists.test/a.txt", SubscriptionUrlError::kUnsupportedScheme},
      {"data:text/plain,||x^", SubscriptionUrlError::kUnsupportedScheme},
      {"https://user:secret@lists.test/a.txt", SubscriptionUrlError::kHasCredentials},
      {"https://user@lists.test/a.txt", SubscriptionUrlError::kHasCredentials},
      {"not a url", SubscriptionUrlError::kInvalid},
      {"", SubscriptionUrlError::kInvalid},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manager_->CreateSubscription(GURL(c.url)), c.error) << c.url;
    EXPECT_EQ(manager_->GetSubscription(GURL(c.url)).has_value(), !c.error) << c.url;
  }
  EXPECT_EQ(manager_->GetSubscriptions().size(), 2u);

  // A record that was written with a bad key (by hand or by an older
  // version) is never used.
  {
    ScopedDictPrefUpdate update(&local_state_, prefs::kAdBlockListSubscriptions);
    update->Set("file:///etc/passwd", base::Value::Dict().Set("enabled", true));
  }
  manager_ = nullptr;
  StartManager();
  EXPECT_EQ(manager_->GetSubscriptions().size(), 2u);
  EXPECT_FALSE(manager_->GetSubscription(GURL("file:///etc/passwd")));
}

TEST_F(AdBlockSubscriptionServiceManagerTest, DirectoriesAreHashNamedAndDeletedWithTheList) {
  StartManager();
  const GURL a("https://lists.test/a.txt?x=/../../etc");
  const GURL b("https://lists.test/b.txt");
  const base::FilePath cache =
      profile_dir_.GetPath().Append(AdBlockSubscriptionServiceManager::kCacheDirName);
  const base::FilePath dir_a = manager_->SubscriptionDirectory(a);
  const base::FilePath dir_b = manager_->SubscriptionDirectory(b);
  EXPECT_NE(dir_a, dir_b);
  for (const base::FilePath& dir : {dir_a, dir_b}) {
    EXPECT_EQ(dir.DirName(), cache);
    const std::string name = dir.BaseName().value();
    EXPECT_EQ(name.size(), 44u);  // 32 bytes in padded base64
    EXPECT_EQ(name.find_first_of("/+"), std::string::npos) << name;
  }
  EXPECT_EQ(manager_->SubscriptionDirectory(a), dir_a);

  const GURL url = server_.Url("/gone.txt");
  server_.Set("/gone.txt", {.body = "||gone.test^\n"});
  ASSERT_EQ(manager_->CreateSubscription(url), std::nullopt);
  WaitForDownloads();
  ASSERT_TRUE(base::PathExists(manager_->SubscriptionDirectory(url)));
  manager_->DeleteSubscription(url);
  env_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(manager_->SubscriptionDirectory(url)));
  EXPECT_FALSE(manager_->GetSubscription(url));
  EXPECT_FALSE(local_state_.GetDict(prefs::kAdBlockListSubscriptions).contains(url.spec()));
}

// A finished download counts once as a success in the histogram, is stored
// in the directory asked for at that moment, reaches the subscription as a
// failure when it cannot be stored, and never leaves its file behind.
TEST_F(AdBlockSubscriptionServiceManagerTest, AFinishedDownloadIsStoredOrReportedAndLeavesNoFile) {
  const base::FilePath lists = profile_dir_.GetPath().Append("lists");
  ASSERT_TRUE(base::WriteFile(profile_dir_.GetPath().Append("a-file"), "x"));
  struct Case {
    const char* name;
    // The directory the callback gives the first time and every time after.
    base::FilePath first_dir;
    base::FilePath later_dir;
    // A directory where the list file would go: the list cannot replace it.
    bool list_path_taken = false;
    std::optional<SubscriptionDownloadError> error;
  } cases[] = {
      {"stored", lists.Append("stored"), lists.Append("stored")},
      {"the directory is the one asked for when the download ended", lists.Append("asked"),
       lists.Append("elsewhere")},
      {"no directory for the list (the subscription is gone)", base::FilePath(),
       base::FilePath(), false, SubscriptionDownloadError::kDirectoryFailed},
      {"the directory cannot be made", profile_dir_.GetPath().Append("a-file").Append("d"),
       profile_dir_.GetPath().Append("a-file").Append("d"), false,
       SubscriptionDownloadError::kDirectoryFailed},
      {"the list cannot be stored", lists.Append("taken"), lists.Append("taken"), true,
       SubscriptionDownloadError::kWriteFailed},
  };
  const GURL url = server_.Url("/list.txt");
  server_.Set("/list.txt", {.body = "||stored.test^\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::HistogramTester histograms;
    if (c.list_path_taken) {
      ASSERT_TRUE(base::CreateDirectory(
          c.first_dir.Append(AdBlockSubscriptionDownloadManager::kListFile).Append("x")));
    }
    int directory_asked = 0;
    int succeeded = 0;
    std::vector<SubscriptionDownloadError> failures;
    download_manager_->set_subscription_path_callback(base::BindLambdaForTesting(
        [&](const GURL&) { return directory_asked++ ? c.later_dir : c.first_dir; }));
    download_manager_->set_on_download_succeeded_callback(
        base::BindLambdaForTesting([&](const GURL&) { ++succeeded; }));
    download_manager_->set_on_download_failed_callback(base::BindLambdaForTesting(
        [&](const GURL&, SubscriptionDownloadError error) { failures.push_back(error); }));

    download_manager_->StartDownload(url, /*from_ui=*/true);
    WaitForDownloads();
    env_.RunUntilIdle();

    histograms.ExpectUniqueSample(
        "ZelkoShields.AdBlockSubscriptionDownloadManager.DownloadSucceeded", true, 1);
    EXPECT_EQ(directory_asked, 1);
    if (c.error) {
      EXPECT_EQ(succeeded, 0);
      EXPECT_EQ(failures, std::vector<SubscriptionDownloadError>{*c.error});
    } else {
      EXPECT_EQ(succeeded, 1);
      EXPECT_TRUE(failures.empty());
      std::string stored;
      EXPECT_TRUE(base::ReadFileToString(
          c.first_dir.Append(AdBlockSubscriptionDownloadManager::kListFile), &stored));
      EXPECT_EQ(stored, "||stored.test^\n");
    }
    if (!c.later_dir.empty() && c.later_dir != c.first_dir) {
      EXPECT_FALSE(base::PathExists(c.later_dir));
    }
    base::FileEnumerator left(profile_dir_.GetPath().Append("Download Service"),
                              /*recursive=*/true, base::FileEnumerator::FILES);
    for (base::FilePath file = left.Next(); !file.empty(); file = left.Next()) {
      ADD_FAILURE() << "left behind: " << file;
    }
  }
}

TEST(AdBlockSubscriptionDownloadManagerTest, GuidsAreVersionFourUuids) {
  for (int i = 0; i < 20; ++i) {
    const std::string guid = AdBlockSubscriptionDownloadManager::MakeDownloadGuid();
    ASSERT_EQ(guid.size(), 36u);
    for (size_t hyphen : {8u, 13u, 18u, 23u}) {
      EXPECT_EQ(guid[hyphen], '-') << guid;
    }
    EXPECT_EQ(guid[14], '4') << guid;
    EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef-"), std::string::npos) << guid;
  }
  EXPECT_NE(AdBlockSubscriptionDownloadManager::MakeDownloadGuid(),
            AdBlockSubscriptionDownloadManager::MakeDownloadGuid());
}

}  // namespace
}  // namespace talvex_shields
