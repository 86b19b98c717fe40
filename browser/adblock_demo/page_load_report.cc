/*
 * Records what a tab loads and prints a line per request with its verdict and deciding rule, then
 * totals, navigation decisions and figures per document. Observer calls fill the lists until
 * OnSettled sets stopped_, after which no entry is added. From there the steps form a chain: late
 * errors are fetched from the main document, AskNextRule and OnRule take turns over the entries,
 * and Write prints everything and runs `done_`. All of it stays on one sequence except the rule
 * lookup, which is posted to the ad block service's task runner and answers through a weak
 * pointer.
 */
#include "browser/adblock_demo/page_load_report.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/content/browser/domain_block_tab_state.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"

namespace talvex_demo {
namespace {

// On the service's sequence.
std::optional<std::string> DecidingRuleOnAdBlockSequence(
    talvex_shields::AdBlockService::RequestChecker checker, GURL url,
    content::ResourceType resource_type, std::string tab_host, GURL canonical_url) {
  // The URL as loaded is tried first, and its rule wins. The canonical URL is a second try, made
  // only when the first found nothing and the host has an alias.
  std::optional<std::string> rule = checker.DecidingRuleForDebugging(
      {.url = url, .resource_type = resource_type, .tab_host = tab_host});
  if (rule || canonical_url.is_empty()) {
    return rule;
  }
  return checker.DecidingRuleForDebugging(
      {.url = canonical_url, .resource_type = resource_type, .tab_host = tab_host});
}

// `url` under its host's canonical name; empty when the host is no alias.
GURL CanonicalURLOf(const GURL& url, const std::string& canonical_name) {
  if (canonical_name.empty()) {
    return GURL();
  }
  // Only the host changes: a.example/p.js?x=1 with the name t.example becomes t.example/p.js?x=1
  // under the same scheme. Replacements keeps a view of the string, so canonical_name has to
  // outlive the call below.
  GURL::Replacements replacements;
  replacements.SetHostStr(canonical_name);
  return url.ReplaceComponents(replacements);
}

// The load type a Fetch destination stands for (the first that has it).
content::ResourceType ResourceTypeOfDestination(int32_t destination) {
  using content::ResourceType;
  // Inverts RequestDestinationForResourceType by trying candidates, so the order decides when two
  // types share a destination. One that matches none ends as kSubResource, printed as "other".
  for (ResourceType type :
       {ResourceType::kScript, ResourceType::kImage, ResourceType::kStylesheet,
        ResourceType::kSubFrame, ResourceType::kFontResource, ResourceType::kObject,
        ResourceType::kMedia, ResourceType::kXhr}) {
    if (static_cast<int32_t>(content::RequestDestinationForResourceType(type)) == destination) {
      return type;
    }
  }
  return ResourceType::kSubResource;
}

}  // namespace

// The order of the tests matters. A URL in blocked_ads may have been cancelled or answered with a
// substitute, and only the net error tells the two apart, so errors are settled first and
// membership is read as a redirect only for a load that succeeded.
LoadVerdict VerdictOf(const content::ResourceLoadInfo& info, const std::set<GURL>& blocked_ads) {
  if (info.net_error == net::ERR_BLOCKED_BY_CLIENT) {
    return LoadVerdict::kBlocked;
  }
  if (info.net_error != net::OK) {
    return LoadVerdict::kFailed;
  }
  // A success the shields blocked was answered by a built-in resource.
  if (blocked_ads.count(info.original_url) || blocked_ads.count(info.final_url)) {
    return LoadVerdict::kRedirected;
  }
  // One hop made by the embedder is enough, even when neither URL is in blocked_ads. Redirects
  // sent by servers leave the load allowed.
  for (const content::ResourceLoadInfo::Redirect& redirect : info.redirects) {
    if (redirect.by_embedder) {
      return LoadVerdict::kRedirected;
    }
  }
  return LoadVerdict::kAllowed;
}

std::string ResourceTypeName(content::ResourceType type) {
  using content::ResourceType;
  // With no default label, the compiler can warn when an enumerator is added and not handled. The
  // return after the switch covers values outside the enum.
  switch (type) {
    case ResourceType::kMainFrame: return "main_frame";
    case ResourceType::kSubFrame: return "sub_frame";
    case ResourceType::kStylesheet: return "stylesheet";
    case ResourceType::kScript: return "script";
    case ResourceType::kImage: return "image";
    case ResourceType::kFontResource: return "font";
    case ResourceType::kObject: return "object";
    case ResourceType::kMedia: return "media";
    case ResourceType::kFavicon: return "image";
    case ResourceType::kXhr: return "xhr";
    case ResourceType::kPing: return "ping";
    case ResourceType::kSubResource:
    case ResourceType::kPrefetch:
      return "other";
  }
  return "other";
}

PageLoadReport::PageLoadReport(content::WebContents* web_contents,
                               talvex_shields::AdBlockService* service, std::ostream& out,
                               base::OnceCallback<void(Counts)> done)
    : content::WebContentsObserver(web_contents),
      service_(service),
      out_(out),
      done_(std::move(done)) {}

PageLoadReport::~PageLoadReport() {
  // Pairs with the AddObserver in ObserveSafeBrowsing, so the manager does not keep a pointer to a
  // destroyed report.
  if (safe_browsing_) {
    safe_browsing_->RemoveObserver(this);
  }
}

void PageLoadReport::ObserveSafeBrowsing(talvex_safe_browsing::UIManager* ui_manager) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A null manager leaves the report without verdicts, and a second call is ignored. There is thus
  // at most one registration for the destructor to undo.
  if (!ui_manager || safe_browsing_) {
    return;
  }
  safe_browsing_ = ui_manager;
  safe_browsing_->AddObserver(this);
}

