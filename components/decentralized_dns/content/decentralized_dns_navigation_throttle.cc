/*
 * Interrupts navigations to decentralised names and ends them on a decision page instead. The
 * start hook goes by the host's suffix and the stored resolve method, the failure hook by the
 * network error alone. Both post a task and defer; the task builds the page, hands it to the tab
 * helper and cancels the navigation with the page's HTML as its content. The answer is stored by
 * the page's controller, not here, so the throttle only reads local state and passes it on.
 */
#include "components/decentralized_dns/content/decentralized_dns_navigation_throttle.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "components/decentralized_dns/content/decentralized_dns_interstitial_pages.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"
#include "redoze/browser/profiles/profile.h"

namespace decentralized_dns {
namespace {

// The preference getters return plain integers, so the enum value is cast once for the
// comparisons.
constexpr int kAsk = static_cast<int>(DecentralizedDnsResolveMethodPref::kAsk);

}  // namespace

// static
std::unique_ptr<DecentralizedDnsNavigationThrottle>
DecentralizedDnsNavigationThrottle::MaybeCreateThrottleFor(
    content::NavigationHandle* navigation_handle, PrefService* local_state,
    const std::string& locale) {
  content::WebContents* web_contents = navigation_handle->GetWebContents();
  content::BrowserContext* context = web_contents ? web_contents->GetBrowserContext() : nullptr;
  // A handle without web contents has no context either and gets no throttle, since the pages need
  // a tab to live in.
  if (!context || context->IsOffTheRecord()) return nullptr;
  Profile* profile = Profile::FromBrowserContext(context);
  // Either preference service may be null here. The user's one is only handed to the page
  // controllers; WillStartRequest checks the local state.
  return std::make_unique<DecentralizedDnsNavigationThrottle>(
      navigation_handle, profile ? profile->GetPrefs() : nullptr, local_state, locale);
}

DecentralizedDnsNavigationThrottle::DecentralizedDnsNavigationThrottle(
    content::NavigationHandle* navigation_handle, PrefService* user_prefs,
    PrefService* local_state, const std::string& locale)
    : content::NavigationThrottle(navigation_handle),
      user_prefs_(user_prefs),
      local_state_(local_state),
      locale_(locale) {}

DecentralizedDnsNavigationThrottle::~DecentralizedDnsNavigationThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult
DecentralizedDnsNavigationThrottle::WillStartRequest() {
  // The getters answer 0 for a null service, which equals kAsk; without this check every
  // decentralised name would be stopped with nowhere to store the answer.
  if (!local_state_) return PROCEED;
  const std::string_view host = navigation_handle()->GetURL().host_piece();
  // Each suffix test is paired with its own service's setting, so a decision for one service
  // leaves the others asking. With ENS at 0, vitalik.eth is stopped; at 1 or 3 it proceeds,
  // whatever the SNS value is.
  const bool ask = (IsUnstoppableDomainsTld(host) &&
                    GetUnstoppableDomainsResolveMethodPref(local_state_) == kAsk) ||
                   (IsEnsTld(host) && GetEnsResolveMethodPref(local_state_) == kAsk) ||
                   (IsSnsTld(host) && GetSnsResolveMethodPref(local_state_) == kAsk);
  if (!ask) return PROCEED;
  // Posted rather than called, because a navigation can be cancelled this way only once DEFER has
  // been returned. The weak pointer drops the task if the navigation, and the throttle with it,
  // goes away first.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DecentralizedDnsNavigationThrottle::ShowOptInPage,
                                weak_ptr_factory_.GetWeakPtr()));
  return DEFER;
}

content::NavigationThrottle::ThrottleCheckResult
DecentralizedDnsNavigationThrottle::WillFailRequest() {
  // Compared as integers, since the constant is declared in core/utils.h and is no member of
  // net::Error.
  if (static_cast<int>(navigation_handle()->GetNetErrorCode()) !=
      ERR_ENS_OFFCHAIN_LOOKUP_NOT_SELECTED) {
    return PROCEED;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DecentralizedDnsNavigationThrottle::ShowEnsOffchainConsentPage,
                                weak_ptr_factory_.GetWeakPtr()));
  return DEFER;
}

const char* DecentralizedDnsNavigationThrottle::GetNameForLogging() {
  return "DecentralizedDnsNavigationThrottle";
}

void DecentralizedDnsNavigationThrottle::ShowOptInPage() {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  auto page = std::make_unique<DecentralizedDnsOptInPage>(
      web_contents, handle->GetURL(),
      std::make_unique<DecentralizedDnsOptInController>(web_contents, handle->GetURL(),
                                                        user_prefs_, local_state_, locale_));
  // The HTML is taken while the page is still owned here; the move below leaves `page` null.
  std::string html = page->GetHTMLContents();
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(handle,
                                                                               std::move(page));
  // Must stay the last statement: cancelling can destroy the navigation and this throttle.
  CancelDeferredNavigation({CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html)});
}

// Reached only from WillFailRequest, and keeps the order of ShowOptInPage: HTML first, then the
// association, then the cancel.
void DecentralizedDnsNavigationThrottle::ShowEnsOffchainConsentPage() {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  auto page = std::make_unique<EnsOffchainConsentPage>(
      web_contents, handle->GetURL(),
      std::make_unique<EnsOffchainConsentController>(web_contents, handle->GetURL(),
                                                     user_prefs_, local_state_, locale_));
  std::string html = page->GetHTMLContents();
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(handle,
                                                                               std::move(page));
  CancelDeferredNavigation({CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html)});
}

}  // namespace decentralized_dns
