/*
 * The work starts in DidFinishNavigation, which tries the page's address against the gateway rules
 * first and otherwise may start a TXT lookup, answered later in HostResolvedCallback. An address
 * found goes to LoadUrl, which posts StartRedirection, or stays in resolved_ipfs_url_, the state
 * that navigations, preference changes and infobar answers share. Loads started here can leave a
 * note for their own later DidFinishNavigation as user data on the navigation handle: where a
 * redirection began, or that the page must not be redirected again.
 */
#include "browser/ipfs/ipfs_tab_helper.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/infobars/zelko_confirm_infobar.h"
#include "browser/infobars/zelko_global_infobar_service.h"
#include "browser/ipfs/ipfs_always_start_infobar_delegate.h"
#include "browser/ipfs/ipfs_fallback_infobar_delegate.h"
#include "browser/ipfs/ipfs_host_resolver.h"
#include "browser/ipfs/ipfs_promo_infobar_delegate.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/base/host_port_pair.h"
#include "net/base/isolation_info.h"
#include "net/http/http_response_headers.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/shell_integration/shell_integration.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/origin.h"

namespace ipfs {
namespace {

// Given to the resolver at construction, while lookups pass the bare host: for dnslink.test the
// DNS question is _dnslink.dnslink.test.
constexpr char kDnsLinkPrefix[] = "_dnslink.";
constexpr char kIpfsPathHeader[] = "x-ipfs-path";

// The address a redirection started from, on the navigation it started.
struct OriginalUrlData : public base::SupportsUserData::Data {
  explicit OriginalUrlData(GURL url) : url(std::move(url)) {}
  GURL url;
};
// The fallback's own load: not redirected again.
struct BlockRedirectData : public base::SupportsUserData::Data {};

// User data is keyed by pointer, not by text. The keys are inline constexpr arrays, so each has
// one address in the whole program and a value set in one source file is found from another.
const void* OriginalUrlKey() { return kIpfsFallbackOriginalUrlKey; }
const void* BlockRedirectKey() { return kIpfsFallbackBlockRedirectKey; }

// Empty both when the navigation had no response headers and when the named header is absent.
std::optional<std::string> ResponseHeader(const content::NavigationHandle* handle,
                                          const char* name) {
  const net::HttpResponseHeaders* headers = handle->GetResponseHeaders();
  if (!headers) {
    return std::nullopt;
  }
  std::optional<std::string> value = headers->GetNormalizedHeader(name);
  return value;
}

// Gives 0 without a response, which is below 400, so DidFinishNavigation has to test for an error
// page separately.
int ResponseCode(const content::NavigationHandle* handle) {
  const net::HttpResponseHeaders* headers = handle->GetResponseHeaders();
  return headers ? headers->response_code() : 0;
}

}  // namespace

// static
bool IpfsTabHelper::MaybeCreateForWebContents(content::WebContents* web_contents) {
  if (!IpfsServiceFactory::GetForContext(web_contents->GetBrowserContext())) {
    return false;
  }
  CreateForWebContents(web_contents);
  return true;
}

IpfsTabHelper::IpfsTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      IpfsImportController(web_contents),
      content::WebContentsUserData<IpfsTabHelper>(*web_contents),
      prefs_(Profile::FromBrowserContext(web_contents->GetBrowserContext())->GetPrefs()),
      global_infobar_service_(
          ZelkoGlobalInfobarService::GetForContext(web_contents->GetBrowserContext())),
      resolver_(std::make_unique<IpfsHostResolver>(web_contents->GetBrowserContext(),
                                                   kDnsLinkPrefix)) {
  pref_change_registrar_.Init(prefs_);
  // Unretained works because the registrar is a member: it drops its subscriptions when destroyed,
  // so the callback cannot run after the helper is gone.
  pref_change_registrar_.Add(kIpfsResolveMethodPref,
                             base::BindRepeating(&IpfsTabHelper::UpdateDnsLinkButtonState,
                                                 base::Unretained(this)));
}

IpfsTabHelper::~IpfsTabHelper() = default;

bool IpfsTabHelper::IsResolveMethod(IpfsResolveMethod method) const {
  return prefs_->GetInteger(kIpfsResolveMethodPref) == static_cast<int>(method);
}

bool IpfsTabHelper::IsAutoRedirectEnabled() const {
  // The lookup comes first because GetBoolean must not be called for a preference that was never
  // registered; an unregistered one counts as off.
  return prefs_->FindPreference(kIpfsAutoRedirectToConfiguredGatewayPref) &&
         prefs_->GetBoolean(kIpfsAutoRedirectToConfiguredGatewayPref);
}

GURL IpfsTabHelper::CurrentPageURL() const { return web_contents()->GetLastCommittedURL(); }

void IpfsTabHelper::DidFinishNavigation(content::NavigationHandle* handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Same-document moves keep the stored address; GetIpfsResolvedURL reads the query and fragment
  // from the tab when asked, so a new fragment needs no work here.
  if (!handle->IsInMainFrame() || !handle->HasCommitted() || handle->IsSameDocument()) {
    return;
  }
  // 2. A failed page that a redirection of ours led to.
  const bool companion = prefs_->FindPreference(kIpfsCompanionEnabledPref) &&
                         prefs_->GetBoolean(kIpfsCompanionEnabledPref);
  auto* original = static_cast<OriginalUrlData*>(handle->GetUserData(OriginalUrlKey()));
  // The starting address is present only on loads made by StartRedirection, so an ordinary page
  // that fails does not get this infobar. An error page may have no response code at all, hence
  // the two failure tests.
  if (!companion && (handle->IsErrorPage() || ResponseCode(handle) >= 400) && original &&
      !original->url.is_empty()) {
    if (infobars::ContentInfoBarManager* infobars =
            infobars::ContentInfoBarManager::FromWebContents(web_contents())) {
      ZelkoConfirmInfoBar::Add(
          infobars,
          std::make_unique<IpfsFallbackInfoBarDelegate>(
              base::BindOnce(&IpfsTabHelper::FallbackToOriginalURL, weak_factory_.GetWeakPtr(),
                             original->url),
              prefs_),
          infobars::InfoBarManager::AddMode::kReplaceEqual);
    }
    return;
  }
  // 3. The scheme-handler offer, once.
  const std::optional<std::string> ipfs_path = ResponseHeader(handle, kIpfsPathHeader);
  if (ipfs_path && IsResolveMethod(IpfsResolveMethod::kAsk) &&
      IsConfiguredGatewayURL(handle->GetURL(), prefs_) &&
      prefs_->GetInteger(kIpfsInfobarCountPref) == 0) {
    // Counted before the checks start, since they answer later: another gateway page loaded
    // meanwhile already sees 1 and makes no second offer.
    prefs_->SetInteger(kIpfsInfobarCountPref, 1);
    SetupIpfsProtocolHandler("ipfs");
    SetupIpfsProtocolHandler("ipns");
  }
  const bool blocked = handle->GetUserData(BlockRedirectKey()) != nullptr;
  // Has to run before the emptiness test further down: it drops an address left over from another
  // host, which would otherwise keep the new page from being looked up.
  UpdateDnsLinkButtonState();
  const GURL current = CurrentPageURL();
  GURL check = current;
  const std::optional<GURL> source = GatewaySourceOf(current);
  if (source && HasIpfsScheme(*source)) {
    if (!IsResolveMethod(IpfsResolveMethod::kDisabled) && IsAutoRedirectEnabled() && !blocked) {
      LoadUrl(*source);
      if (IsResolveMethod(IpfsResolveMethod::kLocal)) {
        ShowAlwaysStartInfobar();
      }
      return;
    }
    resolved_ipfs_url_ = source->is_valid() ? *source : GURL();
    UpdateLocationBar();
    return;
  }
  // 9. A DNSLink site behind a gateway.
  if (source) {
    // A source without an IPFS scheme is the site's own address, so the record is looked up for
    // that site's host and not for the gateway's.
    check = *source;
  }
  if (!handle->GetResponseHeaders() || IsResolveMethod(IpfsResolveMethod::kDisabled) ||
      !resolved_ipfs_url_.is_empty() || !CanResolveURL(check)) {
    UpdateLocationBar();
    return;
  }
  const int code = ResponseCode(handle);
  // The order matters. A 503 is looked up without its header, so only a DNSLink record can give an
  // address; a 200 or 404 with the header keeps it as a second choice. A 200 with neither header
  // nor gateway source causes no DNS query.
  if (code >= 500 && code <= 505) {
    CheckDNSLinkRecord(check, std::nullopt, blocked);
  } else if (ipfs_path) {
    CheckDNSLinkRecord(check, ipfs_path, blocked);
  } else if (source) {
    CheckDNSLinkRecord(check, std::nullopt, blocked);
  }
}

std::optional<GURL> IpfsTabHelper::GatewaySourceOf(const GURL& url) const {
  const int channel = GetIpfsChannel();
  const GURL active_gateway = GetActiveGatewayURL(prefs_, channel);
  // DomainIs also matches subdomains, so with gateway.test active, a page on x.gateway.test has no
  // source either. Pages the active gateway already serves are thus not redirected back to it.
  if (IsLocalNodeAPIURL(url, channel) ||
      (active_gateway.has_host() && url.DomainIs(active_gateway.host())) ||
      IsLocalhostHost(url.host())) {
    return std::nullopt;
  }
  return GatewayURLToIpfsURL(url);
}

void IpfsTabHelper::CheckDNSLinkRecord(const GURL& url, std::optional<std::string> header,
                                       bool blocked) {
  if (!url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  const net::HostPortPair host = net::HostPortPair::FromURL(url);
  // The page address is bound beside the looked-up one because they differ for a site behind a
  // gateway, and the callback needs the page's to tell whether the tab is still there.
  auto callback = base::BindOnce(&IpfsTabHelper::HostResolvedCallback,
                                 weak_factory_.GetWeakPtr(), CurrentPageURL(), url,
                                 std::move(header), blocked);
  // Keyed by the page in the tab, even when another host is looked up, so that the lookup's
  // network state is kept apart by top-level site.
  const net::NetworkAnonymizationKey key =
      net::NetworkAnonymizationKey::CreateFromTopFrameOrigin(url::Origin::Create(CurrentPageURL()));
  resolver_->Resolve(host, key, network::mojom::DnsQueryType::TXT, std::move(callback));
}

void IpfsTabHelper::HostResolvedCallback(const GURL& page_url, const GURL& url,
                                         const std::optional<std::string>& header, bool blocked,
                                         const std::string& host,
                                         const std::optional<std::string>& dnslink) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The tab moved on.
  if (page_url.host() != CurrentPageURL().host() || !page_url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  // 2. The host's DNSLink: its ipns:// address.
  if (dnslink && !dnslink->empty()) {
    std::string spec = "ipns://" + url.host() + url.path();
    if (url.has_query()) spec += "?" + url.query();
    if (url.has_ref()) spec += "#" + url.ref();
    const GURL ipns(spec);
    resolved_ipfs_url_ = ipns.is_valid() ? ipns : GURL();
    if (ipns.is_valid() && IsAutoRedirectEnabled() && !blocked) {
      LoadUrl(GetIpfsResolvedURL());
      if (IsResolveMethod(IpfsResolveMethod::kLocal)) {
        ShowAlwaysStartInfobar();
      }
    } else {
      UpdateLocationBar();
    }
    return;
  }
  // 3. The header's address.
  if (header) {
    std::optional<GURL> from_header = IpfsPathToURL(*header);
    resolved_ipfs_url_ = from_header && from_header->is_valid() ? *from_header : GURL();
    UpdateLocationBar();
  }
}

// Runs after navigations and whenever the resolve method changes, so a stored address that the new
// setting rules out goes away without a reload.
void IpfsTabHelper::UpdateDnsLinkButtonState() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (IsResolveMethod(IpfsResolveMethod::kDisabled)) {
    if (!resolved_ipfs_url_.is_empty()) {
      resolved_ipfs_url_ = GURL();
      UpdateLocationBar();
    }
    return;
  }
  // 2. Kept only for the host it was found for.
  const GURL current = CurrentPageURL();
  const bool keep = !resolved_ipfs_url_.is_empty() && resolver_->host() == current.host() &&
                    CanResolveURL(current);
  if (!keep) {
    resolved_ipfs_url_ = GURL();
    UpdateLocationBar();
  }
}

// False for pages that already come from the node or the gateway in use, where a lookup would
// concern the gateway's host and not a site. The local method compares with the local gateway, the
// others with the configured one.
bool IpfsTabHelper::CanResolveURL(const GURL& url) const {
  if (!url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  if (IsLocalNodeAPIURL(url.DeprecatedGetOriginAsURL(), GetIpfsChannel())) {
    return false;
  }
  if (IsResolveMethod(IpfsResolveMethod::kLocal)) {
    return !IsLocalGatewayURL(url);
  }
  return !IsConfiguredGatewayURL(url, prefs_);
}

void IpfsTabHelper::UpdateLocationBar() {
  infobars::ContentInfoBarManager* infobars =
      infobars::ContentInfoBarManager::FromWebContents(web_contents());
  // With automatic redirection on there is nothing to promote, yet the button below is still
  // refreshed. An emptied address also comes through here, so that the button can go away.
  if (infobars && !resolved_ipfs_url_.is_empty() && !IsAutoRedirectEnabled()) {
    ShowIpfsPromoInfobar(
        infobars,
        base::BindRepeating(&IpfsTabHelper::OnPromoAnswered, weak_factory_.GetWeakPtr()), prefs_);
  }
  // The window's location bar refreshes its IPFS button.
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(web_contents()) !=
        TabStripModel::kNoTab) {
      browser->ScheduleUIUpdate(web_contents(), Browser::INVALIDATE_URL);
    }
  }
}

