/*
 * Checks main-frame navigations against the service's rules and replaces a matching one with a
 * navigation of its own. Both hooks lead to MaybeRedirect, so a first URL and a server redirect
 * are judged alike; WillStartRequest alone may reset the tab's host list first. That list lives on
 * the tab, not on the throttle, because each hop is a new navigation with a new throttle. The
 * order matters: the host is recorded before the hop is posted, and the hop is posted before the
 * cancel is returned.
 */
#include "components/debounce/content/browser/debounce_navigation_throttle.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/debounce/core/browser/debounce_service.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"

namespace debounce {
namespace {

void OpenInTab(base::WeakPtr<content::WebContents> web_contents, content::OpenURLParams params) {
  if (web_contents) {
    web_contents->OpenURL(params);
  }
}

}  // namespace

WEB_CONTENTS_USER_DATA_KEY_IMPL(DebounceRedirectRecord);

DebounceRedirectRecord::DebounceRedirectRecord(content::WebContents* web_contents)
    : content::WebContentsUserData<DebounceRedirectRecord>(*web_contents) {}

DebounceRedirectRecord::~DebounceRedirectRecord() = default;

// static
std::unique_ptr<DebounceNavigationThrottle> DebounceNavigationThrottle::MaybeCreate(
    content::NavigationHandle* navigation_handle, DebounceService* service) {
  // A service without a preference store counts as enabled.
  if (!service || (service->prefs() && !service->prefs()->GetBoolean(kDebounceEnabledPref))) {
    return nullptr;
  }
  return std::make_unique<DebounceNavigationThrottle>(navigation_handle, service);
}

DebounceNavigationThrottle::DebounceNavigationThrottle(
    content::NavigationHandle* navigation_handle, DebounceService* service)
    : content::NavigationThrottle(navigation_handle), service_(service) {}

DebounceNavigationThrottle::~DebounceNavigationThrottle() = default;

content::NavigationThrottle::ThrottleCheckResult DebounceNavigationThrottle::WillStartRequest() {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  // A navigation the user (or a page) starts anew begins a new chain; the
  // hops this throttle starts carry the client-redirect qualifier.
  if (handle->IsInMainFrame() && web_contents &&
      !ui::PageTransitionIsRedirect(handle->GetPageTransition())) {
    // Creates the record only if the tab has none, so an existing one still has to be emptied.
    DebounceRedirectRecord::CreateForWebContents(web_contents);
    DebounceRedirectRecord::FromWebContents(web_contents)->hosts().clear();
  }
  return MaybeRedirect();
}

content::NavigationThrottle::ThrottleCheckResult
DebounceNavigationThrottle::WillRedirectRequest() {
  return MaybeRedirect();
}

content::NavigationThrottle::ThrottleCheckResult DebounceNavigationThrottle::MaybeRedirect() {
  content::NavigationHandle* handle = navigation_handle();
  content::WebContents* web_contents = handle->GetWebContents();
  // 1.
  if (!handle->IsInMainFrame() || !web_contents) {
    return PROCEED;
  }
  // 2.
  std::optional<GURL> destination = service_->RewriteURL(handle->GetURL());
  if (!destination) {
    return PROCEED;
  }
  // 3.-4. The loop guard.
  DebounceRedirectRecord* record = DebounceRedirectRecord::FromWebContents(web_contents);
  if (!record) {
    return PROCEED;
  }
  std::vector<std::string>& hosts = record->hosts();
  // Only destination hosts are listed, not the host being left. With x and then y recorded, a rule
  // leading from y back to x stops here and y is loaded, whatever the path.
  if (std::find(hosts.begin(), hosts.end(), destination->host()) != hosts.end()) {
    return PROCEED;
  }
  hosts.push_back(destination->host());
  // 5.
  VLOG(1) << "Debouncing rule applied: " << handle->GetURL().spec() << " -> "
          << destination->spec();
  // 6.
  content::OpenURLParams params = content::OpenURLParams::FromNavigationHandle(handle);
  params.url = *destination;
  // The redirect qualifier is what makes WillStartRequest keep the list for this hop; without it
  // each hop would clear the list and two rules could send the tab to and fro without end.
  params.transition = ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK |
                                                ui::PAGE_TRANSITION_CLIENT_REDIRECT);
  // The redirects collected by the cancelled navigation do not carry over to the new one.
  params.redirect_chain.clear();
  // 7. Never from inside the hook.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&OpenInTab, web_contents->GetWeakPtr(), std::move(params)));
  // 8.
  return {CANCEL, net::ERR_ABORTED};
}

const char* DebounceNavigationThrottle::GetNameForLogging() {
  return "DebounceNavigationThrottle";
}

}  // namespace debounce
