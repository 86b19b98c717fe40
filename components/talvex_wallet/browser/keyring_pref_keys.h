// The keys of a keyring's entry in the keyrings preferences, and the sizes
// of what the keyrings keep there: the one list the keyring service, its
// storage hooks and the preference store share.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_PREF_KEYS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_PREF_KEYS_H_

#include <cstddef>

namespace talvex_wallet::keyring_pref_keys {

inline constexpr char kEncryptedMnemonic[] = "encrypted_mnemonic";
inline constexpr char kPasswordEncryptorSalt[] = "password_encryptor_salt";
// The one nonce that older profiles sealed every value of a keyring (or an
// account's auth entry) with; read for those values only, never written.
inline constexpr char kPasswordEncryptorNonce[] = "password_encryptor_nonce";
inline constexpr char kLegacyZelkoWallet[] = "legacy_zelko_wallet";
inline constexpr char kBackupComplete[] = "backup_complete";
inline constexpr char kAccountMetas[] = "account_metas";
inline constexpr char kImportedAccounts[] = "imported_accounts";
inline constexpr char kHardware[] = "hardware";
inline constexpr char kAccountIndex[] = "account_index";
inline constexpr char kAccountName[] = "account_name";
inline constexpr char kAccountAddress[] = "account_address";
inline constexpr char kEncryptedPrivateKey[] = "encrypted_private_key";
inline constexpr char kHardwareVendor[] = "hardware_vendor";
inline constexpr char kDerivationPath[] = "derivation_path";
inline constexpr char kCoinType[] = "coin_type";
inline constexpr char kBitcoinNextReceive[] = "bitcoin.next_receive";
inline constexpr char kBitcoinNextChange[] = "bitcoin.next_change";
// An account's entry in "talvex.wallet.keyrings" keeps its recovery data here.
inline constexpr char kAuthInfo[] = "auth_info";

// Salts are 32 random bytes; new recovery phrases come from 16 bytes of
// entropy (12 words).
inline constexpr size_t kSaltSize = 32;
inline constexpr size_t kMnemonicEntropySize = 16;

}  // namespace talvex_wallet::keyring_pref_keys

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_KEYRING_PREF_KEYS_H_
