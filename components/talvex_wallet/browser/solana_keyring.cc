/*
 * Derives and holds ed25519 account keys and computes program-derived addresses. The constructor
 * reduces the seed to one root key; DeriveAccount turns that and an index into an account key,
 * which AddNewHDAccount keeps and GetDiscoveryAddress discards once its address is read. HD keys
 * sit in index order and imported keys in a vector sorted by address, so a lookup bisects the
 * imports and then scans the HD keys. The address functions at the end use none of this state:
 * they decode base58 inputs to 32 bytes each and pass them as seeds to FindProgramDerivedAddress.
 */
#include "components/talvex_wallet/browser/solana_keyring.h"

#include <algorithm>

#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

namespace {

// The array ends in a NUL that must stay out of the hash, hence the sizeof minus one below: 21
// bytes are appended.
constexpr char kPdaMarker[] = "ProgramDerivedAddress";
constexpr size_t kMaxSeeds = 16;  // The bump seed included.
constexpr size_t kMaxSeedLength = 32;

// Insists on exactly 32 bytes: valid base58 that decodes to 31 is refused too, since the hash
// input carries no lengths that would reveal a short key.
std::optional<std::vector<uint8_t>> Decode32(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = DecodeBase58(text, 32);
  if (!bytes || bytes->size() != 32) {
    return std::nullopt;
  }
  return bytes;
}

// One attempt with the seeds as given (bump included); none when the digest
// lies on the curve or the input cannot make an address.
std::optional<std::string> CreateProgramAddress(
    const std::vector<std::vector<uint8_t>>& seeds,
    std::span<const uint8_t> program) {
  if (seeds.size() > kMaxSeeds) {
    return std::nullopt;
  }
  std::vector<uint8_t> buffer;
  for (const auto& seed : seeds) {
    // An oversized seed fails alike for each bump, so the search ends with none.
    if (seed.size() > kMaxSeedLength) {
      return std::nullopt;
    }
    // Seeds are joined without separators, so {"ab", "c"} and {"a", "bc"} give the same digest for
    // the same bump. Their order counts.
    buffer.insert(buffer.end(), seed.begin(), seed.end());
  }
  buffer.insert(buffer.end(), program.begin(), program.end());
  buffer.insert(buffer.end(), kPdaMarker, kPdaMarker + sizeof(kPdaMarker) - 1);
  const std::array<uint8_t, 32> hash = Sha256(buffer);
  // A digest on the curve could be somebody's public key. Only one off the curve has no private
  // key, which leaves signing for it to the program.
  if (IsEd25519CurvePoint(hash)) {
    return std::nullopt;
  }
  return EncodeBase58(hash);
}

}  // namespace

// With an empty seed or a failed master key, root_ stays null: adding HD accounts then returns
// none, while imports still work.
SolanaKeyring::SolanaKeyring(std::span<const uint8_t> seed) {
  if (seed.empty()) {
    return;
  }
  std::unique_ptr<HDKeyEd25519> master = HDKeyEd25519::GenerateFromSeed(seed);
  if (master) {
    root_ = master->DeriveChildFromPath(
        GetRootPath(zelko_wallet::mojom::KeyringId::kSolana));
  }
}

SolanaKeyring::~SolanaKeyring() = default;

// Takes two hardened steps below the root, the account index and then a fixed 0, so index 3 lies
// at root/3'/0'. Null without a root or when a step fails.
std::unique_ptr<HDKeyEd25519> SolanaKeyring::DeriveAccount(
    uint32_t index) const {
  if (!root_) {
    return nullptr;
  }
  std::unique_ptr<HDKeyEd25519> account = root_->DeriveHardenedChild(index);
  if (!account) {
    return nullptr;
  }
  return account->DeriveHardenedChild(0);
}

std::optional<AddedAccountInfo> SolanaKeyring::AddNewHDAccount() {
  // The next index is the number of accounts held: with 0, 1 and 2 present it is 3. After
  // RemoveLastHDAccount the next add therefore yields the removed address again.
  const uint32_t index = static_cast<uint32_t>(hd_accounts_.size());
  std::unique_ptr<HDKeyEd25519> key = DeriveAccount(index);
  if (!key) {
    return std::nullopt;
  }
  std::string address = key->GetPublicKeyBase58();
  hd_accounts_.push_back(std::move(key));
  return AddedAccountInfo{index, std::move(address)};
}

// Removes from the end only, which keeps each key's position equal to its derivation index.
void SolanaKeyring::RemoveLastHDAccount() {
  if (!hd_accounts_.empty()) {
    hd_accounts_.pop_back();
  }
}

ImportAccountResult SolanaKeyring::ImportAccount(std::span<const uint8_t> keypair) {
  if (keypair.size() < HDKeyEd25519::kSecretSize) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  // The public half is recomputed from the secret, so whatever follows the secret in `keypair` has
  // no influence on the address.
  std::unique_ptr<HDKeyEd25519> key = HDKeyEd25519::GenerateFromPrivateKey(
      keypair.first(HDKeyEd25519::kSecretSize));
  if (!key) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  std::string address = key->GetPublicKeyBase58();
  if (address.empty()) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  // One search serves two purposes: it finds a duplicate, and otherwise `it` is the place where
  // the new entry keeps the vector sorted.
  auto it = std::lower_bound(
      imported_.begin(), imported_.end(), address,
      [](const auto& entry, const std::string& a) { return entry.first < a; });
  if (it != imported_.end() && it->first == address) {
    return base::unexpected(ImportAccountError::kDuplicate);
  }
  for (const auto& hd : hd_accounts_) {
    if (hd->GetPublicKeyBase58() == address) {
      return base::unexpected(ImportAccountError::kDuplicate);
    }
  }
  imported_.emplace(it, address, std::move(key));
  return address;
}

