// The wallet's per-tab state for the page providers of the tab's frames:
// the Solana accounts each frame's current page connected, the one wallet
// account prompt the tab may show at a time, and the wallet panel's
// openings for the tab.
//
// The account prompt is answered through AcceptOrCancel, as the wallet
// panel does when the user picks the accounts a site may see (or closes
// the prompt); an accepted account is granted to the site for good, in the
// wallet's permission store.
//
// User data of the tab; UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_TAB_HELPER_H_
#define BROWSER_TALVEX_WALLET_WALLET_TAB_HELPER_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "browser/talvex_wallet/wallet_permission_prompt.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelko {

class WalletBubbleManagerDelegate;

class WalletTabHelper : public content::WebContentsObserver,
                        public content::WebContentsUserData<WalletTabHelper>,
                        public WalletPermissionPrompt {
 public:
  // A frame by the browser's own ids: (renderer process id, frame id).
  using FrameId = std::pair<int, int>;

  // Told when the panel opens for the tab or a prompt starts waiting.
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnWalletPanelShown() {}
    virtual void OnAccountsPromptShown() {}
  };

  WalletTabHelper(const WalletTabHelper&) = delete;
  WalletTabHelper& operator=(const WalletTabHelper&) = delete;
  ~WalletTabHelper() override;

  // Connected Solana accounts of a frame's current page.
  void AddSolanaConnectedAccount(const FrameId& frame, const std::string& address);
  void RemoveSolanaConnectedAccount(const FrameId& frame, const std::string& address);
  bool IsSolanaAccountConnected(const FrameId& frame, const std::string& address) const;
  void ClearSolanaConnectedAccounts(const FrameId& frame);

  // The wallet panel bubble for the tab (the window's panel shows what
  // waits for the user).
  void ShowPanel();
  int panel_shown_count() const { return panel_shown_count_; }
  // Opens the wallet panel bubble for this tab anew (at the site-connection
  // view while an account prompt waits) through a new panel delegate; it
  // shows only while the tab is the active tab of the last active window.
  void ShowWalletPanelBubble();
  // Opens the panel at its approval view, unless it shows already.
  void ShowApproveWalletBubble();
  // Closes the tab's panel when it shows.
  void CloseWalletPanelBubble();
  bool IsShowingBubble() const;
  // The tab's panel delegate, replaced by every opening; null before the
  // first.
  WalletBubbleManagerDelegate* bubble_delegate() const { return bubble_delegate_.get(); }

  // The prompt the tab's frames ask through: the permission layer's
  // (ZelkoWalletPermissionContext, the tab's permission prompt) where the
  // tab has a prompt queue, else this helper's own; a test may put
  // another in their place.
  WalletPermissionPrompt* prompt();
  void SetPromptForTesting(WalletPermissionPrompt* prompt) { prompt_override_ = prompt; }

  // The waiting account prompt, if any: its coin, site and accounts.
  struct PendingPrompt {
    zelko_wallet::mojom::CoinType coin;
    url::Origin origin;
    std::vector<std::string> accounts;
  };
  std::optional<PendingPrompt> GetPendingPrompt() const;
  // The user's answer: the accounts of the prompt listed in `accepted`
  // (ASCII case-insensitive) are granted, the others stay undecided; an
  // empty list dismisses the prompt. False when no prompt waits.
  bool AcceptOrCancel(const std::vector<std::string>& accepted);

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

  // WalletPermissionPrompt:
  void RequestPermissions(zelko_wallet::mojom::CoinType coin, content::RenderFrameHost* frame,
                          const std::vector<std::string>& accounts,
                          StatusesCallback callback) override;
  bool HasRequestsInProgress(content::RenderFrameHost* frame,
                             zelko_wallet::mojom::CoinType coin) override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;
  void WebContentsDestroyed() override;

 private:
  friend class content::WebContentsUserData<WalletTabHelper>;
  explicit WalletTabHelper(content::WebContents* web_contents);
  GURL PanelUrl() const;
  // Replaces the panel delegate by one for `url` and shows it.
  void ShowPanelAt(const GURL& url);

  struct Prompt {
    Prompt();
    Prompt(Prompt&&);
    Prompt& operator=(Prompt&&);
    ~Prompt();
    zelko_wallet::mojom::CoinType coin;
    FrameId frame;
    url::Origin origin;
    std::vector<std::string> accounts;
    StatusesCallback callback;
  };

  SEQUENCE_CHECKER(sequence_checker_);
  std::map<FrameId, std::set<std::string>> solana_connected_;
  std::optional<Prompt> prompt_;
  WalletPermissionPrompt* prompt_override_ = nullptr;
  std::unique_ptr<WalletPermissionPrompt> permission_layer_prompt_;
  int panel_shown_count_ = 0;
  std::unique_ptr<WalletBubbleManagerDelegate> bubble_delegate_;
  base::ObserverList<Observer> observers_;

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_TAB_HELPER_H_
