// The keyring of the Filecoin accounts of one network: HD and imported
// secp256k1 accounts (root m/44'/461'/0'/0 with f1 addresses on mainnet,
// m/44'/1'/0'/0 with t1 addresses on testnet) and imported BLS accounts (f3
// or t3 addresses whose payload is the BLS public key). Reads and writes the
// key-export text: lower-case hex of {"Type":"secp256k1"|"bls",
// "PrivateKey":"<base64>"}. Lives on the keyring service's sequence; no
// locks.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_KEYRING_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_KEYRING_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "components/talvex_wallet/browser/secp256k1_hd_keyring.h"

namespace talvex_wallet {

class FilTransaction;

class FilecoinKeyring : public Secp256k1HDKeyring {
 public:
  // `network` is "f" (mainnet) or anything else (testnet, "t").
  FilecoinKeyring(std::span<const uint8_t> seed, std::string_view network);
  ~FilecoinKeyring() override;

  // Decodes an export text into the key bytes and the protocol it names (1
  // secp256k1, 3 BLS). The key length is not tested here.
  [[nodiscard]] static bool DecodeImportPayload(std::string_view payload_hex,
                                                SecureByteVector* private_key,
                                                int32_t* protocol);

  // Imports a 32-byte BLS private key (little-endian, below the group
  // order; the zero key, whose public key is the point at infinity, is
  // refused) and returns its f3/t3 address, or why it was refused.
  ImportAccountResult ImportFilecoinBLSAccount(std::span<const uint8_t> private_key);

  // The signed message text of `tx` from `address`; none for no
  // transaction, an address that is no Filecoin address or no key of it.
  std::optional<std::string> SignTransaction(std::string_view address,
                                             const FilTransaction* tx);

  // HDKeyring: the export text of an HD, imported secp256k1 or BLS account.
  SecureString EncodePrivateKeyForExport(std::string_view address) override;
  // HDKeyring: a secp256k1 import first, else a BLS one.
  bool RemoveImportedAccount(std::string_view address) override;
  // HDKeyring: imported secp256k1 addresses, then BLS ones (address order).
  std::vector<std::string> GetImportedAccounts() const override;
  // Secp256k1HDKeyring:
  std::string GetAddressInternal(const HDKey& key) const override;
  std::unique_ptr<HDKey> DeriveAccount(uint32_t index) const override;

  const std::string& network() const { return network_; }

 private:
  const std::string network_;
  // Address text -> BLS private key; the allocator wipes each key buffer.
  std::map<std::string, SecureByteVector, std::less<>> bls_accounts_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FILECOIN_KEYRING_H_
