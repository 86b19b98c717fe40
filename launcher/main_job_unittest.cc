// The browser's main job through the real launcher: start-up, the default
// profile, a page loaded headless through the shields, a report on standard
// output, and a clean exit.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/process/process.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/test_data_util.h"
#include "base/test/required_tool.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

class MainJobTest : public testing::Test {
 protected:
  void SetUp() override {
    launcher_ = fs::canonical(base::test::BuildRoot()) /
                "Talvex Browser.app/Contents/MacOS/Talvex Browser";
    ASSERT_TRUE(fs::exists(launcher_)) << launcher_;
    char pattern[] = "/tmp/talvex_main_job_test_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    scratch_ = fs::canonical(pattern);
    list_ = scratch_ / "list.txt";
    std::ofstream(list_) << "||ad-network.test^\n||banner-exchange.test^$image\n||omtrdc.net^\n"
                            "/analytics-collector\n";
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  // Starts the launcher with `args`; output goes to files in the scratch
  // directory ("<output>stdout.txt" and "<output>stderr.txt").
  pid_t Spawn(const std::vector<std::string>& args, const std::string& output = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     (scratch_ / (output + "stdout.txt")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     (scratch_ / (output + "stderr.txt")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {launcher_.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The browser keeps per-user state in the user's Library folder (the
    // Dock's record, the update framework's registration): give it a home
    // of its own so a run leaves the machine's user untouched.
    const fs::path home = scratch_ / "home";
    fs::create_directories(home);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (std::string_view(*entry).starts_with("HOME=")) continue;
      environment.emplace_back(*entry);
    }
    environment.push_back("HOME=" + home.string());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid, launcher_.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, spawned);
    return spawned == 0 ? pid : -1;
  }

  // The exit code, or -1 when it did not exit normally.
  static int Wait(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Run(const std::vector<std::string>& args) { return Wait(Spawn(args)); }
  std::string Stdout() const { return ReadFile(scratch_ / "stdout.txt"); }
  std::string Stderr() const { return ReadFile(scratch_ / "stderr.txt"); }
  // Traced after a run, so that every later failure shows what the browser
  // wrote to standard error.
  std::string StderrTrace() const { return "standard error of the run:\n" + Stderr(); }
  std::string UserDataSwitch() const { return "--user-data-dir=" + (scratch_ / "ud").string(); }

  fs::path launcher_;
  fs::path scratch_;
  fs::path list_;
};

TEST_F(MainJobTest, LoadsTheBundledPageThroughTheShieldsAndExits) {
  ASSERT_EQ(0, Run({UserDataSwitch(), "--filter-list=" + list_.string(), "--v=1"}))
      << Stdout() << Stderr();
  SCOPED_TRACE(StderrTrace());
  const std::string out = Stdout();
  // A first run put the browser into the Dock, in the run's own home.
  EXPECT_TRUE(fs::exists(scratch_ / "home/Library/Preferences/com.apple.dock.json"));
  // The browser found the update framework in its bundle and registered.
  EXPECT_NE(std::string::npos,
            Stderr().find("Startup step: registered with the update framework"));
  // A first run asked whether it is the default browser.
  EXPECT_NE(std::string::npos, Stderr().find("Startup step: default-browser check: "));
  SCOPED_TRACE(out);
  EXPECT_NE(std::string::npos, out.find("filter list: " + list_.string() + "\n"));
  EXPECT_NE(std::string::npos, out.find("page: http://www.talvex-demo.test:"));
  EXPECT_NE(std::string::npos, out.find("allowed\tstylesheet\thttp://www.talvex-demo.test:"));
  EXPECT_NE(std::string::npos, out.find("/ads/custom_ads.js\trule: ||ad-network.test^\n"));
  EXPECT_NE(std::string::npos, out.find("blocked\tsub_frame\thttp://frames.ad-network.test:"));
  // The partner's host is an alias of a tracker's: blocked by the
  // tracker's name.
  EXPECT_NE(std::string::npos,
            out.find("blocked\tscript\thttp://metrics.news-partner.test:"));
  EXPECT_NE(std::string::npos, out.find("/partner/embed.js\tcanonical name: "
                                        "talvexdemo.sc.omtrdc.net\trule: ||omtrdc.net^\n"));
  EXPECT_NE(std::string::npos, out.find("blocked 5 of 11 requests (0 redirected)\n"));
  // The page's loads carried only the first language of "en-US,en", with a
  // per-site quality.
  EXPECT_NE(std::string::npos, out.find("Accept-Language sent: en-US,en;q=0."));
  // The tab's own count, and the profile's totals as its preferences hold them.
  EXPECT_NE(std::string::npos, out.find("shields blocked in the tab: 5\n"));
  EXPECT_NE(std::string::npos, out.find("zelko.stats.ads_blocked: 5\n"));
  EXPECT_NE(std::string::npos, out.find("zelko.stats.trackers_blocked: 0\n"));
  EXPECT_NE(std::string::npos,
            ReadFile(scratch_ / "ud/Default/Preferences").find("\"ads_blocked\":\"5\""));
  // Start-up recorded the shields usage status "started" and the profile's
  // first shields report.
  EXPECT_NE(std::string::npos, ReadFile(scratch_ / "ud/Local State").find("\"p3a_usage\":0"));
  EXPECT_NE(std::string::npos, ReadFile(scratch_ / "ud/Default/Preferences")
                                   .find("\"p3a_first_reported_v2\":true"));
  // Start-up ran in the given user-data directory.
  EXPECT_TRUE(fs::exists(scratch_ / "ud/Local State"));
  // The local safe-browsing database was made there too, with the lists of
  // the loopback stand-in: a listed sub-resource is blocked beside the
  // shields' decisions, a page listed as malware shows the warning page and
  // loads nothing else, and proceeding from it loads the page.
  EXPECT_TRUE(fs::is_directory(scratch_ / "ud/Safe Browsing"));
  EXPECT_NE(std::string::npos, out.find("safe browsing: lists fetched from the stand-in"));
  // The shipped download file-type table came from the framework's resources.
  EXPECT_NE(std::string::npos,
            out.find("safe browsing: download file types version 1, .exe danger level 2, .pdf "
                     "danger level 0\n"));
  EXPECT_NE(std::string::npos,
            out.find("/login/kit.js\tsafe browsing: SB_THREAT_TYPE_URL_PHISHING (LOCAL_PVER4)\n"));
  EXPECT_NE(std::string::npos, out.find(": warning page over the committed page "
                                        "(SB_THREAT_TYPE_URL_PHISHING for /login/kit.js)\n"));
  EXPECT_NE(std::string::npos, out.find("/landing: warning page shown (SB_THREAT_TYPE_URL_MALWARE), "
                                        "0 sub-resources of the page loaded\n"));
  EXPECT_NE(std::string::npos, out.find("safe browsing: proceed from the warning page: accepted\n"));
  EXPECT_NE(std::string::npos, out.find("/landing loaded with 1 sub-resources\n"));
  // A clean start logs no error (the resource packs and the locale pack are
  // in the bundle).
  EXPECT_EQ(std::string::npos, Stderr().find("[ERROR:"));
}

TEST_F(MainJobTest, PackagedListsAreTheDefaultEnginesLists) {
  if (!fs::exists("/var/lib/dpkg/info/webext-ublock-origin-firefox.list")) {
    SKIP_OR_FAIL_WITHOUT_TOOL("webext-ublock-origin-firefox is not installed");
  }
  ASSERT_EQ(0, Run({UserDataSwitch()})) << Stderr();
  SCOPED_TRACE(StderrTrace());
  const std::string out = Stdout();
  SCOPED_TRACE(out);
  EXPECT_NE(std::string::npos, out.find("/easylist.txt\n"));
  EXPECT_NE(std::string::npos, out.find("/easyprivacy.txt\n"));
  EXPECT_NE(std::string::npos, out.find("blocked\tscript\thttp://cdn.ad-network.test:"));
  EXPECT_NE(std::string::npos, out.find("allowed\timage\thttp://www.talvex-demo.test:"));
  EXPECT_NE(std::string::npos, out.find(" of 11 requests"));
}

TEST_F(MainJobTest, AGivenURLLoadsHeadlessWithHostsMappedToLoopback) {
  std::mutex lock;
  std::set<std::string> seen;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::set<std::string>* seen,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        {
          std::lock_guard<std::mutex> hold(*lock);
          seen->insert(request.relative_url);
        }
        const std::string port = std::to_string(request.base_url.IntPort());
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type(request.relative_url == "/" ? "text/html" : "text/plain");
        response->set_content("<img src=\"http://ads.banner-exchange.test:" + port +
                              "/ads/top.gif\"><img src=/own.png>");
        return response;
      },
      &lock, &seen));
  ASSERT_TRUE(server.Start());
  const std::string page = server.GetURL("site.test", "/").spec();
  ASSERT_EQ(0, Run({UserDataSwitch(), "--headless", "--filter-list=" + list_.string(),
                    "--host-resolver-rules=MAP site.test 127.0.0.1, MAP ads.banner-exchange.test "
                    "127.0.0.1",
                    page}))
      << Stderr();
  SCOPED_TRACE(StderrTrace());
  const std::string out = Stdout();
  SCOPED_TRACE(out);
  EXPECT_NE(std::string::npos, out.find("page: " + page + " (HTTP 200)\n"));
  EXPECT_NE(std::string::npos, out.find("blocked\timage\thttp://ads.banner-exchange.test:"));
  EXPECT_NE(std::string::npos, out.find("allowed\timage\thttp://site.test:"));
  EXPECT_NE(std::string::npos, out.find("blocked 1 of 2 requests (0 redirected)\n"));
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ((std::set<std::string>{"/", "/own.png"}), seen);
}

