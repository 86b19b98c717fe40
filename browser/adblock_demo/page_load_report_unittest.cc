/*
 * Loads one page from a loopback server through the browser's page-load job and checks the written
 * report against what the server saw. The fixture builds the browser's process-wide objects, a
 * profile and a one-rule filter list, then takes them down in TearDown. LoadPage drives the job
 * through its start, its run loop and its end, and returns the text it wrote. The test splits that
 * text into allowed and blocked loads and compares them with the paths the server noted. A load
 * the report invents or misses therefore shows up as a difference between two independent records.
 */
#include "browser/adblock_demo/page_load_report.h"

#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_split.h"
#include "base/test/task_environment.h"
#include "browser/adblock_demo/main_job_page_load.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/zelko_content_browser_client.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace talvex_demo {
namespace {

// Its scripts spell out URLs they never ask for (a branch not taken, the
// head of a URL put together at run time, a plain string); what they do ask
// for is made at run time (a built URL, an image made by script, an XHR).
constexpr char kPage[] = R"(<!doctype html><html><head>
<link rel="stylesheet" href="/style.css">
<script src="/app.js"></script>
</head><body>
<img src="/photo.png">
<img src="http://ads.test:{PORT}/banner.gif">
<script>
  if (location.hash === '#never') { fetch('/never-taken-branch'); } else { fetch('/api/taken'); }
  const base = '/api/';
  fetch(base + 'built');
  var spelled = "/only-a-string.js";
  new Image().src = '/made-by-script.png';
  const xhr = new XMLHttpRequest();
  xhr.open('GET', '/xhr.json');
  xhr.send();
  fetch('http://ads.test:{PORT}/beacon');
</script>
</body></html>)";

