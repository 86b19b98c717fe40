/*
 * Exercises the keyring with a seed made from one fixed phrase, so derived addresses can be
 * compared with literals. Signatures are checked by recovering the public key from them, and
 * decryption by sealing a message with libsodium as a dapp would. The fixture also captures log
 * lines, which lets a test tell apart refusals that return the same empty result.
 */
#include "components/talvex_wallet/browser/ethereum_keyring.h"

#include <sodium.h>

#include "base/logging.h"
#include "components/talvex_wallet/browser/eip1559_transaction.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "base/base64.h"
#include "components/talvex_wallet/common/bip39.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/keccak.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The log handler is a plain function and cannot carry state, so it reaches the running fixture's
// log through this pointer. While it is null, messages are dropped.
std::vector<std::string>* g_log = nullptr;
bool CaptureLog(logging::LogSeverity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  // Returning true marks the message as handled, which keeps it out of the normal log output.
  return true;
}

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";

// The span views the text without copying it, so the text has to outlive the span. A temporary
// string is usable only within the same full expression, as in MessageHash.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class EthereumKeyringTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dereference relies on the phrase being valid; the passphrase is empty.
    seed_ = *bip39::MnemonicToSeed(kMnemonic, "");
    g_log = &log_;
    logging::SetLogMessageHandler(&CaptureLog);
    // The refusals in RecoverAddress are logged with VLOG(1), so at level 0 the handler would not
    // see them.
    logging::SetVlogLevel(1);
  }
  void TearDown() override {
    // The handler is removed before the pointer is cleared, and both happen before the fixture and
    // its log_ are destroyed.
    logging::SetLogMessageHandler(nullptr);
    logging::SetVlogLevel(0);
    g_log = nullptr;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : log_) {
      // A substring match is used because a captured line also carries the logging prefix.
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  SecureByteVector seed_;
  std::vector<std::string> log_;
};

// The first accounts of the "abandon ... about" phrase at m/44'/60'/0'/0/i.
TEST_F(EthereumKeyringTest, DerivesTheKnownFirstAddresses) {
  EthereumKeyring keyring(seed_);
  auto first = keyring.AddNewHDAccount();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->account_index, 0u);
  EXPECT_EQ(first->address, "0x9858EfFD232B4033E47d90003D41EC34EcaEda94");
  auto second = keyring.AddNewHDAccount();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->address, "0x6Fac4D18c912343BF86fa7049364Dd4E424Ab9C0");
  // HD accounts are listed in the order they were added.
  EXPECT_EQ(keyring.GetHDAccounts(),
            std::vector<std::string>({first->address, second->address}));
}

TEST_F(EthereumKeyringTest, DiscoveryMatchesTheNextAccount) {
  EthereumKeyring keyring(seed_);
  // Asking for a discovery address must not create an account, which the empty list on the next
  // line confirms.
  const std::string next = keyring.GetDiscoveryAddress(0);
  EXPECT_TRUE(keyring.GetHDAccounts().empty());
  EXPECT_EQ(keyring.AddNewHDAccount()->address, next);
  // Removing the last account frees its index, so the next account added is the same one again.
  keyring.RemoveLastHDAccount();
  EXPECT_EQ(keyring.AddNewHDAccount()->address, next);
  // This is the first index that DeriveAccount refuses, and the refusal shows up as an empty
  // address.
  EXPECT_EQ(keyring.GetDiscoveryAddress(HDKey::kHardenedOffset), "");
}

TEST_F(EthereumKeyringTest, EmptySeedHasNoHDAccountsButImports) {
  // An empty seed leaves the keyring without a root. Derivation then fails, while an imported key
  // needs no root.
  EthereumKeyring keyring({});
  EXPECT_FALSE(keyring.AddNewHDAccount());
  EXPECT_EQ(keyring.GetDiscoveryAddress(0), "");
  const auto key = HexStringToBytes(
      "4646464646464646464646464646464646464646464646464646464646464646");
  EXPECT_EQ(keyring.ImportAccount(*key).value_or(""),
            "0x9d8A62f656a8d1615C1294fd71e9CFb3E4855A4F");
}

