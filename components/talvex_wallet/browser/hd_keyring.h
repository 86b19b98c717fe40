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

#include "base/types/expected.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace zelko_wallet::mojom {
enum class KeyringId : int32_t;
}  // namespace zelko_wallet::mojom

namespace talvex_wallet {

// The derivation path below the seed's master key at which a keyring's HD
// accounts start (a trailing apostrophe marks a hardened step):
//   default (Ethereum)  m/44'/60'/0'/0      Solana            m/44'/501'
//   Filecoin            m/44'/461'/0'/0     Filecoin testnet  m/44'/1'/0'/0
//   Bitcoin (BIP-84)    m/84'/0'            Bitcoin testnet   m/84'/1'
//   Zcash               m/44'/133'          Zcash testnet     m/44'/1'
// The empty text, with an error report, for a value outside the enumeration.
std::string GetRootPath(zelko_wallet::mojom::KeyringId keyring_id);

// Why a private key was not imported.
enum class ImportAccountError {
  kInvalidKey,  // wrong size, or not a valid key of the keyring's curve
  kDuplicate,   // already imported, or one of the keyring's HD accounts
};
// The imported account's address, or why the key was refused.
using ImportAccountResult = base::expected<std::string, ImportAccountError>;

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
  // The imported account's address, or why the key was refused.
  virtual ImportAccountResult ImportAccount(std::span<const uint8_t> private_key) = 0;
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
