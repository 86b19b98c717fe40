/*
 * Runs the service against a local HTTP server and a temporary directory, with a client that
 * records each call. The fixture registers that client as CUSTOM; Start issues a request and waits
 * for its start result, and WaitFor waits until the client has an outcome for a GUID. Paths on the
 * server choose the response, and the GUIDs "post" and "keep" choose the client's answers. The
 * tests cover a finished download, refusals and failures, and files found from an earlier run.
 */
#include "components/download/public/background_service/background_download_service.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace download {
namespace {

// Records what the service told it.
class RecordingClient : public Client {
 public:
  // `reason` has meaning only when `succeeded` is false; a success stores NETWORK merely to fill
  // the field.
  struct Finished {
    bool succeeded = false;
    FailureReason reason = FailureReason::NETWORK;
    CompletionInfo info;
  };

  void OnServiceInitialized(bool, const std::vector<DownloadMetaData>& downloads) override {
    initialized = true;
    for (const DownloadMetaData& d : downloads) leftovers.push_back(d.guid);
  }
  void OnServiceUnavailable() override { unavailable = true; }
  void OnDownloadStarted(const std::string& guid, const std::vector<GURL>&,
                         scoped_refptr<const net::HttpResponseHeaders>) override {
    started.push_back(guid);
  }
  void OnDownloadUpdated(const std::string&, uint64_t, uint64_t) override {}
  void OnDownloadFailed(const std::string& guid, const CompletionInfo& info,
                        FailureReason reason) override {
    // Keyed by GUID, so a later outcome for the same GUID would replace the earlier one.
    finished[guid] = {false, reason, info};
  }
  void OnDownloadSucceeded(const std::string& guid, const CompletionInfo& info) override {
    finished[guid] = {true, FailureReason::NETWORK, info};
  }
  bool CanServiceRemoveDownloadedFile(const std::string& guid, bool) override {
    // Refuses one GUID, so that a single listing exercises both the removal and the keeping of a
    // file.
    return guid != "keep";
  }
  void GetUploadData(const std::string& guid, GetUploadDataCallback callback) override {
    // Answers inside the call itself, which exercises the path where OnUploadData runs before
    // StartDownload returns. Only "post" gets a body.
    std::move(callback).Run(guid == "post" ? std::optional<std::string>("sent") : std::nullopt);
  }

  bool initialized = false;
  bool unavailable = false;
  std::vector<std::string> leftovers;
  std::vector<std::string> started;
  std::map<std::string, Finished> finished;
};

class BackgroundDownloadServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](std::mutex* lock, std::string* bodies, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          // The handler runs on the server's own thread while the test reads the string, so both
          // sides take the lock.
          std::lock_guard<std::mutex> hold(*lock);
          *bodies += request.content;
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          if (request.relative_url == "/missing") {
            response->set_code(404);
          } else if (request.relative_url == "/hang") {
            // Never answered (a null answer would be the server's 404).
            return std::make_unique<net::test_server::HungResponse>();
          } else {
            response->set_content_type("text/plain");
            // 4096 bytes exceed the 1024-byte limit that Start sets, so "/big" fails as too large;
            // the other text is 12 bytes.
            response->set_content(request.relative_url == "/big" ? std::string(4096, 'x')
                                                                 : "||ads.test^\n");
          }
          return response;
        },
        &lock_, &uploaded_));
    ASSERT_TRUE(server_.Start());
    service_ = std::make_unique<BackgroundDownloadService>(
        dir_.GetPath().Append("Files"), network::NetworkURLLoaderFactory::Create());
    auto client = std::make_unique<RecordingClient>();
    // The service owns the client. The raw pointer stays good as long as service_ lives and no
    // other client is registered for CUSTOM.
    client_ = client.get();
    service_->SetClient(DownloadClient::CUSTOM, std::move(client));
  }

  // Starts `path` as `guid`; returns the start result.
  DownloadParams::StartResult Start(const std::string& guid, const std::string& path,
                                    DownloadClient id = DownloadClient::CUSTOM) {
    DownloadParams params;
    params.client = id;
    params.guid = guid;
    params.request_params.url = server_.GetURL(path);
    // Small enough for "/big" to overrun and ample for the 12-byte list.
    params.request_params.max_body_bytes = 1024;
    if (guid == "post") {
      params.request_params.method = "POST";
    }
    std::optional<DownloadParams::StartResult> result;
    // The callback writes through a pointer to the local `result`, which is why Start waits for
    // the answer before it returns.
    params.callback = base::BindOnce(
        [](std::optional<DownloadParams::StartResult>* out, const std::string&,
           DownloadParams::StartResult r) { *out = r; },
        &result);
    service_->StartDownload(std::move(params));
    EXPECT_TRUE(base::test::RunUntil([&] { return result.has_value(); }));
    // BACKOFF is only a fallback for a callback that never came; the expectation above has then
    // already failed.
    return result.value_or(DownloadParams::BACKOFF);
  }
  // True for success and failure alike, so tests check `succeeded` themselves. False means the
  // wait ran out.
  bool WaitFor(const std::string& guid) {
    return base::test::RunUntil([&] { return client_->finished.count(guid) > 0; });
  }

  // Declaration order matters, as members are destroyed in reverse: the service goes before the
  // server, the server before the lock and string its handler points to, and the task environment
  // outlives them all.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  std::mutex lock_;
  std::string uploaded_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<BackgroundDownloadService> service_;
  RecordingClient* client_ = nullptr;
};

