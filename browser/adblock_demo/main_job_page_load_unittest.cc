/*
 * Tests the command-line parsing, the verdict given to a load, the reading of filter-list files,
 * and whole runs of the main job's page part inside the test process. The parsing and verdict
 * tests feed tables of cases to plain functions. The whole runs share a fixture that sets up the
 * command line, browser process, content clients and profile; each then drives the part through
 * its start-up hooks, spins a run loop until the part asks to quit, and searches the text report
 * it wrote. Process-wide state (command line, clients, quit closure, exit code) is shared between
 * tests, so whatever sets it has to put it back.
 */
#include "browser/adblock_demo/main_job_page_load.h"

#include <memory>
#include <set>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/adblock_demo/filter_list_files_provider.h"
#include "browser/adblock_demo/fingerprint_check.h"
#include "browser/adblock_demo/page_load_report.h"
#include "base/test/metrics/histogram_tester.h"
#include "browser/misc_metrics/profile_misc_metrics_service.h"
#include "components/history/core/browser/history_service.h"
#include "components/misc_metrics/page_metrics.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/lifetime/keep_alive_registry.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/talvex_content_browser_client.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "gtest/gtest.h"
#include "base/functional/bind.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "content/public/browser/storage_partition.h"
#include "base/strings/string_split.h"
#include "content/public/browser/render_process_host.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "net/base/net_errors.h"
#include "net/test/hostile_test_server.h"
#include "content/public/common/result_codes.h"

namespace talvex_demo {
namespace {

// Takes only the arguments. base::CommandLine reads its first element as the program name, so one
// is put in front; without it the first argument of a case would be taken for the program and
// never parsed.
base::CommandLine CommandLineOf(std::vector<std::string> args) {
  args.insert(args.begin(), "Talvex Browser");
  return base::CommandLine(args);
}

TEST(MainJobPageOptionsTest, WhatTheCommandLineAsksToLoad) {
  struct Case {
    std::vector<std::string> args;
    bool loads;
    std::vector<std::string> lists;
    std::string url;  // Empty: the bundled page.
  } cases[] = {
      {{}, true, {}, ""},
      {{"--v=1", "--user-data-dir=/tmp/x"}, true, {}, ""},
      {{"--filter-list=/a.txt", "--filter-list=/b.txt"}, true, {"/a.txt", "/b.txt"}, ""},
      // A second page is refused, not dropped: the job runs to say so.
      {{"http://site.test/page", "http://second.test/"}, true, {}, "http://site.test/page"},
      // Headless runs load only what they are given.
      {{"--headless"}, false, {}, ""},
      {{"--headless", "http://site.test/"}, true, {}, "http://site.test/"},
      {{"--headless", "--filter-list=/a.txt"}, true, {"/a.txt"}, ""},
      // An empty list switch names nothing.
      {{"--headless", "--filter-list="}, false, {}, ""},
      // A word is not a page: a headless run still runs, to refuse it.
      {{"--headless", "--filter-list=", "not-a-url"}, true, {}, ""},
  };
  // The expectations are compared in the order given, so {"/a.txt", "/b.txt"} also checks that
  // repeated list switches keep their command-line order.
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    std::optional<MainJobPageOptions> options =
        MainJobPageOptionsFromCommandLine(CommandLineOf(c.args));
    // Fatal, because the lines below read through `options`; a wrong answer in one case ends the
    // test instead of dereferencing an empty optional.
    ASSERT_EQ(c.loads, options.has_value()) << line;
    // A case that loads nothing has no lists or URL to compare.
    if (!options) continue;
    std::vector<std::string> lists;
    for (const base::FilePath& path : options->filter_lists) lists.push_back(path.value());
    EXPECT_EQ(c.lists, lists) << line;
    EXPECT_EQ(c.url, options->url ? options->url->spec() : "") << line;
  }
  // A refused word in front does not use up the place of the page: only "word" is refused, and the
  // URL after it is still accepted.
  std::optional<MainJobPageOptions> options =
      MainJobPageOptionsFromCommandLine(CommandLineOf({"word", "http://site.test/"}));
  ASSERT_TRUE(options);
  EXPECT_EQ(std::vector<std::string>{"word"}, options->refused_arguments);
  // With the page taken first, both later arguments are refused for different reasons, one for not
  // being a URL and one for being a second page. They are kept in command-line order.
  options = MainJobPageOptionsFromCommandLine(
      CommandLineOf({"http://site.test/", "not a url", "http://second.test/"}));
  ASSERT_TRUE(options);
  EXPECT_EQ((std::vector<std::string>{"not a url", "http://second.test/"}),
            options->refused_arguments);
}

// Where each frame's page graph goes: nowhere unless asked.
TEST(MainJobPageOptionsTest, ThePageGraphGoesWhereTheSwitchSays) {
  // An empty path is how the options say that no graph is wanted, so code that uses the field has
  // to test for empty before writing.
  std::optional<MainJobPageOptions> options =
      MainJobPageOptionsFromCommandLine(CommandLineOf({"http://site.test/"}));
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->page_graph_out.empty());
  options = MainJobPageOptionsFromCommandLine(
      CommandLineOf({"--page-graph-out=/tmp/graphs", "http://site.test/"}));
  ASSERT_TRUE(options);
  EXPECT_EQ(options->page_graph_out.value(), "/tmp/graphs");
}

