/*
 * Checks the keyring and the address derivations against values computed separately from the same
 * primitives, and against one well-known address. The fixture gives each test a fresh keyring from
 * a fixed seed, but the steps within a test build on each other: accounts added or removed earlier
 * decide what later lines expect. The address tests need no keyring; they rebuild the hash input
 * by hand and probe both sides of the seed limits.
 */
#include "components/talvex_wallet/browser/solana_keyring.h"

#include <string>
#include <vector>

#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Malformed hex turns into an empty vector, and a keyring made from that has no root, so a typo in
// kSeed shows up as a failing add.
std::vector<uint8_t> Bytes(std::string_view hex) {
  return HexStringToBytes(hex).value_or(std::vector<uint8_t>());
}

// The limit of 128 leaves room for both 32-byte addresses and 64-byte key pairs. A failed decode
// marks the test as failed but lets it run on with an empty vector.
std::vector<uint8_t> Decode(std::string_view text) {
  std::optional<std::vector<uint8_t>> out = DecodeBase58(text, 128);
  EXPECT_TRUE(out);
  return out.value_or(std::vector<uint8_t>());
}

// The BIP-39 seed of "abandon abandon ... about" with an empty passphrase.
constexpr char kSeed[] =
    "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc19a5ac40b"
    "389cd370d086206dec8aa6c43daea6690f20ad3d8d48b2d2ce9e38e4";

class SolanaKeyringTest : public testing::Test {
 protected:
  SolanaKeyring keyring_{Bytes(kSeed)};
};

TEST_F(SolanaKeyringTest, HDAccountsLieBelowTheRootPath) {
  auto master = HDKeyEd25519::GenerateFromSeed(Bytes(kSeed));
  // Read before any account exists, which shows that discovery does not depend on the list of
  // added accounts.
  const std::string discovered = keyring_.GetDiscoveryAddress(0);
  auto added = keyring_.AddNewHDAccount();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->account_index, 0u);
  EXPECT_EQ(added->address, discovered);
  // Spells out the whole path: the third component is the account index and the last one stays 0.
  EXPECT_EQ(added->address,
            master->DeriveChildFromPath("m/44'/501'/0'/0'")->GetPublicKeyBase58());
  // The well-known first address of this phrase.
  EXPECT_EQ(added->address, "HAgk14JpMQLgt6rVgv7cBQFJWFto5Dqxi472uT3DKpqk");

  auto second = keyring_.AddNewHDAccount();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->account_index, 1u);
  EXPECT_EQ(keyring_.GetHDAccounts(),
            (std::vector<std::string>{added->address, second->address}));
  keyring_.RemoveLastHDAccount();
  EXPECT_EQ(keyring_.GetHDAccounts(), std::vector<std::string>{added->address});

  // Without a seed there is no root key, so both ways of deriving must report failure in their own
  // manner: none and empty text.
  SolanaKeyring empty{std::vector<uint8_t>()};
  EXPECT_FALSE(empty.AddNewHDAccount());
  EXPECT_EQ(empty.GetDiscoveryAddress(0), "");
}

TEST_F(SolanaKeyringTest, ImportExportRoundTrip) {
  auto hd = keyring_.AddNewHDAccount();
  ASSERT_TRUE(hd);
  // An HD account's own key pair is refused.
  std::vector<uint8_t> hd_pair =
      Decode(keyring_.EncodePrivateKeyForExport(hd->address).view());
  ASSERT_EQ(hd_pair.size(), 64u);
  // Nothing has been imported yet, so this refusal can come only from the scan of the HD accounts.
  EXPECT_EQ(keyring_.ImportAccount(hd_pair).error(), ImportAccountError::kDuplicate);

  auto key = HDKeyEd25519::GenerateFromPrivateKey(
      Bytes("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"));
  std::vector<uint8_t> pair = Decode(key->GetKeypairBase58().view());
  const std::string address = keyring_.ImportAccount(pair).value_or("");
  EXPECT_EQ(address, key->GetPublicKeyBase58());
  EXPECT_EQ(keyring_.ImportAccount(pair).error(), ImportAccountError::kDuplicate);
  // All 64 bytes must match, although the import reads just the first 32: the export recomputes
  // the public half from the secret.
  EXPECT_EQ(Decode(keyring_.EncodePrivateKeyForExport(address).view()), pair);
  EXPECT_EQ(keyring_.GetImportedAccounts(), std::vector<std::string>{address});
  EXPECT_EQ(keyring_.GetHDKeyFromAddress(address)->GetPublicKeyBase58(),
            address);

  // Addresses are case-sensitive.
  std::string lowered = address;
  // Base58 uses both cases as different digits, so the lowered text names another key or none.
  for (char& c : lowered) c = static_cast<char>(std::tolower(c));
  EXPECT_FALSE(keyring_.GetHDKeyFromAddress(lowered));
  EXPECT_FALSE(keyring_.RemoveImportedAccount(lowered));
  EXPECT_TRUE(keyring_.RemoveImportedAccount(address));
  EXPECT_FALSE(keyring_.RemoveImportedAccount(address));
  EXPECT_EQ(keyring_.EncodePrivateKeyForExport(address).view(), "");

  // A pair whose halves disagree imports under the secret's address.
  std::vector<uint8_t> mixed = pair;
  // Flips bits in each byte of the public half and leaves the secret alone. The import below
  // succeeds only because the account was removed above; otherwise it would be a duplicate.
  for (size_t i = 32; i < 64; ++i) mixed[i] ^= 0x55;
  EXPECT_EQ(keyring_.ImportAccount(mixed).value_or(""), address);
  // One byte short of a secret.
  EXPECT_EQ(keyring_.ImportAccount(std::vector<uint8_t>(31, 1)).error(), ImportAccountError::kInvalidKey);
}