// A loopback server that serves kPage at "/" and a small body elsewhere,
// and notes the path of every request it sees.
class RecordingServer {
 public:
  // Handlers have to be registered before the embedded server starts, so this belongs in the
  // constructor and not in Start.
  RecordingServer() {
    server_.RegisterRequestHandler(base::BindRepeating(&RecordingServer::Serve,
                                                       base::Unretained(this)));
  }
  [[nodiscard]] bool Start() { return server_.Start(); }
  GURL url() const { return server_.GetURL("/"); }
  // Returns a copy taken under the lock, so the caller can erase from it while the server keeps
  // its own record.
  std::multiset<std::string> seen() const {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    {
      // The embedded server calls its handlers on its own thread, while seen() is called from the
      // test's thread. The inner block releases the lock before the response is built.
      std::lock_guard<std::mutex> hold(lock_);
      seen_.insert(request.relative_url);
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/") {
      std::string page = kPage;
      // The port is known only once the server runs, so it is filled in per request. Both ads.test
      // URLs hold the mark; 6 is the length of "{PORT}", and the loop ends because the digits put
      // in never form a new mark.
      for (size_t at; (at = page.find("{PORT}")) != std::string::npos;) {
        page.replace(at, 6, std::to_string(request.base_url.IntPort()));
      }
      response->set_content_type("text/html");
      response->set_content(page);
    } else if (request.relative_url.ends_with(".js")) {
      response->set_content_type("text/javascript");
      response->set_content("document.title = 'app';");
    } else {
      response->set_content_type("text/plain");
      response->set_content("ok");
    }
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  mutable std::mutex lock_;
  std::multiset<std::string> seen_;  // Guarded by `lock_`.
};

class PageLoadReportEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(server_.Start());
    list_ = dir_.GetPath().Append("list.txt");
    // The one rule covers the host ads.test, so the banner and the beacon match it and the loads
    // from the server's own address do not.
    ASSERT_TRUE(base::WriteFile(list_, "||ads.test^\n"));
    // Init leaves an existing command line as it is, so the test runner's own has to be dropped
    // first. The list goes in as a switch and the page's URL as a plain argument.
    base::CommandLine::Reset();
    const std::string list_switch = "--filter-list=" + list_.value();
    const std::string url = server_.url().spec();
    const char* argv[] = {"Talvex Browser", list_switch.c_str(), url.c_str()};
    base::CommandLine::Init(3, argv);
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(dir_.GetPath().Append("user_data")));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // Keyed-service factories have to exist before the profile is built, as services are set up
    // for a profile when it is created.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // Sends ads.test to the loopback server too. A load the shields let through would then arrive
    // there and be noted, so its absence from the server's record means something.
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("ads.test", "127.0.0.1");
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }

  // Runs roughly backwards through SetUp: the profile goes while the clients and the browser
  // process still exist, and the idle run then lets tasks posted by that teardown finish while the
  // fixture's members are alive.
  void TearDown() override {
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
    base::CommandLine::Reset();
    browser_shutdown::ResetShutdownTypeForTesting();
  }

  // Runs the main job's page part on the server's page; its report.
  std::string LoadPage() {
    std::ostringstream out;
    MainJobPageLoad part(out);
    part.PostProfileInit(profile_.get(), true);
    base::RunLoop run_loop;
    // Set before the part starts, so a quit asked for at any point of the load ends this loop. It
    // is cleared afterwards because the loop is local to this call.
    durezevi::SetMainLoopQuitClosure(run_loop.QuitClosure());
    part.PreMainMessageLoopRun();
    run_loop.Run();
    durezevi::SetMainLoopQuitClosure(base::RepeatingClosure());
    part.PostMainMessageLoopRun();
    return out.str();
  }

  // Declared first and so destroyed last, after the members that may still use its task runners.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir dir_;
  base::FilePath list_;
  RecordingServer server_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(PageLoadReportEndToEndTest, TheReportListsExactlyWhatTheServerSawAndWhatTheShieldsStopped) {
  const std::string report = LoadPage();
  SCOPED_TRACE(report);
  // The report's allowed loads, by path, beside what the server saw.
  std::multiset<std::string> allowed;
  std::set<std::string> blocked;
  for (const std::string& line :
       base::SplitString(report, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::vector<std::string> fields =
        base::SplitString(line, "\t", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
    // Load lines have at least three tab-separated fields: verdict, type, URL. Summary lines with
    // fewer are skipped, and empty fields are kept in the split so that positions do not shift.
    if (fields.size() < 3) {
      continue;
    }
    const GURL url(fields[2]);
    if (fields[0] == "allowed") {
      allowed.insert(url.PathForRequest());
    } else if (fields[0] == "blocked") {
      blocked.insert(fields[1] + " " + url.host() + url.path());
    }
  }
  // A multiset, so a path loaded or reported twice fails the comparison. "/never-taken-branch" and
  // "/only-a-string.js" are absent because the page spells them out without asking for them.
  const std::multiset<std::string> expected_allowed = {
      "/style.css", "/app.js", "/photo.png", "/api/taken", "/api/built",
      "/made-by-script.png", "/xhr.json"};
  EXPECT_EQ(allowed, expected_allowed);
  std::multiset<std::string> served = server_.seen();
  // The document itself is not among the report's expected loads. Its count is checked before the
  // erase, which removes every copy of the key.
  EXPECT_EQ(served.count("/"), 1u);
  served.erase("/");
  EXPECT_EQ(served, expected_allowed);
  // What the shields stopped is listed and never reached the server.
  EXPECT_EQ(blocked, (std::set<std::string>{"image ads.test/banner.gif", "xhr ads.test/beacon"}));
  // 7 allowed and 2 blocked make the 9. As the blocked loads are collected in a set, this count is
  // also what would reveal a duplicate among them.
  EXPECT_NE(report.find("blocked 2 of 9 requests (0 redirected)\n"), std::string::npos);
  // The two scripts are /app.js and the inline one.
  EXPECT_NE(report.find("scripts run 2, scripts blocked 0, scripts failed 0"), std::string::npos);
}

}  // namespace
}  // namespace talvex_demo
