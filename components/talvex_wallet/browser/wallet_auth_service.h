// The wallet's view of the browser's product account: who is signed in (the
// account record the sign-in flow hands over, with its access token), and
// the account API requests of the account-bound wallet (registering wallet
// addresses, sending and receiving the e-mail share).
//
// One per regular profile; lives on the UI sequence. Requests carry the
// account's access token, time out after 30 seconds and read only the
// reply's status.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTH_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTH_SERVICE_H_

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace talvex_wallet {

// The browser's primary signed-in account.
struct WalletAccountRecord {
  std::string account_id;
  std::string rozido_account_id;
  std::string email;
};

// Holds the signed-in account and its access token.
class TalvexAuthManager {
 public:
  TalvexAuthManager();
  TalvexAuthManager(const TalvexAuthManager&) = delete;
  TalvexAuthManager& operator=(const TalvexAuthManager&) = delete;
  ~TalvexAuthManager();

  const std::optional<WalletAccountRecord>& account() const { return account_; }
  // Hands the current access token to `callback` (empty when there is none:
  // this build has no token endpoint of its own).
  void RequestAccessToken(base::OnceCallback<void(const std::string&)> callback) const;
  // True when the stored credentials were refused.
  bool HasCredentialsError() const { return credentials_error_; }

 private:
  friend class TalvexWalletAuthService;

  std::optional<WalletAccountRecord> account_;
  std::string access_token_;
  bool credentials_error_ = false;
};

class TalvexWalletAuthService;

class TalvexWalletAuthServiceObserver : public base::CheckedObserver {
 public:
  // The signed-in account changed; read it from `service`.
  virtual void OnAccountChanged(TalvexWalletAuthService* service) = 0;
};

class TalvexWalletAuthService : public KeyedService {
 public:
  using SuccessCallback = base::OnceCallback<void(bool)>;

  // `account_api` is the base of the account API ("api/account/..."),
  // `wallets_url` the wallet registration endpoint.
  TalvexWalletAuthService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                          GURL account_api,
                          GURL wallets_url);
  TalvexWalletAuthService(const TalvexWalletAuthService&) = delete;
  TalvexWalletAuthService& operator=(const TalvexWalletAuthService&) = delete;
  ~TalvexWalletAuthService() override;

  // The production endpoints.
  static GURL DefaultAccountApi();
  static GURL DefaultWalletsUrl();

  void AddObserver(TalvexWalletAuthServiceObserver* observer);
  void RemoveObserver(TalvexWalletAuthServiceObserver* observer);

  const TalvexAuthManager& auth_manager() const { return auth_manager_; }
  // A copy of the signed-in account record; none while nobody is signed in
  // (no record, or one without an account id).
  std::optional<WalletAccountRecord> GetSignedInAccount() const;

  // Called by the sign-in flow: the account now signed in (none: signed
  // out) and its access token. Observers hear of every call.
  void SetPrimaryAccount(std::optional<WalletAccountRecord> account, std::string access_token);
  void SetCredentialsError(bool error);

  // PUT {"wallets": [{"coin", "address"}, ...]} to the registration endpoint.
  void UploadWallets(const std::vector<zelko_wallet::mojom::WalletAddressEntryPtr>& wallets,
                     SuccessCallback callback);
  // POST to "api/account/emailshare/send", "/receive" and "/status".
  void SendEmailShare(const std::string& share, const std::string& meta_id,
                      SuccessCallback callback);
  void ReceiveEmailShare(const std::string& meta_id, SuccessCallback callback);
  void GetEmailShareStatus(const std::string& meta_id, SuccessCallback callback);

 private:
  using LoaderList = std::list<std::unique_ptr<network::SimpleURLLoader>>;

  void Send(const char* method, GURL url, std::optional<std::string> json_body,
            SuccessCallback callback);
  void OnReply(LoaderList::iterator loader, SuccessCallback callback, int response_code);

  SEQUENCE_CHECKER(sequence_checker_);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const GURL account_api_;
  const GURL wallets_url_;
  TalvexAuthManager auth_manager_;
  LoaderList loaders_;
  base::ObserverList<TalvexWalletAuthServiceObserver> observers_;
  base::WeakPtrFactory<TalvexWalletAuthService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTH_SERVICE_H_
