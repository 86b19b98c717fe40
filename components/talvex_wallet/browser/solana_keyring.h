// The keyring of the Solana accounts: ed25519 keys at m/44'/501'/n'/0', the
// address being the base58 text of the public key (case-sensitive: nothing
// here changes its case). Imports and exports the 64-byte key pair.
//
// Also the Solana address derivations the wallet services need:
// program-derived addresses, associated token accounts and token metadata
// accounts. Lives on the keyring service's sequence; no locks. The address
// functions keep no state and may run anywhere.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_KEYRING_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_KEYRING_H_

#include <memory>
#include <optional>
#include <utility>

#include "components/talvex_wallet/browser/hd_keyring.h"

namespace talvex_wallet {

class HDKeyEd25519;

inline constexpr char kSplTokenProgramId[] =
    "TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA";
inline constexpr char kSplToken2022ProgramId[] =
    "TokenzQdBNbLqP5VEhdkAS6EPFLC1PHnBqCXEpPxuEb";
inline constexpr char kSplAssociatedTokenAccountProgramId[] =
    "ATokenGPvbdGVxr1b2hvZbsiqW5xWH25efTNsLJA8knL";
inline constexpr char kSolanaTokenMetadataProgramId[] =
    "metaqbxxUerdq28cj1RbAWkYQm3ybzjb6a8bt518x1s";

// The token program of a Solana token, numbered as the token records number
// it; only kSplToken and kSplToken2022 have associated token accounts.
enum class SolanaTokenProgram : int32_t {
  kUnknown = 0,
  kUnsupported = 1,
  kSplToken = 2,
  kSplToken2022 = 3,
};

class SolanaKeyring : public HDKeyring {
 public:
  explicit SolanaKeyring(std::span<const uint8_t> seed);
  SolanaKeyring(const SolanaKeyring&) = delete;
  SolanaKeyring& operator=(const SolanaKeyring&) = delete;
  ~SolanaKeyring() override;

  // HDKeyring:
  std::optional<AddedAccountInfo> AddNewHDAccount() override;
  void RemoveLastHDAccount() override;
  // Reads the secret half (first 32 bytes) of a key pair only.
  ImportAccountResult ImportAccount(std::span<const uint8_t> keypair) override;
  bool RemoveImportedAccount(std::string_view address) override;
  std::string GetDiscoveryAddress(uint32_t index) const override;
  SecureString EncodePrivateKeyForExport(std::string_view address) override;
  std::vector<std::string> GetHDAccounts() const override;
  std::vector<std::string> GetImportedAccounts() const override;

  // The keyring's key of an account (imported first, then HD; exact text).
  HDKeyEd25519* GetHDKeyFromAddress(std::string_view address);

 private:
  std::unique_ptr<HDKeyEd25519> DeriveAccount(uint32_t index) const;

  std::unique_ptr<HDKeyEd25519> root_;
  std::vector<std::unique_ptr<HDKeyEd25519>> hd_accounts_;
  // Sorted by address text.
  std::vector<std::pair<std::string, std::unique_ptr<HDKeyEd25519>>> imported_;
};

// The address of `seeds` under `program_id`: the first bump seed, from 255
// down to 1, whose digest lies off the ed25519 curve. None for more than 15
// seeds, a seed longer than 32 bytes or a program that is not 32 base58
// bytes.
std::optional<std::string> FindProgramDerivedAddress(
    const std::vector<std::vector<uint8_t>>& seeds,
    std::string_view program_id, std::optional<uint8_t>* bump_seed = nullptr);

// The associated token account of a wallet for a mint, under the SPL Token
// program or the one `token_program` names.
std::optional<std::string> GetAssociatedTokenAccount(
    std::string_view spl_token_mint_address, std::string_view wallet_address);
std::optional<std::string> GetAssociatedTokenAccount(
    std::string_view spl_token_mint_address, std::string_view wallet_address,
    SolanaTokenProgram token_program);

std::optional<std::string> GetTokenMetadataAccount(
    std::string_view token_mint_address);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_KEYRING_H_
