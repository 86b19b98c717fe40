// The instructions of the transfers the wallet offers itself: SOL, SPL
// token (plain and checked), creating an associated token account and a
// compressed-NFT transfer. Pure encoding; any thread. None, never a partial
// instruction, for unusable input.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_BUILDER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_BUILDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/talvex_wallet/browser/solana_instruction.h"

namespace talvex_wallet {

inline constexpr char kSolanaBubblegumProgramId[] = "BGUMAp9Gq7iTEuizy4pqaxsTyUCBK68MDfK752saRPUY";
inline constexpr char kSolanaNoopProgramId[] = "noopb9bkMVfRPU8AsbpTUg8AQkHtKwMYZiFUjNRtMmV";
inline constexpr char kSolanaAccountCompressionProgramId[] =
    "cmtDvXumGCrqC1Age74AVPhSRVXJMd8PJS91L8KbNCK";

// What a compressed NFT's transfer proves about its leaf.
struct CompressedNftProof {
  CompressedNftProof();
  CompressedNftProof(const CompressedNftProof&);
  CompressedNftProof& operator=(const CompressedNftProof&);
  ~CompressedNftProof();

  std::string root;  // base58 of 32 bytes, as data_hash and creator_hash
  std::string data_hash;
  std::string creator_hash;
  std::string owner;
  std::string delegate;
  std::vector<std::string> proof;
  std::string merkle_tree;
  uint32_t leaf_index = 0;
  uint32_t canopy_depth = 0;
};

std::optional<SolanaInstruction> MakeSystemTransferInstruction(const std::string& from,
                                                               const std::string& to,
                                                               uint64_t lamports);
std::optional<SolanaInstruction> MakeTokenTransferInstruction(
    const std::string& token_program_id, const std::string& source,
    const std::string& destination, const std::string& authority,
    const std::vector<std::string>& signers, uint64_t amount);
std::optional<SolanaInstruction> MakeTokenTransferCheckedInstruction(
    const std::string& token_program_id, const std::string& source, const std::string& mint,
    const std::string& destination, const std::string& authority,
    const std::vector<std::string>& signers, uint64_t amount, uint8_t decimals);
// For the classic SPL Token program, or the one given.
std::optional<SolanaInstruction> MakeCreateAssociatedTokenAccountInstruction(
    const std::string& funding, const std::string& wallet, const std::string& associated_account,
    const std::string& mint);
std::optional<SolanaInstruction> MakeCreateAssociatedTokenAccountInstruction(
    const std::string& token_program_id, const std::string& funding, const std::string& wallet,
    const std::string& associated_account, const std::string& mint);
std::optional<SolanaInstruction> MakeCompressedNftTransferInstruction(
    uint32_t canopy_depth, const std::string& tree_authority, const std::string& new_owner,
    const CompressedNftProof& proof);

// What the transfer needs of a concurrent merkle-tree account's data.
struct MerkleTreeInfo {
  std::string tree_authority;
  uint32_t canopy_depth = 0;
};
// None for an account that is not such a tree, or whose sizes, read from
// the account, would not fit in the data (or in 64 bits).
std::optional<MerkleTreeInfo> ReadConcurrentMerkleTreeAccount(const std::vector<uint8_t>& data);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_INSTRUCTION_BUILDER_H_
