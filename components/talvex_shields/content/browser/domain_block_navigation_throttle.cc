/*
 * Puts a main-frame navigation on hold, has the ad-block engine judge its URL on another sequence,
 * and ends the wait according to the answer. WillStartRequest() stores the blocking level in
 * level_ and defers; OnShouldBlockDomain() gets the reply, reads level_ and then resumes or
 * cancels the navigation. What must outlast one navigation lives in DomainBlockTabState instead:
 * the storage token, and the flag that the warning page's client sets so that its reload passes.
 * That flag is cleared when a response arrives.
 */
#include "components/talvex_shields/content/browser/domain_block_navigation_throttle.h"

#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/content/browser/domain_block_page.h"
#include "components/talvex_shields/content/browser/domain_block_tab_state.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/resource_type.h"

namespace talvex_shields {
namespace {

// Runs as a task of its own, so the tab may have been closed in the meantime; the weak pointer is
// then null and the URL is dropped.
void OpenInTab(base::WeakPtr<content::WebContents> web_contents, content::OpenURLParams params) {
  if (web_contents) {
    web_contents->OpenURL(params);
  }
}

}  // namespace

std::pair<bool, std::string> CheckDomainOnAdBlockSequence(AdBlockService::RequestChecker checker,
                                                          const GURL& url, bool aggressive) {
  const base::TimeTicks start = base::TimeTicks::Now();
  const std::string host = url.host();
  // The engine is asked in kAggressive mode whatever `aggressive` says. The flag matters only
  // below, for handing back a rewritten URL.
  adblock::AdBlockMatchResult match = checker.ShouldStartRequest(
      AdBlockRequest{url, content::ResourceType::kMainFrame, host, BlockingMode::kAggressive});
  // An important match blocks even when an exception exists; an ordinary match gives way to one.
  // So matched with has_exception gives false, and the same match with important set gives true.
  const bool should_block = match.important || (match.matched && !match.has_exception);
  std::string new_url =
      aggressive && match.rewritten_url.has_value ? match.rewritten_url.value : std::string();
  // Both times are taken on this sequence, so the histogram covers the matching itself and not the
  // wait in the task queue.
  base::UmaHistogramTimes("Zelko.DomainBlock.ShouldBlock", base::TimeTicks::Now() - start);
  return {should_block, std::move(new_url)};
}

// static
std::unique_ptr<DomainBlockNavigationThrottle> DomainBlockNavigationThrottle::MaybeCreate(
    content::NavigationHandle* navigation_handle, AdBlockService* ad_block_service,
    AdBlockCustomFiltersProvider* custom_filters,
    zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
    HostContentSettingsMap* map, PrefService* prefs, const std::string& locale) {
  // The ad-block service and the settings map are later used without a null check, so they are
  // required here. The custom filters and the ephemeral storage service may be null; the warning's
  // client tests both before it uses them.
  if (!base::FeatureList::IsEnabled(zelko_shields::features::kZelkoDomainBlock) ||
      !navigation_handle->IsInMainFrame() || !navigation_handle->GetWebContents() ||
      !ad_block_service || !map) {
    return nullptr;
  }
  return std::make_unique<DomainBlockNavigationThrottle>(navigation_handle, ad_block_service,
                                                         custom_filters, ephemeral_storage, map,
                                                         prefs, locale);
}

// The pointers are kept but not owned, so what they point to must outlive the throttle. The locale
// is copied.
DomainBlockNavigationThrottle::DomainBlockNavigationThrottle(
    content::NavigationHandle* navigation_handle, AdBlockService* ad_block_service,
    AdBlockCustomFiltersProvider* custom_filters,
    zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
    HostContentSettingsMap* map, PrefService* prefs, const std::string& locale)
    : content::NavigationThrottle(navigation_handle),
      ad_block_service_(ad_block_service),
      custom_filters_(custom_filters),
      ephemeral_storage_(ephemeral_storage),
      map_(map),
      prefs_(prefs),
      locale_(locale) {}

DomainBlockNavigationThrottle::~DomainBlockNavigationThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult
DomainBlockNavigationThrottle::WillStartRequest() {
  content::WebContents* web_contents = navigation_handle()->GetWebContents();
  const GURL& url = navigation_handle()->GetURL();
  // Kept in a member because the reply needs it after this method has returned; a redirect
  // computes it afresh for the new URL.
  level_ = zelko_shields::GetDomainBlockLevel(map_, url);
  if (level_ == zelko_shields::DomainBlockLevel::NONE) {
    // FromWebContents() only looks the state up, so a tab that never had any does not get one just
    // to release nothing. A token left from an earlier site is given up before the unblocked one
    // loads.
    if (DomainBlockTabState* state = DomainBlockTabState::FromWebContents(web_contents)) {
      state->ReleaseToken();
    }
    return PROCEED;
  }
  // The user has already chosen to proceed, so neither the lists nor a rewrite are consulted. The
  // token stays as it is, since Proceed() may have taken it for this very load. Redirects pass
  // too, because the flag stands until the response.
  if (DomainBlockTabState::GetOrCreate(web_contents)->is_proceeding) {
    return PROCEED;
  }
  const bool aggressive =
      zelko_shields::GetCosmeticFilteringControlType(map_, url) == zelko_shields::BLOCK;
  // The bound arguments are copies, so the check does not touch the navigation from the other
  // sequence. If the navigation ends first, the weak pointer turns the reply into a no-op.
  ad_block_service_->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&CheckDomainOnAdBlockSequence, ad_block_service_->request_checker(), url,
                     aggressive),
      base::BindOnce(&DomainBlockNavigationThrottle::OnShouldBlockDomain,
                     weak_factory_.GetWeakPtr()));
  // From here the navigation stands still until Resume() or CancelDeferredNavigation() is called,
  // so a new path in OnShouldBlockDomain() must lead to one of them.
  return DEFER;
}

