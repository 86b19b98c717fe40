#include "browser/adblock_demo/main_job_page_load.h"

#include <string_view>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/adblock_demo/demo_page_server.h"
#include "browser/adblock_demo/filter_list_files_provider.h"
#include "browser/adblock_demo/safe_browsing_demo.h"
#include "browser/safe_browsing/safe_browsing_content_client_parts.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "browser/adblock_demo/fingerprint_check.h"
#include "browser/adblock_demo/fingerprint_page.h"
#include "browser/adblock_demo/page_graph_out.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "redoze/browser/common/durezevi_switches.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/lifetime/keep_alive_registry.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "browser/zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/result_codes.h"
#include "net/base/net_errors.h"

namespace talvex_demo {
namespace {

constexpr std::string_view kFilterListSwitch = "--filter-list=";
constexpr char kPackage[] = "webext-ublock-origin-firefox";

}  // namespace

MainJobPageOptions::MainJobPageOptions() = default;
MainJobPageOptions::MainJobPageOptions(const MainJobPageOptions&) = default;
MainJobPageOptions::~MainJobPageOptions() = default;

std::optional<MainJobPageOptions> MainJobPageOptionsFromCommandLine(
    const base::CommandLine& command_line) {
  MainJobPageOptions options;
  // The switch may be given more than once: read every occurrence.
  for (const std::string& arg : command_line.argv()) {
    if (arg.starts_with(kFilterListSwitch) && arg.size() > kFilterListSwitch.size()) {
      options.filter_lists.emplace_back(arg.substr(kFilterListSwitch.size()));
    }
  }
  for (const std::string& arg : command_line.GetArgs()) {
    GURL url(arg);
    if (!options.url && url.is_valid() && url.has_host()) {
      options.url = url;
    } else {
      options.refused_arguments.push_back(arg);
    }
  }
  options.fingerprint_check = command_line.HasSwitch(FingerprintCheck::kSwitch);
  options.fingerprint_second_host = command_line.GetSwitchValueASCII(FingerprintCheck::kSwitch);
  options.page_graph_out = command_line.GetSwitchValuePath(PageGraphOut::kSwitch);
  if (command_line.HasSwitch(PageGraphOut::kNodeReportSwitch)) {
    const std::string value = command_line.GetSwitchValueASCII(PageGraphOut::kNodeReportSwitch);
    int node_id = 0;
    if (base::StringToInt(value, &node_id)) {
      options.page_graph_node_report = node_id;
    } else {
      LOG(WARNING) << "MainJobPageLoad: --" << PageGraphOut::kNodeReportSwitch << "=\"" << value
                   << "\" is not a DOM node id; no node report";
    }
  }
  if (command_line.HasSwitch(MainJobPageOptions::kPageLoadTimeoutSwitch)) {
    const std::string value =
        command_line.GetSwitchValueASCII(MainJobPageOptions::kPageLoadTimeoutSwitch);
    int seconds = 0;
    if (base::StringToInt(value, &seconds) && seconds > 0 && seconds <= 24 * 60 * 60) {
      options.page_load_timeout = base::Seconds(seconds);
    } else {
      LOG(WARNING) << "MainJobPageLoad: --" << MainJobPageOptions::kPageLoadTimeoutSwitch << "=\""
                   << value << "\" is not a number of seconds from 1 to 86400; the bound stays "
                   << options.page_load_timeout.InSeconds() << " s";
    }
  }
  if (command_line.HasSwitch(MainJobPageOptions::kPageSettleSwitch)) {
    const std::string value =
        command_line.GetSwitchValueASCII(MainJobPageOptions::kPageSettleSwitch);
    int milliseconds = -1;
    if (base::StringToInt(value, &milliseconds) && milliseconds >= 0 &&
        milliseconds <= MainJobPageOptions::kMaxPageSettleTime.InMilliseconds()) {
      options.page_settle_time = base::Milliseconds(milliseconds);
    } else {
      LOG(WARNING) << "MainJobPageLoad: --" << MainJobPageOptions::kPageSettleSwitch << "=\""
                   << value << "\" is not a number of milliseconds from 0 to "
                   << MainJobPageOptions::kMaxPageSettleTime.InMilliseconds()
                   << "; the page settles for "
                   << options.page_settle_time.InMilliseconds() << " ms";
    }
  }
  // A headless run with nothing to load stays up; one given an argument it
  // cannot load still runs, to refuse it.
  if (command_line.HasSwitch(switches::kHeadless) && !options.url &&
      options.filter_lists.empty() && !options.fingerprint_check &&
      options.refused_arguments.empty()) {
    return std::nullopt;
  }
  return options;
}

MainJobPageLoad::MainJobPageLoad(std::ostream& out) : out_(out) {}

MainJobPageLoad::~MainJobPageLoad() = default;

void MainJobPageLoad::PostProfileInit(Profile* profile, bool is_initial_profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_initial_profile) {
    profile_ = profile;
  }
}

