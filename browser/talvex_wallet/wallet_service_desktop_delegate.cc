/*
 * Tracks which site the user is looking at in one profile and answers the wallet's questions about
 * other wallet extensions, stored permissions and page storage. Window, tab strip and navigation
 * events all end in Update, which follows the active tab and passes its origin to the observers.
 * Questions about another wallet start an importer that is held while it reads; its callback takes
 * it back and, if the read worked, makes it the one later imports use. Permission calls go
 * straight to ZelkoWalletPermissionContext with the profile's context. Importer callbacks are
 * bound to weak pointers, so none reaches the delegate once it is gone.
 */
#include "browser/talvex_wallet/wallet_service_desktop_delegate.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/logging.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "base/functional/bind.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/gurl.h"

namespace zelko {

namespace mojom = zelko_wallet::mojom;

namespace {

// The wallet's own pages, whose storage a reset clears.
constexpr const char* kWalletPageOrigins[] = {"redoze://wallet", "redoze://wallet-panel.top-redoze"};

}  // namespace

WalletServiceDesktopDelegate::WalletServiceDesktopDelegate(content::BrowserContext* context)
    : context_(context) {
  // Observing the list covers windows opened from now on, and the loop attaches to the tab strips
  // of those already open. Both are needed to hear every window of the profile.
  BrowserList::AddObserver(this);
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    OnBrowserAdded(browser);
  }
  // Recorded before Update so that the first call sees no move: it starts observing the active tab
  // without announcing anything.
  last_reported_origin_ = GetActiveOrigin();
  Update();
}

WalletServiceDesktopDelegate::~WalletServiceDesktopDelegate() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Importers may still be reading. Invalidating first means their answers are dropped instead of
  // running on a delegate that is being torn down.
  weak_ptr_factory_.InvalidateWeakPtrs();
  BrowserList::RemoveObserver(this);
  // Windows closed earlier were detached in OnBrowserRemoved, so only those still listed need it
  // here, under the same IsOurs test that attached them.
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (IsOurs(browser)) {
      browser->tab_strip_model()->RemoveObserver(this);
    }
  }
}

void WalletServiceDesktopDelegate::AddObserver(Observer* observer) {
  // A second registration of the same observer ends the process here instead of being ignored.
  CHECK(!observers_.HasObserver(observer)) << "Observers can only be added once!";
  observers_.AddObserver(observer);
}

void WalletServiceDesktopDelegate::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// Other wallet extensions of the profile, read through one importer per
// kind.
void WalletServiceDesktopDelegate::IsExternalWalletInstalled(mojom::ExternalWalletType type,
                                                             BoolCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The importer is a temporary: the installed check needs no storage read, so the answer is given
  // before this method returns.
  std::move(callback).Run(ExternalWalletsImporter(type, context_).IsInstalled());
}

// Every question reads the extension's storage afresh, with an importer of
// its own kept until it answers: a later question never drops an earlier
// one's work (nor the import waiting on it). The newest importer that read
// the storage serves the imports after it.
void WalletServiceDesktopDelegate::IsExternalWalletInitialized(mojom::ExternalWalletType type,
                                                               BoolCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto importer = std::make_unique<ExternalWalletsImporter>(type, context_);
  // An extension that is not installed has no storage to read, so the answer is false at once and
  // no importer is kept.
  if (!importer->IsInstalled()) {
    std::move(callback).Run(false);
    return;
  }
  // The importer joins the list before Initialize starts, because its callback finds it there by
  // pointer.
  ExternalWalletsImporter* reading = KeepReading(std::move(importer));
  reading->Initialize(base::BindOnce(&WalletServiceDesktopDelegate::OnExternalWalletInitialized,
                                     weak_ptr_factory_.GetWeakPtr(), type, reading,
                                     std::move(callback)));
}

void WalletServiceDesktopDelegate::OnExternalWalletInitialized(mojom::ExternalWalletType type,
                                                               ExternalWalletsImporter* reading,
                                                               BoolCallback callback,
                                                               bool success) {
  std::unique_ptr<ExternalWalletsImporter> importer = TakeReadingImporter(reading);
  // True takes more than a successful read: the snapshot must also hold data.KeyringController. A
  // wallet that is installed but was never set up can be read and still answers false.
  const bool initialized = success && importer && importer->IsInitialized() &&
                           importer->snapshot()->FindByDottedPath("data.KeyringController");
  // Stored even when the answer is false for lack of a keyring, since the snapshot itself was
  // read. An importer that failed is destroyed when this method returns, and the previous one for
  // the type stays in place.
  if (importer && importer->IsInitialized()) {
    importers_[type] = std::move(importer);
  }
  std::move(callback).Run(initialized);
}

