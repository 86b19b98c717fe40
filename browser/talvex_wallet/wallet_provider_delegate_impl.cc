/*
 * Answers a page provider's questions about one frame by turning the stored frame ids and tab
 * pointer into live objects on each call, then passing the work on. Account requests go to the tab
 * helper's prompt and come back through OnPermissionsAnswered, while reads of grants and denials
 * go straight to ZelkoWalletPermissionContext. Solana connections are kept in the tab helper under
 * the frame's ids, and the observer hooks clear them when the document changes. Once the tab is
 * destroyed, the lookups give null and the methods fall back to empty, false or error answers.
 */
#include "browser/talvex_wallet/wallet_provider_delegate_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/ui/browser_commands.h"
#include "content/public/browser/page.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;

bool IsProviderCoin(mojom::CoinType coin) {
  return coin == mojom::CoinType::kEth || coin == mojom::CoinType::kSol;
}

// Searches the tab strip of each open browser window. The result is null for a null tab or one
// that is in no strip, and the callers then show nothing.
Browser* BrowserWithTab(const content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(contents) != TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

// The frame must be non-null here: its ids are read at once, and the pointer itself is not kept.
WalletProviderDelegateImpl::WalletProviderDelegateImpl(content::WebContents* web_contents,
                                                       content::RenderFrameHost* frame)
    : content::WebContentsObserver(web_contents),
      web_contents_(web_contents),
      frame_id_(frame->GetProcessId(), frame->GetRoutingID()) {}

WalletProviderDelegateImpl::~WalletProviderDelegateImpl() = default;

content::RenderFrameHost* WalletProviderDelegateImpl::GetFrame() const {
  if (!web_contents_) {
    return nullptr;
  }
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromID(frame_id_.first, frame_id_.second);
  // Only a frame of this delegate's tab.
  return frame && frame->GetWebContents() == web_contents_ ? frame : nullptr;
}

WalletTabHelper* WalletProviderDelegateImpl::GetTabHelper() const {
  return web_contents_ ? WalletTabHelper::FromWebContents(web_contents_) : nullptr;
}

bool WalletProviderDelegateImpl::IsTabVisible() {
  return web_contents_ && web_contents_->GetVisibility() == content::Visibility::kVisible;
}

void WalletProviderDelegateImpl::ShowPanel() {
  if (WalletTabHelper* helper = GetTabHelper()) {
    helper->ShowPanel();
  }
}

void WalletProviderDelegateImpl::ShowWalletOnboarding() {
  if (Browser* browser = BrowserWithTab(web_contents_)) {
    // The zelko:: qualifier is needed: inside this method the plain name finds the member itself,
    // which takes no browser.
    zelko::ShowWalletOnboarding(browser);
  }
}

void WalletProviderDelegateImpl::ShowAccountCreation(mojom::CoinType coin) {
  if (Browser* browser = BrowserWithTab(web_contents_)) {
    ShowWalletAccountCreation(browser, static_cast<int>(coin));
  }
}

// With no live frame this is a default-constructed origin, which is opaque and so equals no site's
// origin.
url::Origin WalletProviderDelegateImpl::GetOrigin() const {
  content::RenderFrameHost* frame = GetFrame();
  return frame ? frame->GetLastCommittedOrigin() : url::Origin();
}

// Refusals run the callback before this method returns, so callers must be ready for a synchronous
// answer.
void WalletProviderDelegateImpl::RequestPermissions(mojom::CoinType coin,
                                                    const std::vector<std::string>& addresses,
                                                    RequestPermissionsCallback callback) {
  if (!IsProviderCoin(coin)) {
    std::move(callback).Run(RequestPermissionsError::kInternal, std::nullopt);
    return;
  }
  content::RenderFrameHost* frame = GetFrame();
  WalletTabHelper* helper = GetTabHelper();
  if (!frame || !helper) {
    std::move(callback).Run(RequestPermissionsError::kInternal, std::nullopt);
    return;
  }
  WalletPermissionPrompt* prompt = helper->prompt();
  if (prompt->HasRequestsInProgress(frame, coin)) {
    std::move(callback).Run(RequestPermissionsError::kRequestInProgress, std::nullopt);
    return;
  }
  // The address list is bound into the reply so that the statuses can be matched to it by
  // position. The weak pointer means that if this delegate is gone when the user answers, the
  // callback is dropped without being run.
  prompt->RequestPermissions(
      coin, frame, addresses,
      base::BindOnce(&WalletProviderDelegateImpl::OnPermissionsAnswered,
                     weak_factory_.GetWeakPtr(), addresses, std::move(callback)));
}

void WalletProviderDelegateImpl::OnPermissionsAnswered(
    std::vector<std::string> addresses, RequestPermissionsCallback callback,
    const std::vector<content::PermissionStatus>& statuses) {
  // No statuses at all counts as a failure, unlike a list of refusals, which ends below as kNone
  // with an empty list.
  if (statuses.empty()) {
    std::move(callback).Run(RequestPermissionsError::kInternal, std::nullopt);
    return;
  }
  std::vector<std::string> allowed;
  // Status i belongs to address i: for addresses A, B and statuses granted, denied, only A is
  // passed on. The double bound keeps the index inside both lists if their lengths differ.
  for (size_t i = 0; i < statuses.size() && i < addresses.size(); ++i) {
    if (statuses[i] == content::PermissionStatus::kGranted) {
      allowed.push_back(addresses[i]);
    }
  }
  std::move(callback).Run(RequestPermissionsError::kNone, allowed);
}

std::optional<std::vector<std::string>> WalletProviderDelegateImpl::GetAllowedAccounts(
    mojom::CoinType coin, const std::vector<std::string>& addresses) {
  // Denial is tested first so that a blocked site gets a present, empty list. An unserved coin or
  // a missing frame makes IsPermissionDenied false and falls through to nullopt, meaning no answer
  // could be given.
  if (IsPermissionDenied(coin)) {
    return std::vector<std::string>();
  }
  content::RenderFrameHost* frame = GetFrame();
  if (!IsProviderCoin(coin) || !frame) {
    return std::nullopt;
  }
  return ZelkoWalletPermissionContext::GetAllowedAccounts(coin, frame, addresses);
}

bool WalletProviderDelegateImpl::IsAccountAllowed(mojom::CoinType coin,
                                                  const std::string& address) {
  if (!IsProviderCoin(coin)) {
    return false;
  }
  // Both nullopt and an empty list end as false here, so a caller can't tell a failed lookup from
  // a missing grant.
  std::optional<std::vector<std::string>> allowed = GetAllowedAccounts(coin, {address});
  if (!allowed) {
    return false;
  }
  for (const std::string& entry : *allowed) {
    if (base::EqualsCaseInsensitiveASCII(entry, address)) {
      return true;
    }
  }
  return false;
}

// False doesn't mean allowed: it is also the answer for an unserved coin or a missing frame.
bool WalletProviderDelegateImpl::IsPermissionDenied(mojom::CoinType coin) {
  content::RenderFrameHost* frame = GetFrame();
  if (!IsProviderCoin(coin) || !frame) {
    return false;
  }
  return ZelkoWalletPermissionContext::IsPermissionDenied(coin, frame->GetBrowserContext(),
                                                          frame->GetLastCommittedOrigin());
}

// The connection is stored in the tab helper and not in this object, so another delegate made for
// the same frame sees it too.
void WalletProviderDelegateImpl::AddSolanaConnectedAccount(const std::string& address) {
  if (WalletTabHelper* helper = GetTabHelper()) {
    helper->AddSolanaConnectedAccount(frame_id_, address);
  }
}

void WalletProviderDelegateImpl::RemoveSolanaConnectedAccount(const std::string& address) {
  if (WalletTabHelper* helper = GetTabHelper()) {
    helper->RemoveSolanaConnectedAccount(frame_id_, address);
  }
}

bool WalletProviderDelegateImpl::IsSolanaAccountConnected(const std::string& address) {
  WalletTabHelper* helper = GetTabHelper();
  return helper && helper->IsSolanaAccountConnected(frame_id_, address);
}

void WalletProviderDelegateImpl::RenderFrameHostChanged(content::RenderFrameHost* old_host,
                                                        content::RenderFrameHost* new_host) {
  // The observer hears of host changes for every frame in the tab, so others are filtered out by
  // id. A null old host means there was no earlier document to disconnect.
  if (!old_host || std::pair(old_host->GetProcessId(), old_host->GetRoutingID()) != frame_id_) {
    return;
  }
  if (WalletTabHelper* helper = GetTabHelper()) {
    helper->ClearSolanaConnectedAccounts(frame_id_);
  }
}

// Needed besides RenderFrameHostChanged because a new page can be committed in the same host, with
// unchanged ids, and would otherwise inherit the old page's connections.
void WalletProviderDelegateImpl::PrimaryPageChanged(content::Page& page) {
  if (WalletTabHelper* helper = GetTabHelper()) {
    helper->ClearSolanaConnectedAccounts(frame_id_);
  }
}

// The pointer is raw, so it must be cleared here; the null checks in the other methods rely on it.
void WalletProviderDelegateImpl::WebContentsDestroyed() {
  web_contents_ = nullptr;
}

}  // namespace zelko
