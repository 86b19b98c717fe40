/*
 * Checks the URLs of one request, the first one and then its redirects, strictly one after
 * another. CheckUrl queues a URL, ProcessUrlsAndMaybeDeleteSelf starts a check for the one at
 * current_index_, OnMechanismFinished receives the result, and ActOnVerdict lets the URL go on,
 * shows a warning or refuses it. state_ holds later URLs back while a check or warning is open. An
 * answer may make the owner destroy the checker, so AnswerCurrentUrl reports whether it survived,
 * and code that goes on afterwards must test that.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_url_checker_impl.h"

#include <utility>

#include "base/logging.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"
#include "components/talvex_safe_browsing/core/browser/utils/url_scheme_histogram.h"

namespace talvex_safe_browsing {
namespace {

struct TestUrl {
  const char* spec;
  SBThreatType threat_type;
};

// Answered without a lookup, so that the warning pages can be tried.
constexpr TestUrl kTestUrls[] = {
    {"redoze://safe-browsing/match?type=malware", SB_THREAT_TYPE_URL_MALWARE},
    {"redoze://safe-browsing/match?type=phishing", SB_THREAT_TYPE_URL_PHISHING},
    {"redoze://safe-browsing/match?type=unwanted", SB_THREAT_TYPE_URL_UNWANTED},
    {"redoze://safe-browsing/match?type=billing", SB_THREAT_TYPE_BILLING},
    // Shown as a malware warning: the web3-scam page is not the test's.
    {"redoze://safe-browsing/match?type=scamWeb3", SB_THREAT_TYPE_URL_MALWARE},
};

// The three frame destinations share one rule: full-URL lookups need full_url_lookups_for_frames,
// and a warning marks them as subframes.
bool IsFrameDestination(int32_t destination) {
  return destination == kDestinationFrame || destination == kDestinationIFrame ||
         destination == kDestinationFencedFrame;
}

}  // namespace

std::optional<SBThreatType> ThreatTypeOfTestUrl(const GURL& url) {
  for (const TestUrl& test : kTestUrls) {
    if (url.spec() == test.spec) {
      return test.threat_type;
    }
  }
  return std::nullopt;
}

SafeBrowsingUrlCheckerImpl::Options::Options() = default;
SafeBrowsingUrlCheckerImpl::Options::Options(const Options&) = default;
SafeBrowsingUrlCheckerImpl::Options::~Options() = default;

SafeBrowsingUrlCheckerImpl::PendingUrl::PendingUrl(const GURL& url, const std::string& method,
                                                   InProcessAnswer answer)
    : url(url), method(method), in_process_answer(std::move(answer)) {}
SafeBrowsingUrlCheckerImpl::PendingUrl::PendingUrl(PendingUrl&&) = default;
SafeBrowsingUrlCheckerImpl::PendingUrl& SafeBrowsingUrlCheckerImpl::PendingUrl::operator=(
    PendingUrl&&) = default;
SafeBrowsingUrlCheckerImpl::PendingUrl::~PendingUrl() = default;

// The database is read through delegate_ because the parameter has been moved from by then. This
// relies on delegate_ being declared before local_database_, as members are initialised in
// declaration order.
SafeBrowsingUrlCheckerImpl::SafeBrowsingUrlCheckerImpl(Options options,
                                                       scoped_refptr<UrlCheckerDelegate> delegate)
    : options_(std::move(options)),
      delegate_(std::move(delegate)),
      local_database_(delegate_->LocalDatabase()) {}

SafeBrowsingUrlCheckerImpl::~SafeBrowsingUrlCheckerImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (options_.experimenter && options_.experimenter->LatestRunLacksFullUrlResult()) {
    // Nobody is left for the verdict: the experiment of this request ends.
    options_.experimenter->DropRuns();
  }
  // Weak pointers go first, so that nothing triggered by destroying the runner can call back into
  // a half-destroyed checker.
  weak_factory_.InvalidateWeakPtrs();
  runner_.reset();
}

// May be called again while an earlier URL is open; the new one then just waits in the queue. The
// checker may be gone when this returns, since an immediate answer lets the owner delete it.
void SafeBrowsingUrlCheckerImpl::CheckUrl(const GURL& url, const std::string& method,
                                          InProcessAnswer answer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  urls_.emplace_back(url, method, std::move(answer));
  ProcessUrlsAndMaybeDeleteSelf();
}

void SafeBrowsingUrlCheckerImpl::ProcessUrlsAndMaybeDeleteSelf() {
  // Whoever ends the check or warning sets state_ to idle and calls this again, which picks up the
  // URLs queued meanwhile.
  if (state_ == State::kChecking || state_ == State::kWarningDelayed ||
      state_ == State::kWarningShown) {
    return;
  }
  while (current_index_ < urls_.size()) {
    const PendingUrl& pending = urls_[current_index_];
    base::UmaHistogramExactLinear("SB2.RequestDestination.Checked",
                                  options_.request_destination, 28);
    if (std::optional<SBThreatType> test_type = ThreatTypeOfTestUrl(pending.url)) {
      // Set before the task is posted, so that a URL added in between waits instead of starting
      // this one a second time.
      state_ = State::kChecking;
      // Never answered inline: the owner may not be ready for it.
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(&SafeBrowsingUrlCheckerImpl::ActOnVerdict,
                                    weak_factory_.GetWeakPtr(), pending.url, *test_type,
                                    ThreatMetadata(), ThreatSource::LOCAL_PVER4, nullptr,
                                    PerformedCheck::kNoLookup));
      return;
    }
    if (options_.experiment_allowed && local_database_) {
      // The experiment's mechanisms keep their full-hash answers apart.
      local_database_->EnableLookupMechanismExperiment();
    }
    base::UmaHistogramBoolean("SafeBrowsing.RT.CanCheckDatabase", options_.local_lists_allowed);
    RecordUrlSchemeHistogram(pending.url, "SafeBrowsing.CheckUrl.UrlScheme");
    PerformedCheck performed_check = PerformedCheck::kNoLookup;
    const MechanismStart start = StartCheck(pending, &performed_check);
    // Kept with the URL, because the answer may be sent much later and has to report it.
    urls_[current_index_].allowlist_consulted = start.allowlist_consulted;
    // A result known at once leaves state_ as it was, and the loop moves straight on to the next
    // URL.
    if (start.safe_now) {
      runner_.reset();
      base::UmaHistogramBoolean("SafeBrowsing.CheckUrl.Timeout", false);
      // False means that the owner deleted the checker during the answer, so even the loop
      // condition must not be read again.
      if (!AnswerCurrentUrl(true, false, performed_check)) {
        return;
      }
      continue;
    }
    // Precedes the notice below, so that a URL the owner adds while hearing it is only queued.
    state_ = State::kChecking;
    // Only a local list check sends this notice. A full-URL lookup keeps in_process_answer, and
    // AnswerCurrentUrl uses it directly.
    if (performed_check == PerformedCheck::kLocalListCheck) {
      // The owner hears that the answer will take a while; it gives a slot
      // for the real answer.
      InProcessAnswer answer = std::move(urls_[current_index_].in_process_answer);
      // With a slot pointer given, the `false` for proceed is no refusal; the verdict follows
      // through the slot. Nothing of the checker is touched after this call, so the owner may
      // delete it there.
      std::move(answer).Run(&urls_[current_index_].in_process_notice, false, false,
                            PerformedCheck::kLocalListCheck, false);
    }
    return;
  }
}

// Picks the strongest check the options allow. A document with full_url_lookups set gets the
// full-URL lookup; an iframe without full_url_lookups_for_frames gets the local lists; if those
// are not allowed either, the URL passes without a lookup. `performed_check` is set on each path,
// since the answer reports it.
MechanismStart SafeBrowsingUrlCheckerImpl::StartCheck(const PendingUrl& pending,
                                                      PerformedCheck* performed_check) {
  const int32_t destination = options_.request_destination;
  std::unique_ptr<LookupMechanism> mechanism;
  const bool destination_qualifies =
      destination == kDestinationDocument ||
      (IsFrameDestination(destination) && options_.full_url_lookups_for_frames);
  if (options_.full_url_lookups && destination_qualifies) {
    // A verdict a testing switch injected stands for any URL: the
    // reputation tests are skipped (and not recorded).
    const bool artificial = HasArtificialVerdicts();
    if (!artificial) {
      base::UmaHistogramBoolean("SafeBrowsing.RT.CannotCheckInvalidUrl", !pending.url.is_valid());
    }
    // A URL whose reputation cannot be asked for falls through to the local list check below.
    if (artificial || CanGetReputationOfUrl(pending.url)) {
      *performed_check = PerformedCheck::kFullUrlLookup;
      if (options_.local_lists_allowed && options_.experimenter &&
          destination == kDestinationDocument) {
        // The experiment runs this check (and the others beside it).
        return options_.experimenter->StartExperimentRun(
            current_index_,
            base::BindOnce(&SafeBrowsingUrlCheckerImpl::OnMechanismFinished,
                           weak_factory_.GetWeakPtr(), PerformedCheck::kFullUrlLookup),
            pending.url, delegate_->WantedThreatTypes(), destination, local_database_,
            options_.allowlist_allowed, options_.metric_suffix, options_.last_committed_url,
            options_.url_lookup_service, options_.hash_real_time_service);
      }
      mechanism = std::make_unique<FullUrlLookupMechanism>(
          pending.url, delegate_->WantedThreatTypes(), destination, local_database_,
          options_.local_lists_allowed, options_.allowlist_allowed, options_.metric_suffix,
          options_.last_committed_url,
          options_.ui_task_runner, options_.url_lookup_service, ExperimentCacheSlot::kOrdinarySlot);
      *performed_check = PerformedCheck::kFullUrlLookup;
    }
  }
  if (!mechanism) {
    // Neither kind of check is available, so the URL is let through and reported as not looked up.
    if (!options_.local_lists_allowed) {
      *performed_check = PerformedCheck::kNoLookup;
      return {true, false};
    }
    mechanism = std::make_unique<LocalListMechanism>(
        pending.url, delegate_->WantedThreatTypes(), local_database_,
        ExperimentCacheSlot::kOrdinarySlot, ListCheckType::kHashDatabase);
    *performed_check = PerformedCheck::kLocalListCheck;
  }
  // The value of `*performed_check` is copied into the callback here, so it must be final by now.
  runner_ = std::make_unique<SafeBrowsingLookupMechanismRunner>(
      std::move(mechanism),
      base::BindOnce(&SafeBrowsingUrlCheckerImpl::OnMechanismFinished, weak_factory_.GetWeakPtr(),
                     *performed_check));
  return runner_->Run();
}

// Turns the end of a check into a verdict. The order of the tests matters: an unconfirmed local
// match is refused even when the check timed out, and only then does a plain time-out count as
// safe.
void SafeBrowsingUrlCheckerImpl::OnMechanismFinished(PerformedCheck performed_check,
                                                     bool timed_out,
                                                     std::unique_ptr<MechanismVerdict> verdict) {
  // Released before anything else, because answering this URL may start the next check, which
  // stores a new runner.
  runner_.reset();
  if (options_.experimenter && options_.experimenter->HasRunFor(current_index_)) {
    // Asked for every verdict, safe or not: the experiment compares only
    // what would really have been shown.
    UnsafeResource resource =
        BuildUnsafeResource(urls_[current_index_].url, SB_THREAT_TYPE_SAFE, ThreatMetadata(),
                            ThreatSource::LOCAL_PVER4, nullptr, performed_check);
    delegate_->CheckLookupMechanismExperimentEligibility(
        resource,
        base::BindOnce(&SafeBrowsingLookupMechanismExperimenter::OnEligibilityAnswer,
                       options_.experimenter, current_index_),
        base::SequencedTaskRunner::GetCurrentDefault());
  }
  if (timed_out) {
    // Whatever is still on its way for this check is dropped.
    weak_factory_.InvalidateWeakPtrs();
    base::UmaHistogramBoolean("SafeBrowsing.CheckUrl.Timeout", true);
  }
  if (verdict && verdict->threat_type == SB_THREAT_TYPE_SAFE &&
      verdict->metadata.unconfirmed_local_match) {
    // A listed prefix matched and the server did not confirm or clear it
    // (it failed, is in back-off, or outlasted the time limit). Such a URL
    // is not loaded as if it were safe; without a confirmed threat there
    // is no warning to show, so the load is refused as an error.
    base::UmaHistogramBoolean("SafeBrowsing.CheckUrl.UnconfirmedMatchRefused", true);
    // No warning was shown, so the owner gets proceed false together with showed_interstitial
    // false.
    state_ = State::kBlocked;
    BlockRemainingUrls(false, performed_check);
    return;
  }
  if (timed_out) {
    // No threat source is passed, which is allowed because a safe verdict returns before the
    // source is checked.
    ActOnVerdict(urls_[current_index_].url, SB_THREAT_TYPE_SAFE, ThreatMetadata(), std::nullopt,
                 nullptr, performed_check);
    return;
  }
  // Only a time-out may come without a verdict.
  CHECK(verdict) << "A finished check without a verdict";
  base::UmaHistogramBoolean("SafeBrowsing.CheckUrl.Timeout", false);
  ActOnVerdict(verdict->url, verdict->threat_type, verdict->metadata, verdict->threat_source,
               std::move(verdict->full_url_response), performed_check);
}

// The cases are tested in a fixed order: delayed phishing warning, harmless verdict, prefetch,
// warning page. Phishing on a prefetch skips the first case and is refused without a warning, as
// nobody is looking at the page.
void SafeBrowsingUrlCheckerImpl::ActOnVerdict(const GURL& url, SBThreatType threat_type,
                                              const ThreatMetadata& metadata,
                                              std::optional<ThreatSource> threat_source,
                                              std::unique_ptr<RTLookupResponse> response,
                                              PerformedCheck performed_check) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool prefetch = (options_.load_flags & kLoadFlagPrefetch) != 0;
  if (threat_type == SB_THREAT_TYPE_URL_PHISHING && !prefetch &&
      base::FeatureList::IsEnabled(kTalvexSafeBrowsingDelayedWarnings)) {
    // The load goes on; the warning waits for the user's first interaction
    // with the page, and later URLs wait for its outcome.
    if (state_ != State::kWarningDelayed) {
      CHECK(threat_source) << "An unsafe verdict without a source";
      UnsafeResource resource = BuildUnsafeResource(url, threat_type, metadata, *threat_source,
                                                    response.get(), performed_check);
      resource.is_delayed_warning = true;
      delegate_->StartObservingInteractionsForDelayedBlockingPageHelper(
          resource, options_.request_destination == kDestinationDocument);
      state_ = State::kWarningDelayed;
    }
    // The result can be ignored, because nothing of the checker is used afterwards.
    AnswerCurrentUrl(true, false, performed_check);
    return;
  }
  if (threat_type == SB_THREAT_TYPE_SAFE || threat_type == SB_THREAT_TYPE_SUSPICIOUS_SITE) {
    // Idle before the answer: if the owner adds a URL while hearing it, that URL can start at
    // once, and the call below then finds the state busy and returns.
    state_ = State::kIdle;
    // A suspicious site is reported to the delegate, yet its load goes on just like a safe one.
    if (threat_type == SB_THREAT_TYPE_SUSPICIOUS_SITE) {
      delegate_->NotifySuspiciousSiteDetected(options_.web_contents_getter);
    }
    if (AnswerCurrentUrl(true, false, performed_check)) {
      ProcessUrlsAndMaybeDeleteSelf();
    }
    return;
  }
  if (prefetch) {
    // Only a prefetched document has page contents to destroy; a subresource is merely refused.
    if (options_.request_destination == kDestinationDocument) {
      delegate_->MaybeDestroyNoStatePrefetchContents(options_.web_contents_getter);
    }
    state_ = State::kBlocked;
    BlockRemainingUrls(false, performed_check);
    return;
  }
  // Counts only verdicts that lead to a warning page now; delayed warnings and refused prefetches
  // have returned already.
  base::UmaHistogramExactLinear("SB2.RequestDestination.Unsafe", options_.request_destination,
                                28);
  CHECK(threat_source) << "An unsafe verdict without a source";
  const UnsafeResource resource = BuildUnsafeResource(url, threat_type, metadata, *threat_source,
                                                      response.get(), performed_check);
  // Set before the page is requested, since OnWarningOutcome ignores an outcome that arrives in
  // any other state. The URL itself stays unanswered until that outcome.
  state_ = State::kWarningShown;
  delegate_->StartDisplayingBlockingPageHelper(resource, urls_[current_index_].method,
                                               options_.headers,
                                               options_.request_destination ==
                                                   kDestinationDocument,
                                               options_.has_user_gesture);
}

UnsafeResource SafeBrowsingUrlCheckerImpl::BuildUnsafeResource(
    const GURL& url, SBThreatType threat_type, const ThreatMetadata& metadata,
    ThreatSource threat_source, const RTLookupResponse* response, PerformedCheck performed_check) {
  UnsafeResource resource;
  resource.url = url;
  // For the queue A, B, C the original URL is A and the redirects are B and C. urls_ is never
  // empty here, as a verdict needs a queued URL.
  resource.original_url = urls_[0].url;
  for (size_t i = 1; i < urls_.size(); ++i) {
    resource.redirect_urls.push_back(urls_[i].url);
  }
  // A frame is both a subresource and a subframe, a script only a subresource, and the main
  // document neither.
  resource.is_subresource = options_.request_destination != kDestinationDocument;
  resource.is_subframe = IsFrameDestination(options_.request_destination);
  resource.threat_type = threat_type;
  resource.threat_metadata = metadata;
  resource.threat_source = threat_source;
  resource.request_destination = options_.request_destination;
  // A repeating callback can be run more than once, which is why OnWarningOutcome checks the
  // state. The weak pointer makes an outcome harmless after the request has ended.
  resource.callback = base::BindRepeating(&SafeBrowsingUrlCheckerImpl::OnWarningOutcome,
                                          weak_factory_.GetWeakPtr(), performed_check);
  resource.callback_sequence = base::SequencedTaskRunner::GetCurrentDefault();
  resource.render_process_id = options_.render_process_id;
  resource.render_frame_token = options_.render_frame_token;
  resource.frame_tree_node_id = options_.frame_tree_node_id;
  if (response) {
    // A copy, so the resource does not depend on the response that the caller still owns.
    resource.rt_lookup_response = *response;
  }
  return resource;
}

void SafeBrowsingUrlCheckerImpl::OnWarningOutcome(PerformedCheck performed_check, bool proceed,
                                                  bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != State::kWarningShown && state_ != State::kWarningDelayed) {
    return;  // A second outcome for the same warning.
  }
  // Must be told apart from a shown warning: answering here would use up the next queued URL,
  // because current_index_ moved past the delayed one already.
  if (proceed && state_ == State::kWarningDelayed) {
    // The delayed URL was answered already; the URLs that waited for the
    // warning's outcome are checked now (not waved through unchecked).
    state_ = State::kIdle;
    ProcessUrlsAndMaybeDeleteSelf();
    return;
  }
  if (proceed) {
    // The URL under the warning page has not been answered yet, so it is let through first and the
    // queued ones follow if the checker survives.
    state_ = State::kIdle;
    if (AnswerCurrentUrl(true, showed_interstitial, performed_check)) {
      ProcessUrlsAndMaybeDeleteSelf();
    }
    return;
  }
  state_ = State::kBlocked;
  // Under a delayed warning the flagged URL was answered long ago, so this refuses only the URLs
  // that came after it.
  BlockRemainingUrls(showed_interstitial, performed_check);
}

// Refuses the current URL and those queued behind it: with three URLs and current_index_ at 1, the
// second and third get proceed false. It stops as soon as an answer destroys the checker.
void SafeBrowsingUrlCheckerImpl::BlockRemainingUrls(bool showed_interstitial,
                                                    PerformedCheck performed_check) {
  while (current_index_ < urls_.size()) {
    if (!AnswerCurrentUrl(false, showed_interstitial, performed_check)) {
      return;
    }
  }
}

// Answers one URL and moves on to the next. Returns false when the owner destroyed the checker
// meanwhile; the caller must then return without touching a member.
bool SafeBrowsingUrlCheckerImpl::AnswerCurrentUrl(bool proceed, bool showed_interstitial,
                                                  PerformedCheck performed_check) {
  // Taken before the answer runs, as it is the only thing that can tell afterwards whether the
  // checker still exists.
  auto weak = weak_factory_.GetWeakPtr();
  // Taken out first: the owner may add URLs while it hears the answer.
  PendingUrl& pending = urls_[current_index_];
  // Advanced before the answer, so that a nested CheckUrl starts with the next URL and does not
  // answer this one twice.
  ++current_index_;
  const bool allowlist_consulted = pending.allowlist_consulted;
  InProcessAnswer answer = std::move(pending.in_process_answer);
  InProcessSlowNotice notice = std::move(pending.in_process_notice);
  // A URL that was announced as slow has used up its first callback and is answered through the
  // notice the owner supplied; otherwise the original callback is still here.
  if (answer) {
    std::move(answer).Run(nullptr, proceed, showed_interstitial, performed_check,
                          allowlist_consulted);
  } else {
    // An owner that left the slot empty when told of the slow check ends up here.
    CHECK(notice) << "A URL with nobody to answer";
    std::move(notice).Run(proceed, showed_interstitial, performed_check, allowlist_consulted);
  }
  // Reads only a local, so it is valid even if the checker is gone.
  return !!weak;
}

}  // namespace talvex_safe_browsing