// VerdictOf() decides from three things: the net error, the redirect chain and the set of URLs the
// shields recorded. A net::OK load can therefore be either allowed or redirected, and the table
// holds one case for each way to tell them apart.
TEST(PageLoadReportTest, VerdictOfALoad) {
  const GURL stubbed("http://stub.test/a.js");
  // The shields' record of a block is all that tells a stub from a success.
  const std::set<GURL> shields = {stubbed};
  struct Case {
    const char* name;
    int net_error;
    GURL url;
    bool embedder_redirect;
    LoadVerdict verdict;
  } cases[] = {
      {"blocked by the lists", net::ERR_BLOCKED_BY_CLIENT, GURL("http://ad.test/"), false,
       LoadVerdict::kBlocked},
      {"answered by a built-in resource", net::OK, stubbed, false, LoadVerdict::kRedirected},
      {"sent elsewhere by the lists", net::OK, GURL("http://rw.test/?utm=1"), true,
       LoadVerdict::kRedirected},
      {"plain success", net::OK, GURL("http://site.test/"), false, LoadVerdict::kAllowed},
      {"network failure", net::ERR_CONNECTION_REFUSED, GURL("http://down.test/"), false,
       LoadVerdict::kFailed},
  };
  for (const Case& c : cases) {
    content::ResourceLoadInfo info;
    info.net_error = c.net_error;
    // Without a redirect the load ends where it began, so both URLs are the same; the redirect
    // case below overwrites the final one.
    info.original_url = info.final_url = c.url;
    if (c.embedder_redirect) {
      info.redirects.push_back({GURL("http://rw.test/"), 307, true});
      info.final_url = GURL("http://rw.test/");
    }
    EXPECT_EQ(c.verdict, VerdictOf(info, shields)) << c.name;
  }
  // The counterpart of the case above: a 301 whose last field is false came from the site itself,
  // so the load counts as allowed even though its redirect chain is not empty.
  content::ResourceLoadInfo server_redirect;
  server_redirect.original_url = GURL("http://site.test/old");
  server_redirect.redirects.push_back({GURL("http://site.test/new"), 301, false});
  EXPECT_EQ(LoadVerdict::kAllowed, VerdictOf(server_redirect, {}));
}

TEST(FilterListFilesProviderTest, ReadsEveryFileAndNamesTheOnesLeftOut) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath one = dir.GetPath().Append("one.txt");
  const base::FilePath two = dir.GetPath().Append("two.txt");
  // This file has no final newline and the next one has. The expected text shows that one newline
  // is added after each file regardless, giving "||one.test^\n" and then "||two.test^\n\n";
  // without it, the last rule of one list would run into the first rule of the next.
  ASSERT_TRUE(base::WriteFile(one, "||one.test^"));
  ASSERT_TRUE(base::WriteFile(two, "||two.test^\n"));
  // A list in another encoding: "||caf\xe9.test^" in Latin-1.
  const base::FilePath latin1 = dir.GetPath().Append("latin1.txt");
  // The hex escape ends at the dot, which is not a hex digit, so exactly one byte, 0xE9, is
  // written. A lone 0xE9 followed by a dot is not valid UTF-8.
  ASSERT_TRUE(base::WriteFile(latin1, "||caf\xe9.test^\n"));
  // Five paths go in: two good files, a missing one, a directory and the Latin-1 file. A bad path
  // does not stop the read, so the text still holds both good lists.
  FilterListFilesProvider::ReadResult result = FilterListFilesProvider::ReadLists(
      {one, dir.GetPath().Append("missing.txt"), two, dir.GetPath(), latin1});
  EXPECT_EQ("||one.test^\n||two.test^\n\n", result.text);
  // Fatal, since the next lines index the vector. The errors follow the order of the paths: the
  // missing file, then the directory, then the wrong encoding.
  ASSERT_EQ(3u, result.errors.size());
  EXPECT_NE(std::string::npos, result.errors[0].find("missing.txt: no such file"));
  EXPECT_NE(std::string::npos, result.errors[1].find("cannot be read"));
  EXPECT_NE(std::string::npos, result.errors[2].find("latin1.txt: is not UTF-8 text"));
}

