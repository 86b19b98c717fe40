/*
 * Keeps two sets of keys: accounts derived in sequence below one root key, and imported keys
 * stored with their address. An HD account's index is its place in hd_accounts_, and its address
 * is worked out from the key again at each lookup. Derived classes supply both steps, from index
 * to key and from key to address.
 */
#include "components/talvex_wallet/browser/secp256k1_hd_keyring.h"

#include <algorithm>

#include "components/talvex_wallet/browser/internal/hd_key.h"

namespace talvex_wallet {
namespace {

// Gives the first entry not less than the address, which is also where a new one belongs. Callers
// must check for the end and for equality before taking it as a match.
auto FindImported(
    std::vector<std::pair<std::string, std::unique_ptr<HDKey>>>& imported,
    std::string_view address) {
  return std::lower_bound(
      imported.begin(), imported.end(), address,
      [](const auto& entry, std::string_view a) { return entry.first < a; });
}

}  // namespace

Secp256k1HDKeyring::Secp256k1HDKeyring(std::span<const uint8_t> seed,
                                       zelko_wallet::mojom::KeyringId keyring_id) {
  const std::string root_path = GetRootPath(keyring_id);
  // root_ stays null here. Adding or discovering HD accounts then yields nothing, while imports
  // still work.
  if (seed.empty() || root_path.empty()) {
    return;
  }
  auto master = HDKey::GenerateFromSeed(seed);
  if (master) {
    root_ = master->DeriveChildFromPath(root_path);
  }
}

Secp256k1HDKeyring::~Secp256k1HDKeyring() = default;

std::optional<AddedAccountInfo> Secp256k1HDKeyring::AddNewHDAccount() {
  if (!root_) {
    return std::nullopt;
  }
  const auto index = static_cast<uint32_t>(hd_accounts_.size());
  auto key = DeriveAccount(index);
  if (!key) {
    return std::nullopt;
  }
  // The address must be taken before the key is moved into the list.
  AddedAccountInfo info{index, GetAddressInternal(*key)};
  hd_accounts_.push_back(std::move(key));
  return info;
}

// Only the last account can go, which keeps indices equal to positions; the next AddNewHDAccount
// derives the same index again.
void Secp256k1HDKeyring::RemoveLastHDAccount() {
  if (!hd_accounts_.empty()) {
    hd_accounts_.pop_back();
  }
}

ImportAccountResult Secp256k1HDKeyring::ImportAccount(
    std::span<const uint8_t> private_key) {
  // An invalid scalar is refused here rather than kept under the address of
  // a key that has no public key.
  auto key = HDKey::GenerateFromPrivateKey(private_key);
  if (!key) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  std::string address = GetAddressInternal(*key);
  if (address.empty()) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  auto it = FindImported(imported_, address);
  if (it != imported_.end() && it->first == address) {
    return base::unexpected(ImportAccountError::kDuplicate);
  }
  for (const auto& hd_key : hd_accounts_) {
    if (GetAddressInternal(*hd_key) == address) {
      return base::unexpected(ImportAccountError::kDuplicate);
    }
  }
  // imported_ has not changed since the lookup, so the iterator is still valid, and inserting
  // there keeps the order the binary search needs.
  imported_.emplace(it, address, std::move(key));
  return address;
}

bool Secp256k1HDKeyring::RemoveImportedAccount(std::string_view address) {
  auto it = FindImported(imported_, address);
  if (it == imported_.end() || it->first != address) {
    return false;
  }
  imported_.erase(it);
  return true;
}

// Derives the key for this one call and leaves hd_accounts_ as it is, so any index can be probed.
std::string Secp256k1HDKeyring::GetDiscoveryAddress(uint32_t index) const {
  if (!root_) {
    return std::string();
  }
  auto key = DeriveAccount(index);
  return key ? GetAddressInternal(*key) : std::string();
}

std::vector<std::string> Secp256k1HDKeyring::GetHDAccounts() const {
  std::vector<std::string> addresses;
  for (const auto& key : hd_accounts_) {
    addresses.push_back(GetAddressInternal(*key));
  }
  return addresses;
}

std::vector<std::string> Secp256k1HDKeyring::GetImportedAccounts() const {
  std::vector<std::string> addresses;
  for (const auto& [address, key] : imported_) {
    addresses.push_back(GetAddressInternal(*key));
  }
  return addresses;
}

// The pointer survives the adding of other accounts, as the vectors move only the unique_ptrs, but
// not the removal of its own account.
HDKey* Secp256k1HDKeyring::GetHDKeyFromAddress(std::string_view address) {
  auto it = FindImported(imported_, address);
  if (it != imported_.end() && it->first == address) {
    return it->second.get();
  }
  for (const auto& key : hd_accounts_) {
    if (GetAddressInternal(*key) == address) {
      return key.get();
    }
  }
  return nullptr;
}

}  // namespace talvex_wallet
