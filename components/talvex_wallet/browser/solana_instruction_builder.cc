/*
 * Turns base58 addresses, amounts and a compressed-NFT proof into Solana instructions: a program
 * id, an ordered account list with signer and writable flags, and little-endian data bytes. The
 * builders share AppendLittleEndian for numbers and Meta for accounts, keep no state between calls
 * and return nullopt when a check fails. ReadConcurrentMerkleTreeAccount goes the other way: it
 * parses a tree account's bytes to get the tree authority and canopy depth that belong to a
 * compressed-NFT transfer. Account order and field widths are part of each program's wire format,
 * so neither can be rearranged freely.
 */
#include "components/talvex_wallet/browser/solana_instruction_builder.h"

#include <cmath>
#include <utility>

#include "components/talvex_wallet/browser/solana_instruction_decoder.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

namespace {

// These bytes open the token data, and the decoder uses the same byte as an index into its token
// table: row 3 reads an amount, row 12 an amount and then decimals.
constexpr uint8_t kTokenTransfer = 3;
constexpr uint8_t kTokenTransferChecked = 12;
// The first 8 bytes of SHA-256("global:transfer"), Bubblegum's instruction.
constexpr uint8_t kBubblegumTransferDiscriminator[] = {0xa3, 0x34, 0xc8, 0xe7,
                                                       0x8c, 0x03, 0x45, 0xba};

// Writes the low `size` bytes of the value, lowest first; `size` must not exceed 8, or the shift
// would reach the width of the type. 1000000 is 0xf4240, so 8 bytes give 40 42 0f 00 00 00 00 00.
void AppendLittleEndian(uint64_t value, size_t size, std::vector<uint8_t>* out) {
  for (size_t i = 0; i < size; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller must have checked that `offset + 4` bytes exist. Each byte is widened to unsigned
// before the shift, so a high top byte cannot land in a sign bit.
uint32_t ReadUint32(const std::vector<uint8_t>& data, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{data[offset + i]} << (8 * i);
  return value;
}

// Both flags are bools, so a swapped pair still compiles: signer comes first, writable second.
SolanaAccountMeta Meta(const std::string& key, bool is_signer, bool is_writable) {
  return SolanaAccountMeta(key, std::nullopt, is_signer, is_writable);
}

}  // namespace

// Declaring the copy members and destructor suppresses implicit moves, so std::move on a proof
// copies its strings.
CompressedNftProof::CompressedNftProof() = default;
CompressedNftProof::CompressedNftProof(const CompressedNftProof&) = default;
CompressedNftProof& CompressedNftProof::operator=(const CompressedNftProof&) = default;
CompressedNftProof::~CompressedNftProof() = default;

// Gives 12 bytes of data: a 4-byte kind, then 8 bytes of lamports. The sender signs and is
// debited, so it carries both flags; the receiver is only writable. A zero amount is encoded like
// any other.
std::optional<SolanaInstruction> MakeSystemTransferInstruction(const std::string& from,
                                                               const std::string& to,
                                                               uint64_t lamports) {
  if (from.empty() || to.empty()) return std::nullopt;
  std::vector<uint8_t> data;
  // The System program's kind takes four bytes, unlike the single byte of the token programs; the
  // decoder starts reading lamports at offset 4 accordingly.
  AppendLittleEndian(static_cast<uint32_t>(SolanaSystemInstruction::kTransfer), 4, &data);
  AppendLittleEndian(lamports, 8, &data);
  return SolanaInstruction(kSolanaSystemProgramId, {Meta(from, true, true), Meta(to, false, true)},
                           std::move(data));
}

std::optional<SolanaInstruction> MakeTokenTransferInstruction(
    const std::string& token_program_id, const std::string& source,
    const std::string& destination, const std::string& authority,
    const std::vector<std::string>& signers, uint64_t amount) {
  if (token_program_id.empty() || source.empty() || destination.empty() || authority.empty()) {
    return std::nullopt;
  }
  std::vector<uint8_t> data = {kTokenTransfer};
  AppendLittleEndian(amount, 8, &data);
  // The authority signs only when no separate signers are given. With a multisig authority it is
  // listed as a non-signer, and the member keys that follow it sign instead.
  std::vector<SolanaAccountMeta> accounts = {Meta(source, false, true),
                                             Meta(destination, false, true),
                                             Meta(authority, signers.empty(), false)};
  for (const std::string& signer : signers) accounts.push_back(Meta(signer, true, false));
  return SolanaInstruction(token_program_id, std::move(accounts), std::move(data));
}

std::optional<SolanaInstruction> MakeTokenTransferCheckedInstruction(
    const std::string& token_program_id, const std::string& source, const std::string& mint,
    const std::string& destination, const std::string& authority,
    const std::vector<std::string>& signers, uint64_t amount, uint8_t decimals) {
  if (token_program_id.empty() || source.empty() || mint.empty() || destination.empty() ||
      authority.empty()) {
    return std::nullopt;
  }
  // The data comes to 10 bytes: kind, 8-byte amount, decimals. The program compares the decimals
  // with those of the mint, which is why the mint is listed, read-only, between source and
  // destination.
  std::vector<uint8_t> data = {kTokenTransferChecked};
  AppendLittleEndian(amount, 8, &data);
  data.push_back(decimals);
  std::vector<SolanaAccountMeta> accounts = {
      Meta(source, false, true), Meta(mint, false, false), Meta(destination, false, true),
      Meta(authority, signers.empty(), false)};
  for (const std::string& signer : signers) accounts.push_back(Meta(signer, true, false));
  return SolanaInstruction(token_program_id, std::move(accounts), std::move(data));
}

std::optional<SolanaInstruction> MakeCreateAssociatedTokenAccountInstruction(
    const std::string& funding, const std::string& wallet, const std::string& associated_account,
    const std::string& mint) {
  return MakeCreateAssociatedTokenAccountInstruction(kSplTokenProgramId, funding, wallet,
                                                     associated_account, mint);
}

std::optional<SolanaInstruction> MakeCreateAssociatedTokenAccountInstruction(
    const std::string& token_program_id, const std::string& funding, const std::string& wallet,
    const std::string& associated_account, const std::string& mint) {
  if (token_program_id.empty() || funding.empty() || wallet.empty() ||
      associated_account.empty() || mint.empty()) {
    return std::nullopt;
  }
  // Only the funding account signs; the wallet that will own the new account need not. The data
  // stays empty, so the program learns everything from the six accounts and their order.
  return SolanaInstruction(kSplAssociatedTokenAccountProgramId,
                           {Meta(funding, true, true), Meta(associated_account, false, true),
                            Meta(wallet, false, false), Meta(mint, false, false),
                            Meta(kSolanaSystemProgramId, false, false),
                            Meta(token_program_id, false, false)},
                           {});
}

std::optional<SolanaInstruction> MakeCompressedNftTransferInstruction(
    uint32_t canopy_depth, const std::string& tree_authority, const std::string& new_owner,
    const CompressedNftProof& proof) {
  std::vector<uint8_t> data(std::begin(kBubblegumTransferDiscriminator),
                            std::end(kBubblegumTransferDiscriminator));
  // The three hashes are written in this fixed order, 32 bytes each. The explicit size check
  // matters because a shorter string can still be valid base58, and 31 bytes would shift
  // everything after it.
  for (const std::string* hash : {&proof.root, &proof.data_hash, &proof.creator_hash}) {
    std::optional<std::vector<uint8_t>> bytes = DecodeBase58(*hash, 32);
    if (!bytes || bytes->size() != 32) return std::nullopt;
    data.insert(data.end(), bytes->begin(), bytes->end());
  }
  // The leaf index goes in twice, as 8 bytes and then as 4, bringing the data to 8 + 96 + 12 = 116
  // bytes.
  AppendLittleEndian(proof.leaf_index, 8, &data);
  AppendLittleEndian(proof.leaf_index, 4, &data);
  const size_t proof_size = proof.proof.size();
  if (proof_size < canopy_depth || proof.canopy_depth > proof_size) return std::nullopt;
  // Neither owner nor delegate is a signer here: the transaction makes the
  // one who asks its fee payer, which signs. The leaf's delegate is part of
  // the leaf the tree proves, so it stands in its own place.
  const std::string& leaf_delegate = proof.delegate.empty() ? proof.owner : proof.delegate;
  std::vector<SolanaAccountMeta> accounts = {
      Meta(tree_authority, false, false),   Meta(proof.owner, false, false),
      Meta(leaf_delegate, false, false),    Meta(new_owner, false, false),
      Meta(proof.merkle_tree, false, true), Meta(kSolanaNoopProgramId, false, false),
      Meta(kSolanaAccountCompressionProgramId, false, false),
      Meta(kSolanaSystemProgramId, false, false)};
  // Nodes the tree keeps in its canopy are left off the end of the proof: 14 nodes with a canopy
  // depth of 10 leave the first 4. The check above keeps this unsigned subtraction from wrapping.
  for (size_t i = 0; i < proof_size - proof.canopy_depth; ++i) {
    accounts.push_back(Meta(proof.proof[i], false, false));
  }
  return SolanaInstruction(kSolanaBubblegumProgramId, std::move(accounts), std::move(data));
}

std::optional<MerkleTreeInfo> ReadConcurrentMerkleTreeAccount(const std::vector<uint8_t>& data) {
  constexpr size_t kHeaderEnd = 80;
  // 42 bytes is the least that covers the fields read below: two sizes at 2 and 6, and a 32-byte
  // key at 10 to 41.
  if (data.size() < 42 || data[0] != 1 || data[1] != 0) return std::nullopt;
  const uint32_t max_buffer_size = ReadUint32(data, 2);
  const uint32_t max_depth = ReadUint32(data, 6);
  MerkleTreeInfo info;
  info.tree_authority = EncodeBase58(std::span<const uint8_t>(data).subspan(10, 32));
  // Both sizes come from the account: the tree's end is computed with
  // checked arithmetic, never trusted to wrap.
  // 32-bit values in 64 bits: the record size and the buffer count cannot
  // overflow, their product and the header added to it can.
  const uint64_t record_size = uint64_t{max_depth} * 32 + 40;
  // One record more than the buffer size is counted. For depth 14 and buffer 64 a record is 488
  // bytes, and 65 × 488 + 80 = 31800.
  const uint64_t records = uint64_t{max_buffer_size} + 1;
  uint64_t end = 0;
  if (__builtin_mul_overflow(records, record_size, &end) ||
      __builtin_add_overflow(end, uint64_t{kHeaderEnd}, &end) || data.size() < end) {
    return std::nullopt;
  }
  const uint64_t rest = data.size() - end;
  if (rest > 0) {
    // Whatever follows the tree is its canopy: depth d stores 2^(d+1) - 2 nodes of 32 bytes, and
    // this solves for d. 448 bytes are 14 nodes, and log2(16) - 1 = 3. A partly filled level
    // rounds down.
    const double depth = std::floor(std::log2(static_cast<double>(rest) / 32.0 + 2.0) - 1.0);
    info.canopy_depth = depth > 0 ? static_cast<uint32_t>(depth) : 0;
  }
  return info;
}

}  // namespace talvex_wallet
