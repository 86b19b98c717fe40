// The wallet's view of the browser's product account: who is signed in and
// the account's access tokens of the wallet scope (its auth manager: in the
// browser the profile's identity manager, which fetches them from the
// identity provider with the account's credentials; kept in memory, never
// logged), and the account API requests of the account-bound wallet
// (registering wallet addresses, sending and receiving the e-mail share).
//
// One per regular profile; lives on the UI sequence. Requests carry the
// account's access token in their Authorization header (never in the
// address); a 401 answer gets one new token and one more try. They time out
// after 30 seconds and read only the reply's status.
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

// The scope of the wallet's access tokens.
inline constexpr char kWalletAccountScope[] = "talvex_wallet";
// Switches naming the account API's base and the wallet registration
// endpoint (the product's hosts otherwise).
inline constexpr char kAccountApiUrlSwitch[] = "talvex-account-api-url";
inline constexpr char kWalletsApiUrlSwitch[] = "talvex-wallets-api-url";

// The browser's primary signed-in account.
struct WalletAccountRecord {
  std::string account_id;
  std::string rozido_account_id;
  std::string email;
};

// The signed-in account and its access tokens.
class TalvexAuthManager {
 public:
  using TokenCallback = base::OnceCallback<void(std::string access_token)>;

  virtual ~TalvexAuthManager() = default;

  // The browser's primary account (an empty account id: nobody).
  virtual WalletAccountRecord GetAccount() const = 0;
  // Hands the account's token to `callback`, posted: the held one while it
  // is valid unless `force` (the server refused it), else a new one. Empty
  // when none can be had (signed out, credentials refused, backing off).
  virtual void RequestAccessToken(TokenCallback callback, bool force) = 0;
  // The credentials were refused: the user must sign in again.
  virtual bool HasCredentialsError() const = 0;
  // `callback` runs whenever the account changes, until Shutdown().
  virtual void SetAccountChangedCallback(base::RepeatingClosure callback) = 0;
  // Stops following the browser's account.
  virtual void Shutdown() = 0;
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

  // `auth_manager` may be null (nobody ever signs in). `account_api` is the
  // base of the account API ("api/account/..."), `wallets_url` the wallet
  // registration endpoint.
  TalvexWalletAuthService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                          std::unique_ptr<TalvexAuthManager> auth_manager,
                          GURL account_api,
                          GURL wallets_url);
  TalvexWalletAuthService(const TalvexWalletAuthService&) = delete;
  TalvexWalletAuthService& operator=(const TalvexWalletAuthService&) = delete;
  ~TalvexWalletAuthService() override;

  // The endpoints: the switches' http(s) addresses when given, else the
  // product's.
  static GURL DefaultAccountApi();
  static GURL DefaultWalletsUrl();

  void AddObserver(TalvexWalletAuthServiceObserver* observer);
  void RemoveObserver(TalvexWalletAuthServiceObserver* observer);

  // Null when the service has none.
  TalvexAuthManager* auth_manager() { return auth_manager_.get(); }
  const TalvexAuthManager* auth_manager() const { return auth_manager_.get(); }
  // A copy of the signed-in account record; none while nobody is signed in
  // (no record, or one without an account id).
  std::optional<WalletAccountRecord> GetSignedInAccount() const;

  // PUT {"wallets": [{"coin", "address"}, ...]} to the registration endpoint.
  void UploadWallets(const std::vector<zelko_wallet::mojom::WalletAddressEntryPtr>& wallets,
                     SuccessCallback callback);
  // POST to "api/account/emailshare/send", "/receive" and "/status".
  void SendEmailShare(const std::string& share, const std::string& meta_id,
                      SuccessCallback callback);
  void ReceiveEmailShare(const std::string& meta_id, SuccessCallback callback);
  void GetEmailShareStatus(const std::string& meta_id, SuccessCallback callback);

  // KeyedService:
  void Shutdown() override;

 private:
  using LoaderList = std::list<std::unique_ptr<network::SimpleURLLoader>>;
  struct Request;

  void OnAccountChanged();
  void Send(const char* method, GURL url, std::optional<std::string> json_body,
            SuccessCallback callback);
  void OnToken(std::unique_ptr<Request> request, std::string token);
  void OnReply(LoaderList::iterator loader, std::unique_ptr<Request> request, int response_code);

  SEQUENCE_CHECKER(sequence_checker_);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const std::unique_ptr<TalvexAuthManager> auth_manager_;
  const GURL account_api_;
  const GURL wallets_url_;
  LoaderList loaders_;
  base::ObserverList<TalvexWalletAuthServiceObserver> observers_;
  base::WeakPtrFactory<TalvexWalletAuthService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_AUTH_SERVICE_H_