GURL IpfsTabHelper::GetIpfsResolvedURL() const {
  if (resolved_ipfs_url_.is_empty()) {
    return GURL();
  }
  const GURL current = CurrentPageURL();
  GURL::Replacements replacements;
  if (current.has_query()) {
    replacements.SetQueryStr(current.query());
  } else {
    replacements.ClearQuery();
  }
  if (current.has_ref()) {
    replacements.SetRefStr(current.ref());
  } else {
    replacements.ClearRef();
  }
  return resolved_ipfs_url_.ReplaceComponents(replacements);
}

void IpfsTabHelper::LoadUrl(const GURL& url) {
  // Once every observer has heard of the navigation being finished (this
  // may run inside that notice): a navigation started now would end it
  // under their feet.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&IpfsTabHelper::StartRedirection, weak_factory_.GetWeakPtr(),
                                CurrentPageURL(), url));
}

void IpfsTabHelper::StartRedirection(const GURL& page_url, const GURL& url) {
  // The tab moved on in the meantime: the redirection was for another page.
  if (CurrentPageURL() != page_url) {
    return;
  }
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = ui::PAGE_TRANSITION_LINK;
  // Takes the place of the page in history; otherwise Back would return to a page that redirects
  // forward again.
  params.should_replace_current_entry = true;
  params.is_renderer_initiated = false;
  const GURL before = CurrentPageURL();
  base::WeakPtr<content::NavigationHandle> handle =
      web_contents()->GetController().LoadURLWithParams(params);
  // The handle is null when no navigation resulted. Otherwise the note is read back in
  // DidFinishNavigation, where it is what makes the fallback infobar possible.
  if (handle) {
    handle->SetUserData(OriginalUrlKey(), std::make_unique<OriginalUrlData>(before));
  }
}