// A page reached through a redirect of its own origin reads its load as it
// went: the navigation's entry (a redirect, its response before its load
// event) and an entry per load of its document that ended, its script, its
// image and its fetch, from the loopback server through the whole browser.
TEST_F(MainJobTest, APageReadsItsNavigationAndItsLoadsFromItsTimeline) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        if (request.relative_url == "/start") {
          response->set_code(302);
          response->AddCustomHeader("Location", "/page");
          return response;
        }
        if (request.relative_url == "/page") {
          response->set_content_type("text/html");
          response->set_content(R"(<!DOCTYPE html><title>loading</title>
<script src="/app.js"></script><img src="/logo.png"><script>
const seen = [];
const observe = list => seen.push(...list.getEntries().map(e => e.entryType));
new PerformanceObserver(observe).observe({type: 'navigation'});
// (The script's load ended before this ran: the buffered ones come too.)
new PerformanceObserver(observe).observe({type: 'resource', buffered: true});
// Once the page has loaded and its fetch has ended, and the observers have
// heard of all four loads (or two seconds have gone), the title tells.
addEventListener('load', () => fetch('/data.json').then(r => r.text()).then(() => {
  const started = Date.now();
  const poll = () => {
    if (seen.length < 4 && Date.now() - started < 2000) {
      setTimeout(poll, 20);
      return;
    }
    report();
  };
  poll();
}));
const report = () => {
  const n = performance.getEntriesByType('navigation')[0];
  const resources = performance.getEntriesByType('resource');
  document.title = [n.type, n.redirectCount, performance.navigation.redirectCount,
      n.redirectEnd >= n.redirectStart, n.fetchStart >= n.redirectEnd,
      n.responseStart > 0, n.responseEnd <= n.domInteractive, n.loadEventEnd > n.loadEventStart,
      performance.timing.redirectStart > 0,
      resources.map(e => e.initiatorType + ':' + e.name.split('/').pop()).sort().join('+'),
      resources.every(e => e.responseEnd >= e.responseStart && e.responseStart >= e.fetchStart &&
                           e.fetchStart >= e.startTime && e.encodedBodySize > 0),
      seen.sort().join('+')].join(' ');
};
</script>)");
          return response;
        }
        response->set_content_type(request.relative_url == "/app.js" ? "text/javascript"
                                                                     : "text/plain");
        response->set_content("window.x = 1; // some bytes");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  const std::string start = server.GetURL("site.test", "/start").spec();
  ASSERT_EQ(0, Run({UserDataSwitch(), "--headless", "--filter-list=" + list_.string(),
                    "--host-resolver-rules=MAP site.test 127.0.0.1", "--page-settle-ms=3000",
                    start}))
      << Stderr();
  SCOPED_TRACE(StderrTrace());
  const std::string out = Stdout();
  SCOPED_TRACE(out);
  EXPECT_NE(std::string::npos,
            out.find("\"navigate 1 1 true true true true true true "
                     "fetch:data.json+img:logo.png+script:app.js true "
                     "navigation+resource+resource+resource\""));
}

