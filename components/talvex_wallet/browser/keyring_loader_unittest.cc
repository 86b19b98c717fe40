#include "components/talvex_wallet/browser/keyring_loader.h"

#include <string>
#include <vector>

#include "base/rand_util.h"
#include "components/talvex_wallet/browser/mnemonic_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using zelko_wallet::mojom::KeyringId;

constexpr char kLoaderPassword[] = "a long enough password";

std::vector<uint8_t> Key(uint8_t last) {
  std::vector<uint8_t> key(32, 0);
  key.back() = last;
  return key;
}

class KeyringLoaderTest : public testing::Test {
 protected:
  std::string Seal(const PasswordEncryptor& key, const std::vector<uint8_t>& plaintext) {
    std::optional<std::string> sealed = SealWithFreshNonce(key, plaintext);
    EXPECT_TRUE(sealed);
    return sealed.value_or("");
  }

  ScopedKeyringPbkdf2IterationsForTesting fast_keys_{100, 10};
  const SecureString mnemonic_ = GenerateMnemonic(16);
};

// A stored key the keyring refuses (not a key of its curve, the same key a
// second time, a Filecoin address of no known kind) leaves that one account
// out of the unlocked keyring; the keys around it still load, and while the
// keyring migrates every stored key, refused or not, is sealed again under
// the new key, so the stored records outlive the shared nonce's removal.
TEST_F(KeyringLoaderTest, ARefusedStoredKeyLeavesTheOthersLoadedAndKeepsItsRecord) {
  struct Case {
    const char* name;
    KeyringId id;
    std::vector<std::string> addresses;  // one per stored key below
    std::vector<std::vector<uint8_t>> keys;
    size_t expected_imported;
  } cases[] = {
      {"invalid key between valid ones", KeyringId::kDefault, {"", "", ""},
       {Key(1), std::vector<uint8_t>(32, 0), Key(2)}, 2},
      {"the same key twice", KeyringId::kDefault, {"", ""}, {Key(1), Key(1)}, 1},
      {"a Filecoin address of no known kind", KeyringId::kFilecoin, {"f2abc", "f1abc"},
       {Key(3), Key(4)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> former_salt = base::RandBytesAsVector(32);
    auto former_key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
        kLoaderPassword, former_salt, KeyringPbkdf2LegacyIterations(), 256);
    ASSERT_TRUE(former_key);
    KeyringJob job;
    job.id = c.id;
    job.salt = base::RandBytesAsVector(32);
    job.former_salt = former_salt;
    job.sealed_mnemonic = Seal(*former_key, std::vector<uint8_t>(mnemonic_.AsBytes().begin(),
                                                                 mnemonic_.AsBytes().end()));
    for (size_t i = 0; i < c.keys.size(); ++i) {
      job.imported.push_back({i, c.addresses[i], Seal(*former_key, c.keys[i])});
    }
    KeyringLoadRequest request;
    request.password = SecureString(kLoaderPassword);
    request.jobs.push_back(job);

    std::vector<LoadedKeyring> loaded = LoadKeyrings(request);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_TRUE(loaded[0].keyring);
    ASSERT_TRUE(loaded[0].key);
    EXPECT_TRUE(loaded[0].migrated);
    EXPECT_EQ(loaded[0].keyring->GetImportedAccounts().size(), c.expected_imported);
    ASSERT_EQ(loaded[0].resealed_imports.size(), c.keys.size());
    for (size_t i = 0; i < c.keys.size(); ++i) {
      ASSERT_TRUE(loaded[0].resealed_imports[i]) << i;
      std::optional<SecureByteVector> opened =
          OpenSealed(*loaded[0].key, *loaded[0].resealed_imports[i], {});
      ASSERT_TRUE(opened) << i;
      EXPECT_EQ(std::vector<uint8_t>(opened->begin(), opened->end()), c.keys[i]) << i;
    }
  }
}

}  // namespace
}  // namespace talvex_wallet
