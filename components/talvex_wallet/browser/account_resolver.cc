/*
 * Looks accounts up by walking the keyring's list on every call, so nothing is cached here and
 * results follow the keyring's present state.
 */
#include "components/talvex_wallet/browser/account_resolver.h"

#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/keyring_service.h"

namespace talvex_wallet {

// The pointer is used without a null check, so the keyring must exist and outlive this object.
AccountResolver::AccountResolver(KeyringService* keyring_service)
    : keyring_service_(keyring_service) {}
AccountResolver::~AccountResolver() = default;

zelko_wallet::mojom::AccountIdPtr AccountResolver::FindAccount(
    const std::optional<std::string>& unique_key, const std::optional<std::string>& address) {
  const auto& accounts = keyring_service_->GetAllAccountInfos();
  // A given key settles the search: if it matches nothing, the address is not tried.
  if (unique_key) {
    for (const auto& account : accounts) {
      if (account->account_id->unique_key == *unique_key) return account->account_id.Clone();
    }
    return nullptr;
  }
  // An empty address counts as no address.
  if (address && !address->empty()) {
    for (const auto& account : accounts) {
      if (base::EqualsCaseInsensitiveASCII(account->account_id->address, *address)) {
        return account->account_id.Clone();
      }
    }
  }
  return nullptr;
}

bool AccountResolver::HasAccount(const zelko_wallet::mojom::AccountId& account_id) {
  for (const auto& account : keyring_service_->GetAllAccountInfos()) {
    if (account->account_id->Equals(account_id)) return true;
  }
  return false;
}

}  // namespace talvex_wallet