TEST_F(MainJobTest, HeadlessWithoutAPageStaysUpUntilSigterm) {
  const pid_t pid = Spawn({UserDataSwitch(), "--headless"});
  ASSERT_GT(pid, 0);
  // Well past start-up: still running.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  int status = 0;
  EXPECT_EQ(0, waitpid(pid, &status, WNOHANG)) << Stderr();
  kill(pid, SIGTERM);
  EXPECT_EQ(0, Wait(pid)) << Stderr();
  SCOPED_TRACE(StderrTrace());
  EXPECT_EQ("", Stdout());
  EXPECT_TRUE(fs::exists(scratch_ / "ud/Local State"));
}

// A hang-up ends the run as the end of the user's session, which clears no
// browsing data on exit; a plain termination is an exit like any other.
TEST_F(MainJobTest, AHangUpEndsTheRunAsTheSessionEndingAndClearsNothing) {
  constexpr char kSessionEnding[] = "Will not clear browsing data on exit due to session ending.";
  struct Case {
    int signal_number;
    bool session_ends;
  } cases[] = {{SIGHUP, true}, {SIGTERM, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal_number);
    const pid_t pid = Spawn({UserDataSwitch(), "--headless"});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(pid, c.signal_number);
    EXPECT_EQ(0, Wait(pid)) << Stderr();
    EXPECT_EQ(c.session_ends, Stderr().find(kSessionEnding) != std::string::npos) << Stderr();
  }
}