// The whole page part in process: the browser process's service, a
// profile, the real client, and the bundled page on loopback.
class MainJobPageLoadTest : public testing::Test {
 protected:
  // The order matters: the list file has to exist before the command line names it, the command
  // line before the browser process is made, and the clients and service factories before the
  // profile is built. The checks are EXPECT and not ASSERT because a fatal assertion returns from
  // its function, which a constructor does not allow.
  MainJobPageLoadTest() {
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    list_ = dir_.GetPath().Append("list.txt");
    EXPECT_TRUE(base::WriteFile(
        list_, "||ad-network.test^\n||banner-exchange.test^$image\n/analytics-collector\n"
               "@@||widgets.comments.test^\n||omtrdc.net^\n"));
    // CommandLine::Init() leaves an existing command line as it is, so the test runner's own has
    // to be dropped first or the list switch would never be seen.
    base::CommandLine::Reset();
    const std::string list_switch = "--filter-list=" + list_.value();
    const char* argv[] = {"Talvex Browser", list_switch.c_str()};
    base::CommandLine::Init(2, argv);
    // The user data directory lies inside the scoped temporary directory, so what a test stores
    // there goes away with the fixture.
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(dir_.GetPath().Append("user_data")));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // As at start-up: the profile gets the product's services.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
  }

  ~MainJobPageLoadTest() override {
    // Teardown runs against the order of set-up. The profile goes first, while the clients and the
    // browser process it was built with still exist; then the clients are unset, and the process
    // goes last.
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    // Runs the tasks that the teardown posted while the fixture's other members and the command
    // line are still there.
    task_environment_.RunUntilIdle();
    base::CommandLine::Reset();
    // The shutdown type is process-wide, and the runs in this fixture end by asking the browser to
    // quit, so it is reset before the next test starts.
    browser_shutdown::ResetShutdownTypeForTesting();
  }

  // Runs the main job's page part until it asks the browser to quit.
  void RunMainJobPart(std::ostream& out) {
    // Follows the browser's own order of calls: profile, before the loop, the loop, after the
    // loop. The part writes to `out` by reference, so the stream has to outlive this call.
    MainJobPageLoad part(out);
    part.PostProfileInit(profile_.get(), true);
    base::RunLoop run_loop;
    // Set before PreMainMessageLoopRun(), so that a quit asked for at any point from there on
    // reaches this loop. A RunLoop told to quit before Run() returns from it at once, so an early
    // quit does not hang the test.
    durezevi::SetMainLoopQuitClosure(run_loop.QuitClosure());
    part.PreMainMessageLoopRun();
    run_loop.Run();
    // The closure belongs to a loop that is local to this function, so it is taken out of the
    // process-wide slot before that loop goes away.
    durezevi::SetMainLoopQuitClosure(base::RepeatingClosure());
    part.PostMainMessageLoopRun();
  }

  // Declared first so that it is destroyed last: the members below may need task runners while
  // they are being torn down.
  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  ZelkoContentRendererClient renderer_client_;
  // Holds a pointer to `renderer_client_`, which therefore has to stay declared above it.
  content::ScopedInProcessRenderers renderers_{&renderer_client_};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir dir_;
  base::FilePath list_;
  // The browser process is given a bare pointer to this, so it is declared before `process_` and
  // outlives it.
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  std::unique_ptr<TestingProfile> profile_;
};

