// A keyring over secp256k1 HD keys, the base of the Ethereum, Filecoin,
// Bitcoin and Zcash keyrings. A derived class supplies the address form of a
// key, the derivation of an account key and the export form of a private
// key. Lives on the keyring service's sequence; no locks.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SECP256K1_HD_KEYRING_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SECP256K1_HD_KEYRING_H_

#include <memory>
#include <utility>

#include "components/talvex_wallet/browser/hd_keyring.h"

namespace talvex_wallet {

class HDKey;

class Secp256k1HDKeyring : public HDKeyring {
 public:
  // The root is the key at the keyring's root path (GetRootPath) below the
  // seed's master key; an empty or unusable seed gives a keyring without HD
  // accounts.
  Secp256k1HDKeyring(std::span<const uint8_t> seed,
                     zelko_wallet::mojom::KeyringId keyring_id);
  Secp256k1HDKeyring(const Secp256k1HDKeyring&) = delete;
  Secp256k1HDKeyring& operator=(const Secp256k1HDKeyring&) = delete;
  ~Secp256k1HDKeyring() override;

  // HDKeyring:
  std::optional<AddedAccountInfo> AddNewHDAccount() override;
  void RemoveLastHDAccount() override;
  ImportAccountResult ImportAccount(std::span<const uint8_t> private_key) override;
  bool RemoveImportedAccount(std::string_view address) override;
  std::string GetDiscoveryAddress(uint32_t index) const override;
  std::vector<std::string> GetHDAccounts() const override;
  std::vector<std::string> GetImportedAccounts() const override;

  // The address text of one key.
  virtual std::string GetAddressInternal(const HDKey& key) const = 0;
  // The key of HD account `index`.
  virtual std::unique_ptr<HDKey> DeriveAccount(uint32_t index) const = 0;

  // The keyring's key of an account (imported first, then HD; exact text);
  // owned by the keyring.
  HDKey* GetHDKeyFromAddress(std::string_view address);

 protected:
  const HDKey* root() const { return root_.get(); }

 private:
  std::unique_ptr<HDKey> root_;
  std::vector<std::unique_ptr<HDKey>> hd_accounts_;
  // Sorted by address text.
  std::vector<std::pair<std::string, std::unique_ptr<HDKey>>> imported_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SECP256K1_HD_KEYRING_H_
