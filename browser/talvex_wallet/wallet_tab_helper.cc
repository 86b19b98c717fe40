/*
 * Gives each tab its wallet state: the Solana accounts connected per frame, the panel bubble and
 * at most one pending account prompt of its own. A request goes to whatever prompt() picks: an
 * override, the permission layer or this helper. When the helper handles it, RequestPermissions
 * stores the prompt and opens the panel, whose URL is built from that stored prompt.
 * AcceptOrCancel then settles it, or a navigation dismisses it. The prompt must be stored before
 * the panel opens and taken out before its callback runs.
 */
#include "browser/talvex_wallet/wallet_tab_helper.h"

#include <utility>

#include "base/strings/string_util.h"
#include "browser/talvex_wallet/wallet_bubble_manager_delegate.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/ui/views/talvex_wallet/wallet_panel_permission_prompt.h"
#include "components/permissions/permission_origins.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/base/url_util.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace zelko {

// Defines the key under which the helper is attached to its WebContents; it must exist in exactly
// one source file.
WEB_CONTENTS_USER_DATA_KEY_IMPL(WalletTabHelper);

namespace {

// The permission layer's wallet prompt: one request per account, shown in
// the tab's permission prompt and answered by the wallet's panel
// (ZelkoWalletPermissionContext::AcceptOrCancel).
class PermissionLayerPrompt : public WalletPermissionPrompt {
 public:
  void RequestPermissions(zelko_wallet::mojom::CoinType coin, content::RenderFrameHost* frame,
                          const std::vector<std::string>& accounts,
                          StatusesCallback callback) override {
    ZelkoWalletPermissionContext::RequestPermissions(coin, frame, accounts, std::move(callback));
  }
  bool HasRequestsInProgress(content::RenderFrameHost* frame,
                             zelko_wallet::mojom::CoinType coin) override {
    // Solana has its own request type; every other coin is looked up as the Ethereum one.
    return ZelkoWalletPermissionContext::HasRequestsInProgress(
        frame, coin == zelko_wallet::mojom::CoinType::kSol
                   ? permissions::RequestType::kZelkoSolana
                   : permissions::RequestType::kZelkoEthereum);
  }
};

// The trailing slash is the path to which PanelUrl adds its query and fragment.
constexpr char kPanelUrl[] = "redoze://wallet-panel.top-redoze/";

}  // namespace

WalletTabHelper::Prompt::Prompt() = default;
// Moving is what lets AcceptOrCancel and DidFinishNavigation take a prompt, with its one-shot
// callback, out of the helper before answering it.
WalletTabHelper::Prompt::Prompt(Prompt&&) = default;
WalletTabHelper::Prompt& WalletTabHelper::Prompt::operator=(Prompt&&) = default;
WalletTabHelper::Prompt::~Prompt() = default;

WalletTabHelper::WalletTabHelper(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<WalletTabHelper>(*web_contents) {
  // The tab's wallet account prompts show as the wallet panel; every other
  // prompt as before.
  if (auto* prompts = permissions::PermissionRequestManager::FromWebContents(web_contents)) {
    // The factory in place so far is bound as `others`, so the new one wraps it rather than
    // replacing it. Nothing of the helper is captured, so the factory does not depend on its
    // lifetime.
    prompts->set_prompt_factory(base::BindRepeating(
        [](const permissions::PermissionPrompt::Factory& others, content::WebContents* contents,
           permissions::PermissionPrompt::Delegate* delegate)
            -> std::unique_ptr<permissions::PermissionPrompt> {
          // A tab that is in no browser window has nowhere to anchor the panel, so even a wallet
          // prompt falls through to the earlier factory, or to no prompt if there was none.
          Browser* browser = FindBrowserWithTab(contents);
          if (browser && WalletPanelPermissionPrompt::IsWalletPrompt(delegate)) {
            return std::make_unique<WalletPanelPermissionPrompt>(browser, contents, delegate);
          }
          return others ? others.Run(contents, delegate) : nullptr;
        },
        prompts->prompt_factory()));
  }
}

WalletTabHelper::~WalletTabHelper() {
  // The panel goes with its tab.
  if (bubble_delegate_ && bubble_delegate_->IsShowingBubble()) {
    bubble_delegate_->CloseBubble();
  }
  // Dropped here, while the helper's other members still exist, rather than during member
  // destruction.
  bubble_delegate_.reset();
}

void WalletTabHelper::AddSolanaConnectedAccount(const FrameId& frame,
                                                const std::string& address) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Creates the frame's entry on first use.
  solana_connected_[frame].insert(address);
}