// Spells out the steps of RunMainJobPart() in order to look at the keep-alive between them: held
// once PreMainMessageLoopRun() returns, and already released when the loop ends, before
// PostMainMessageLoopRun().
TEST_F(MainJobPageLoadTest, LoadsTheBundledPageAndReportsEveryRequest) {
  std::ostringstream out;
  MainJobPageLoad part(out);
  part.PostProfileInit(profile_.get(), true);
  base::RunLoop run_loop;
  durezevi::SetMainLoopQuitClosure(run_loop.QuitClosure());
  part.PreMainMessageLoopRun();
  EXPECT_TRUE(KeepAliveRegistry::GetInstance()->IsKeepingAlive());
  run_loop.Run();  // Until the part asks the browser to quit.
  durezevi::SetMainLoopQuitClosure(base::RepeatingClosure());
  EXPECT_FALSE(KeepAliveRegistry::GetInstance()->IsKeepingAlive());
  part.PostMainMessageLoopRun();

  const std::string report = out.str();
  SCOPED_TRACE(report);
  // Matches exact text, tabs and newlines included. A request line is made of tab-separated fields
  // (verdict, resource type, URL), followed where they apply by the canonical name and the
  // deciding rule.
  auto has = [&report](const std::string& text) {
    return report.find(text) != std::string::npos;
  };
  EXPECT_TRUE(has("filter list: " + list_.value() + "\n"));
  // The text stops at the colon, so the port that follows is left unchecked. The same goes for the
  // other URLs of the bundled page.
  EXPECT_TRUE(has("page: http://www.talvex-demo.test:"));
  EXPECT_TRUE(has("(HTTP 200)\n"));
  EXPECT_TRUE(has("allowed\tstylesheet\thttp://www.talvex-demo.test:"));
  EXPECT_TRUE(has("/ads/custom_ads.js\trule: ||ad-network.test^\n"));
  EXPECT_TRUE(has("blocked\tscript\thttp://cdn.ad-network.test:"));
  EXPECT_TRUE(has("blocked\timage\thttp://ads.banner-exchange.test:"));
  EXPECT_TRUE(has("blocked\tsub_frame\thttp://frames.ad-network.test:"));
  EXPECT_TRUE(has("/analytics-collector?visit=1\trule: /analytics-collector\n"));
  // No rule in the fixture's list names this host, so a request that looks like tracking is still
  // allowed; the verdicts come from the list alone.
  EXPECT_TRUE(has("allowed\timage\thttp://pixel.audience-count.test:"));
  EXPECT_TRUE(has("allowed\txhr\thttp://www.talvex-demo.test:"));
  // An exception is named as the deciding rule of what it let through.
  EXPECT_TRUE(has("/embed.js\trule: @@||widgets.comments.test^\n"));
  // Blocked by its host's canonical name, which only the host-resolver
  // rules know.
  EXPECT_TRUE(has("blocked\tscript\thttp://metrics.news-partner.test:"));
  EXPECT_TRUE(has("/partner/embed.js\tcanonical name: talvexdemo.sc.omtrdc.net\trule: "
                  "||omtrdc.net^\n"));
  // The five are the ad script, the banner image, the ad frame, the collector request and the
  // script caught through its canonical name. The widget script let through by the exception
  // counts among the other six.
  EXPECT_TRUE(has("blocked 5 of 11 requests (0 redirected)\n"));
  // Stops after "q=0." and so leaves the last digit of the quality value open.
  EXPECT_TRUE(has("Accept-Language sent: en-US,en;q=0."));
  // Where the tab ended up, with the title the page's script gave it.
  EXPECT_TRUE(has("tab: http://www.talvex-demo.test:"));
  EXPECT_TRUE(has("/ \"2 boxes\" (1 history entry)\n"));
  // The same five blocks are counted in three places that have to agree: the report's own tally,
  // the tab's count and the profile's stored total. The total equals the tab's count only because
  // the profile is new.
  EXPECT_TRUE(has("shields blocked in the tab: 5\n"));
  EXPECT_TRUE(has("zelko.stats.ads_blocked: 5\n"));
  EXPECT_EQ(5u, profile_->GetPrefs()->GetUint64("zelko.stats.ads_blocked"));
  // The stylesheet comes first, as in the page.
  EXPECT_LT(report.find("style.css"), report.find("custom_ads.js"));
  // Closing the tab added the page's predicted saving to the profile.
  const uint64_t saved =
      profile_->GetPrefs()->GetUint64(zelko_perf_predictor::kBandwidthSavedBytesPref);
  // Checked apart from the line below, which would also match if both numbers were 0. They are
  // equal because this is the first page of a new profile.
  EXPECT_GT(saved, 0u);
  EXPECT_TRUE(has("bandwidth saved (predicted): " + std::to_string(saved) +
                  " bytes on this page, " + std::to_string(saved) + " in all\n"));
  // The page went into the profile's history and the page count of the
  // browser's usage metrics.
  EXPECT_EQ(1u, HistoryServiceFactory::GetForBrowserContext(profile_.get())
                    ->visit_count_for_testing());
  const base::Value::List& pages_loaded =
      g_browser_process->local_state()->GetList("zelko.core_metrics.pages_loaded");
  // Fatal, because the next line reads element 0.
  ASSERT_EQ(1u, pages_loaded.size());
  EXPECT_EQ(std::optional<double>(1), pages_loaded[0].GetDict().FindDouble("value"));
  // The profile's page report answers from both: one page, one domain.
  misc_metrics::ProfileMiscMetricsService* metrics =
      misc_metrics::ProfileMiscMetricsService::GetForContext(profile_.get());
  ASSERT_TRUE(metrics && metrics->GetPageMetrics());
  // A HistogramTester counts only what is recorded after it is made, so it has to exist before the
  // report is asked for.
  base::HistogramTester histograms;
  metrics->GetPageMetrics()->ReportAllMetrics();
  // Lets the tasks posted by the report finish; the samples are checked only after that.
  task_environment_.RunUntilIdle();
  // The last two arguments are the sample and how often it was recorded. The bookmark line
  // therefore expects the sample 0 once, which differs from no sample at all.
  histograms.ExpectUniqueSample(misc_metrics::kPagesLoadedHistogramName, 1, 1);
  histograms.ExpectUniqueSample(misc_metrics::kDomainsLoadedHistogramName, 1, 1);
  histograms.ExpectUniqueSample(misc_metrics::kBookmarkCountHistogramName, 0, 1);
}