TEST_F(MainJobTest, AListThatCannotBeReadLoadsNothingAndFails) {
  // RESULT_CODE_MISSING_DATA: the run did not do what it was asked.
  EXPECT_EQ(7, Run({UserDataSwitch(), "--headless",
                    "--filter-list=" + (scratch_ / "missing.txt").string()}));
  SCOPED_TRACE(StderrTrace());
  EXPECT_EQ(std::string::npos, Stdout().find("page:"));
  EXPECT_NE(std::string::npos, Stderr().find("missing.txt: no such file"));
}

// A mistyped address is refused instead of quietly loading the bundled page
// or dropping it (RESULT_CODE_UNSUPPORTED_PARAM), and a page that does not
// load fails the run (RESULT_CODE_PAGE_LOAD_FAILED), with the headless
// switch and without.
TEST_F(MainJobTest, AnArgumentThatIsNotAPageAndAPageThatDoesNotLoadFailTheRun) {
  // A loopback port nothing listens on: taken, then let go.
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket_fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(0, bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
  ASSERT_EQ(0, getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length));
  close(socket_fd);
  const std::string refused_page = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* report;
  } cases[] = {
      {{"not a url"}, 13, "argument refused: \"not a url\" is not a URL; nothing is loaded\n"},
      {{"--headless", "not a url"}, 13, "argument refused: \"not a url\" is not a URL"},
      // (Headless, the platform itself refuses a second target.)
      {{refused_page, "http://second.test/"},
       13,
       "argument refused: \"http://second.test/\" is a second page (the main job loads one)"},
      {{"--headless", refused_page}, 14, "page load: failed (net::ERR_CONNECTION_REFUSED)\n"},
      {{refused_page}, 14, "page load: failed (net::ERR_CONNECTION_REFUSED)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {UserDataSwitch(), "--filter-list=" + list_.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(c.exit_code, Run(args)) << Stderr();
    const std::string out = Stdout();
    EXPECT_NE(std::string::npos, out.find(c.report)) << out;
    if (c.exit_code == 13) {
      // Nothing was loaded: neither the bundled page nor the first address.
      EXPECT_EQ(std::string::npos, out.find("page:")) << out;
    }
  }
}