// Attaches no starting address, unlike StartRedirection, so a failure of this load shows no
// fallback infobar.
void IpfsTabHelper::OpenIpfsResolvedURL(const GURL& url) {
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = ui::PAGE_TRANSITION_LINK;
  params.should_replace_current_entry = true;
  web_contents()->GetController().LoadURLWithParams(params);
}

void IpfsTabHelper::FallbackToOriginalURL(const GURL& url) {
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = ui::PAGE_TRANSITION_TYPED;
  params.should_replace_current_entry = true;
  base::WeakPtr<content::NavigationHandle> handle =
      web_contents()->GetController().LoadURLWithParams(params);
  if (handle) {
    // The mark belongs to this one navigation, so a later visit to the same address can be
    // redirected again.
    handle->SetUserData(BlockRedirectKey(), std::make_unique<BlockRedirectData>());
  }
}

void IpfsTabHelper::OnPromoAnswered(bool enable_auto_redirect) {
  // Computed when the button is pressed, not when the infobar appeared; if the address has been
  // dropped since, the answer does nothing and the preference stays as it was.
  const GURL resolved = GetIpfsResolvedURL();
  if (resolved.is_empty()) {
    return;
  }
  if (enable_auto_redirect) {
    prefs_->SetBoolean(kIpfsAutoRedirectToConfiguredGatewayPref, true);
  }
  OpenIpfsResolvedURL(resolved);
}

void IpfsTabHelper::ShowAlwaysStartInfobar() {
  if (global_infobar_service_) {
    global_infobar_service_->ShowInfobar(kIpfsAlwaysStartInfoBarIdentifier);
  }
}

void IpfsTabHelper::SetupIpfsProtocolHandler(const std::string& scheme) {
  auto worker = base::MakeRefCounted<shell_integration::DefaultSchemeClientWorker>(scheme);
  // The callback holds its own reference to the worker, which keeps it alive until the answer and
  // lets the same object do the registration. Any state other than IS_DEFAULT leads to
  // registering; the empty callback means the outcome is not followed up.
  worker->StartCheckIsDefault(base::BindOnce(
      [](scoped_refptr<shell_integration::DefaultSchemeClientWorker> worker,
         shell_integration::DefaultWebClientState state) {
        if (state == shell_integration::IS_DEFAULT) {
          VLOG(1) << worker->scheme() << " already has a handler";
          return;
        }
        VLOG(1) << "Set as default handler for " << worker->scheme();
        worker->StartSetAsDefault({});
      },
      worker));
}

}  // namespace ipfs