// The snapshot an earlier question took is used as it was.
void WalletServiceDesktopDelegate::GetImportInfoFromExternalWallet(
    mojom::ExternalWalletType type,
    const std::string& password,
    GetImportInfoCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With a snapshot at hand the import starts right away. Otherwise the storage is read first and
  // the password travels with the callback to ContinueImport.
  if (auto it = importers_.find(type); it != importers_.end() && it->second->IsInitialized()) {
    it->second->GetImportInfo(password, std::move(callback));
    return;
  }
  ExternalWalletsImporter* reading =
      KeepReading(std::make_unique<ExternalWalletsImporter>(type, context_));
  reading->Initialize(base::BindOnce(&WalletServiceDesktopDelegate::ContinueImport,
                                     weak_ptr_factory_.GetWeakPtr(), type, reading, password,
                                     std::move(callback)));
}

void WalletServiceDesktopDelegate::ContinueImport(mojom::ExternalWalletType type,
                                                  ExternalWalletsImporter* reading,
                                                  const std::string& password,
                                                  GetImportInfoCallback callback,
                                                  bool success) {
  std::unique_ptr<ExternalWalletsImporter> importer = TakeReadingImporter(reading);
  // A failed read is reported as kInternal with empty import info, so the caller always gets an
  // answer here and importers_ is left unchanged.
  if (!success || !importer || !importer->IsInitialized()) {
    std::move(callback).Run(false, talvex_wallet::ImportInfo(),
                            talvex_wallet::ImportFailure::kInternal);
    return;
  }
  // Taken before the move, which leaves `importer` null. The object itself stays where it is on
  // the heap, so the pointer remains good once the map owns it.
  ExternalWalletsImporter* serving = importer.get();
  importers_[type] = std::move(importer);
  // The vault's answer does not need its importer alive, so a newer one
  // taking its place meanwhile loses nothing.
  serving->GetImportInfo(password, std::move(callback));
}

ExternalWalletsImporter* WalletServiceDesktopDelegate::KeepReading(
    std::unique_ptr<ExternalWalletsImporter> importer) {
  reading_importers_.push_back(std::move(importer));
  // The list owns the importer through a unique_ptr, so this pointer survives the vector growing
  // or other entries being erased. It ends only when the entry is taken out or the delegate goes.
  return reading_importers_.back().get();
}

std::unique_ptr<ExternalWalletsImporter> WalletServiceDesktopDelegate::TakeReadingImporter(
    ExternalWalletsImporter* reading) {
  // `reading` is only compared by address, never dereferenced, so looking for an importer that is
  // no longer listed is harmless and gives null.
  auto it = std::find_if(reading_importers_.begin(), reading_importers_.end(),
                         [reading](const auto& importer) { return importer.get() == reading; });
  if (it == reading_importers_.end()) {
    return nullptr;
  }
  // Ownership leaves the slot before the erase, which would otherwise destroy the importer along
  // with its entry.
  std::unique_ptr<ExternalWalletsImporter> importer = std::move(*it);
  reading_importers_.erase(it);
  return importer;
}

// Only this profile's own windows: a private window's sites never reach the
// regular profile's hub, nor the other way round.
bool WalletServiceDesktopDelegate::IsOurs(Browser* browser) const {
  // A null browser, or one without a profile, counts as not ours.
  Profile* profile = browser ? browser->profile() : nullptr;
  return profile && profile == Profile::FromBrowserContext(context_);
}

Browser* WalletServiceDesktopDelegate::ActiveBrowser() const {
  // A closing window can still be first in activation order. If A is closing and B was active
  // before it, B is returned, so the hub never follows a tab that is about to vanish. Null means
  // the profile has no usable window.
  const std::set<Browser*>& closing = BrowserList::GetInstance()->currently_closing_browsers();
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (IsOurs(browser) && !closing.contains(browser)) {
      return browser;
    }
  }
  return nullptr;
}

// Uses the last committed origin, so a page still loading does not count until it commits. No
// value means there is no window or no active tab, which differs from a tab whose origin is
// opaque.
std::optional<url::Origin> WalletServiceDesktopDelegate::GetActiveOrigin() {
  Browser* browser = ActiveBrowser();
  content::WebContents* contents =
      browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
  if (!contents || !contents->GetPrimaryMainFrame()) {
    return std::nullopt;
  }
  return contents->GetPrimaryMainFrame()->GetLastCommittedOrigin();
}