TEST_F(MainJobPageLoadTest, TheFingerprintCheckSeesOneIdPerSiteAndSession) {
  // Real renderers run the fingerprinting page.
  ZelkoContentRendererClient renderer_client;
  content::RegisterInProcessRenderers(&renderer_client, script::ScriptBudget());
  // Added to the fixture's command line before the part is made, so the run does the fingerprint
  // check in addition to the page load.
  base::CommandLine::ForCurrentProcess()->AppendSwitch(FingerprintCheck::kSwitch);
  std::ostringstream out;
  RunMainJobPart(out);
  // Takes the renderer factory out while the local `renderer_client` still exists. No fatal
  // assertion stands between the registration and this line, so it is reached even when a check
  // fails.
  content::RenderProcessHost::RegisterRendererFactory({});
  const std::string report = out.str();
  SCOPED_TRACE(report);
  for (const char* label : {"site A", "site A, reloaded", "site A, new tab", "site B",
                            "strict: site A", "strict: site B", "protection off: site A",
                            "protection off: site B"}) {
    // The tab after the label keeps "site A" from matching the lines for "site A, reloaded" and
    // "site A, new tab".
    const std::string line = std::string("fingerprint: ") + label + "\tpage\t";
    const size_t at = report.find(line);
    ASSERT_NE(at, std::string::npos) << label;
    // Seven is the length of "(no id)", the text that stands where an id would be.
    EXPECT_NE(report.substr(at + line.size(), 7), "(no id)") << label;
  }
  EXPECT_NE(report.find("fingerprint: page: one id per site in a session: yes; its same-site "
                        "frame: no frame; other sites other ids: yes; protection off, one id on "
                        "every site: yes; no source failed: yes\n"),
            std::string::npos);
  // The page's canvas read-back is farbled per site; with protection off
  // nothing differs between the sites.
  const size_t changed = report.find("fingerprint: page: sources changed between the sites: ");
  ASSERT_NE(changed, std::string::npos);
  // Cuts out this one line of the report, so the searches below cannot be satisfied by text from
  // another line.
  const std::string sources = report.substr(changed, report.find('\n', changed) - changed);
  EXPECT_NE(sources.find("standard "), std::string::npos);
  EXPECT_NE(sources.find("canvas"), std::string::npos);
  EXPECT_NE(sources.find("; protection off none"), std::string::npos);
}