TEST(SolanaAddressTest, ProgramDerivedAddressSearch) {
  const std::vector<std::vector<uint8_t>> seeds = {{'t', 'a', 'l', 'v', 'e', 'x'}};
  std::optional<uint8_t> bump;
  auto address =
      FindProgramDerivedAddress(seeds, kSplTokenProgramId, &bump);
  ASSERT_TRUE(address);
  ASSERT_TRUE(bump);
  // Every bump above the one found hashes onto the curve; the found one not.
  const std::vector<uint8_t> program = Decode(kSplTokenProgramId);
  // Repeats the hash input in its required order: seed, bump, program, marker. The marker goes
  // through std::string so that its terminating NUL stays out.
  auto digest = [&](uint8_t b) {
    std::vector<uint8_t> buffer = seeds[0];
    buffer.push_back(b);
    buffer.insert(buffer.end(), program.begin(), program.end());
    const std::string marker = "ProgramDerivedAddress";
    buffer.insert(buffer.end(), marker.begin(), marker.end());
    return Sha256(buffer);
  };
  // Shows that the search did not skip a usable bump. With a bump of 255 there is nothing above it
  // and the loop does not run.
  for (int b = 255; b > *bump; --b) {
    EXPECT_TRUE(IsEd25519CurvePoint(digest(static_cast<uint8_t>(b))));
  }
  EXPECT_FALSE(IsEd25519CurvePoint(digest(*bump)));
  EXPECT_EQ(*address, EncodeBase58(digest(*bump)));

  // No seeds at all is valid, since the bump alone is then hashed with the program. The next cases
  // sit at the limits: 15 and 16 seeds, then 32 and 33 bytes in one seed.
  EXPECT_TRUE(FindProgramDerivedAddress({}, kSplTokenProgramId));
  EXPECT_TRUE(FindProgramDerivedAddress(
      std::vector<std::vector<uint8_t>>(15, {1}), kSplTokenProgramId));
  EXPECT_FALSE(FindProgramDerivedAddress(
      std::vector<std::vector<uint8_t>>(16, {1}), kSplTokenProgramId));
  EXPECT_TRUE(FindProgramDerivedAddress({std::vector<uint8_t>(32, 7)},
                                        kSplTokenProgramId));
  EXPECT_FALSE(FindProgramDerivedAddress({std::vector<uint8_t>(33, 7)},
                                         kSplTokenProgramId));
  // In base58 each leading '1' is one zero byte, and this text has fewer than the 32 needed.
  EXPECT_FALSE(FindProgramDerivedAddress(seeds, "11111111111111111111111111111"));
  // These four characters are exactly the letters and digit that base58 leaves out.
  EXPECT_FALSE(FindProgramDerivedAddress(seeds, "0OIl"));
}

TEST(SolanaAddressTest, AssociatedTokenAccounts) {
  const std::string wallet = "HAgk14JpMQLgt6rVgv7cBQFJWFto5Dqxi472uT3DKpqk";
  const std::string mint = "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v";
  auto first = GetAssociatedTokenAccount(mint, wallet);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, GetAssociatedTokenAccount(mint, wallet,
                                             SolanaTokenProgram::kSplToken));
  auto token2022 = GetAssociatedTokenAccount(
      mint, wallet, SolanaTokenProgram::kSplToken2022);
  ASSERT_TRUE(token2022);
  // Same wallet and mint, but the token program is one of the seeds.
  EXPECT_NE(*first, *token2022);
  // Pins the seed order to wallet, token program, mint.
  EXPECT_EQ(*first, FindProgramDerivedAddress(
                        {Decode(wallet), Decode(kSplTokenProgramId), Decode(mint)},
                        kSplAssociatedTokenAccountProgramId));
  for (SolanaTokenProgram kind :
       {SolanaTokenProgram::kUnknown, SolanaTokenProgram::kUnsupported}) {
    EXPECT_FALSE(GetAssociatedTokenAccount(mint, wallet, kind));
  }
  // 31 and 33 bytes.
  EXPECT_FALSE(GetAssociatedTokenAccount(mint, EncodeBase58(std::vector<uint8_t>(31, 9))));
  EXPECT_FALSE(GetAssociatedTokenAccount(mint, EncodeBase58(std::vector<uint8_t>(33, 9))));
  EXPECT_FALSE(GetAssociatedTokenAccount("", wallet));

  auto metadata = GetTokenMetadataAccount(mint);
  ASSERT_TRUE(metadata);
  const std::string word = "metadata";
  // Here the metadata program appears twice, as the second seed and as the program the address is
  // derived under.
  EXPECT_EQ(*metadata,
            FindProgramDerivedAddress(
                {std::vector<uint8_t>(word.begin(), word.end()),
                 Decode(kSolanaTokenMetadataProgramId), Decode(mint)},
                kSolanaTokenMetadataProgramId));
  // Valid base58, but far too short for a key.
  EXPECT_FALSE(GetTokenMetadataAccount("xyz"));
}

}  // namespace
}  // namespace talvex_wallet
