/*
 * Turns a password and a list of keyring jobs into unlocked keyrings, either by opening stored
 * phrases or by sealing a phrase for a new keyring. Each job derives its own key, obtains the
 * phrase, builds the keyring from its seed, then adds derived and imported accounts. Jobs run one
 * after another because they share the default keyring's phrase: a job that borrows it must come
 * after the default one. A failed job still yields a result, but without key and keyring, and the
 * remaining jobs go on. The work can be run directly or posted to the thread pool.
 */
#include "components/talvex_wallet/browser/keyring_loader.h"

#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/task/thread_pool.h"
#include "components/talvex_wallet/browser/bitcoin_keyring.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/filecoin_keyring.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/aes_gcm_siv.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

using zelko_wallet::mojom::KeyringId;

namespace {

// The letter or flag passed along separates main network from test network. An id outside the
// cases gives null, which LoadOne treats as a failed job.
std::unique_ptr<HDKeyring> BuildKeyring(KeyringId id, std::span<const uint8_t> seed) {
  switch (id) {
    case KeyringId::kDefault:
      return std::make_unique<EthereumKeyring>(seed);
    case KeyringId::kSolana:
      return std::make_unique<SolanaKeyring>(seed);
    case KeyringId::kFilecoin:
      return std::make_unique<FilecoinKeyring>(seed, "f");
    case KeyringId::kFilecoinTestnet:
      return std::make_unique<FilecoinKeyring>(seed, "t");
    case KeyringId::kBitcoin84:
      return std::make_unique<BitcoinKeyring>(seed, false);
    case KeyringId::kBitcoin84Testnet:
      return std::make_unique<BitcoinKeyring>(seed, true);
    case KeyringId::kZCashMainnet:
      return std::make_unique<ZCashKeyring>(seed, false);
    case KeyringId::kZCashTestnet:
      return std::make_unique<ZCashKeyring>(seed, true);
  }
  return nullptr;
}

// The seed of a phrase: the BIP-39 seed, or for a legacy wallet the 32
// bytes of entropy of its 24 words.
std::optional<SecureByteVector> SeedOf(std::string_view mnemonic, bool is_legacy) {
  if (!is_legacy) {
    return MnemonicToSeed(mnemonic, "");
  }
  auto entropy = MnemonicToEntropy(mnemonic);
  // 24 words carry 264 bits: 256 of entropy and 8 of checksum, so 32 bytes. A 12-word phrase gives
  // 16 bytes and is refused here.
  if (!entropy || entropy->size() != 32) {
    VLOG(1) << "CreateKeyringInternal: mnemonic for legacy zelko wallet must be 24 "
               "words which will produce 32 bytes seed";
    return std::nullopt;
  }
  return entropy;
}

SecureString AsText(const SecureByteVector& bytes) {
  return SecureString(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Imports a stored key into `keyring`. A Filecoin address's protocol digit
// tells the key's kind (1: secp256k1, 3: BLS); any other digit is refused.
ImportAccountResult ImportStoredKey(HDKeyring& keyring,
                                    bool filecoin,
                                    const StoredImportedAccount& imported,
                                    std::span<const uint8_t> private_key) {
  if (!filecoin) {
    return keyring.ImportAccount(private_key);
  }
  // In an address such as "f1..." or "t3...", index 0 is the network letter and index 1 the
  // protocol. A shorter address yields 0, which matches neither digit and is refused.
  const char protocol = imported.address.size() >= 2 ? imported.address[1] : 0;
  if (protocol == '3') {
    // The cast is valid only because `filecoin` is set for exactly the two ids for which
    // BuildKeyring makes a FilecoinKeyring.
    return static_cast<FilecoinKeyring&>(keyring).ImportFilecoinBLSAccount(private_key);
  }
  if (protocol == '1') {
    return keyring.ImportAccount(private_key);
  }
  return base::unexpected(ImportAccountError::kInvalidKey);
}

// Key and keyring are handed over only at the very end, so an early return leaves both unset. The
// sealed phrase may already be filled by then, so its presence alone doesn't mean success.
LoadedKeyring LoadOne(const KeyringJob& job,
                      const SecureString& password,
                      const SecureString& given_mnemonic,
                      SecureString* default_mnemonic) {
  LoadedKeyring result;
  result.id = job.id;
  auto key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(password.view(), job.salt,
                                                                 KeyringPbkdf2Iterations(), 256);
  if (!key) {
    return result;
  }
  SecureString mnemonic;
  std::unique_ptr<PasswordEncryptor> former_key;
  // Points to the key that the stored values are sealed under: the new one, or the former one
  // during a migration. It doesn't own the key, and both candidates outlive the last use below.
  const PasswordEncryptor* opening_key = key.get();
  if (!job.sealed_mnemonic.empty()) {
    // 1. A stored keyring: its phrase opens under its key (or the former
    //    one, whose values are then sealed again under the new key).
    if (job.former_salt) {
      former_key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
          password.view(), *job.former_salt, KeyringPbkdf2LegacyIterations(), 256);
      if (!former_key) {
        return result;
      }
      opening_key = former_key.get();
    }
    auto opened = OpenSealed(*opening_key, job.sealed_mnemonic, job.shared_nonce);
    // A wrong password shows up here, since the key derived from it can't open the phrase. An
    // empty phrase is refused as well.
    if (!opened || opened->empty()) {
      return result;
    }
    mnemonic = AsText(*opened);
    if (former_key) {
      result.sealed_mnemonic = SealWithFreshNonce(*key, mnemonic.AsBytes());
      if (!result.sealed_mnemonic) {
        return result;
      }
      // Set only once the phrase is sealed under the new key, so a failed seal is not reported as
      // a migration.
      result.migrated = true;
    }
  } else {
    // 2. A keyring to make: from the given phrase, or the default one's.
    mnemonic = given_mnemonic.empty() ? *default_mnemonic : given_mnemonic;
    // Both are empty when no phrase was given and no default job has supplied one yet.
    if (mnemonic.empty()) {
      return result;
    }
    result.sealed_mnemonic = SealWithFreshNonce(*key, mnemonic.AsBytes());
    if (!result.sealed_mnemonic) {
      return result;
    }
  }
  // Only the default keyring's phrase is shared, and the first one found stays. This happens
  // before the keyring is built, so later jobs can use the phrase even if building this keyring
  // fails.
  if (job.id == KeyringId::kDefault && default_mnemonic->empty()) {
    *default_mnemonic = mnemonic;
  }
  // 3. The keyring and its accounts.
  auto seed = SeedOf(mnemonic.view(), job.is_legacy);
  if (!seed) {
    return result;
  }
  auto keyring = BuildKeyring(job.id, *seed);
  if (!keyring) {
    return result;
  }
  // Derived accounts are held as a count, not as keys: a count of 3 means three additions to the
  // fresh keyring.
  for (size_t i = 0; i < job.derived_accounts; ++i) {
    keyring->AddNewHDAccount();
  }
  const bool filecoin = job.id == KeyringId::kFilecoin || job.id == KeyringId::kFilecoinTestnet;
  for (const auto& imported : job.imported) {
    std::optional<std::string> resealed;
    // Imported keys are sealed under the same key as the phrase, so a migration needs the former
    // key here too. One that doesn't open is passed over without failing the job.
    auto private_key = OpenSealed(*opening_key, imported.sealed_key, job.shared_nonce);
    if (private_key) {
      ImportAccountResult imported_account =
          ImportStoredKey(*keyring, filecoin, imported, *private_key);
      if (!imported_account.has_value()) {
        // The account stays out of the unlocked keyring; its stored record
        // is kept (and re-sealed below), so nothing is lost.
        LOG(WARNING) << "Imported account " << imported.stored_index << " of keyring "
                     << static_cast<int>(job.id) << " was refused: "
                     << (imported_account.error() == ImportAccountError::kDuplicate
                             ? "a duplicate"
                             : "not a valid key");
      }
      if (former_key) {
        resealed = SealWithFreshNonce(*key, *private_key);
      }
    }
    // Pushed for every import, opened or not, so that index i here matches job.imported[i]. During
    // a migration of three where the second doesn't open, that second entry is nullopt. Without a
    // migration all entries are nullopt.
    result.resealed_imports.push_back(std::move(resealed));
  }
  result.key = std::move(key);
  result.keyring = std::move(keyring);
  return result;
}

}  // namespace

// The result is Base64 of the nonce followed by the encrypted bytes and their tag. With a 12-byte
// nonce and a 16-byte tag, 10 bytes of plaintext become 38 bytes, or 52 characters.
std::optional<std::string> SealWithFreshNonce(const PasswordEncryptor& key,
                                              std::span<const uint8_t> plaintext) {
  std::vector<uint8_t> nonce = base::RandBytesAsVector(kAesGcmSivNonceSize);
  auto sealed = key.Encrypt(plaintext, nonce);
  if (!sealed) {
    return std::nullopt;
  }
  nonce.insert(nonce.end(), sealed->begin(), sealed->end());
  return base::Base64Encode(nonce);
}

std::optional<SecureByteVector> OpenSealed(const PasswordEncryptor& key,
                                           std::string_view sealed_base64,
                                           std::span<const uint8_t> shared_nonce) {
  auto sealed = base::Base64Decode(sealed_base64);
  if (!sealed || sealed->empty()) {
    return std::nullopt;
  }
  // Tries the layout of SealWithFreshNonce first. A value sealed under the shared nonce can be
  // long enough as well: a 32-byte key takes 48 bytes, of which 12 would be misread as a nonce.
  // The tag check then fails, and the whole 48 bytes are tried with the shared nonce below.
  if (sealed->size() >= kAesGcmSivNonceSize + kAesGcmSivTagSize) {
    auto opened = key.Decrypt(std::span(*sealed).subspan(kAesGcmSivNonceSize),
                              std::span(*sealed).first(kAesGcmSivNonceSize));
    if (opened) {
      return opened;
    }
  }
  if (shared_nonce.empty()) {
    return std::nullopt;
  }
  return key.Decrypt(*sealed, shared_nonce);
}

// Results keep the order of the jobs, so results[i] belongs to jobs[i].
std::vector<LoadedKeyring> LoadKeyrings(const KeyringLoadRequest& request) {
  std::vector<LoadedKeyring> results;
  results.reserve(request.jobs.size());
  SecureString default_mnemonic;
  for (const auto& job : request.jobs) {
    results.push_back(LoadOne(job, request.password, request.mnemonic, &default_mnemonic));
  }
  return results;
}

void LoadKeyringsOnThreadPool(KeyringLoadRequest request, KeyringsLoadedCallback callback) {
  // Password derivation is slow by design, so it is kept off the calling sequence, where the
  // callback later runs. The request is moved into the task, so the caller needn't keep it alive.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce([](const KeyringLoadRequest& request) { return LoadKeyrings(request); },
                     std::move(request)),
      std::move(callback));
}

}  // namespace talvex_wallet