TEST_F(EthereumKeyringTest, ImportRules) {
  EthereumKeyring keyring(seed_);
  ASSERT_TRUE(keyring.AddNewHDAccount());
  // Lengths 31 and 33 stand on both sides of the one accepted length, 32.
  EXPECT_EQ(keyring.ImportAccount(std::vector<uint8_t>(31, 1)).error(), ImportAccountError::kInvalidKey);
  EXPECT_EQ(keyring.ImportAccount(std::vector<uint8_t>(33, 1)).error(), ImportAccountError::kInvalidKey);
  // Invalid scalars are refused at import.
  EXPECT_EQ(keyring.ImportAccount(std::vector<uint8_t>(32, 0)).error(), ImportAccountError::kInvalidKey);
  // Thirty-two 0xff bytes are above the order of the secp256k1 group, and zero is below its lowest
  // valid scalar, 1.
  EXPECT_EQ(keyring.ImportAccount(std::vector<uint8_t>(32, 0xff)).error(), ImportAccountError::kInvalidKey);
  // The key of an HD account is not imported again.
  auto hd_key = keyring.GetHDKeyFromAddress(keyring.GetHDAccounts()[0]);
  ASSERT_TRUE(hd_key);
  // The duplicate check covers derived accounts as well as imported ones.
  EXPECT_EQ(keyring.ImportAccount(hd_key->GetPrivateKeyBytes()).error(), ImportAccountError::kDuplicate);
  // The same key twice: once.
  const std::vector<uint8_t> a(32, 0x11);
  const std::vector<uint8_t> b(32, 0x22);
  const std::string address_a = keyring.ImportAccount(a).value_or("");
  ASSERT_FALSE(address_a.empty());
  EXPECT_EQ(keyring.ImportAccount(a).error(), ImportAccountError::kDuplicate);
  const std::string address_b = keyring.ImportAccount(b).value_or("");
  ASSERT_FALSE(address_b.empty());
  // Listed in byte order of the address text, not in import order.
  auto imported = keyring.GetImportedAccounts();
  ASSERT_EQ(imported.size(), 2u);
  // The comparison does not assume which of the two keys has the smaller address, just that the
  // list is sorted.
  EXPECT_LT(imported[0], imported[1]);
  // HD accounts are not removed as imported ones.
  EXPECT_FALSE(keyring.RemoveImportedAccount(keyring.GetHDAccounts()[0]));
  EXPECT_TRUE(keyring.RemoveImportedAccount(address_a));
  // A second removal finds nothing and reports false, and the other imported account is left in
  // place.
  EXPECT_FALSE(keyring.RemoveImportedAccount(address_a));
  EXPECT_EQ(keyring.GetImportedAccounts(), std::vector<std::string>{address_b});
}

TEST_F(EthereumKeyringTest, MessageHash) {
  // 0x19, the prefix and the digit 0 alone for an empty message.
  EXPECT_EQ(EthereumKeyring::GetMessageHash({}),
            Keccak256Digest(Bytes("\x19"
                                  "Ethereum Signed Message:\n0")));
  // A length of 1000 shows that the count is written as decimal digits, four of them here, and not
  // as a single byte.
  const std::string thousand(1000, 'x');
  EXPECT_EQ(EthereumKeyring::GetMessageHash(Bytes(thousand)),
            Keccak256Digest(Bytes("\x19"
                                  "Ethereum Signed Message:\n1000" +
                                  thousand)));
}