void MainJobPageLoad::PreMainMessageLoopRun() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  options_ = MainJobPageOptionsFromCommandLine(*base::CommandLine::ForCurrentProcess());
  if (!options_ || !profile_ || !g_zelko_browser_process) {
    return;
  }
  keep_alive_ = std::make_unique<ScopedKeepAlive>(KeepAliveOrigin::kCommandLinePage);
  // A mistyped address must not quietly load something else (the bundled
  // page, or the first of several): nothing is loaded, and the run fails.
  if (!options_->refused_arguments.empty()) {
    for (const std::string& refused : options_->refused_arguments) {
      GURL url(refused);
      out_ << "argument refused: \"" << refused << "\" "
           << (url.is_valid() && url.has_host() ? "is a second page (the main job loads one)"
                                                : "is not a URL")
           << "; nothing is loaded\n";
      LOG(ERROR) << "MainJobPageLoad: \"" << refused << "\" cannot be loaded; stopping";
    }
    result_code_ = content::RESULT_CODE_UNSUPPORTED_PARAM;
    FinishOnceEnginesAreBuilt();
    return;
  }
  std::vector<base::FilePath> lists = options_->filter_lists;
  if (lists.empty()) {
    lists = PackagedFilterLists();
    if (lists.empty()) {
      LOG(ERROR) << "MainJobPageLoad: EasyList and EasyPrivacy not found: install " << kPackage
                 << " or pass --filter-list=<path>";
      result_code_ = content::RESULT_CODE_MISSING_DATA;
      FinishOnceEnginesAreBuilt();
      return;
    }
  }
  for (const base::FilePath& path : lists) {
    out_ << "filter list: " << path.value() << "\n";
  }
  // The report names the filter behind each decision.
  talvex_shields::AdBlockService* service = g_zelko_browser_process->GetAdBlockService();
  service->set_keep_filter_texts_for_debugging(true);
  lists_ = std::make_unique<FilterListFilesProvider>(service->filters_provider_manager(),
                                                     std::move(lists),
                                                     talvex_shields::EngineRole::kDefault);
  lists_->Load(base::BindOnce(&MainJobPageLoad::OnListsRead, weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::OnListsRead(std::vector<std::string> errors) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::string& error : errors) {
    LOG(ERROR) << "MainJobPageLoad: filter list " << error;
  }
  if (!errors.empty()) {
    result_code_ = content::RESULT_CODE_MISSING_DATA;
    FinishOnceEnginesAreBuilt();
    return;
  }
  g_zelko_browser_process->GetAdBlockService()->RunWhenEnginesBuilt(
      base::BindOnce(&MainJobPageLoad::OnEnginesBuilt, weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::OnEnginesBuilt() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  GURL url;
  if (options_->url) {
    url = *options_->url;
  } else {
    server_ = std::make_unique<DemoPageServer>();
    if (!server_->Start()) {
      LOG(ERROR) << "MainJobPageLoad: the demo page's server cannot start";
      result_code_ = content::RESULT_CODE_KILLED;
      FinishOnceEnginesAreBuilt();
      return;
    }
    // Every host of the bundled page is the loopback server.
    for (size_t i = 0; i < kDemoPageHostCount; ++i) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(kDemoPageHosts[i],
                                                                  "127.0.0.1");
    }
    for (size_t i = 0; i < kDemoPageAliasCount; ++i) {
      content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
      partition->AddHostCanonicalNameRule(kDemoPageAliases[i].host,
                                          kDemoPageAliases[i].canonical_name);
      partition->AddHostResolverRule(kDemoPageAliases[i].canonical_name, "127.0.0.1");
    }
    url = server_->page_url();
    // The local threat lists come from the loopback stand-in first.
    safe_browsing_ = std::make_unique<SafeBrowsingDemo>(out_);
    safe_browsing_->FetchLists(
        base::BindOnce(&MainJobPageLoad::LoadPage, weak_factory_.GetWeakPtr(), url));
    return;
  }
  LoadPage(url);
}

void MainJobPageLoad::LoadPage(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  web_contents_ = content::WebContents::Create(content::WebContents::CreateParams(profile_));
  // The job's one tab is the page the user is shown: in the foreground
  // (its documents are visible, not a background tab's).
  web_contents_->WasShown();
  TabHelpers::AttachTabHelpers(web_contents_.get());
  report_ = std::make_unique<PageLoadReport>(
      web_contents_.get(), g_zelko_browser_process->GetAdBlockService(), out_,
      base::BindOnce(&MainJobPageLoad::OnReportWritten, weak_factory_.GetWeakPtr()));
  report_->SetSettleTime(options_->page_settle_time);
  if (safe_browsing::TalvexSafeBrowsingService* service =
          safe_browsing::GetTalvexSafeBrowsingService()) {
    report_->ObserveSafeBrowsing(service->ui_manager());
  }
  VLOG(1) << "MainJobPageLoad: loading " << url.spec();
  page_load_timer_.Start(FROM_HERE, options_->page_load_timeout,
                         base::BindOnce(&MainJobPageLoad::OnPageLoadTimeout,
                                        weak_factory_.GetWeakPtr()));
  web_contents_->GetController().LoadURL(url);
}

void MainJobPageLoad::OnPageLoadTimeout() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (report_->settling()) {
    // The page did load; only its settle time outlasted the bound.
    report_->StopNow();
    return;
  }
  const int64_t seconds = options_->page_load_timeout.InSeconds();
  const GURL& url = web_contents_->GetVisibleURL();
  out_ << "page load: stopped after " << seconds << " s: " << url.spec()
       << " had not finished loading (--" << MainJobPageOptions::kPageLoadTimeoutSwitch
       << "=<seconds> sets the bound); what had loaded by then:\n";
  LOG(ERROR) << "MainJobPageLoad: the page had not finished loading after " << seconds
             << " s; stopping";
  page_load_timed_out_ = true;
  result_code_ = content::RESULT_CODE_HUNG;
  // The report tells what had completed, as if loading had stopped.
  report_->StopNow();
}

