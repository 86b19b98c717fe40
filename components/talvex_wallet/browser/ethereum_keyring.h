// The keyring of Ethereum accounts (root m/44'/60'/0'/0, account n at
// .../n). Signs personal messages, typed-data digests and transactions with
// an account's key, recovers personal-message signers, and serves the
// x25519-xsalsa20-poly1305 encryption key and decryption for dapps. Accounts
// are named by their EIP-55 address text, compared exactly. Lives on the
// keyring service's sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETHEREUM_KEYRING_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETHEREUM_KEYRING_H_

#include <array>

#include "components/talvex_wallet/browser/secp256k1_hd_keyring.h"
#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

class EthTransaction;

enum class EthMessageKind {
  kPersonal,      // Hashed with the EIP-191 "Ethereum Signed Message" prefix.
  kEip712Digest,  // A 32-byte typed-data digest, signed as it is.
};

class EthereumKeyring : public Secp256k1HDKeyring {
 public:
  explicit EthereumKeyring(std::span<const uint8_t> seed);
  ~EthereumKeyring() override;

  // Keccak-256 of 0x19 "Ethereum Signed Message:\n" <length> <message>.
  static std::array<uint8_t, 32> GetMessageHash(
      std::span<const uint8_t> message);
  // The EIP-55 address that made a 65-byte personal-message signature (v 27
  // to 30); none otherwise.
  static std::optional<std::string> RecoverAddress(
      std::span<const uint8_t> message, std::span<const uint8_t> signature);

  // r, s and v (65 bytes); v is 27 + recovery id for chain id 0, EIP-155
  // style otherwise. None for an unknown account, a digest that is not 32
  // bytes, or a failed signature.
  std::optional<std::vector<uint8_t>> SignMessage(
      std::string_view address, std::span<const uint8_t> message,
      const Uint256& chain_id, EthMessageKind kind);
  // Signs `tx` for `chain_id` in place; false (tx unchanged) for an unknown
  // account, a transaction without nonce or a failed signature.
  [[nodiscard]] bool SignTransaction(std::string_view address,
                                     EthTransaction* tx,
                                     const Uint256& chain_id);
  // Standard base64 of the account's X25519 public key.
  std::optional<std::string> GetEncryptionPublicKey(std::string_view address);
  std::optional<std::vector<uint8_t>> DecryptCipher(
      std::string_view version, std::span<const uint8_t> nonce,
      std::span<const uint8_t> ephemeral_public_key,
      std::span<const uint8_t> ciphertext, std::string_view address);

  // HDKeyring: 64 lower-case hex digits of the private key.
  SecureString EncodePrivateKeyForExport(std::string_view address) override;

  // Secp256k1HDKeyring:
  std::string GetAddressInternal(const HDKey& key) const override;
  std::unique_ptr<HDKey> DeriveAccount(uint32_t index) const override;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETHEREUM_KEYRING_H_
