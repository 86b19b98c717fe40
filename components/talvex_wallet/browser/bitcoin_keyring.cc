/*
 * Turns a wallet seed into Bitcoin segwit and Zcash transparent keys and addresses. Both keyrings
 * pass the root held by their base class to the same helpers, which step down through a hardened
 * account, then change, then index. A failure at any step travels up as a null key, and the
 * address methods turn it into nullopt or a null record. The testnet flag is used twice: at
 * construction it picks the keyring id given to the base, and later it picks the address encoding,
 * so both have to come from the same value.
 */
#include "components/talvex_wallet/browser/bitcoin_keyring.h"

#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/bitcoin_utils.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

std::unique_ptr<HDKey> DeriveAddressKey(const HDKey* root, uint32_t account,
                                        uint32_t change, uint32_t index) {
  // The bounds are checked before any arithmetic because the hardened offset is added to a
  // uint32_t: an account of 2^31 would wrap to child 0, a plain key on another path. With the
  // check, account 1 becomes child 0x80000001.
  if (!root || account >= HDKey::kHardenedOffset ||
      change >= HDKey::kHardenedOffset || index >= HDKey::kHardenedOffset) {
    return nullptr;
  }
  std::unique_ptr<HDKey> account_key =
      root->DeriveChild(account + HDKey::kHardenedOffset);
  if (!account_key) return nullptr;
  // Change and index go in without the offset, so these two levels are ordinary children, while
  // the account above them is hardened.
  std::unique_ptr<HDKey> change_key = account_key->DeriveChild(change);
  if (!change_key) return nullptr;
  return change_key->DeriveChild(index);
}

namespace {

// Takes the same account step as DeriveAddressKey, so DeriveAccount(n) gives the parent of the
// change keys that GetAddress(n, ...) passes through. Change one and the other must follow.
std::unique_ptr<HDKey> HardenedAccount(const HDKey* root, uint32_t index) {
  if (!root || index >= HDKey::kHardenedOffset) return nullptr;
  return root->DeriveChild(index + HDKey::kHardenedOffset);
}

}  // namespace

BitcoinKeyring::BitcoinKeyring(std::span<const uint8_t> seed, bool testnet)
    : Secp256k1HDKeyring(seed,
                         testnet
                             ? zelko_wallet::mojom::KeyringId::kBitcoin84Testnet
                             : zelko_wallet::mojom::KeyringId::kBitcoin84),
      testnet_(testnet) {}
BitcoinKeyring::~BitcoinKeyring() = default;

std::unique_ptr<HDKey> BitcoinKeyring::DeriveKey(uint32_t account,
                                                 uint32_t change,
                                                 uint32_t index) const {
  return DeriveAddressKey(root(), account, change, index);
}

std::optional<std::string> BitcoinKeyring::GetAddress(uint32_t account,
                                                      uint32_t change,
                                                      uint32_t index) const {
  std::unique_ptr<HDKey> key = DeriveKey(account, change, index);
  if (!key) return std::nullopt;
  return PubkeyToSegwitAddress(key->GetPublicKeyBytes(), testnet_);
}

// BitcoinKeyId holds just change and index, so the account comes separately; the ZCashKeyId
// overloads below read it from the record.
std::unique_ptr<HDKey> BitcoinKeyring::DeriveKey(
    uint32_t account, const zelko_wallet::mojom::BitcoinKeyId& key_id) const {
  return DeriveKey(account, key_id.change, key_id.index);
}

std::optional<std::string> BitcoinKeyring::GetAddress(
    uint32_t account, const zelko_wallet::mojom::BitcoinKeyId& key_id) const {
  return GetAddress(account, key_id.change, key_id.index);
}

// The argument is ignored, so an empty result says nothing about whether the address belongs to
// this keyring.
SecureString BitcoinKeyring::EncodePrivateKeyForExport(std::string_view) {
  return SecureString();
}

// Encodes the key as handed in and derives nothing further. An account-level key therefore gives
// the address of that key itself, not the one GetAddress finds at change 0, index 0.
std::string BitcoinKeyring::GetAddressInternal(const HDKey& key) const {
  return PubkeyToSegwitAddress(key.GetPublicKeyBytes(), testnet_);
}

std::unique_ptr<HDKey> BitcoinKeyring::DeriveAccount(uint32_t index) const {
  return HardenedAccount(root(), index);
}

ZCashKeyring::ZCashKeyring(std::span<const uint8_t> seed, bool testnet)
    : Secp256k1HDKeyring(seed,
                         testnet ? zelko_wallet::mojom::KeyringId::kZCashTestnet
                                 : zelko_wallet::mojom::KeyringId::kZCashMainnet),
      testnet_(testnet) {}
ZCashKeyring::~ZCashKeyring() = default;

std::unique_ptr<HDKey> ZCashKeyring::DeriveKey(uint32_t account,
                                               uint32_t change,
                                               uint32_t index) const {
  return DeriveAddressKey(root(), account, change, index);
}

std::optional<std::string> ZCashKeyring::GetAddress(uint32_t account,
                                                    uint32_t change,
                                                    uint32_t index) const {
  std::unique_ptr<HDKey> key = DeriveKey(account, change, index);
  if (!key) return std::nullopt;
  return PubkeyToTransparentAddress(key->GetPublicKeyBytes(), testnet_);
}

std::unique_ptr<HDKey> ZCashKeyring::DeriveKey(
    const zelko_wallet::mojom::ZCashKeyId& key_id) const {
  return DeriveKey(key_id.account, key_id.change, key_id.index);
}

zelko_wallet::mojom::ZCashAddressPtr ZCashKeyring::GetAddress(
    const zelko_wallet::mojom::ZCashKeyId& key_id) const {
  std::optional<std::string> address =
      GetAddress(key_id.account, key_id.change, key_id.index);
  // Failure gives a null record instead of one with an empty address, so callers must test the
  // pointer before reading it.
  if (!address) return nullptr;
  return zelko_wallet::mojom::ZCashAddress::New(*address, key_id.Clone());
}

SecureString ZCashKeyring::EncodePrivateKeyForExport(std::string_view) {
  return SecureString();
}

std::string ZCashKeyring::GetAddressInternal(const HDKey& key) const {
  return PubkeyToTransparentAddress(key.GetPublicKeyBytes(), testnet_);
}

std::unique_ptr<HDKey> ZCashKeyring::DeriveAccount(uint32_t index) const {
  return HardenedAccount(root(), index);
}

}  // namespace talvex_wallet