TEST_F(BackgroundDownloadServiceTest, ADownloadLandsInAFileTheClientIsGiven) {
  ASSERT_TRUE(base::test::RunUntil([&] { return client_->initialized; }));
  ASSERT_EQ(DownloadParams::ACCEPTED, Start("guid-1", "/list.txt"));
  ASSERT_TRUE(WaitFor("guid-1"));
  const RecordingClient::Finished& done = client_->finished["guid-1"];
  ASSERT_TRUE(done.succeeded);
  // "Files" did not exist at the start; the service creates it with the first write.
  EXPECT_EQ(dir_.GetPath().Append("Files"), done.info.path.DirName());
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(done.info.path, &text));
  EXPECT_EQ("||ads.test^\n", text);
  EXPECT_EQ(12u, done.info.bytes_downloaded);
  ASSERT_TRUE(done.info.response_headers);
  std::string mime;
  ASSERT_TRUE(done.info.response_headers->GetMimeType(&mime));
  EXPECT_EQ("text/plain", mime);
  EXPECT_EQ(std::vector<std::string>{"guid-1"}, client_->started);
  EXPECT_EQ(0u, service_->active_download_count());

  // The client's upload data goes with the request.
  ASSERT_EQ(DownloadParams::ACCEPTED, Start("post", "/echo"));
  ASSERT_TRUE(WaitFor("post"));
  // The first request carried no body, so the collected text is exactly what "post" sent.
  std::lock_guard<std::mutex> hold(lock_);
  EXPECT_EQ("sent", uploaded_);
}

