// The keyrings of Bitcoin (P2WPKH, m/84'/0' or m/84'/1' on testnet) and
// Zcash transparent accounts (m/44'/133' or m/44'/1'). An HD account is an
// account-level key; its addresses lie two levels below it: change (0
// receive, 1 change) and address index. Neither keyring exports private
// keys. Lives on the keyring service's sequence; no locks.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_KEYRING_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_KEYRING_H_

#include <memory>
#include <optional>

#include "components/talvex_wallet/browser/secp256k1_hd_keyring.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

// The key at account'/change/index below a keyring's root; none for any
// value of 2^31 or more.
std::unique_ptr<HDKey> DeriveAddressKey(const HDKey* root, uint32_t account,
                                        uint32_t change, uint32_t index);

class BitcoinKeyring : public Secp256k1HDKeyring {
 public:
  BitcoinKeyring(std::span<const uint8_t> seed, bool testnet);
  ~BitcoinKeyring() override;

  std::unique_ptr<HDKey> DeriveKey(uint32_t account, uint32_t change,
                                   uint32_t index) const;
  std::optional<std::string> GetAddress(uint32_t account, uint32_t change,
                                        uint32_t index) const;
  // The same, named by the key-id record.
  std::unique_ptr<HDKey> DeriveKey(
      uint32_t account, const zelko_wallet::mojom::BitcoinKeyId& key_id) const;
  std::optional<std::string> GetAddress(
      uint32_t account, const zelko_wallet::mojom::BitcoinKeyId& key_id) const;

  // HDKeyring: never exports.
  SecureString EncodePrivateKeyForExport(std::string_view address) override;
  // Secp256k1HDKeyring:
  std::string GetAddressInternal(const HDKey& key) const override;
  std::unique_ptr<HDKey> DeriveAccount(uint32_t index) const override;

  bool testnet() const { return testnet_; }

 private:
  const bool testnet_;
};

class ZCashKeyring : public Secp256k1HDKeyring {
 public:
  ZCashKeyring(std::span<const uint8_t> seed, bool testnet);
  ~ZCashKeyring() override;

  std::unique_ptr<HDKey> DeriveKey(uint32_t account, uint32_t change,
                                   uint32_t index) const;
  // The transparent address of account'/change/index.
  std::optional<std::string> GetAddress(uint32_t account, uint32_t change,
                                        uint32_t index) const;
  // The same, named by the key-id record; the address carries a copy of it.
  std::unique_ptr<HDKey> DeriveKey(
      const zelko_wallet::mojom::ZCashKeyId& key_id) const;
  zelko_wallet::mojom::ZCashAddressPtr GetAddress(
      const zelko_wallet::mojom::ZCashKeyId& key_id) const;

  // HDKeyring: never exports.
  SecureString EncodePrivateKeyForExport(std::string_view address) override;
  // Secp256k1HDKeyring:
  std::string GetAddressInternal(const HDKey& key) const override;
  std::unique_ptr<HDKey> DeriveAccount(uint32_t index) const override;

  bool testnet() const { return testnet_; }

 private:
  const bool testnet_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_KEYRING_H_