// The page graph leaves the browser through the main job: each frame's
// GraphML file, and a node report asked for with the DevTools command
// "Page.generatePageGraphNodeReport" (an error reply when the recorder is off).
TEST_F(MainJobTest, ThePageGraphIsWrittenAndANodeReportIsAskedForThroughItsCommand) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content(
            "<!doctype html><html><body><div id=target>text</div><script>"
            "document.getElementById('target').setAttribute('class', 'changed');"
            "</script></body></html>");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  const std::string page = server.GetURL("/").spec();
  const fs::path graphs = scratch_ / "graphs";
  // Each run starts from a fresh profile, so that the page's nodes get the
  // same DOM node ids in each.
  int run = 0;
  auto common = [&] {
    return std::vector<std::string>{
        "--user-data-dir=" + (scratch_ / ("ud" + std::to_string(run++))).string(), "--headless",
        "--filter-list=" + list_.string(), "--page-graph-out=" + graphs.string()};
  };
  // The div's DOM node id in the run's file: the keys are named in its head.
  auto div_id_in_file = [&]() -> std::string {
    const std::string graphml = ReadFile(graphs / "frame_0.graphml");
    auto key_of = [&graphml](const std::string& name) {
      const size_t at = graphml.find("attr.name=\"" + name + "\"");
      if (at == std::string::npos) return std::string();
      const size_t id = graphml.rfind("id=\"", at);
      return graphml.substr(id + 4, graphml.find('"', id + 4) - id - 4);
    };
    const size_t div = graphml.find("<data key=\"" + key_of("tag name") + "\">div</data>");
    if (div == std::string::npos) return std::string();
    const size_t node_start = graphml.rfind("<node ", div);
    const std::string node = graphml.substr(node_start, graphml.find("</node>", div) - node_start);
    const std::string id_data = "<data key=\"" + key_of("node id") + "\">";
    const size_t at = node.find(id_data);
    if (at == std::string::npos) return std::string();
    const size_t from = at + id_data.size();
    return node.substr(from, node.find('<', from) - from);
  };
  std::vector<std::string> args = common();
  args.insert(args.end(), {"--enable-features=PageGraph", page});
  ASSERT_EQ(0, Run(args)) << Stderr();
  std::string node_id = div_id_in_file();
  ASSERT_FALSE(node_id.empty()) << ReadFile(graphs / "frame_0.graphml").substr(0, 4000);

  // A node's ids are the renderer's and may differ between runs: the report
  // counts when the run's own file gives the div the id it was asked for.
  std::string report;
  for (int attempt = 0; attempt < 4 && report.empty(); ++attempt) {
    args = common();
    args.insert(args.end(), {"--enable-features=PageGraph",
                             "--page-graph-node-report=" + node_id, page});
    ASSERT_EQ(0, Run(args)) << Stderr();
    const std::string out = Stdout();
    const std::string head = "page graph node report (node " + node_id + "): ";
    ASSERT_NE(std::string::npos, out.find(head)) << out;
    const std::string this_run = div_id_in_file();
    if (this_run == node_id) {
      report = out.substr(out.find(head));
    } else {
      node_id = this_run;
    }
  }
  ASSERT_FALSE(report.empty());
  const std::string head = "page graph node report (node " + node_id + "): ";
  // The parser made it and the script changed it.
  EXPECT_NE(std::string::npos, report.find("create node")) << report;
  EXPECT_NE(std::string::npos, report.find("set attribute #")) << report;
  EXPECT_NE(std::string::npos, report.find("[class=changed]")) << report;
  EXPECT_NE(std::string::npos, report.find("by: ")) << report;

  // With the recorder off the command answers with its error.
  args = common();
  args.insert(args.end(), {"--page-graph-node-report=" + node_id, page});
  ASSERT_EQ(0, Run(args)) << Stderr();
  EXPECT_NE(std::string::npos,
            Stdout().find(head + "error -32000 \"No Page Graph for main frame\"\n"))
      << Stdout();
}

// ipfs:// pages in the main job: with the local-node method through the
// test node's gateway on the stable channel's port, with the gateway method
// through a loopback stand-in of the public gateway.
class MainJobIpfsTest : public MainJobTest {
 protected:
  void SetUp() override {
    MainJobTest::SetUp();
    if (!fs::exists("/usr/bin/python3")) {
      SKIP_OR_FAIL_WITHOUT_TOOL("python3 (the test node program) is missing");
    }
    ASSERT_TRUE(program_.IsValid());
    options_.environment["IPFS_PATH"] = (scratch_ / "node").string();
    options_.environment["TEST_NODE_START_DELAY_MS"] = "0";
    options_.silence_stdout = true;
    ASSERT_TRUE(Node({"init"}));
    std::ofstream(scratch_ / "index.html") << "<html><body>from ipfs</body></html>";
    std::optional<base::AppOutput> added =
        base::GetAppOutputWithTimeout({program_.path().value(), "add", (scratch_ / "index.html").string()},
                                      options_, base::Seconds(30), 4096);
    ASSERT_TRUE(added && added->exit_code == 0);
    std::istringstream words(added->output);
    std::string word;
    words >> word >> cid_;
    ASSERT_FALSE(cid_.empty());
  }

