/*
 * Decides at the start of a navigation whether it proceeds, is replaced by the onboarding page, or
 * is deferred until the local node has a peer. A deferred navigation runs through a chain of
 * tasks: launch, a short delay, a peers request, and again the delay while the peer list is empty.
 * The chain ends by resuming the navigation or cancelling it, with the not-connected page or in
 * favour of the public gateway. `resume_pending_` is true while an answer is awaited, and answers
 * that come when it is false are dropped. Callbacks hold weak pointers, so the chain also ends
 * when the throttle is destroyed.
 */
#include "components/ipfs/ipfs_navigation_throttle.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/rand_util.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "components/ipfs/ipfs_interstitial_controller_client.h"
#include "components/ipfs/ipfs_not_connected_page.h"
#include "components/ipfs/ipfs_onboarding_page.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_user_data.h"
#include "net/base/net_errors.h"

namespace ipfs {
namespace {

// Opens the public-gateway form of a navigation in its tab, after the
// navigation was cancelled; dropped with the tab.
class PublicGatewayOpener : public content::WebContentsUserData<PublicGatewayOpener> {
 public:
  void Open(const content::OpenURLParams& params) { web_contents_->OpenURL(params); }
  // Lets a posted task find out that the tab, and this object with it, is gone.
  base::WeakPtr<PublicGatewayOpener> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<PublicGatewayOpener>;
  explicit PublicGatewayOpener(content::WebContents* web_contents)
      : content::WebContentsUserData<PublicGatewayOpener>(*web_contents),
        web_contents_(web_contents) {}

  content::WebContents* const web_contents_;
  // Declared last, so it is destroyed first and the weak pointers turn null before the other
  // members go.
  base::WeakPtrFactory<PublicGatewayOpener> weak_factory_{this};
};

WEB_CONTENTS_USER_DATA_KEY_IMPL(PublicGatewayOpener);

// Drawn anew for each request, between 50 and 150 ms with both ends included.
base::TimeDelta PeersRetryDelay() {
  return base::Milliseconds(base::RandInt(50, 150));
}

}  // namespace

// static
std::unique_ptr<IpfsNavigationThrottle> IpfsNavigationThrottle::MaybeCreateThrottleFor(
    content::NavigationHandle* navigation_handle, IpfsService* ipfs_service, PrefService* prefs,
    const std::string& locale) {
  // The methods use both pointers without checking them again, so a throttle is made only when
  // both exist.
  if (!ipfs_service || !prefs) {
    return nullptr;
  }
  return std::make_unique<IpfsNavigationThrottle>(navigation_handle, ipfs_service, prefs, locale);
}

IpfsNavigationThrottle::IpfsNavigationThrottle(content::NavigationHandle* navigation_handle,
                                               IpfsService* ipfs_service, PrefService* prefs,
                                               const std::string& locale)
    : content::NavigationThrottle(navigation_handle),
      ipfs_service_(ipfs_service),
      prefs_(prefs),
      locale_(locale) {}

IpfsNavigationThrottle::~IpfsNavigationThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult IpfsNavigationThrottle::WillStartRequest() {
  const GURL& url = navigation_handle()->GetURL();
  if (HasIpfsScheme(url) && IsIpfsAskMode(prefs_)) {
    return ShowOnboardingPage();
  }
  // FindPreference comes first so that GetInteger is asked only for a registered preference.
  if (IsLocalGatewayURL(url) && prefs_->FindPreference(kIpfsResolveMethodPref) &&
      prefs_->GetInteger(kIpfsResolveMethodPref) == static_cast<int>(IpfsResolveMethod::kLocal)) {
    // Set before anything is requested, because both callbacks return at once while it is false
    // and the navigation would stay deferred.
    resume_pending_ = true;
    if (ipfs_service_->IsDaemonLaunched()) {
      RequestConnectedPeers();
    } else {
      // Answers come as tasks: the service may answer at once, before the
      // navigation knows it is deferred.
      ipfs_service_->LaunchDaemon(base::BindPostTaskToCurrentDefault(
          base::BindOnce(&IpfsNavigationThrottle::OnIpfsLaunched, weak_factory_.GetWeakPtr())));
    }
    return DEFER;
  }
  return PROCEED;
}

// The second way to the onboarding page: the request was let through at the start and then failed
// because no resolve method was chosen.
content::NavigationThrottle::ThrottleCheckResult IpfsNavigationThrottle::WillFailRequest() {
  if (navigation_handle()->GetNetErrorCode() == kIpfsResolveMethodNotSelectedError) {
    return ShowOnboardingPage();
  }
  return PROCEED;
}

const char* IpfsNavigationThrottle::GetNameForLogging() {
  return "IpfsNavigationThrottle";
}

// A successful launch does not resume the navigation, it only starts the search for peers. A
// failed one goes straight to the not-connected page, without looking at the fallback preference.
void IpfsNavigationThrottle::OnIpfsLaunched(bool launched) {
  if (!resume_pending_) {
    return;
  }
  if (launched) {
    PostPeersRequest();
    return;
  }
  // Cleared before the cancellation, so that no later answer acts on a navigation that has already
  // been settled.
  resume_pending_ = false;
  ShowNotConnectedPage();
}

// Used after a launch and after each empty peer list. The weak pointer makes a delayed request a
// no-op once the throttle is gone.
void IpfsNavigationThrottle::PostPeersRequest() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&IpfsNavigationThrottle::RequestConnectedPeers, weak_factory_.GetWeakPtr()),
      PeersRetryDelay());
}

