// The page part of the browser's main job. Once start-up is done and the
// default profile is loaded, it gives the default engine its filter lists
// (EasyList and EasyPrivacy from the Debian package, or the lists named by
// "--filter-list=<path>"), loads a page headless in a tab of the profile
// (the URL given on the command line, or the bundled page served by the
// browser's own loopback server), prints what became of each request the
// page made, and asks the browser to quit. The browser is kept alive until
// then. A page that has not finished loading within the page-load bound
// ("--page-load-timeout=<seconds>", 60 by default) is stopped: the report
// tells what had loaded, a line says why the job stopped, and the browser
// exits with RESULT_CODE_HUNG. Once the page has loaded, the report still
// listens for "--page-settle-ms=<ms>" (500 by default, 0 to 30000), so what
// the page's timers and messages load then is listed too.
//
// Without a URL or a list, a "--headless" run loads nothing (and stays up
// until it is told to quit).
//
// UI thread; an extra part of the browser main parts.
#ifndef BROWSER_ADBLOCK_DEMO_MAIN_JOB_PAGE_LOAD_H_
#define BROWSER_ADBLOCK_DEMO_MAIN_JOB_PAGE_LOAD_H_

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "browser/adblock_demo/page_load_report.h"
#include "redoze/browser/durezevi_browser_main_extra_parts.h"

class ScopedKeepAlive;

namespace base {
class CommandLine;
}

namespace content {
class WebContents;
}

namespace talvex_demo {

class DemoPageServer;
class SafeBrowsingDemo;
class FilterListFilesProvider;
class FingerprintCheck;
class PageGraphOut;

struct MainJobPageOptions {
  MainJobPageOptions();
  MainJobPageOptions(const MainJobPageOptions&);
  ~MainJobPageOptions();

  // Empty: the packaged EasyList and EasyPrivacy.
  std::vector<base::FilePath> filter_lists;
  // Unset: the bundled page.
  std::optional<GURL> url;
  // Arguments the job cannot load: neither switches nor URLs, or a page
  // after the first. Any of them makes the run load nothing and fail.
  std::vector<std::string> refused_arguments;
  // After the page: the fingerprinting check (of the bundled
  // fingerprinting page, or of the given URL).
  bool fingerprint_check = false;
  // With a given URL: the host of the fingerprint check's second site.
  std::string fingerprint_second_host;
  // Where each frame's page graph goes once the page has loaded (empty:
  // nowhere).
  base::FilePath page_graph_out;
  // With it: the main frame's node report of this DOM node id, asked for
  // through the page graph's DevTools command once the graphs are written.
  std::optional<int> page_graph_node_report;
  // How long the page may take to finish loading.
  base::TimeDelta page_load_timeout = kDefaultPageLoadTimeout;

  // How long the report still listens once the page has loaded, for what
  // its timers and messages load then.
  base::TimeDelta page_settle_time = kDefaultPageSettleTime;

  static constexpr char kPageLoadTimeoutSwitch[] = "page-load-timeout";
  static constexpr base::TimeDelta kDefaultPageLoadTimeout = base::Seconds(60);
  static constexpr char kPageSettleSwitch[] = "page-settle-ms";
  static constexpr base::TimeDelta kDefaultPageSettleTime = base::Milliseconds(500);
  static constexpr base::TimeDelta kMaxPageSettleTime = base::Seconds(30);
};

// What the command line asks the main job to load; nothing for a headless
// run without a URL or a list.
std::optional<MainJobPageOptions> MainJobPageOptionsFromCommandLine(
    const base::CommandLine& command_line);

class MainJobPageLoad : public DurezeviBrowserMainExtraParts {
 public:
  // The report goes to `out` (standard output in the browser).
  explicit MainJobPageLoad(std::ostream& out);
  ~MainJobPageLoad() override;

  // DurezeviBrowserMainExtraParts:
  void PostProfileInit(Profile* profile, bool is_initial_profile) override;
  void PreMainMessageLoopRun() override;
  void PostMainMessageLoopRun() override;

 private:
  void OnListsRead(std::vector<std::string> errors);
  void OnEnginesBuilt();
  void LoadPage(const GURL& url);
  void OnPageLoadTimeout();
  void WritePageGraphs();
  void RunSafeBrowsing();
  void OnReportWritten(PageLoadReport::Counts counts);
  void RunFingerprintCheck();
  void FinishOnceEnginesAreBuilt();
  void Finish();

  std::ostream& out_;
  Profile* profile_ = nullptr;
  std::optional<MainJobPageOptions> options_;
  std::unique_ptr<ScopedKeepAlive> keep_alive_;
  std::unique_ptr<FilterListFilesProvider> lists_;
  std::unique_ptr<DemoPageServer> server_;
  std::unique_ptr<content::WebContents> web_contents_;
  std::unique_ptr<PageLoadReport> report_;
  // The safe-browsing part, with the bundled page only.
  std::unique_ptr<SafeBrowsingDemo> safe_browsing_;
  std::unique_ptr<FingerprintCheck> fingerprint_check_;
  std::unique_ptr<PageGraphOut> page_graph_out_;
  // Bounds the page's load; stopped once the report is written.
  base::OneShotTimer page_load_timer_;
  bool page_load_timed_out_ = false;
  // The process's exit code: a run whose lists or page server failed is not
  // a normal exit.
  int result_code_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<MainJobPageLoad> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_MAIN_JOB_PAGE_LOAD_H_