  bool Node(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {program_.path().value()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::optional<base::AppOutput> result =
        base::GetAppOutputWithTimeout(argv, options_, base::Seconds(30), 1 << 20);
    return result && result->exit_code == 0;
  }

  void WritePreferences(const std::string& ipfs_prefs) {
    fs::create_directories(scratch_ / "ud" / "Default");
    std::ofstream(scratch_ / "ud" / "Default" / "Preferences")
        << R"({"zelko": {"ipfs": )" << ipfs_prefs << "}}";
  }

  ipfs::test::TestNodeProgram program_;
  base::LaunchOptions options_;
  std::string cid_;
};

TEST_F(MainJobIpfsTest, WithTheLocalNodeAnIpfsPageLoadsThroughItsGateway) {
  constexpr int kStableGatewayPort = 48084;
  constexpr int kStableApiPort = 45005;
  // Runs of this test in other checkouts on the machine want the same
  // ports: take turns. The browser ends its node before it exits, so the
  // ports are free again when the lock goes.
  ipfs::test::ScopedStablePortTurn turn;
  ASSERT_TRUE(turn.held());
  if (ipfs::test::IsLoopbackPortOpen(kStableGatewayPort) ||
      ipfs::test::IsLoopbackPortOpen(kStableApiPort)) {
    GTEST_SKIP() << "the stable channel's node ports are taken on this machine";
  }
  // The node program stands where its component installs it; the browser
  // starts the profile's node itself, on the profile's own repository.
  const fs::path installed = scratch_ / "ud" / "components" / ipfs::kIpfsClientComponentId /
                             "0.20.0" / program_.path().BaseName().value();
  fs::create_directories(installed.parent_path());
  fs::copy_file(program_.path().value(), installed);
  fs::permissions(installed, fs::perms::owner_all);
  const fs::path repo = scratch_ / "ud" / "Default" / "zelko_ipfs";
  options_.environment["IPFS_PATH"] = repo.string();
  ASSERT_TRUE(Node({"init"}));
  std::optional<base::AppOutput> added = base::GetAppOutputWithTimeout(
      {program_.path().value(), "add", (scratch_ / "index.html").string()}, options_,
      base::Seconds(30), 4096);
  ASSERT_TRUE(added && added->exit_code == 0);
  std::istringstream words(added->output);
  std::string word, cid;
  words >> word >> cid;
  ASSERT_FALSE(cid.empty());
  WritePreferences(R"({"resolve_method": 2, "binary_path": ")" + installed.string() + R"("})");
  // The node resolves DNSLink names with the browser's secure-DNS server.
  std::ofstream(scratch_ / "ud" / "Local State")
      << R"({"dns_over_https": {"mode": "secure", "templates": "https://doh.test/dns-query{?dns}"}})";
  // The page waits until the node has a peer.
  setenv("TEST_NODE_PEERS", "1", 1);
  setenv("TEST_NODE_START_DELAY_MS", "0", 1);
  const std::string page = "ipfs://" + cid + "/";
  // The stable ports lie in the kernel's range for outgoing connections, so
  // another program's connection on this machine can hold one (seen for
  // several seconds on a busy machine) and the node cannot listen: the run
  // waits for both ports, and goes again only when the node still found one
  // taken. A port held past all of that is the machine's, not the browser's.
  // (A closed connection keeps its port for the 60 s of TIME_WAIT.)
  constexpr base::TimeDelta kPortWait = base::Seconds(65);
  int exit_code = 0;
  bool ports_held = false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (!ipfs::test::WaitUntilLoopbackPortIsFree(kStableGatewayPort, kPortWait) ||
        !ipfs::test::WaitUntilLoopbackPortIsFree(kStableApiPort, kPortWait)) {
      ports_held = true;
      break;
    }
    exit_code = Run({UserDataSwitch(), "--headless", "--filter-list=" + list_.string(), page});
    ports_held = Stderr().find("serving failed: [Errno 98]") != std::string::npos;
    if (!ports_held) {
      break;
    }
  }
  unsetenv("TEST_NODE_PEERS");
  unsetenv("TEST_NODE_START_DELAY_MS");
  if (ports_held) {
    GTEST_SKIP() << "another program's connections kept holding the stable channel's node ports";
  }
  ASSERT_EQ(0, exit_code) << Stderr();
  SCOPED_TRACE(StderrTrace());
  const std::string out = Stdout();
  SCOPED_TRACE(out);
  EXPECT_NE(std::string::npos, out.find("(HTTP 200)"));
  const std::string served = ReadFile(repo / "requests.log");
  EXPECT_NE(std::string::npos, served.find("GET /ipfs/" + cid + "/ host=localhost:48084"))
      << served;
  // The browser asked its node for peers before the page went on.
  EXPECT_NE(std::string::npos, served.find("/api/v0/swarm/peers")) << served;
  const std::string config = ReadFile(repo / "config");
  EXPECT_NE(std::string::npos, config.find("https://doh.test/dns-query")) << config;
}

TEST_F(MainJobIpfsTest, WithTheGatewayMethodAnIpfsPageLoadsFromThePublicGateway) {
  std::mutex lock;
  std::set<std::string> seen;
  net::test_server::EmbeddedTestServer gateway;
  gateway.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::set<std::string>* seen,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        {
          std::lock_guard<std::mutex> hold(*lock);
          seen->insert(request.relative_url);
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<html><body>from the public gateway</body></html>");
        return response;
      },
      &lock, &seen));
  ASSERT_TRUE(gateway.Start());
  WritePreferences(R"({"resolve_method": 1, "public_gateway_address": ")" +
                   gateway.GetURL("/").spec() + R"("})");
  const std::string page = "ipfs://" + cid_ + "/index.html";
  ASSERT_EQ(0, Run({UserDataSwitch(), "--headless", "--filter-list=" + list_.string(), page}))
      << Stderr();
  SCOPED_TRACE(StderrTrace());
  const std::string out = Stdout();
  SCOPED_TRACE(out);
  EXPECT_NE(std::string::npos, out.find("(HTTP 200)"));
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(seen.count("/ipfs/" + cid_ + "/index.html"), 1u);
}