TEST_F(MainJobPageLoadTest, APageThatNeverFinishesIsStoppedAtTheBoundWithAFailingExit) {
  // The page's body keeps coming, a byte at a time, and never ends.
  net::test_server::HostileTestServer server;
  // The document at /page is complete in itself. It is the frame inside it, /forever, that keeps
  // sending, and an unfinished frame holds back the load of the whole page.
  ASSERT_TRUE(server.Start());
  // An image beside it loads; the report tells that one.
  server.ServeBody("/page", "text/html",
                   "<!DOCTYPE html><html><body><img src=\"/pixel.png\"><iframe "
                   "src=\"/forever?interval_ms=100\"></iframe></body></html>");
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  command_line->AppendSwitchASCII(MainJobPageOptions::kPageLoadTimeoutSwitch, "2");
  command_line->AppendArg(server.GetURL("/page").spec());
  // The exit code is process-wide. It is cleared here so that the value checked at the end comes
  // from this run, and cleared again afterwards so that the failure does not carry into later
  // tests.
  durezevi::ResetExitResultCodeForTesting();
  std::ostringstream out;
  // Measured with the real clock. The run may not end before its 2 s bound, and the 8 s limit
  // leaves room for a slow machine while staying far under the default bound of 60 s, so it also
  // shows that the switch was used.
  const base::TimeTicks start = base::TimeTicks::Now();
  RunMainJobPart(out);
  const base::TimeDelta took = base::TimeTicks::Now() - start;
  const std::string report = out.str();
  SCOPED_TRACE(report);
  EXPECT_GE(took, base::Seconds(2));
  EXPECT_LT(took, base::Seconds(8));
  EXPECT_NE(report.find("page load: stopped after 2 s: " + server.GetURL("/page").spec() +
                        " had not finished loading"),
            std::string::npos);
  // The line ends right after the URL, so no deciding rule is named for the image. Stopping the
  // page does not lose what had already loaded.
  EXPECT_NE(report.find("allowed\timage\t" + server.GetURL("/pixel.png").spec() + "\n"),
            std::string::npos);
  // A page stopped at its bound has to be visible to whoever started the process, not only in the
  // report's text.
  EXPECT_EQ(content::RESULT_CODE_HUNG, durezevi::ExitResultCode());
  durezevi::ResetExitResultCodeForTesting();
}

// Its scripts spell out URLs they never ask for (a branch not taken, the
// head of a URL put together at run time, a plain string); what they do ask
// for is made at run time (a built URL, an image made by script, an XHR).
constexpr char kPage[] = R"(<!doctype html><html><head>
<link rel="stylesheet" href="/style.css">
<script src="/app.js"></script>
</head><body>
<img src="/photo.png">
<img src="http://cdn.ad-network.test:{PORT}/banner.gif">
<script>
  if (location.hash === '#never') { fetch('/never-taken-branch'); } else { fetch('/api/taken'); }
  const base = '/api/';
  fetch(base + 'built');
  var spelled = "/only-a-string.js";
  new Image().src = '/made-by-script.png';
  const xhr = new XMLHttpRequest();
  xhr.open('GET', '/xhr.json');
  xhr.send();
  fetch('http://cdn.ad-network.test:{PORT}/beacon');
  // Loaded once the page has: the report still lists it.
  addEventListener('load', () => setTimeout(() => fetch('/api/after-load'), 50));
  // A timer that fails once the page has loaded: counted too.
  addEventListener('load', () => setTimeout(() => { throw new Error('a timer after the load failed'); }, 60));
  // A listener that fails: the document's uncaught error, counted.
  addEventListener('DOMContentLoaded', () => { throw new Error('a listener of the page failed'); });
</script>
</body></html>)";

