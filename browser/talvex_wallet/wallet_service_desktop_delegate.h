// The wallet hub's browser glue for one profile: the active tab is that of
// the profile's most recently active window that is not closing (another
// profile's windows, its private ones included, are never reported). The
// hub hears the active origin on every change of a tab strip of the
// profile's windows and every change of the active tab itself (its title,
// its loading), the same origin again included; window activation and
// committed navigations tell it when the origin moved. The permission
// checks run on the profile's content settings. Lives on the UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_SERVICE_DESKTOP_DELEGATE_H_
#define BROWSER_TALVEX_WALLET_WALLET_SERVICE_DESKTOP_DELEGATE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "browser/talvex_wallet/external_wallets_importer.h"
#include "components/talvex_wallet/browser/zelko_wallet_service_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "redoze/browser/ui/browser_list_observer.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class Browser;

namespace content {
class BrowserContext;
}

namespace zelko {

class WalletServiceDesktopDelegate : public talvex_wallet::ZelkoWalletServiceDelegate,
                                     public BrowserListObserver,
                                     public TabStripModelObserver,
                                     public content::WebContentsObserver {
 public:
  explicit WalletServiceDesktopDelegate(content::BrowserContext* context);
  WalletServiceDesktopDelegate(const WalletServiceDesktopDelegate&) = delete;
  WalletServiceDesktopDelegate& operator=(const WalletServiceDesktopDelegate&) = delete;
  ~WalletServiceDesktopDelegate() override;

  content::BrowserContext* browser_context() const { return context_; }

  // talvex_wallet::ZelkoWalletServiceDelegate:
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  void IsExternalWalletInstalled(zelko_wallet::mojom::ExternalWalletType type,
                                 BoolCallback callback) override;
  void IsExternalWalletInitialized(zelko_wallet::mojom::ExternalWalletType type,
                                   BoolCallback callback) override;
  void GetImportInfoFromExternalWallet(zelko_wallet::mojom::ExternalWalletType type,
                                       const std::string& password,
                                       GetImportInfoCallback callback) override;
  std::optional<url::Origin> GetActiveOrigin() override;
  void ClearWalletUIStoragePartition() override;
  bool AddPermission(zelko_wallet::mojom::CoinType coin,
                     const url::Origin& origin,
                     const std::string& account) override;
  bool HasPermission(zelko_wallet::mojom::CoinType coin,
                     const url::Origin& origin,
                     const std::string& account,
                     bool* has_permission) override;
  bool ResetPermission(zelko_wallet::mojom::CoinType coin,
                       const url::Origin& origin,
                       const std::string& account) override;
  void ResetAllPermissions() override;

 private:
  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;
  void OnBrowserSetLastActive(Browser* browser) override;
  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model,
                              const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) override;
  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void WebContentsDestroyed() override;

  bool IsOurs(Browser* browser) const;
  Browser* ActiveBrowser() const;
  // Follows the active tab and tells the observers its origin: always, or
  // only when it moved.
  enum class Notify { kAlways, kWhenMoved };
  void Update(Notify notify = Notify::kWhenMoved);

  void OnExternalWalletInitialized(zelko_wallet::mojom::ExternalWalletType type,
                                   ExternalWalletsImporter* reading,
                                   BoolCallback callback,
                                   bool success);
  void ContinueImport(zelko_wallet::mojom::ExternalWalletType type,
                      ExternalWalletsImporter* reading,
                      const std::string& password,
                      GetImportInfoCallback callback,
                      bool success);
  // Keeps `importer` while it reads for one question; returns it.
  ExternalWalletsImporter* KeepReading(std::unique_ptr<ExternalWalletsImporter> importer);
  // Hands over the importer that was reading for one question (null when
  // the delegate no longer holds it).
  std::unique_ptr<ExternalWalletsImporter> TakeReadingImporter(ExternalWalletsImporter* reading);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<content::BrowserContext> context_;
  std::optional<url::Origin> last_reported_origin_;
  base::ObserverList<Observer> observers_;
  // Per kind of other wallet, the newest importer that has read its
  // storage; replaced, never erased.
  std::map<zelko_wallet::mojom::ExternalWalletType, std::unique_ptr<ExternalWalletsImporter>>
      importers_;
  // Importers still reading the storage for a question, each kept until it
  // answers.
  std::vector<std::unique_ptr<ExternalWalletsImporter>> reading_importers_;
  base::WeakPtrFactory<WalletServiceDesktopDelegate> weak_ptr_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_SERVICE_DESKTOP_DELEGATE_H_