void MainJobPageLoad::OnReportWritten(PageLoadReport::Counts counts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(1) << "MainJobPageLoad: " << counts.blocked << " of " << counts.requests
          << " requests blocked";
  page_load_timer_.Stop();
  if (counts.page_error != net::OK && !page_load_timed_out_) {
    // A page that did not load is a failed run; the rest of the job (graphs,
    // safe browsing, the fingerprint check) still runs and reports.
    out_ << "page load: failed (" << net::ErrorToString(counts.page_error) << ")\n";
    LOG(ERROR) << "MainJobPageLoad: the page did not load: "
               << net::ErrorToString(counts.page_error);
    result_code_ = content::RESULT_CODE_PAGE_LOAD_FAILED;
  }
  if (page_load_timed_out_) {
    // The rest of the job needs a page that loaded.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&MainJobPageLoad::Finish, weak_factory_.GetWeakPtr()));
    return;
  }
  // Called from inside the tab's observers: the tab goes from a task.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&MainJobPageLoad::WritePageGraphs, weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::WritePageGraphs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (options_->page_graph_out.empty() || !web_contents_) {
    RunSafeBrowsing();
    return;
  }
  page_graph_out_ = std::make_unique<PageGraphOut>(options_->page_graph_out,
                                                   options_->page_graph_node_report, out_);
  page_graph_out_->Write(web_contents_.get(), base::BindOnce(&MainJobPageLoad::RunSafeBrowsing,
                                                             weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::RunSafeBrowsing() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!safe_browsing_ || !server_) {
    RunFingerprintCheck();
    return;
  }
  safe_browsing_->Run(profile_, g_zelko_browser_process->GetAdBlockService(),
                      server_->safe_browsing_page_url(), server_->malware_page_url(),
                      base::BindOnce(&MainJobPageLoad::RunFingerprintCheck,
                                     weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::RunFingerprintCheck() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!options_->fingerprint_check) {
    Finish();
    return;
  }
  GURL site_a, site_b;
  if (options_->url) {
    // The given page, on its own host and on the named second one.
    const GURL second(std::string(options_->url->scheme()) + "://" +
                      options_->fingerprint_second_host + "/");
    if (options_->fingerprint_second_host.empty() || !second.is_valid() ||
        second.host() != options_->fingerprint_second_host) {
      out_ << "fingerprint: --" << FingerprintCheck::kSwitch
           << "=<host> names the second site of the given page; \""
           << options_->fingerprint_second_host << "\" is no host\n";
      Finish();
      return;
    }
    GURL::Replacements other_host;
    other_host.SetHostStr(options_->fingerprint_second_host);
    site_a = *options_->url;
    site_b = site_a.ReplaceComponents(other_host);
  } else if (server_) {
    // Two sites of the bundled page's server.
    const GURL page = server_->page_url();
    GURL::Replacements other_host;
    // A third-party host of the bundled page, a site of its own.
    other_host.SetHostStr("widgets.comments.test");
    GURL::Replacements path;
    path.SetPathStr(kFingerprintPagePath);
    site_a = page.ReplaceComponents(path);
    site_b = site_a.ReplaceComponents(other_host);
    // The private window reaches the same server.
    Profile* incognito = profile_->GetPrimaryOTRProfile(true);
    for (const GURL& site : {site_a, site_b}) {
      incognito->GetDefaultStoragePartition()->AddHostResolverRule(site.host(), "127.0.0.1");
    }
  } else {
    Finish();
    return;
  }
  fingerprint_check_ = std::make_unique<FingerprintCheck>(profile_, site_a, site_b, out_);
  fingerprint_check_->Run(base::BindOnce(&MainJobPageLoad::Finish, weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::FinishOnceEnginesAreBuilt() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Start-up's own list loads may still be building: the browser does not
  // quit in the middle of them.
  g_zelko_browser_process->GetAdBlockService()->RunWhenEnginesBuilt(
      base::BindOnce(&MainJobPageLoad::Finish, weak_factory_.GetWeakPtr()));
}

void MainJobPageLoad::Finish() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  page_load_timer_.Stop();
  report_.reset();
  // Where the tab ended up once its page settled (its script may have moved
  // it on without loading), as its window would show it.
  if (web_contents_) {
    content::NavigationController& history = web_contents_->GetController();
    const content::NavigationEntry* shown = history.GetVisibleEntry();
    out_ << "tab: " << (shown ? shown->GetVirtualURL().spec() : std::string()) << " \""
         << base::UTF16ToUTF8(web_contents_->GetTitle()) << "\" (" << history.GetEntryCount()
         << (history.GetEntryCount() == 1 ? " history entry" : " history entries") << ")\n";
  }
  if (const ZelkoShieldsTabHelper* shields =
          web_contents_ ? ZelkoShieldsTabHelper::FromWebContents(web_contents_.get()) : nullptr) {
    out_ << "shields blocked in the tab: " << shields->GetTotalBlockedCount() << "\n";
  }
  if (profile_ && web_contents_) {
    // The profile's running totals, as the preferences hold them.
    for (const char* key : {kAdsBlockedStatPref, kTrackersBlockedStatPref,
                            kJavascriptBlockedStatPref, kHttpsUpgradesStatPref,
                            kFingerprintingBlockedStatPref}) {
      out_ << key << ": " << profile_->GetPrefs()->GetUint64(key) << "\n";
    }
  }
  // Closing the tab records the page's predicted saving.
  const bool had_tab = web_contents_ != nullptr;
  const uint64_t saved_before = profile_->GetPrefs()->GetUint64(
      zelko_perf_predictor::kBandwidthSavedBytesPref);
  web_contents_.reset();
  if (had_tab) {
    const uint64_t saved = profile_->GetPrefs()->GetUint64(
        zelko_perf_predictor::kBandwidthSavedBytesPref);
    out_ << "bandwidth saved (predicted): " << saved - saved_before << " bytes on this page, "
         << saved << " in all\n";
  }
  if (server_) {
    for (const std::string& value : server_->accept_languages_seen()) {
      out_ << "Accept-Language sent: " << (value.empty() ? "(none)" : value) << "\n";
    }
  }
  safe_browsing_.reset();
  server_.reset();
  out_.flush();
  // Headless runs stay up until told to quit: this is the telling. Posted,
  // since the main loop may not be running yet.
  // A page that could not be loaded is a failed run, not a normal exit.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, result_code_ == content::RESULT_CODE_NORMAL_EXIT
                     ? base::BindOnce(&durezevi::AttemptExit)
                     : base::BindOnce(&durezevi::AttemptExitWithResultCode, result_code_));
  keep_alive_.reset();
}

void MainJobPageLoad::PostMainMessageLoopRun() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Told to quit while the page was loading: the tab goes before the
  // profile does.
  weak_factory_.InvalidateWeakPtrs();
  page_load_timer_.Stop();
  fingerprint_check_.reset();
  page_graph_out_.reset();
  report_.reset();
  web_contents_.reset();
  safe_browsing_.reset();
  server_.reset();
  // The provider is registered with the ad-block service, which goes
  // before the extra parts do.
  lists_.reset();
  keep_alive_.reset();
}

}  // namespace talvex_demo