void WalletTabHelper::RemoveSolanaConnectedAccount(const FrameId& frame,
                                                   const std::string& address) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An unknown frame is left alone. Removing the last address keeps an empty entry, which
  // IsSolanaAccountConnected treats the same as no entry.
  if (auto it = solana_connected_.find(frame); it != solana_connected_.end()) {
    it->second.erase(address);
  }
}

bool WalletTabHelper::IsSolanaAccountConnected(const FrameId& frame,
                                               const std::string& address) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Looks up with find so that asking about a frame does not create an entry for it.
  auto it = solana_connected_.find(frame);
  return it != solana_connected_.end() && it->second.contains(address);
}

void WalletTabHelper::ClearSolanaConnectedAccounts(const FrameId& frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  solana_connected_.erase(frame);
}

WalletPermissionPrompt* WalletTabHelper::prompt() {
  // The override wins over everything. Next comes the permission layer, if the tab has a request
  // manager; its adapter is made on first use and reused, as it holds no state. Without a manager
  // the helper itself serves as the prompt. The caller does not own the pointer.
  if (prompt_override_) {
    return prompt_override_;
  }
  if (permissions::PermissionRequestManager::FromWebContents(web_contents())) {
    if (!permission_layer_prompt_) {
      permission_layer_prompt_ = std::make_unique<PermissionLayerPrompt>();
    }
    return permission_layer_prompt_.get();
  }
  return this;
}

void WalletTabHelper::ShowPanel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The count and the observers come before the bubble, so they record that the panel was asked
  // for, even if no bubble opens.
  ++panel_shown_count_;
  for (Observer& observer : observers_) {
    observer.OnWalletPanelShown();
  }
  ShowWalletPanelBubble();
}

GURL WalletTabHelper::PanelUrl() const {
  GURL url(kPanelUrl);
  std::optional<PendingPrompt> pending = GetPendingPrompt();
  // The origin is opaque when no request could be parsed in GetPendingPrompt. The panel then opens
  // on its plain page, as it does with no prompt.
  if (!pending || pending->origin.opaque()) {
    return url;
  }
  // The site-connection view: the accounts asked for and the site asking.
  for (const std::string& account : pending->accounts) {
    // The parameter is repeated once per account, in the order asked. Accounts A and B for a site
    // at app.example.com give addr=A, addr=B, the serialized origin, and example.com as
    // etld-plus-one.
    url = net::AppendQueryParameter(url, "addr", account);
  }
  url = net::AppendQueryParameter(url, "origin-spec", pending->origin.Serialize());
  // Private registries count as suffixes, so two customers of a shared hosting domain appear as
  // different sites. A host with no registrable domain, such as localhost or an IP address, gives
  // an empty value.
  url = net::AppendQueryParameter(
      url, "etld-plus-one",
      net::registry_controlled_domains::GetDomainAndRegistry(
          pending->origin, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES));
  GURL::Replacements fragment;
  fragment.SetRefStr("connectWithSite");
  return url.ReplaceComponents(fragment);
}

void WalletTabHelper::ShowWalletPanelBubble() {
  ShowPanelAt(PanelUrl());
}