// A loopback server that serves kPage at "/" and a small body elsewhere,
// and notes the path of every request it sees.
class RecordingServer {
 public:
  // The handler is registered here, and so before Start() can be called; an EmbeddedTestServer
  // takes its handlers before it starts serving.
  RecordingServer() {
    server_.RegisterRequestHandler(base::BindRepeating(&RecordingServer::Serve,
                                                       base::Unretained(this)));
  }
  [[nodiscard]] bool Start() { return server_.Start(); }
  GURL url() const { return server_.GetURL("/"); }
  // Requests are handled on the server's own thread while the tests read on theirs, so this
  // returns a copy made under the lock and not a reference. A multiset keeps repeats: a path
  // fetched twice counts as two.
  std::multiset<std::string> seen() const {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    {
      // Held only for the insert; the response is built from the request alone and needs no lock.
      std::lock_guard<std::mutex> hold(lock_);
      seen_.insert(request.relative_url);
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url == "/") {
      std::string page = kPage;
      // The port is known only once the server runs, so it is filled in for each request. Six is
      // the length of "{PORT}". Each search starts again from the front, and the loop ends because
      // the digits put in never form the token again.
      for (size_t at; (at = page.find("{PORT}")) != std::string::npos;) {
        page.replace(at, 6, std::to_string(request.base_url.IntPort()));
      }
      response->set_content_type("text/html");
      response->set_content(page);
    } else if (request.relative_url.ends_with(".js")) {
      response->set_content_type("text/javascript");
      // Has to be a script that runs without error, because a test counts the scripts that ran and
      // the scripts that failed.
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

TEST_F(MainJobPageLoadTest, TheReportListsExactlyWhatTheServerSawAndWhatTheShieldsStopped) {
  RecordingServer server;
  ASSERT_TRUE(server.Start());
  // Points the ad host at this same server. Were the shields to let the banner or the beacon
  // through, it would arrive here and show up in seen(), which is what makes its absence there a
  // real check.
  profile_->GetDefaultStoragePartition()->AddHostResolverRule("cdn.ad-network.test", "127.0.0.1");
  base::CommandLine::ForCurrentProcess()->AppendArg(server.url().spec());
  std::ostringstream out;
  {
    // The part is destroyed at the end of this block, before the report is read.
    MainJobPageLoad part(out);
    part.PostProfileInit(profile_.get(), true);
    base::RunLoop run_loop;
    durezevi::SetMainLoopQuitClosure(run_loop.QuitClosure());
    part.PreMainMessageLoopRun();
    run_loop.Run();
    durezevi::SetMainLoopQuitClosure(base::RepeatingClosure());
    part.PostMainMessageLoopRun();
  }
  const std::string report = out.str();
  SCOPED_TRACE(report);
  // The report's allowed loads, by path, beside what the server saw.
  std::multiset<std::string> allowed;
  std::set<std::string> blocked;
  for (const std::string& line :
       base::SplitString(report, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::vector<std::string> fields =
        base::SplitString(line, "\t", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
    // Only request lines have three or more fields. The summary lines have fewer and are passed
    // over, and the first field then sorts the rest.
    if (fields.size() < 3) {
      continue;
    }
    const GURL url(fields[2]);
    if (fields[0] == "allowed") {
      // Path and query only, the same form in which the server notes a request, so the two sets
      // can be compared directly.
      allowed.insert(url.PathForRequest());
    } else if (fields[0] == "blocked") {
      // Type, host and path without the port, which changes from run to run: "image
      // cdn.ad-network.test/banner.gif".
      blocked.insert(fields[1] + " " + url.host() + url.path());
    }
  }
  const std::multiset<std::string> expected_allowed = {
      "/style.css", "/app.js", "/photo.png", "/api/taken", "/api/built",
      "/made-by-script.png", "/xhr.json", "/api/after-load"};
  // Compared as multisets, so a request listed twice or left out fails, as would one for a URL the
  // scripts only spell out. /api/after-load is asked for 50 ms after the load event, inside the
  // default settle time of 500 ms.
  EXPECT_EQ(allowed, expected_allowed);
  std::multiset<std::string> served = server.seen();
  // The page itself is not among the report's request lines, so it is checked and removed before
  // the comparison. The count comes first because erase() by key would remove every copy.
  EXPECT_EQ(served.count("/"), 1u);
  served.erase("/");
  EXPECT_EQ(served, expected_allowed);
  // What the shields stopped is listed and never reached the server.
  EXPECT_EQ(blocked, (std::set<std::string>{"image cdn.ad-network.test/banner.gif", "xhr cdn.ad-network.test/beacon"}));
  // Ten is the eight allowed loads and the two blocked ones; the page itself is not counted.
  EXPECT_NE(report.find("blocked 2 of 10 requests (0 redirected)\n"), std::string::npos);
  // The two are /app.js and the inline script of the page.
  EXPECT_NE(report.find("scripts run 2, scripts blocked 0, scripts failed 0"), std::string::npos);
  // Three uncaught: the failing listener, the blocked beacon's fetch,
  // whose rejection the page never handles, and the timer after the load.
  EXPECT_NE(report.find(", uncaught errors 3\n"), std::string::npos);
  EXPECT_NE(report.find("a timer after the load failed"), std::string::npos);
  EXPECT_NE(report.find("  console error: a listener of the page failed"), std::string::npos);
  EXPECT_NE(report.find("  console error: Uncaught (in promise) TypeError: Failed to fetch"),
            std::string::npos);
}


TEST(MainJobPageOptionsTest, ThePageLoadBoundComesFromItsSwitch) {
  struct Case {
    std::vector<std::string> args;
    base::TimeDelta bound;
  } cases[] = {
      {{}, base::Seconds(60)},
      {{"--page-load-timeout=5"}, base::Seconds(5)},
      // Not a number of seconds: the default stays.
      {{"--page-load-timeout=0"}, base::Seconds(60)},
      {{"--page-load-timeout=-3"}, base::Seconds(60)},
      {{"--page-load-timeout=ten"}, base::Seconds(60)},
      {{"--page-load-timeout="}, base::Seconds(60)},
  };
  for (const Case& c : cases) {
    std::optional<MainJobPageOptions> options =
        MainJobPageOptionsFromCommandLine(CommandLineOf(c.args));
    // None of the cases has "--headless", so options are expected even where the switch's value is
    // refused: a bad bound does not stop the run.
    ASSERT_TRUE(options);
    // The guard keeps the message from reading args[0] in the first case, which has no arguments.
    EXPECT_EQ(c.bound, options->page_load_timeout) << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(MainJobPageOptionsTest, TheSettleTimeComesFromItsSwitch) {
  struct Case {
    std::vector<std::string> args;
    base::TimeDelta settle;
  } cases[] = {
      {{}, base::Milliseconds(500)},
      {{"--page-settle-ms=0"}, base::TimeDelta()},
      {{"--page-settle-ms=1200"}, base::Milliseconds(1200)},
      {{"--page-settle-ms=30000"}, base::Seconds(30)},
      // Out of range or not a number: the default stays.
      {{"--page-settle-ms=30001"}, base::Milliseconds(500)},
      {{"--page-settle-ms=-1"}, base::Milliseconds(500)},
      {{"--page-settle-ms=soon"}, base::Milliseconds(500)},
  };
  // Unlike the page-load bound, 0 is a valid value here and means no extra listening. The upper
  // end is inclusive, 30000 being accepted, and 30001 falls back to 500 ms and is not cut down to
  // the maximum.
  for (const Case& c : cases) {
    std::optional<MainJobPageOptions> options =
        MainJobPageOptionsFromCommandLine(CommandLineOf(c.args));
    ASSERT_TRUE(options);
    EXPECT_EQ(c.settle, options->page_settle_time) << (c.args.empty() ? "" : c.args[0]);
  }
}

}  // namespace
// A site a blocking rule names: with standard blocking its page loads
// apart (first-party ephemeral storage) and the report says so; with
// aggressive blocking the block page stands in its place, with its buttons
// wired to the platform's warning-page object.
TEST_F(MainJobPageLoadTest, ADomainTheListsNameLoadsApartOrShowsTheBlockPage) {
  // One server serves both runs, so its record of requests spans them: the count of "/" is 1 after
  // the first run and has to be 1 still after the second.
  RecordingServer server;
  ASSERT_TRUE(server.Start());
  // Without this rule the name would not lead to the local server. The fixture's list has
  // ||ad-network.test^, which covers this subdomain as well.
  profile_->GetDefaultStoragePartition()->AddHostResolverRule("www.ad-network.test", "127.0.0.1");
  const GURL page("http://www.ad-network.test:" + server.url().port() + "/");
  // Stays on the command line for both runs, so the second differs from the first only in the
  // shields setting changed between them.
  base::CommandLine::ForCurrentProcess()->AppendArg(page.spec());
  {
    std::ostringstream out;
    RunMainJobPart(out);
    const std::string report = out.str();
    SCOPED_TRACE(report);
    EXPECT_NE(std::string::npos,
              report.find("domain block: a blocking rule names www.ad-network.test: the page "
                          "loads with first-party ephemeral storage"));
    EXPECT_NE(std::string::npos, report.find("DomainBlockNavigationThrottle: proceed"));
    EXPECT_EQ(1u, server.seen().count("/"));
  }
  // Set in the profile for this page's site, and so picked up by the next run in the same profile.
  // This moves the site from standard to aggressive blocking.
  zelko_shields::SetCosmeticFilteringControlType(
      HostContentSettingsMapFactory::GetForProfile(profile_.get()), zelko_shields::BLOCK, page);
  std::ostringstream out;
  RunMainJobPart(out);
  const std::string report = out.str();
  SCOPED_TRACE(report);
  EXPECT_NE(std::string::npos, report.find("DomainBlockNavigationThrottle: blocked by "
                                           "DomainBlockNavigationThrottle (net::ERR_BLOCKED_BY_CLIENT)"));
  // The note about ephemeral storage belongs to a page that is let through, so it must not appear
  // once the navigation is blocked.
  EXPECT_EQ(std::string::npos, report.find("domain block: a blocking rule"));
  // The block page ran in the renderer: its load-time data, then the
  // wiring of its two buttons.
  EXPECT_NE(std::string::npos,
            report.find("document: " + page.spec() + "\tscripts run 3, scripts blocked 0, "
                        "scripts failed 0"));
  // The site was not asked again.
  EXPECT_EQ(1u, server.seen().count("/"));
}

}  // namespace talvex_demo