TEST_F(EthereumKeyringTest, SignAndRecoverPersonalMessages) {
  EthereumKeyring keyring(seed_);
  const std::string address = keyring.AddNewHDAccount()->address;
  const auto message = Bytes("hello wallet");
  const auto signature =
      keyring.SignMessage(address, message, Uint256(0), EthMessageKind::kPersonal);
  ASSERT_TRUE(signature);
  ASSERT_EQ(signature->size(), 65u);
  // v is 27 plus the recovery id. Ids 2 and 3 are valid too but practically never occur, so the
  // test expects 27 or 28.
  EXPECT_TRUE(signature->back() == 27 || signature->back() == 28);
  EXPECT_EQ(EthereumKeyring::RecoverAddress(message, *signature), address);

  const auto chain1 =
      keyring.SignMessage(address, message, Uint256(1), EthMessageKind::kPersonal);
  ASSERT_TRUE(chain1);
  // For chain id 1, v is 2 * 1 + 35 plus the recovery id, so 37 or 38.
  EXPECT_TRUE(chain1->back() == 37 || chain1->back() == 38);

  // Unknown (lower-case) address.
  std::string lower = address;
  // Accounts are found by their exact mixed-case text, so the lower-case spelling of a real
  // account counts as unknown.
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  EXPECT_FALSE(keyring.SignMessage(lower, message, Uint256(0),
                                   EthMessageKind::kPersonal));
}

TEST_F(EthereumKeyringTest, TypedDataDigests) {
  EthereumKeyring keyring(seed_);
  const std::string address = keyring.AddNewHDAccount()->address;
  // A digest one byte short or one byte long is refused, not padded or cut.
  for (size_t size : {31u, 33u}) {
    EXPECT_FALSE(keyring.SignMessage(address, std::vector<uint8_t>(size, 1),
                                     Uint256(0), EthMessageKind::kEip712Digest));
  }
  const std::vector<uint8_t> digest(32, 0xab);
  const auto signature = keyring.SignMessage(address, digest, Uint256(0),
                                             EthMessageKind::kEip712Digest);
  ASSERT_TRUE(signature);
  // Signed exactly as given: recovery over the bare digest finds the key.
  const auto key = HDKey::RecoverCompact(PublicKeyForm::kCompressed, digest,
                                         std::span(*signature).first(64),
                                         signature->back() - 27);
  // Had the digest been hashed again with the message prefix, recovery over the bare digest would
  // give a different key.
  EXPECT_EQ(key, keyring.GetHDKeyFromAddress(address)->GetPublicKeyBytes());
}

TEST_F(EthereumKeyringTest, RecoverAddressRefusals) {
  EthereumKeyring keyring(seed_);
  const std::string address = keyring.AddNewHDAccount()->address;
  const auto message = Bytes("m");
  auto signature = *keyring.SignMessage(address, message, Uint256(0),
                                        EthMessageKind::kPersonal);
  // The signature without its v byte has 64 bytes, and the longer one below has 66; both miss the
  // required 65.
  EXPECT_FALSE(EthereumKeyring::RecoverAddress(message,
                                               std::span(signature).first(64)));
  std::vector<uint8_t> longer = signature;
  longer.push_back(0);
  EXPECT_FALSE(EthereumKeyring::RecoverAddress(message, longer));
  // 26 is the highest v below the accepted range. The log line shows that the range check made the
  // refusal, not a failed recovery.
  signature.back() = 26;
  EXPECT_FALSE(EthereumKeyring::RecoverAddress(message, signature));
  EXPECT_TRUE(Logged("v should be >= 27"));
  // 37 passes the lower bound and becomes recovery id 10, so it is refused at the later key check,
  // which logs a different line.
  signature.back() = 37;
  EXPECT_FALSE(EthereumKeyring::RecoverAddress(message, signature));
  EXPECT_TRUE(Logged("First byte of public key should be 4"));
}