void WalletTabHelper::ShowApproveWalletBubble() {
  // An open panel is left as it is, so a connection view in progress is not replaced.
  // ShowWalletPanelBubble, by contrast, always reopens.
  if (IsShowingBubble()) {
    return;
  }
  GURL::Replacements fragment;
  fragment.SetRefStr("approveTransaction");
  // Starts from the bare panel URL, so a pending account prompt adds nothing to it.
  ShowPanelAt(GURL(kPanelUrl).ReplaceComponents(fragment));
}

void WalletTabHelper::CloseWalletPanelBubble() {
  // Closes only the bubble; this method does not answer or drop a pending prompt.
  if (bubble_delegate_) {
    bubble_delegate_->CloseBubble();
  }
}

bool WalletTabHelper::IsShowingBubble() const {
  return bubble_delegate_ && bubble_delegate_->IsShowingBubble();
}

void WalletTabHelper::ShowPanelAt(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Checked first, so an invalid URL leaves the current bubble untouched.
  if (!url.is_valid()) {
    return;
  }
  // A fresh delegate (and so a fresh panel page) for every opening; the
  // old one closes its bubble as it goes.
  bubble_delegate_.reset();
  // Because of the reset, the old bubble is gone before the new delegate is built. Assignment
  // alone would create the new one while the old still existed.
  bubble_delegate_ = WalletBubbleManagerDelegate::Create(web_contents(), url);
  bubble_delegate_->ShowBubble();
}

std::optional<WalletTabHelper::PendingPrompt> WalletTabHelper::GetPendingPrompt() const {
  // The helper's own prompt comes before the permission layer's. The caller gets copies without
  // the callback, so reading a prompt cannot answer it.
  if (prompt_) {
    return PendingPrompt{prompt_->coin, prompt_->origin, prompt_->accounts};
  }
  // The permission layer's prompt, when its first request is the wallet's:
  // each request names the site and one account.
  auto* prompts = permissions::PermissionRequestManager::FromWebContents(web_contents());
  if (!prompts || !prompts->IsRequestInProgress()) {
    return std::nullopt;
  }
  const std::vector<permissions::PermissionRequest*>& requests = prompts->Requests();
  if (requests.empty()) {
    return std::nullopt;
  }
  // The first request decides the coin for the whole group, and any other type there means the
  // prompt is not the wallet's.
  const permissions::RequestType type = requests.front()->request_type();
  if (type != permissions::RequestType::kZelkoEthereum &&
      type != permissions::RequestType::kZelkoSolana) {
    return std::nullopt;
  }
  PendingPrompt pending{type == permissions::RequestType::kZelkoSolana
                            ? zelko_wallet::mojom::CoinType::kSol
                            : zelko_wallet::mojom::CoinType::kEth,
                        url::Origin(), {}};
  for (const permissions::PermissionRequest* request : requests) {
    // A request whose origin does not parse leaves its account out.
    std::optional<permissions::WalletPermissionOrigin> parsed =
        permissions::ParseWalletPermissionRequestingOrigin(
            request->request_type(), url::Origin::Create(request->requesting_origin()),
            /*single=*/true);
    // Three requests for accounts A, B and C of one site become one prompt with that site and the
    // list A, B, C. Each parsed request writes the origin again, so the last one stands. If none
    // parses, the origin stays opaque and the list empty.
    if (parsed && !parsed->accounts.empty()) {
      pending.origin = url::Origin::Create(GURL(parsed->site_origin_serialization));
      pending.accounts.push_back(parsed->accounts.front());
    }
  }
  return pending;
}