void PageLoadReport::OnSafeBrowsingHit(const talvex_safe_browsing::UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Hits of other tabs can arrive here as well and are dropped.
  if (talvex_safe_browsing::GetWebContentsForResource(resource) != web_contents()) {
    return;
  }
  // Stored before the checks below, so that Write can also show a verdict for the page itself or
  // for a load that already has an entry. A later hit on the same URL replaces the text.
  safe_browsing_verdicts_[resource.url] =
      talvex_safe_browsing::ThreatTypeName(resource.threat_type) + " (" +
      talvex_safe_browsing::ThreatSourceName(resource.threat_source) + ")";
  // A sub-resource the renderer's own check stopped never went out; the
  // page may be replaced by the warning before the renderer says so, so
  // the verdict itself stands for the load.
  if (stopped_ || !resource.is_subresource) {
    return;
  }
  // The load may have been reported before the hit; a second entry would count one request twice.
  for (const Entry& entry : entries_) {
    if (entry.info.original_url == resource.url || entry.info.final_url == resource.url) {
      return;
    }
  }
  Entry entry;
  // No request id is known here. The largest value sorts the entry behind the loads that have one,
  // and the stable sort keeps several of these in order of arrival.
  entry.info.request_id = std::numeric_limits<int64_t>::max();
  entry.info.original_url = entry.info.final_url = resource.url;
  entry.info.resource_type = ResourceTypeOfDestination(resource.request_destination);
  entry.info.net_error = net::ERR_BLOCKED_BY_CLIENT;
  entry.verdict = LoadVerdict::kBlocked;
  entries_.push_back(std::move(entry));
}

void PageLoadReport::ResourceLoadComplete(content::RenderFrameHost*,
                                          const content::ResourceLoadInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  // Told by the renderer after its check's verdict stood for it already.
  if (info.net_error == net::ERR_BLOCKED_BY_CLIENT && safe_browsing_verdicts_.count(info.original_url)) {
    // The counterpart of the check in OnSafeBrowsingHit: whichever call comes first adds the entry
    // and the other finds it, so the request is counted once.
    for (const Entry& entry : entries_) {
      if (entry.info.original_url == info.original_url &&
          entry.info.net_error == net::ERR_BLOCKED_BY_CLIENT) {
        return;
      }
    }
  }
  Entry entry;
  entry.info = info;
  // Without a tab helper the set is empty, and the verdict rests on the net error and the
  // redirects alone.
  const ZelkoShieldsTabHelper* shields = ZelkoShieldsTabHelper::FromWebContents(web_contents());
  entry.verdict = VerdictOf(info, shields ? shields->BlockedAds() : std::set<GURL>());
  const network::HostResolution resolution = web_contents()
                                                 ->GetBrowserContext()
                                                 ->GetDefaultStoragePartition()
                                                 ->host_resolver()
                                                 .Resolve(info.original_url.HostNoBrackets());
  // The first alias serves as the canonical name. With no alias the name stays empty,
  // CanonicalURLOf then returns an empty URL, and the second rule lookup is skipped.
  if (!resolution.dns_aliases.empty()) {
    entry.canonical_name = resolution.dns_aliases.front();
  }
  entries_.push_back(std::move(entry));
}

