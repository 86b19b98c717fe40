// The interface of every keyring: the accounts derived from the wallet's
// seed below one root path (numbered from 0) and the accounts whose private
// keys were imported. Keys live in memory only; the keyring service stores
// what must persist. Lives on the keyring service's sequence; no locks.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_HD_KEYRING_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_HD_KEYRING_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

struct AddedAccountInfo {
  uint32_t account_index = 0;
  std::string address;
};

class HDKeyring {
 public:
  virtual ~HDKeyring() = default;

  // Derives and keeps the next HD account; none when it cannot be derived.
  virtual std::optional<AddedAccountInfo> AddNewHDAccount() = 0;
  virtual void RemoveLastHDAccount() = 0;
  // The imported account's address; empty when refused (wrong size, invalid
  // scalar, already present as an imported or HD account).
  virtual std::string ImportAccount(std::span<const uint8_t> private_key) = 0;
  virtual bool RemoveImportedAccount(std::string_view address) = 0;
  // The address HD account `index` would have, without keeping it.
  virtual std::string GetDiscoveryAddress(uint32_t index) const = 0;
  // The export text of an account's private key; empty when the keyring has
  // no such account or offers no export.
  virtual SecureString EncodePrivateKeyForExport(std::string_view address) = 0;
  virtual std::vector<std::string> GetHDAccounts() const = 0;
  virtual std::vector<std::string> GetImportedAccounts() const = 0;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_HD_KEYRING_H_
