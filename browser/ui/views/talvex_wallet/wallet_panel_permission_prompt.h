// A site's request for wallet accounts, shown as the wallet panel for the
// tab (at its site-connection view) instead of a permission bubble: the
// user answers in the panel, whose handler answers the request. The panel
// closes when the prompt goes; the tab going to the background dismisses
// the request (and so closes the panel).
//
// Made by the window for the tab's request manager, which owns it; UI
// thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_PERMISSION_PROMPT_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_PERMISSION_PROMPT_H_

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/permissions/permission_prompt.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class Browser;

namespace content {
class WebContents;
}

class WalletPanelPermissionPrompt : public permissions::PermissionPrompt,
                                    public TabStripModelObserver {
 public:
  // Whether the prompt of `delegate` is the wallet's (its first request asks
  // for Ethereum or Solana accounts).
  static bool IsWalletPrompt(permissions::PermissionPrompt::Delegate* delegate);

  WalletPanelPermissionPrompt(Browser* browser, content::WebContents* web_contents,
                              permissions::PermissionPrompt::Delegate* delegate);
  WalletPanelPermissionPrompt(const WalletPanelPermissionPrompt&) = delete;
  WalletPanelPermissionPrompt& operator=(const WalletPanelPermissionPrompt&) = delete;
  ~WalletPanelPermissionPrompt() override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

 private:
  void DismissForTabSwitch();

  base::WeakPtr<Browser> browser_;
  content::WebContents* const web_contents_;
  base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate_;
  // The window's tabs; a switch away dismisses the prompt.
  base::ScopedObservation<TabStripModel, TabStripModelObserver> tab_strip_observation_{this};
  base::WeakPtrFactory<WalletPanelPermissionPrompt> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_PANEL_PERMISSION_PROMPT_H_