std::string DescribeThrottleDecisions(const std::vector<NavigationDecisions>& navigations) {
  std::string out;
  for (size_t i = 0; i < navigations.size(); ++i) {
    const NavigationDecisions& navigation = navigations[i];
    out += "navigation: " + navigation.url.spec() + "\n";
    // One line per throttle, in the order they were asked: its one
    // answer that was not proceed, else proceed.
    std::vector<const content::ThrottleDecision*> lines;
    // A throttle can be asked several times in one navigation. If A proceeds, B proceeds and A
    // then cancels, the lines are A with the cancel and B with proceed: the place comes from the
    // first answer, the content from the last one that was not proceed.
    for (const content::ThrottleDecision& decision : navigation.decisions) {
      auto same = std::find_if(lines.begin(), lines.end(),
                               [&decision](const content::ThrottleDecision* line) {
                                 return line->throttle == decision.throttle;
                               });
      if (same == lines.end()) {
        lines.push_back(&decision);
      } else if (decision.action != content::NavigationThrottle::PROCEED) {
        *same = &decision;
      }
    }
    for (const content::ThrottleDecision* decision : lines) {
      out += "  " + decision->throttle + ": ";
      if (decision->action == content::NavigationThrottle::PROCEED) {
        out += "proceed";
      } else if (!navigation.committed && i + 1 < navigations.size()) {
        // A navigation that did not commit and has a successor is read as replaced by it, so the
        // next URL is named. The last navigation, or one that committed, falls to the branch below
        // and shows its net error.
        out += "skipped to " + navigations[i + 1].url.spec();
      } else {
        out += "blocked by " + decision->throttle + " (" +
               net::ErrorToString(decision->net_error) + ")";
      }
      out += "\n";
    }
  }
  return out;
}

void PageLoadReport::DidFinishNavigation(content::NavigationHandle* handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!handle->IsInPrimaryMainFrame()) {
    return;
  }
  // The values are copied because the handle does not outlive the navigation. The front of the
  // redirect chain is the URL first asked for, before any server redirect.
  NavigationDecisions navigation;
  navigation.url = handle->GetRedirectChain().front();
  navigation.decisions = handle->GetThrottleDecisions();
  navigation.committed = handle->HasCommitted();
  navigation.error_page = handle->IsErrorPage();
  navigation.net_error = handle->GetNetErrorCode();
  navigations_.push_back(std::move(navigation));
}

void PageLoadReport::SetSettleTime(base::TimeDelta settle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Read when loading stops, so a wait already running keeps its old length.
  settle_ = settle;
}

void PageLoadReport::DidStopLoading() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  // Zero or a negative time settles at once. With 3 seconds, stops at 0 and 2 seconds settle at 5,
  // and loads that complete during the wait are still recorded, as stopped_ is not yet set.
  if (!settle_.is_positive()) {
    OnSettled();
    return;
  }
  // A later stop (the page loaded again meanwhile) starts the wait over.
  settle_timer_.Start(FROM_HERE, settle_,
                      base::BindOnce(&PageLoadReport::OnSettled, weak_factory_.GetWeakPtr()));
}

void PageLoadReport::StopNow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Ends a running wait early. It also works before the page has stopped loading, and does nothing
  // more once the report has settled.
  settle_timer_.Stop();
  OnSettled();
}