TEST_F(BackgroundDownloadServiceTest, RefusalsAndFailuresCarryTheirReasons) {
  struct {
    const char* guid;
    const char* path;
    DownloadClient client;
    DownloadParams::StartResult start;
  } refusals[] = {
      {"a", "/x", DownloadClient::TEST, DownloadParams::UNEXPECTED_CLIENT},
      {"../escape", "/x", DownloadClient::CUSTOM, DownloadParams::UNEXPECTED_GUID},
      {"", "/x", DownloadClient::CUSTOM, DownloadParams::UNEXPECTED_GUID},
  };
  // Each row breaks one rule: no client registered for TEST, a GUID with path characters, and an
  // empty GUID.
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.guid);
    EXPECT_EQ(r.start, Start(r.guid, r.path, r.client));
  }
  // Built by hand because Start always makes an HTTP URL. No callback is set, so the refusal shows
  // as a count of zero active downloads, which can be read at once because StartDownload decides
  // before it returns.
  DownloadParams ftp;
  ftp.client = DownloadClient::CUSTOM;
  ftp.guid = "ftp";
  ftp.request_params.url = GURL("ftp://127.0.0.1/x");
  service_->StartDownload(std::move(ftp));
  EXPECT_EQ(0u, service_->active_download_count());

  ASSERT_EQ(DownloadParams::ACCEPTED, Start("missing", "/missing"));
  ASSERT_EQ(DownloadParams::ACCEPTED, Start("big", "/big"));
  // The server never answers this one, so it is still active when its GUID is tried again and when
  // it is cancelled.
  ASSERT_EQ(DownloadParams::ACCEPTED, Start("hang", "/hang"));
  // The same GUID twice is refused.
  EXPECT_EQ(DownloadParams::UNEXPECTED_GUID, Start("hang", "/x"));
  service_->CancelDownload("hang");
  for (const auto& [guid, reason] : std::map<std::string, FailureReason>{
           {"missing", FailureReason::SERVER_RESPONDED},
           {"big", FailureReason::TOO_LARGE},
           {"hang", FailureReason::ABORTED}}) {
    SCOPED_TRACE(guid);
    ASSERT_TRUE(WaitFor(guid));
    EXPECT_FALSE(client_->finished[guid].succeeded);
    EXPECT_EQ(reason, client_->finished[guid].reason);
    // None of the three got as far as a written file, so there is no path to report.
    EXPECT_TRUE(client_->finished[guid].info.path.empty());
  }
  // Either state is right: the directory is created only by a write, and these downloads delivered
  // no body to write.
  EXPECT_TRUE(base::IsDirectoryEmpty(dir_.GetPath().Append("Files")) ||
              !base::PathExists(dir_.GetPath().Append("Files")));

  // Shut down: pending downloads end, nothing new starts.
  ASSERT_EQ(DownloadParams::ACCEPTED, Start("late", "/hang"));
  // Shutdown calls the clients directly, so the results can be checked on the next lines without
  // waiting.
  service_->Shutdown();
  EXPECT_TRUE(client_->unavailable);
  EXPECT_EQ(FailureReason::ABORTED, client_->finished["late"].reason);
  // The start result is still posted after a shutdown, so Start gets its answer instead of timing
  // out.
  EXPECT_EQ(DownloadParams::BACKOFF, Start("after", "/list.txt"));
}

TEST_F(BackgroundDownloadServiceTest, FilesAnEarlierRunLeftAreListedAndRemovedWhenTheClientAgrees) {
  // A directory of its own: the fixture's service lists "Files" for the
  // same client while this test writes there.
  const base::FilePath files = dir_.GetPath().Append("Earlier");
  ASSERT_TRUE(base::CreateDirectory(files));
  // CUSTOM has the value 255, so files named "255-" belong to the client registered below, while
  // "1-other" carries another client's prefix.
  ASSERT_TRUE(base::WriteFile(files.Append("255-gone"), "old"));
  ASSERT_TRUE(base::WriteFile(files.Append("255-keep"), "old"));
  ASSERT_TRUE(base::WriteFile(files.Append("1-other"), "another client's"));
  BackgroundDownloadService service(files, network::NetworkURLLoaderFactory::Create());
  auto client = std::make_unique<RecordingClient>();
  RecordingClient* seen = client.get();
  service.SetClient(DownloadClient::CUSTOM, std::move(client));
  // Deletion is the last step to wait for: it is posted after the client received the list, so
  // `leftovers` is filled by then.
  ASSERT_TRUE(base::test::RunUntil([&] { return !base::PathExists(files.Append("255-gone")); }));
  std::vector<std::string> leftovers = seen->leftovers;
  // Directory enumeration promises no order, so the names are sorted before comparing.
  std::sort(leftovers.begin(), leftovers.end());
  EXPECT_EQ((std::vector<std::string>{"gone", "keep"}), leftovers);
  EXPECT_TRUE(base::PathExists(files.Append("255-keep")));
  // Its prefix does not match "255-", so it was never listed or offered for removal.
  EXPECT_TRUE(base::PathExists(files.Append("1-other")));
}

}  // namespace
}  // namespace download