// The answer is posted as a task even when the service replies at once. WillStartRequest calls
// this before it returns DEFER, and resuming or cancelling inside that call would come before the
// deferral.
void IpfsNavigationThrottle::RequestConnectedPeers() {
  ipfs_service_->GetConnectedPeers(base::BindPostTaskToCurrentDefault(
      base::BindOnce(&IpfsNavigationThrottle::OnGetConnectedPeers, weak_factory_.GetWeakPtr())));
}

// Three outcomes: peers resume the navigation, an empty list with success asks again, and failure
// leads to the public gateway or to the not-connected page.
void IpfsNavigationThrottle::OnGetConnectedPeers(bool success,
                                                 const std::vector<std::string>& peers) {
  if (!resume_pending_) {
    return;
  }
  // Cleared before acting, so one answer settles the navigation once; the retry branch sets it
  // again.
  resume_pending_ = false;
  if (success && !peers.empty()) {
    Resume();
    return;
  }
  if (success) {
    // Connected, no peer yet: ask again until one comes or the navigation goes.
    resume_pending_ = true;
    PostPeersRequest();
    return;
  }
  if (prefs_->FindPreference(kIpfsAutoFallbackToGatewayPref) &&
      prefs_->GetBoolean(kIpfsAutoFallbackToGatewayPref)) {
    // The order matters: the gateway address is derived from the navigation handle, so that
    // happens before the cancellation, which can end the navigation and this throttle.
    // CANCEL_AND_IGNORE leaves no error page in the tab.
    LoadPublicGatewayURL();
    CancelDeferredNavigation({CANCEL_AND_IGNORE, net::ERR_ABORTED});
    return;
  }
  ShowNotConnectedPage();
}

// Only prepares the gateway navigation and posts its opening. Nothing is posted without a tab or
// when the rewritten address is not valid.
void IpfsNavigationThrottle::LoadPublicGatewayURL() {
  content::WebContents* web_contents = navigation_handle()->GetWebContents();
  if (!web_contents) {
    return;
  }
  const GURL gateway_url = RewriteToPublicGateway(navigation_handle()->GetURL(), prefs_);
  if (!gateway_url.is_valid()) {
    return;
  }
  // Starts from the parameters of the current navigation and replaces just the address and the
  // transition.
  content::OpenURLParams params =
      content::OpenURLParams::FromNavigationHandle(navigation_handle());
  params.url = gateway_url;
  params.transition = ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK |
                                                ui::PAGE_TRANSITION_CLIENT_REDIRECT);
  // Does nothing when the tab already has an opener, so the lookup below finds one in either case.
  PublicGatewayOpener::CreateForWebContents(web_contents);
  // Posted so that it runs after the caller has cancelled the old navigation. The task is tied to
  // the tab's opener and not to this throttle, because a weak pointer to the throttle could be
  // null by then and the gateway page would never open.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<PublicGatewayOpener> opener,
                        const content::OpenURLParams& params) {
                       if (opener) opener->Open(params);
                     },
                     PublicGatewayOpener::FromWebContents(web_contents)->GetWeakPtr(), params));
}

// Returns the result for the navigation stage that asked, as nothing is deferred yet.
// ShowNotConnectedPage builds its page the same way but has to cancel a deferred navigation.
content::NavigationThrottle::ThrottleCheckResult IpfsNavigationThrottle::ShowOnboardingPage() {
  content::NavigationHandle* handle = navigation_handle();
  auto page = std::make_unique<IpfsOnboardingPage>(
      ipfs_service_, handle->GetWebContents(), handle->GetURL(),
      std::make_unique<IpfsInterstitialControllerClient>(handle->GetWebContents(),
                                                         handle->GetURL(), prefs_, locale_));
  // The HTML is taken before the page is moved to the tab helper; `page` is null afterwards.
  std::string html = page->GetHTMLContents();
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(handle,
                                                                               std::move(page));
  return {CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html)};
}

// Only for a deferred navigation: it ends the wait through CancelDeferredNavigation.
void IpfsNavigationThrottle::ShowNotConnectedPage() {
  content::NavigationHandle* handle = navigation_handle();
  auto page = std::make_unique<IpfsNotConnectedPage>(
      handle->GetWebContents(), handle->GetURL(),
      std::make_unique<IpfsInterstitialControllerClient>(handle->GetWebContents(),
                                                         handle->GetURL(), prefs_, locale_));
  // Read while this method still owns the page, which is moved away in the next statement.
  std::string html = page->GetHTMLContents();
  security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(handle,
                                                                               std::move(page));
  CancelDeferredNavigation({CANCEL, net::ERR_BLOCKED_BY_CLIENT, std::move(html)});
}

}  // namespace ipfs