bool WalletTabHelper::AcceptOrCancel(const std::vector<std::string>& accepted) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // False tells the caller that the helper has no prompt of its own, for example because the
  // permission layer is showing it.
  if (!prompt_) {
    return false;
  }
  // Taken out before the callback runs, so a new request made from the callback is not refused as
  // a second prompt. The reset is needed because a moved-from optional still counts as holding a
  // value.
  Prompt prompt = std::move(*prompt_);
  prompt_.reset();
  std::vector<content::PermissionStatus> statuses;
  for (const std::string& account : prompt.accounts) {
    bool granted = false;
    for (const std::string& choice : accepted) {
      // Letter case is ignored, as the same hex address can be written in different cases. The
      // permission is saved under the spelling that was asked for, not the one chosen.
      if (base::EqualsCaseInsensitiveASCII(choice, account)) {
        granted = ZelkoWalletPermissionContext::AddPermission(
            prompt.coin, web_contents()->GetBrowserContext(), prompt.origin, account);
        break;
      }
    }
    // One status per account asked for, in that order. With 0xAB and 0xCD asked and 0xab accepted,
    // the result is granted, ask, provided the permission could be saved. An empty choice cancels
    // everything, and accepted accounts that were not asked for are ignored.
    statuses.push_back(granted ? content::PermissionStatus::kGranted
                               : content::PermissionStatus::kAsk);
  }
  std::move(prompt.callback).Run(statuses);
  return true;
}

void WalletTabHelper::RequestPermissions(zelko_wallet::mojom::CoinType coin,
                                         content::RenderFrameHost* frame,
                                         const std::vector<std::string>& accounts,
                                         StatusesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A request that cannot be shown, or that comes while another is pending, is answered at once
  // with an empty list. It is not queued, and the pending prompt is not disturbed.
  if (!frame || accounts.empty() || frame->GetLastCommittedOrigin().opaque() || prompt_) {
    std::move(callback).Run({});
    return;
  }
  prompt_.emplace();
  prompt_->coin = coin;
  // Kept so that DidFinishNavigation can tell whether a subframe that navigated is the one that
  // asked.
  prompt_->frame = {frame->GetProcessId(), frame->GetFrameTreeNodeId()};
  prompt_->origin = frame->GetLastCommittedOrigin();
  prompt_->accounts = accounts;
  prompt_->callback = std::move(callback);
  // Must follow the assignments above: the panel's URL is built from prompt_ during this call.
  ShowPanel();
  for (Observer& observer : observers_) {
    observer.OnAccountsPromptShown();
  }
}

bool WalletTabHelper::HasRequestsInProgress(content::RenderFrameHost* frame,
                                            zelko_wallet::mojom::CoinType coin) {
  // The frame is not considered: the tab holds one prompt at a time, so a request from any of its
  // frames counts for that coin.
  return prompt_ && prompt_->coin == coin;
}

void WalletTabHelper::DidFinishNavigation(content::NavigationHandle* navigation) {
  // Failed navigations and jumps within the same document keep the page, and so its connections
  // and prompt.
  if (!navigation->HasCommitted() || navigation->IsSameDocument()) {
    return;
  }
  content::RenderFrameHost* frame = navigation->GetRenderFrameHost();
  if (!frame) {
    return;
  }
  const FrameId id{frame->GetProcessId(), frame->GetFrameTreeNodeId()};
  // A new page in a frame connects anew; a new main page for every frame.
  if (navigation->IsInPrimaryMainFrame()) {
    // The subframes of the old page are gone too, so their entries go with the main frame's.
    solana_connected_.clear();
  } else {
    solana_connected_.erase(id);
  }
  // A prompt of the page that went is answered as dismissed.
  if (prompt_ && (navigation->IsInPrimaryMainFrame() || prompt_->frame == id)) {
    // The prompt leaves the helper before its callback runs, as in AcceptOrCancel. Dismissal gives
    // one ask per account, so two accounts yield two entries, unlike the empty list of a refused
    // request.
    Prompt prompt = std::move(*prompt_);
    prompt_.reset();
    std::move(prompt.callback)
        .Run(std::vector<content::PermissionStatus>(prompt.accounts.size(),
                                                    content::PermissionStatus::kAsk));
  }
}

// With the prompt gone, a late AcceptOrCancel returns false before it gets to use web_contents().
void WalletTabHelper::WebContentsDestroyed() {
  // The prompt's callback is dropped: its provider goes with the tab.
  prompt_.reset();
}

}  // namespace zelko