TEST_F(EthereumKeyringTest, SignTransactionVerifiesAgainstTheSender) {
  EthereumKeyring keyring(seed_);
  const std::string address = keyring.AddNewHDAccount()->address;
  Eip1559Transaction tx(Uint256(0), Uint256(0), Uint256(21000),
                        EthAddress::FromHex(
                            "0x3535353535353535353535353535353535353535"),
                        Uint256(5), {}, Uint256(1), Uint256(2), Uint256(100), {});
  ASSERT_TRUE(keyring.SignTransaction(address, &tx, Uint256(1)));
  EXPECT_TRUE(tx.IsSigned());
  // Recovery takes r and s joined as one 64-byte block.
  std::vector<uint8_t> rs = tx.r();
  rs.insert(rs.end(), tx.s().begin(), tx.s().end());
  // The v of this transaction type is the recovery id itself, so nothing is subtracted from it,
  // unlike the message signatures above.
  const auto recovered = HDKey::RecoverCompact(
      PublicKeyForm::kCompressed, *tx.GetMessageToSign(Uint256(1)), rs,
      static_cast<int>(tx.v().Low64()));
  EXPECT_EQ(recovered, keyring.GetHDKeyFromAddress(address)->GetPublicKeyBytes());
  EXPECT_FALSE(keyring.SignTransaction("0xnobody", &tx, Uint256(1)));
  // A null transaction is refused even for a known account.
  EXPECT_FALSE(keyring.SignTransaction(address, nullptr, Uint256(1)));
}

TEST_F(EthereumKeyringTest, EncryptionKeyAndDecryption) {
  EthereumKeyring keyring(seed_);
  const std::string address = keyring.AddNewHDAccount()->address;
  const auto public_key_text = keyring.GetEncryptionPublicKey(address);
  ASSERT_TRUE(public_key_text);
  // The first 30 of the 32 bytes make 40 characters, and the remaining two make three more and one
  // '='.
  EXPECT_EQ(public_key_text->size(), 44u);
  EXPECT_EQ(public_key_text->back(), '=');
  EXPECT_FALSE(keyring.GetEncryptionPublicKey("0xnobody"));

  const auto public_key = base::Base64Decode(*public_key_text);
  ASSERT_TRUE(public_key);
  // sodium_init returns 1 when the library is already initialised, so a negative result is the
  // failure.
  ASSERT_GE(sodium_init(), 0);
  uint8_t ephemeral_public[32];
  uint8_t ephemeral_secret[32];
  crypto_box_keypair(ephemeral_public, ephemeral_secret);
  // The other 21 bytes are zero. Sealing and opening must use the same 24 bytes.
  uint8_t nonce[24] = {1, 2, 3};
  const std::string message = "for your eyes";
  // The sealed text is longer than the message by the authentication tag.
  std::vector<uint8_t> box(message.size() + crypto_box_MACBYTES);
  // The sender combines its ephemeral secret key with the account's public key; DecryptCipher
  // later uses the opposite halves of the two pairs.
  ASSERT_EQ(crypto_box_easy(box.data(), Bytes(message).data(), message.size(),
                            nonce, public_key->data(), ephemeral_secret),
            0);
  const auto plain = keyring.DecryptCipher(HDKey::kX25519Version, nonce,
                                           ephemeral_public, box, address);
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::string(plain->begin(), plain->end()), message);
  EXPECT_FALSE(keyring.DecryptCipher(HDKey::kX25519Version, nonce,
                                     ephemeral_public, box, "0xnobody"));
}

TEST_F(EthereumKeyringTest, Export) {
  EthereumKeyring keyring(seed_);
  const std::string address = keyring.AddNewHDAccount()->address;
  const SecureString exported = keyring.EncodePrivateKeyForExport(address);
  EXPECT_EQ(exported.size(), 64u);
  EXPECT_EQ(exported.view(),
            HexEncodeLower(keyring.GetHDKeyFromAddress(address)
                               ->GetPrivateKeyBytes()));
  // An unknown account exports as empty text, not as an error value.
  EXPECT_TRUE(keyring.EncodePrivateKeyForExport("0xnobody").empty());
  // An imported account exports to the key it was imported with.
  const std::vector<uint8_t> raw(32, 0x42);
  const std::string imported = keyring.ImportAccount(raw).value_or("");
  EXPECT_EQ(keyring.EncodePrivateKeyForExport(imported).view(),
            HexEncodeLower(raw));
}

}  // namespace
}  // namespace talvex_wallet