content::NavigationThrottle::ThrottleCheckResult
DomainBlockNavigationThrottle::WillRedirectRequest() {
  // GetURL() now gives the redirect's target, so level, mode and verdict are worked out anew. A
  // first host that passed says nothing about the second.
  return WillStartRequest();
}

content::NavigationThrottle::ThrottleCheckResult
DomainBlockNavigationThrottle::WillProcessResponse() {
  if (DomainBlockTabState* state =
          DomainBlockTabState::FromWebContents(navigation_handle()->GetWebContents())) {
    // Ends the pass given by the warning page: the tab's next navigation is checked again.
    state->is_proceeding = false;
  }
  return PROCEED;
}

void DomainBlockNavigationThrottle::OnShouldBlockDomain(std::pair<bool, std::string> result) {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  // 1. A rewritten URL is opened instead, whatever the verdict.
  const GURL new_url(result.second);
  if (new_url.is_valid()) {
    content::OpenURLParams params = content::OpenURLParams::FromNavigationHandle(handle);
    params.url = new_url;
    params.transition = ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK |
                                                  ui::PAGE_TRANSITION_CLIENT_REDIRECT);
    // The chain copied from the handle describes the navigation being cancelled, not the new one.
    params.redirect_chain.clear();
    // Opening the URL is posted so that the new navigation starts after this one has been
    // cancelled and the stack has unwound. It comes before the cancel because cancelling can
    // destroy the throttle.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&OpenInTab, web_contents->GetWeakPtr(), std::move(params)));
    CancelDeferredNavigation({CANCEL, net::ERR_ABORTED});
    return;
  }
  // The site is not blocked, so it must not load with the ephemeral storage of a blocked site
  // visited before it in this tab.
  if (!result.first) {
    if (DomainBlockTabState* state = DomainBlockTabState::FromWebContents(web_contents)) {
      state->ReleaseToken();
    }
    Resume();
    return;
  }
  switch (level_) {
    case zelko_shields::DomainBlockLevel::BLOCK:
      ShowInterstitial();
      return;
    // The navigation stays deferred until the token holder has its answer, so the page does not
    // start loading ahead of it. An IP host resumes at once, without a token.
    case zelko_shields::DomainBlockLevel::EPHEMERAL_STORAGE:
      // Without a service there is nothing to wait for.
      DomainBlockTabState::GetOrCreate(web_contents)
          ->EnableEphemeralStorage(ephemeral_storage_, handle->GetURL(),
                                   base::BindOnce(&DomainBlockNavigationThrottle::ResumeNavigation,
                                                  weak_factory_.GetWeakPtr()));
      return;
    // Not expected: WillStartRequest() returns PROCEED for NONE and posts no check. The case
    // reports itself and still resumes, as the navigation would otherwise hang.
    case zelko_shields::DomainBlockLevel::NONE:
      base::debug::DumpWithoutCrashing();
      Resume();
      return;
  }
}

// Target for the token callback, bound to a weak pointer: an answer that comes after the
// navigation has ended does nothing.
void DomainBlockNavigationThrottle::ResumeNavigation() {
  Resume();
}

void DomainBlockNavigationThrottle::ShowInterstitial() {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  auto page = std::make_unique<DomainBlockPage>(
      web_contents, handle->GetURL(),
      std::make_unique<DomainBlockInterstitialClient>(web_contents, handle->GetURL(),
                                                      custom_filters_, ephemeral_storage_,
                                                      prefs_, locale_));
  // The HTML must be taken first, because the next statement moves the page into the tab helper
  // and leaves `page` null.
  std::string html = page->GetHTMLContents();
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(handle,
                                                                               std::move(page));
  // The HTML travels with the error code and becomes the content of the error page that the
  // cancelled navigation shows.
  CancelDeferredNavigation({CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html)});
}

const char* DomainBlockNavigationThrottle::GetNameForLogging() {
  return "DomainBlockNavigationThrottle";
}

}  // namespace talvex_shields