void PageLoadReport::OnSettled() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (stopped_) {
    return;
  }
  // From here entries_ keeps its size, and after the sort its order as well. The rule lookups
  // depend on this, because next_rule_ is an index into it across asynchronous calls.
  stopped_ = true;
  // In the order the page asked for them.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.info.request_id < b.info.request_id;
  });
  // Taken once, so each lookup is made for the same host even if the tab moves on meanwhile.
  tab_host_ = web_contents()->GetLastCommittedURL().host();
  content::RenderFrameHost* main_frame = web_contents()->GetPrimaryMainFrame();
  // With no main document there is nobody to ask, so the chain continues directly with no errors
  // to add.
  if (!has_main_document_ || !main_frame) {
    OnErrorsSinceLoadReport(0, {});
    return;
  }
  // A renderer that never answers (or goes) leaves the figures as loaded.
  errors_timer_.Start(FROM_HERE, base::Seconds(2),
                      base::BindOnce(&PageLoadReport::OnErrorsSinceLoadReport,
                                     weak_factory_.GetWeakPtr(), -1, std::vector<std::string>()));
  main_frame->RequestErrorsSinceLoadReport(base::BindOnce(
      &PageLoadReport::OnErrorsSinceLoadReport, weak_factory_.GetWeakPtr()));
}

void PageLoadReport::OnErrorsSinceLoadReport(int uncaught_errors,
                                             std::vector<std::string> console_errors) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The timeout and the renderer's reply race, and only the first may go on. A second pass would
  // start another round of rule lookups and disturb next_rule_.
  if (errors_heard_) {
    return;
  }
  errors_heard_ = true;
  errors_timer_.Stop();
  // The timer passes -1, which means no answer and leaves the recorded figures alone; 0 is a real
  // answer.
  if (has_main_document_ && uncaught_errors >= 0) {
    // The front element is the main frame's document because DocumentLoadedInFrame inserts it
    // there.
    content::DocumentLoadReport& main_document = documents_.front();
    // The larger figure is kept, not the sum: 2 recorded at load and 5 reported now give 5. A
    // counter not there yet starts at 0.
    main_document.counters["uncaught_errors"] =
        std::max(main_document.counters["uncaught_errors"], uncaught_errors);
    for (std::string& error : console_errors) {
      main_document.console_errors.push_back(std::move(error));
    }
  }
  AskNextRule();
}

void PageLoadReport::AskNextRule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The page's own document is not matched against the lists.
  while (next_rule_ < entries_.size() &&
         entries_[next_rule_].info.resource_type == content::ResourceType::kMainFrame) {
    ++next_rule_;
  }
  // Reached after the last entry, or right away when there is no service; the report is then
  // written without rules.
  if (next_rule_ == entries_.size() || !service_) {
    Write();
    return;
  }
  // One lookup is in flight at a time, and next_rule_ stays on its entry until OnRule stores the
  // answer. The final URL is matched, so after a redirect the rule shown is the one for the
  // address that was loaded last.
  const Entry& entry = entries_[next_rule_];
  // The engines answer on their own sequence.
  service_->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&DecidingRuleOnAdBlockSequence, service_->request_checker(),
                     entry.info.final_url, entry.info.resource_type, tab_host_,
                     CanonicalURLOf(entry.info.final_url, entry.canonical_name)),
      base::BindOnce(&PageLoadReport::OnRule, weak_factory_.GetWeakPtr()));
}

void PageLoadReport::OnRule(std::optional<std::string> rule) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty answer is stored too, and Write then leaves the rule column out.
  entries_[next_rule_].rule = std::move(rule);
  ++next_rule_;
  AskNextRule();
}

void PageLoadReport::DocumentLoadedInFrame(content::RenderFrameHost* frame,
                                           const content::DocumentLoadReport& report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (frame->IsInPrimaryMainFrame()) {
    has_main_document_ = true;
    // Documents can finish in any order: child A, child B, then the main frame gives main, A, B. A
    // main document that loads later goes in front of the earlier one.
    documents_.insert(documents_.begin(), report);
  } else {
    documents_.push_back(report);
  }
}

