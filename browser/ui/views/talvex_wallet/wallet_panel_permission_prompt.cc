/*
 * Ties the tab's wallet panel to the life of a permission prompt: the constructor shows the panel
 * and the destructor closes it. When the prompt's tab stops being the active one, a posted task
 * dismisses the request through its delegate.
 */
#include "browser/ui/views/talvex_wallet/wallet_panel_permission_prompt.h"

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "components/permissions/permission_request.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"

// static
bool WalletPanelPermissionPrompt::IsWalletPrompt(
    permissions::PermissionPrompt::Delegate* delegate) {
  // front() below needs at least one request, so a null delegate or an empty list counts as not
  // the wallet's.
  if (!delegate || delegate->Requests().empty()) {
    return false;
  }
  const permissions::RequestType type = delegate->Requests().front()->request_type();
  return type == permissions::RequestType::kZelkoEthereum ||
         type == permissions::RequestType::kZelkoSolana;
}

WalletPanelPermissionPrompt::WalletPanelPermissionPrompt(
    Browser* browser, content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate)
    : browser_(browser ? browser->AsWeakPtr() : nullptr),
      web_contents_(web_contents),
      delegate_(delegate ? delegate->GetWeakPtr() : nullptr) {
  // Without a browser there is no tab strip to watch, and a tab switch dismisses nothing.
  if (browser) {
    tab_strip_observation_.Observe(browser->tab_strip_model());
  }
  if (auto* helper = zelko::WalletTabHelper::FromWebContents(web_contents_)) {
    helper->ShowWalletPanelBubble();
  }
}

WalletPanelPermissionPrompt::~WalletPanelPermissionPrompt() {
  if (auto* helper = zelko::WalletTabHelper::FromWebContents(web_contents_)) {
    helper->CloseWalletPanelBubble();
  }
}

void WalletPanelPermissionPrompt::OnTabStripModelDestroyed(TabStripModel*) {
  // Dropped here so that the observation does not later unregister from a model that is gone.
  tab_strip_observation_.Reset();
}

void WalletPanelPermissionPrompt::OnTabStripModelChanged(
    TabStripModel* tab_strip_model, const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  if (selection.active_tab_changed() && selection.old_contents == web_contents_) {
    // From a task: dismissing destroys this prompt.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&WalletPanelPermissionPrompt::DismissForTabSwitch,
                                  weak_factory_.GetWeakPtr()));
  }
}

void WalletPanelPermissionPrompt::DismissForTabSwitch() {
  // The request may have gone between the post and this task; the weak pointer is then null.
  if (delegate_) {
    delegate_->Dismiss();
  }
}
