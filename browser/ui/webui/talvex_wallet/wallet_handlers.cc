/*
 * Connects the wallet page to the browser through two independent handlers. WalletPageHandler
 * opens the approval bubble on a tab of the profile and passes account changes from the auth
 * service to the page. WalletHandler answers state queries from the keyring service, filling in
 * one record over two asynchronous steps. Either service may be absent for a profile, and both
 * classes check for that before using it.
 */
#include "browser/ui/webui/talvex_wallet/wallet_handlers.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom-records.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

// The active tab of the most recently active window of `profile` that is
// not closing; null when there is none.
content::WebContents* ActiveTabOf(Profile* profile) {
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile && !browser->IsAttemptingToCloseBrowser() &&
        !BrowserList::GetInstance()->currently_closing_browsers().count(browser)) {
      // Ends the search at the first window that qualifies; older windows are not tried even if
      // this one has no active tab.
      return browser->tab_strip_model()->GetActiveWebContents();
    }
  }
  return nullptr;
}

}  // namespace

WalletPageHandler::WalletPageHandler(
    mojo::PendingReceiver<zelko_wallet::mojom::PageHandler> receiver,
    mojo::PendingRemote<zelko_wallet::mojom::Page> page, Profile* profile)
    : profile_(profile), receiver_(this, std::move(receiver)), page_(std::move(page)) {
  // Can be null, in which case the handler works without account notifications. The destructor
  // makes the same check, so adding and removing the observer stay paired.
  auth_service_ = zelko::GetTalvexWalletAuthServiceForContext(profile_);
  if (auth_service_) {
    auth_service_->AddObserver(this);
  }
}

WalletPageHandler::~WalletPageHandler() {
  if (auth_service_) {
    auth_service_->RemoveObserver(this);
  }
}

void WalletPageHandler::ShowApprovalPanel() {
  content::WebContents* tab = ActiveTabOf(profile_);
  // With no tab, or a tab without a helper, the request is dropped silently and the page gets no
  // answer.
  if (zelko::WalletTabHelper* helper = tab ? zelko::WalletTabHelper::FromWebContents(tab) : nullptr) {
    helper->ShowApproveWalletBubble();
  }
}

void WalletPageHandler::UnhandledPageRequest() {
  // Declared for the page; nothing in this browser answers it.
  VLOG(1) << "WalletPageHandler: an unexpected page request";
}

void WalletPageHandler::OnAccountChanged(talvex_wallet::TalvexWalletAuthService* service) {
  // Calling through an unbound remote would crash.
  if (!page_.is_bound()) {
    return;
  }
  // A null service and a service without an account are both reported to the page as signed out.
  std::optional<talvex_wallet::WalletAccountRecord> account =
      service ? service->GetSignedInAccount() : std::nullopt;
  if (!account) {
    page_->OnAccountSignedOut();
    return;
  }
  page_->OnAccountSignedIn(account->email);
}

WalletHandler::WalletHandler(mojo::PendingReceiver<zelko_wallet::mojom::WalletHandler> receiver,
                             Profile* profile)
    : receiver_(this, std::move(receiver)),
      keyring_service_(zelko::GetKeyringServiceForContext(profile)) {}

WalletHandler::~WalletHandler() = default;

// The locked state and feature flags are read at once; the backup and sync flags arrive through
// callbacks. The record and the reply callback are move-only, so they travel together from step to
// step, and the reply runs only when the last step is done.
void WalletHandler::GetWalletStatus(GetWalletStatusCallback callback) {
  auto info = zelko_wallet::mojom::WalletInfo::New();
  if (!keyring_service_) {
    std::move(callback).Run(std::move(info));
    return;
  }
  namespace features = talvex_wallet::features;
  info->is_wallet_locked = keyring_service_->IsLockedSync();
  info->is_bitcoin_enabled = base::FeatureList::IsEnabled(features::kZelkoWalletBitcoinFeature);
  info->is_zcash_enabled = base::FeatureList::IsEnabled(features::kZelkoWalletZCashFeature);
  info->is_nft_pinning_enabled =
      base::FeatureList::IsEnabled(features::kZelkoWalletNftPinningFeature);
  info->is_ankr_balances_enabled =
      base::FeatureList::IsEnabled(features::kZelkoWalletAnkrBalancesFeature);
  info->is_transaction_simulations_enabled =
      base::FeatureList::IsEnabled(features::kZelkoWalletTransactionSimulationsFeature);
  // The two flags the keyring answers later.
  keyring_service_->IsWalletBackedUp(base::BindOnce(
      [](base::WeakPtr<WalletHandler> self, zelko_wallet::mojom::WalletInfoPtr info,
         GetWalletStatusCallback callback, bool backed_up) {
        info->is_wallet_backed_up = backed_up;
        // The handler may be destroyed while the first question is pending, hence the weak
        // pointer. The reply is still sent then, with is_auth_info_synced left at its default. The
        // inner callback uses no member and so needs no such check.
        if (!self || !self->keyring_service_) {
          std::move(callback).Run(std::move(info));
          return;
        }
        self->keyring_service_->IsAuthInfoSynced(base::BindOnce(
            [](zelko_wallet::mojom::WalletInfoPtr info, GetWalletStatusCallback callback,
               bool synced) {
              info->is_auth_info_synced = synced;
              std::move(callback).Run(std::move(info));
            },
            std::move(info), std::move(callback)));
      },
      weak_factory_.GetWeakPtr(), std::move(info), std::move(callback)));
}

void WalletHandler::GetLoginState(GetLoginStateCallback callback) {
  if (!keyring_service_) {
    std::move(callback).Run(zelko_wallet::mojom::AuthInfoStatus::New());
    return;
  }
  // The keyring service gets the page's callback itself, so its answer reaches the page without
  // passing through this handler again.
  keyring_service_->GetAuthInfoStatus(std::move(callback));
}