void PageLoadReport::Write() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Counts counts;
  for (const Entry& entry : entries_) {
    const content::ResourceLoadInfo& info = entry.info;
    // The page's own load gets a "page:" line and stays out of the request counts.
    if (info.resource_type == content::ResourceType::kMainFrame) {
      out_ << "page: " << info.original_url.spec();
      if (info.net_error != net::OK) {
        out_ << " failed (" << net::ErrorToString(info.net_error) << ")";
      } else {
        out_ << " (HTTP " << info.http_status_code << ")";
      }
      if (auto verdict = safe_browsing_verdicts_.find(info.original_url);
          verdict != safe_browsing_verdicts_.end()) {
        out_ << "\tsafe browsing: " << verdict->second;
      }
      out_ << "\n";
      continue;
    }
    ++counts.requests;
    // A hit may have been recorded under the URL asked for or the one reached after redirects, so
    // both are tried.
    auto safe_browsing = safe_browsing_verdicts_.find(info.original_url);
    if (safe_browsing == safe_browsing_verdicts_.end()) {
      safe_browsing = safe_browsing_verdicts_.find(info.final_url);
    }
    // A verdict alone does not mean the load was stopped. If it succeeded, it keeps its own
    // verdict and the hit is only mentioned at the end of the line; if it ended with any net
    // error, even one stored as kFailed, it counts as blocked.
    const bool stopped_by_safe_browsing =
        safe_browsing != safe_browsing_verdicts_.end() && info.net_error != net::OK;
    switch (stopped_by_safe_browsing ? LoadVerdict::kBlocked : entry.verdict) {
      case LoadVerdict::kAllowed:
        out_ << "allowed";
        break;
      case LoadVerdict::kBlocked:
        out_ << "blocked";
        ++counts.blocked;
        break;
      case LoadVerdict::kRedirected:
        out_ << "redirected";
        // Redirected loads count in both totals: 3 blocked and 2 redirected out of 10 print as
        // "blocked 5 of 10 requests (2 redirected)".
        ++counts.blocked;
        ++counts.redirected;
        break;
      case LoadVerdict::kFailed:
        out_ << "failed (" << net::ErrorToString(info.net_error) << ")";
        break;
    }
    out_ << "\t" << ResourceTypeName(info.resource_type) << "\t" << info.original_url.spec();
    if (info.final_url != info.original_url) {
      out_ << " -> " << info.final_url.spec();
    }
    if (info.was_cached) {
      out_ << "\tfrom cache";
    }
    if (!entry.canonical_name.empty()) {
      out_ << "\tcanonical name: " << entry.canonical_name;
    }
    if (entry.rule) {
      out_ << "\trule: " << *entry.rule;
    }
    if (safe_browsing != safe_browsing_verdicts_.end()) {
      out_ << "\tsafe browsing: " << safe_browsing->second;
    }
    out_ << "\n";
  }
  if (!navigations_.empty()) {
    // The latest navigation decides, so an earlier failure that was followed by a successful load
    // is not passed on.
    counts.page_error = navigations_.back().net_error;
  }
  out_ << "blocked " << counts.blocked << " of " << counts.requests << " requests ("
       << counts.redirected << " redirected)\n";
  out_ << DescribeThrottleDecisions(navigations_);
  // A domain a blocking rule names shows its block page with aggressive
  // blocking only; with standard blocking it loads apart.
  if (const auto* domain_block =
          talvex_shields::DomainBlockTabState::FromWebContents(web_contents());
      domain_block && domain_block->has_token()) {
    out_ << "domain block: a blocking rule names " << tab_host_
         << ": the page loads with first-party ephemeral storage (standard blocking; aggressive "
            "blocking shows the block page instead)\n";
  }
  // What each document did in the renderer, main frame first.
  for (const content::DocumentLoadReport& document : documents_) {
    // Uses find because the document is const here and operator[] would insert. A counter the
    // renderer did not send prints as 0.
    auto counter = [&document](const char* name) {
      auto it = document.counters.find(name);
      return it == document.counters.end() ? 0 : it->second;
    };
    out_ << "document: " << document.url.spec() << "\tscripts run " << document.scripts_run
         << ", scripts blocked " << document.scripts_blocked << ", scripts failed "
         << document.scripts_failed << ", elements hidden by cosmetic rules "
         << document.elements_hidden << ", scriptlets injected "
         << counter("scriptlets_injected") << ", uncaught errors " << counter("uncaught_errors")
         << "\n";
    for (const std::string& error : document.console_errors) {
      out_ << "  console error: " << error << "\n";
    }
  }
  // Flushed before the callback, so the whole report is out whatever the callback does next. No
  // member is used after it has run.
  out_.flush();
  if (done_) {
    std::move(done_).Run(counts);
  }
}

}  // namespace talvex_demo