void WalletServiceDesktopDelegate::Update(Notify notify) {
  Browser* browser = ActiveBrowser();
  content::WebContents* active =
      browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
  // Observing the same tab again, from inside its own observer call, would
  // put this observer at the end of the list being walked: it would hear
  // the same event again, and again.
  if (active != web_contents()) {
    Observe(active);
  }
  std::optional<url::Origin> origin = GetActiveOrigin();
  // Going from one page to another on the same site leaves the origin equal, so kWhenMoved stops
  // here while kAlways reports it again. Two missing origins are equal too, so having no tab is
  // not announced repeatedly.
  if (notify == Notify::kWhenMoved && origin == last_reported_origin_) {
    return;
  }
  // Stored before the observers run, so an Update caused by one of them compares with the origin
  // being announced now.
  last_reported_origin_ = origin;
  // Without an active tab the observers get a default, opaque origin rather than no call at all.
  const mojom::OriginInfoPtr info = talvex_wallet::MakeOriginInfo(origin.value_or(url::Origin()));
  for (Observer& observer : observers_) {
    observer.OnActiveOriginChanged(info);
  }
}

void WalletServiceDesktopDelegate::OnBrowserAdded(Browser* browser) {
  if (IsOurs(browser)) {
    // Also called by the constructor for windows that were already open.
    browser->tab_strip_model()->AddObserver(this);
  }
}

void WalletServiceDesktopDelegate::OnBrowserRemoved(Browser* browser) {
  if (IsOurs(browser)) {
    browser->tab_strip_model()->RemoveObserver(this);
  }
  // The active tab may have gone with the window, so Update moves on to the next window in
  // activation order, or to none.
  Update();
}

void WalletServiceDesktopDelegate::OnBrowserSetLastActive(Browser* browser) {
  // The window passed in is not used: Update finds the active one itself, so activating another
  // profile's window does not change what is followed.
  Update();
}

void WalletServiceDesktopDelegate::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // The details of the change are not examined; Update works out the active tab afresh.
  Update(Notify::kAlways);
}

void WalletServiceDesktopDelegate::TabChangedAt(content::WebContents* contents, int index,
                                                TabChangeType change_type) {
  // Only the active tab's changes matter (a background tab loading says
  // nothing about what the user looks at).
  Browser* browser = ActiveBrowser();
  // Compared with the tab in front in the most recent window, so the front tab of a second window
  // is ignored as well.
  if (contents && browser && contents == browser->tab_strip_model()->GetActiveWebContents()) {
    Update(Notify::kAlways);
  }
}

void WalletServiceDesktopDelegate::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  // Subframe navigations and those that did not commit leave the tab's origin as it was.
  if (navigation_handle->IsInPrimaryMainFrame() && navigation_handle->HasCommitted()) {
    Update();
  }
}

void WalletServiceDesktopDelegate::WebContentsDestroyed() {
  // Detaches from the dying tab so that web_contents() is null and Update's comparison does not
  // run against a stale pointer.
  Observe(nullptr);
}

// Everything the partition keeps for the wallet pages goes: their cookies
// (every jar), their local storage and the session storage of every tab
// that has them open. The partition has no quota-managed storage to clear
// besides.
void WalletServiceDesktopDelegate::ClearWalletUIStoragePartition() {
  content::StoragePartition* partition = context_->GetDefaultStoragePartition();
  if (!partition) {
    return;
  }
  for (const char* page : kWalletPageOrigins) {
    const url::Origin origin = url::Origin::Create(GURL(page));
    // The cookie filter carries only the host, while the two storage calls below work with the
    // whole origin.
    content::CookieDeletionFilter cookies;
    cookies.including_domain = origin.host();
    partition->GetCookieManager()->DeleteCookies(cookies);
    partition->GetLocalStorageControl()->DeleteStorageForOrigin(origin);
    // The page origin is bound into the callback by value, so it does not depend on this loop's
    // local variable.
    partition->DeleteSessionStorageMatching(base::BindRepeating(
        [](const url::Origin& page_origin, const url::Origin& area_origin,
           const content::StorageArea&) { return area_origin == page_origin; },
        origin));
  }
}

bool WalletServiceDesktopDelegate::AddPermission(mojom::CoinType coin,
                                                 const url::Origin& origin,
                                                 const std::string& account) {
  // Uses the same static call as the tab helper's own prompt, so grants made either way land in
  // the same place for a given context.
  return ZelkoWalletPermissionContext::AddPermission(coin, context_, origin, account);
}

bool WalletServiceDesktopDelegate::HasPermission(mojom::CoinType coin,
                                                 const url::Origin& origin,
                                                 const std::string& account,
                                                 bool* has_permission) {
  // `has_permission` is passed through as it is, so what it holds after a false return is decided
  // by the permission context.
  return ZelkoWalletPermissionContext::HasPermission(coin, context_, origin, account,
                                                     has_permission);
}

bool WalletServiceDesktopDelegate::ResetPermission(mojom::CoinType coin,
                                                   const url::Origin& origin,
                                                   const std::string& account) {
  return ZelkoWalletPermissionContext::ResetPermission(coin, context_, origin, account);
}

void WalletServiceDesktopDelegate::ResetAllPermissions() {
  ZelkoWalletPermissionContext::ResetAllPermissions(context_);
}

}  // namespace zelko
