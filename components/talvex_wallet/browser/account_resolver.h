// Finds the keyring account a stored reference names: by unique key when
// one is given, else by address (ignoring ASCII case). Used by the
// transaction records' readers. Lives on the UI sequence with the keyring.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ACCOUNT_RESOLVER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ACCOUNT_RESOLVER_H_

#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class KeyringService;

class AccountResolver {
 public:
  explicit AccountResolver(KeyringService* keyring_service);
  AccountResolver(const AccountResolver&) = delete;
  AccountResolver& operator=(const AccountResolver&) = delete;
  virtual ~AccountResolver();

  virtual zelko_wallet::mojom::AccountIdPtr FindAccount(
      const std::optional<std::string>& unique_key, const std::optional<std::string>& address);
  virtual bool HasAccount(const zelko_wallet::mojom::AccountId& account_id);

 private:
  raw_ptr<KeyringService> keyring_service_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ACCOUNT_RESOLVER_H_
