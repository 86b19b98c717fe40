// The transfer instruction builders and the compressed-NFT tree reader.
#include "components/talvex_wallet/browser/solana_instruction_builder.h"

#include <string>
#include <vector>

#include "components/talvex_wallet/browser/solana_instruction_decoder.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Makes a valid 32-byte key from one repeated byte, so that different fills give different,
// recognisable addresses.
std::string Key(uint8_t fill) { return EncodeBase58(std::vector<uint8_t>(32, fill)); }

TEST(SolanaInstructionBuilderTest, TransfersEncodeTheirDataAndAccounts) {
  auto sol = MakeSystemTransferInstruction(Key(1), Key(2), 1000000);
  ASSERT_TRUE(sol);
  // Kind 2 in four bytes, then 1000000 (0x0f4240) in eight, both lowest byte first.
  EXPECT_EQ(HexEncodeLower(sol->data()), "0200000040420f0000000000");
  EXPECT_EQ(sol->accounts(), (std::vector<SolanaAccountMeta>{{Key(1), std::nullopt, true, true},
                                                             {Key(2), std::nullopt, false, true}}));
  // The built bytes must also be readable by the decoder, which ties the two encodings together.
  EXPECT_TRUE(sol->decoded_data());

  auto token = MakeTokenTransferInstruction(kSplTokenProgramId, Key(1), Key(2), Key(3), {}, 1);
  ASSERT_TRUE(token);
  EXPECT_EQ(HexEncodeLower(token->data()), "030100000000000000");
  // With no separate signers the authority itself has to sign; the multisig case below turns this
  // flag off and moves the signature to the added key.
  EXPECT_TRUE(token->accounts()[2].is_signer);
  auto multisig =
      MakeTokenTransferInstruction(kSplTokenProgramId, Key(1), Key(2), Key(3), {Key(4)}, 1);
  ASSERT_TRUE(multisig);
  EXPECT_FALSE(multisig->accounts()[2].is_signer);
  EXPECT_EQ(multisig->accounts()[3], (SolanaAccountMeta{Key(4), std::nullopt, true, false}));

  auto checked = MakeTokenTransferCheckedInstruction(kSplToken2022ProgramId, Key(1), Key(5),
                                                     Key(2), Key(3), {}, 1, 6);
  ASSERT_TRUE(checked);
  // 0c is kind 12, the next eight bytes are the amount 1, and the last byte is the 6 decimals.
  EXPECT_EQ(HexEncodeLower(checked->data()), "0c010000000000000006");
  EXPECT_EQ(checked->accounts()[1], (SolanaAccountMeta{Key(5), std::nullopt, false, false}));

  auto create = MakeCreateAssociatedTokenAccountInstruction(Key(1), Key(2), Key(3), Key(4));
  ASSERT_TRUE(create);
  EXPECT_TRUE(create->data().empty());
  ASSERT_EQ(create->accounts().size(), 6u);
  EXPECT_EQ(create->accounts()[4].pubkey, kSolanaSystemProgramId);
  // The overload without a program id must fill in the classic token program as the last account.
  EXPECT_EQ(create->accounts()[5].pubkey, kSplTokenProgramId);

  // An empty sender in any builder gives nothing.
  EXPECT_FALSE(MakeSystemTransferInstruction("", Key(2), 1));
  EXPECT_FALSE(MakeTokenTransferInstruction(kSplTokenProgramId, "", Key(2), Key(3), {}, 1));
  EXPECT_FALSE(
      MakeTokenTransferCheckedInstruction(kSplTokenProgramId, "", Key(5), Key(2), Key(3), {}, 1, 6));
  EXPECT_FALSE(MakeCreateAssociatedTokenAccountInstruction("", Key(2), Key(3), Key(4)));
}