// Fingerprinting libraries from npm (browser/test/fingerprinting/js, pinned
// by its lock file), run in one page by the main job's fingerprint check on
// two sites of a loopback server, each with a frame on another host of its
// site, in three sessions of the browser.
class MainJobFingerprintingTest : public MainJobTest {
 protected:
  static constexpr const char* kLibraries[] = {"fingerprintjs", "thumbmark", "fingerprintjs2"};

  void SetUp() override {
    MainJobTest::SetUp();
    const fs::path root = fs::path(base::test::SourceRoot()) / "browser/test/fingerprinting";
    pages_ = root / "pages";
    modules_ = root / "js/node_modules";
    if (!fs::exists(modules_ / "@fingerprintjs/fingerprintjs/dist/fp.min.js")) {
      SKIP_OR_FAIL_WITHOUT_TOOL("the fingerprinting libraries are not installed (npm ci in "
                                "browser/test/fingerprinting/js)");
    }
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, pages_, modules_));
    ASSERT_TRUE(server_.Start());
  }

  // /fingerprinting/<file> from the pages, /lib/<path> from the packages.
  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const fs::path& pages, const fs::path& modules,
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
    fs::path file;
    if (path.find("..") == std::string::npos) {
      if (path.starts_with("/fingerprinting/")) {
        file = pages / path.substr(16);
      } else if (path.starts_with("/lib/")) {
        file = modules / path.substr(5);
      }
    }
    if (file.empty() || !fs::is_regular_file(file)) {
      response->set_code(404);
      return response;
    }
    response->set_content_type(path.ends_with(".html") ? "text/html" : "text/javascript");
    response->set_content(ReadFile(file));
    return response;
  }

  // What one load of the check found of one library.
  struct Load {
    std::string id;
    std::string frame_id;
    std::string errors;
  };
  struct Session {
    std::string out;
    // (step, library) -> load; (step, library, source) -> sample.
    std::map<std::pair<std::string, std::string>, Load> loads;
    std::map<std::string, std::string> samples;
    std::string Sample(const std::string& step, const std::string& library,
                       const std::string& source) const {
      auto it = samples.find(step + "\t" + library + "\t" + source);
      return it == samples.end() ? "<none>" : it->second;
    }
  };

  // Starts browser session `number` (its own user-data directory) of the
  // check on `page`.
  pid_t StartSession(int number, const std::string& page) {
    const std::string name = "session" + std::to_string(number);
    const std::string url = server_.GetURL("site-a.test", page).spec();
    return Spawn({"--user-data-dir=" + (scratch_ / name).string(), "--headless",
                  "--filter-list=" + list_.string(), "--page-settle-ms=0",
                  "--host-resolver-rules=MAP site-a.test 127.0.0.1, MAP frame.site-a.test "
                  "127.0.0.1, MAP site-b.test 127.0.0.1, MAP frame.site-b.test 127.0.0.1",
                  "--fingerprint-check=site-b.test", url},
                 name + "-");
  }

  // Waits for session `number` and reads what its check printed.
  Session FinishSession(int number, pid_t pid) {
    const std::string name = "session" + std::to_string(number) + "-";
    EXPECT_EQ(0, Wait(pid)) << ReadFile(scratch_ / (name + "stderr.txt"));
    Session session;
    session.out = ReadFile(scratch_ / (name + "stdout.txt"));
    std::istringstream lines(session.out);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) {
        fields.push_back(field);
      }
      constexpr std::string_view kLoad = "fingerprint: ", kSample = "fingerprint sample: ";
      if (line.starts_with(kSample) && fields.size() >= 4) {
        session.samples[fields[0].substr(kSample.size()) + "\t" + fields[1] + "\t" + fields[2]] =
            fields[3];
      } else if (line.starts_with(kLoad) && fields.size() >= 6) {
        session.loads[{fields[0].substr(kLoad.size()), fields[1]}] =
            Load{fields[2], fields[4].substr(6), fields[5]};
      }
    }
    return session;
  }

  fs::path pages_;
  fs::path modules_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(MainJobFingerprintingTest, LibrariesSeeOneIdPerSiteAndSessionAndStrictModeBlocks) {
  // Three sessions of the browser, side by side.
  std::vector<pid_t> pids;
  for (int number = 0; number < 3; ++number) {
    pids.push_back(StartSession(number, "/fingerprinting/all.html"));
  }
  std::vector<Session> sessions;
  for (int number = 0; number < 3; ++number) {
    sessions.push_back(FinishSession(number, pids[number]));
  }
  // The check's own verdict lines (which sources changed between the two
  // sites in each mode), for the reader of the test's log.
  for (const Session& session : sessions) {
    std::istringstream lines(session.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(": sources changed between the sites: ") != std::string::npos) {
        std::cout << line << "\n";
      }
    }
  }
  for (const char* library : kLibraries) {
    SCOPED_TRACE(library);
    std::set<std::string> standard_ids, strict_ids, off_ids;
    for (const Session& session : sessions) {
      SCOPED_TRACE(session.out);
      // Every load ran the library to its end, in every mode; its id is the
      // same in the top document, in the site's frame, on a reload and in a
      // new tab, and differs on the other site.
      EXPECT_NE(session.out.find(std::string("fingerprint: ") + library +
                                 ": one id per site in a session: yes; its same-site frame: yes; "
                                 "other sites other ids: yes; protection off, one id on every "
                                 "site: yes; no source failed: "),
                std::string::npos);
      // No source failed (ThumbmarkJS's font source reads the document of
      // a frame in the task that inserts the frame).
      for (const auto& [key, load] : session.loads) {
        if (key.second == library) {
          EXPECT_EQ(load.errors, "errors 0") << key.first;
        }
      }
      auto load = [&](const char* step) {
        auto it = session.loads.find({step, library});
        return it == session.loads.end() ? Load{} : it->second;
      };
      EXPECT_EQ(load("strict: site A").frame_id, load("strict: site A").id);
      EXPECT_NE(load("strict: site A").id, load("strict: site B").id);
      EXPECT_NE(load("strict: site A").id, load("site A").id);
      standard_ids.insert(load("site A").id);
      strict_ids.insert(load("strict: site A").id);
      off_ids.insert(load("protection off: site A").id);
      // Strict mode leaves only the two invented plugins of the site (every
      // library names that source "plugins"): the platform's PDF viewers,
      // which standard mode keeps under invented names, are gone; and it
      // reports at most 8 processors whatever the machine has.
      const std::string strict_plugins = session.Sample("strict: site A", library, "plugins");
      EXPECT_EQ(strict_plugins.find("PDF"), std::string::npos) << strict_plugins;
      EXPECT_NE(session.Sample("protection off: site A", library, "plugins").find("PDF"),
                std::string::npos);
      // (The report's samples are cut short, so strict's two invented plugins
      // can read as the start of standard's list: the ids above tell them
      // apart.)
      // (ThumbmarkJS keeps the count inside its "system" source.)
      if (library != std::string("thumbmark")) {
        const std::string cores = session.Sample("strict: site A", library, "hardwareConcurrency");
        int count = 0;
        EXPECT_TRUE(base::StringToInt(cores, &count)) << cores;
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 8);
      }
    }
    // Each session farbles anew; without protection the id never changes.
    EXPECT_EQ(standard_ids.size(), 3u);
    EXPECT_EQ(strict_ids.size(), 3u);
    EXPECT_EQ(off_ids.size(), 1u);
  }
  // fingerprintjs2 in a dedicated worker of the page (which reads its
  // frame's rules) and in a shared worker of the page's origin (whose level
  // the browser answers) reads its navigator and clock as the page reads
  // them, in every mode and on both sites: the worker is farbled as its
  // page is. (Strict mode reports at most 8 processors there too.)
  for (const char* worker : {"fingerprintjs2-worker", "fingerprintjs2-shared-worker"}) {
    SCOPED_TRACE(worker);
    for (const Session& session : sessions) {
      SCOPED_TRACE(session.out);
      int runs = 0;
      for (const auto& [key, load] : session.loads) {
        if (key.second != worker) {
          continue;
        }
        ++runs;
        EXPECT_EQ(load.errors, "errors 0") << key.first;
        EXPECT_FALSE(load.id.empty()) << key.first;
        EXPECT_EQ(session.Sample(key.first, key.second, "unlikeThePage"), "[]") << key.first;
      }
      EXPECT_GE(runs, 6);
      int cores = 0;
      const std::string strict_cores =
          session.Sample("strict: site A", worker, "hardwareConcurrency");
      EXPECT_TRUE(base::StringToInt(strict_cores, &cores)) << strict_cores;
      EXPECT_LE(cores, 8);
      EXPECT_EQ(strict_cores,
                session.Sample("strict: site A", "fingerprintjs2", "hardwareConcurrency"));
    }
  }
}

}  // namespace