bool SolanaKeyring::RemoveImportedAccount(std::string_view address) {
  auto it = std::lower_bound(imported_.begin(), imported_.end(), address,
                             [](const auto& entry, std::string_view a) {
                               return entry.first < a;
                             });
  if (it == imported_.end() || it->first != address) {
    return false;
  }
  // Destroys the key, so a pointer that GetHDKeyFromAddress returned for this address dangles
  // afterwards.
  imported_.erase(it);
  return true;
}

// Stores nothing, so `index` may lie beyond the accounts added so far. Empty text when the key
// cannot be derived.
std::string SolanaKeyring::GetDiscoveryAddress(uint32_t index) const {
  std::unique_ptr<HDKeyEd25519> key = DeriveAccount(index);
  return key ? key->GetPublicKeyBase58() : std::string();
}

// The keyring keeps ownership. Keys live behind unique_ptr, so the pointer survives growth of
// either vector and ends when its own account is removed.
HDKeyEd25519* SolanaKeyring::GetHDKeyFromAddress(std::string_view address) {
  auto it = std::lower_bound(imported_.begin(), imported_.end(), address,
                             [](const auto& entry, std::string_view a) {
                               return entry.first < a;
                             });
  if (it != imported_.end() && it->first == address) {
    return it->second.get();
  }
  for (const auto& hd : hd_accounts_) {
    if (hd->GetPublicKeyBase58() == address) {
      return hd.get();
    }
  }
  return nullptr;
}

SecureString SolanaKeyring::EncodePrivateKeyForExport(
    std::string_view address) {
  HDKeyEd25519* key = GetHDKeyFromAddress(address);
  // An unknown address gives an empty string, the caller's only sign of failure.
  return key ? key->GetKeypairBase58() : SecureString();
}

std::vector<std::string> SolanaKeyring::GetHDAccounts() const {
  std::vector<std::string> addresses;
  for (const auto& hd : hd_accounts_) {
    addresses.push_back(hd->GetPublicKeyBase58());
  }
  return addresses;
}

std::vector<std::string> SolanaKeyring::GetImportedAccounts() const {
  std::vector<std::string> addresses;
  for (const auto& entry : imported_) {
    addresses.push_back(entry.second->GetPublicKeyBase58());
  }
  return addresses;
}

std::optional<std::string> FindProgramDerivedAddress(
    const std::vector<std::vector<uint8_t>>& seeds,
    std::string_view program_id, std::optional<uint8_t>* bump_seed) {
  const std::optional<std::vector<uint8_t>> program = Decode32(program_id);
  // The added one is the bump: 15 seeds make 16 and pass, 16 make 17 and fail.
  if (!program || seeds.size() + 1 > kMaxSeeds) {
    return std::nullopt;
  }
  std::vector<std::vector<uint8_t>> candidate = seeds;
  candidate.push_back({0});
  // Rewrites only the last seed on each round. About half of all digests lie off the curve, so the
  // loop usually ends within a few rounds. `*bump_seed` is written on success only.
  for (int bump = 255; bump >= 1; --bump) {
    candidate.back()[0] = static_cast<uint8_t>(bump);
    std::optional<std::string> address =
        CreateProgramAddress(candidate, *program);
    if (address) {
      if (bump_seed) {
        *bump_seed = static_cast<uint8_t>(bump);
      }
      return address;
    }
  }
  return std::nullopt;
}

std::optional<std::string> GetAssociatedTokenAccount(
    std::string_view spl_token_mint_address, std::string_view wallet_address) {
  return GetAssociatedTokenAccount(spl_token_mint_address, wallet_address,
                                   SolanaTokenProgram::kSplToken);
}

std::optional<std::string> GetAssociatedTokenAccount(
    std::string_view spl_token_mint_address, std::string_view wallet_address,
    SolanaTokenProgram token_program) {
  std::string_view program_id;
  switch (token_program) {
    case SolanaTokenProgram::kSplToken:
      program_id = kSplTokenProgramId;
      break;
    case SolanaTokenProgram::kSplToken2022:
      program_id = kSplToken2022ProgramId;
      break;
    // Also catches numbers outside the enum, which a cast from a stored integer could bring.
    default:
      return std::nullopt;
  }
  auto wallet = Decode32(wallet_address);
  auto program = Decode32(program_id);
  auto mint = Decode32(spl_token_mint_address);
  if (!wallet || !program || !mint) {
    return std::nullopt;
  }
  // The token program is itself a seed, so one wallet and mint have different accounts under SPL
  // Token and Token-2022. Changing the seed order would change every address.
  return FindProgramDerivedAddress({*wallet, *program, *mint},
                                   kSplAssociatedTokenAccountProgramId);
}

std::optional<std::string> GetTokenMetadataAccount(
    std::string_view token_mint_address) {
  auto program = Decode32(kSolanaTokenMetadataProgramId);
  auto mint = Decode32(token_mint_address);
  if (!program || !mint) {
    return std::nullopt;
  }
  const std::string_view metadata = "metadata";
  return FindProgramDerivedAddress(
      {std::vector<uint8_t>(metadata.begin(), metadata.end()), *program,
       *mint},
      kSolanaTokenMetadataProgramId);
}

}  // namespace talvex_wallet