TEST(SolanaInstructionBuilderTest, CompressedNftTransfers) {
  CompressedNftProof proof;
  proof.root = Key(7);
  proof.data_hash = Key(8);
  proof.creator_hash = Key(9);
  proof.owner = Key(1);
  proof.merkle_tree = Key(6);
  proof.leaf_index = 5;
  // Fourteen nodes against a canopy of 10 should leave four in the account list, after the eight
  // fixed accounts.
  for (int i = 0; i < 14; ++i) proof.proof.push_back(Key(100 + i));
  proof.canopy_depth = 10;
  auto transfer = MakeCompressedNftTransferInstruction(10, Key(3), Key(2), proof);
  ASSERT_TRUE(transfer);
  // 8 discriminator bytes, three hashes of 32 and 12 bytes of leaf index.
  EXPECT_EQ(transfer->data().size(), 116u);
  // The tail holds leaf index 5 twice, first in eight bytes and then in four.
  EXPECT_EQ(HexEncodeLower(std::vector<uint8_t>(transfer->data().end() - 12,
                                                transfer->data().end())),
            "050000000000000005000000");
  EXPECT_EQ(transfer->accounts().size(), 8u + 4u);
  EXPECT_EQ(transfer->accounts()[2].pubkey, Key(1));  // no delegate: the owner
  proof.delegate = Key(4);
  EXPECT_EQ(MakeCompressedNftTransferInstruction(10, Key(3), Key(2), proof)->accounts()[2].pubkey,
            Key(4));
  // A canopy depth of 15 is more than the 14 proof nodes, so nothing is built.
  EXPECT_FALSE(MakeCompressedNftTransferInstruction(15, Key(3), Key(2), proof));
  // 31 bytes encode to valid base58, so this reaches the exact-length check and not merely a
  // decoding failure.
  proof.root = EncodeBase58(std::vector<uint8_t>(31, 7));
  EXPECT_FALSE(MakeCompressedNftTransferInstruction(10, Key(3), Key(2), proof));
}

// Builds an account with the kind byte, both sizes and the authority key filled in and the rest
// zero. `size` must be at least 42, since the key is written up to index 41; it is independent of
// the two sizes so that they can disagree.
std::vector<uint8_t> Tree(uint32_t max_buffer_size, uint32_t max_depth, size_t size) {
  std::vector<uint8_t> data(size, 0);
  data[0] = 1;
  for (int i = 0; i < 4; ++i) {
    data[2 + i] = static_cast<uint8_t>(max_buffer_size >> (8 * i));
    data[6 + i] = static_cast<uint8_t>(max_depth >> (8 * i));
  }
  std::fill(data.begin() + 10, data.begin() + 42, 0x11);
  return data;
}

TEST(SolanaInstructionBuilderTest, MerkleTreeSizesComeCheckedFromTheAccount) {
  // Depth 14, buffer 64: the tree ends at 31,800 bytes.
  EXPECT_EQ(ReadConcurrentMerkleTreeAccount(Tree(64, 14, 31800))->canopy_depth, 0u);
  // 448 extra bytes are 14 canopy nodes of 32 bytes, the 2 + 4 + 8 of three levels.
  EXPECT_EQ(ReadConcurrentMerkleTreeAccount(Tree(64, 14, 31800 + 448))->canopy_depth, 3u);
  EXPECT_EQ(ReadConcurrentMerkleTreeAccount(Tree(64, 14, 31800))->tree_authority,
            EncodeBase58(std::vector<uint8_t>(32, 0x11)));
  // One byte short of the computed end is enough to refuse the account.
  EXPECT_FALSE(ReadConcurrentMerkleTreeAccount(Tree(64, 14, 31799)));
  // Sizes whose product wraps 64 bits, or would wrap 32, are refused, not
  // read as a small tree.
  EXPECT_FALSE(ReadConcurrentMerkleTreeAccount(Tree(0xffffffff, 0xffffffff, 31800)));
  // In 32 bits, 0x08000000 * 32 would wrap to 0 and leave 40-byte records, and 2^31 of those would
  // wrap to 0 as well, so the tree would seem to end at 80. In 64 bits the end lies above 2^63,
  // far beyond 4096 bytes.
  EXPECT_FALSE(ReadConcurrentMerkleTreeAccount(Tree(0x7fffffff, 0x08000000, 4096)));
  std::vector<uint8_t> wrong_kind = Tree(64, 14, 31800);
  wrong_kind[0] = 2;
  EXPECT_FALSE(ReadConcurrentMerkleTreeAccount(wrong_kind));
  // One byte too short for the authority key, so the length check must stop it before any field is
  // read.
  EXPECT_FALSE(ReadConcurrentMerkleTreeAccount(std::vector<uint8_t>(41, 1)));
}

}  // namespace
}  // namespace talvex_wallet
