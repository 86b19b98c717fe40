/*
 * Exercises the keyring through its public methods, with accounts that come from one fixed seed or
 * from fixed key bytes. Expected values are either literal texts or results reached by a second
 * route, such as HDKey for addresses and SignFilecoinMessage for signatures. Each test builds its
 * own keyrings, so account state does not pass between tests. The exception is logging, which is
 * global to the process: the test that captures it has to put the level and handler back.
 */
#include "components/talvex_wallet/browser/filecoin_keyring.h"

#include "base/logging.h"
#include "base/base64.h"
#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/filecoin_message_signer.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// 128 hex digits, thus 64 bytes.
constexpr char kSeed[] =
    "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc19a5ac40b"
    "389cd370d086206dec8aa6c43daea6690f20ad3d8d48b2d2ce9e38e4";

std::vector<uint8_t> Seed() { return *HexStringToBytes(kSeed); }

// Builds the payload form from readable JSON. Lower case matters where the result is compared with
// an export, which is lower-case too.
std::string HexText(std::string_view text) {
  return HexEncodeLower(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(FilecoinKeyringTest, AccountsAndAddresses) {
  FilecoinKeyring main(Seed(), "f");
  FilecoinKeyring test(Seed(), "t");
  auto account = main.AddNewHDAccount();
  ASSERT_TRUE(account);
  // Two characters of prefix and 39 of base32: 20 hash bytes and 4 checksum bytes are 192 bits,
  // and 192 / 5 rounds up to 39.
  EXPECT_EQ(account->address.size(), 41u);
  EXPECT_EQ(account->address.substr(0, 2), "f1");
  EXPECT_TRUE(FilAddress::IsValidAddress(account->address));
  // m/44'/461'/0'/0/0 by hand.
  auto master = HDKey::GenerateFromSeed(Seed());
  // The first account has index 0, hence the last path step. Going through HDKey directly checks
  // the keyring's root path as well as its address encoding.
  auto key = master->DeriveChildFromPath("m/44'/461'/0'/0/0");
  EXPECT_EQ(account->address,
            FilAddress::FromUncompressedPublicKey(*key->GetUncompressedPublicKey(),
                                                  FilAddressProtocol::kSecp256k1, "f")
                .EncodeAsString());
  EXPECT_EQ(test.AddNewHDAccount()->address.substr(0, 2), "t1");
}

TEST(FilecoinKeyringTest, ExportImportRoundTrip) {
  FilecoinKeyring keyring(Seed(), "t");
  const auto hd = keyring.AddNewHDAccount();
  SecureByteVector key;
  int32_t protocol = 0;
  // The exported temporary lives until the whole call has ended, so its view stays valid while it
  // is decoded.
  ASSERT_TRUE(FilecoinKeyring::DecodeImportPayload(
      keyring.EncodePrivateKeyForExport(hd->address).view(), &key, &protocol));
  EXPECT_EQ(protocol, 1);
  EXPECT_EQ(key, keyring.GetHDKeyFromAddress(hd->address)->GetPrivateKeyBytes());

  std::vector<uint8_t> imported(32, 0x21);
  const std::string address = keyring.ImportAccount(imported).value_or("");
  ASSERT_FALSE(address.empty());
  EXPECT_EQ(address.substr(0, 2), "t1");
  const std::string exported(keyring.EncodePrivateKeyForExport(address).view());
  // "ISEh" is base64 for three bytes of 0x21; 32 bytes take 44 characters with one '='. The
  // literal also pins the key order and the absence of spaces.
  EXPECT_EQ(exported, HexText(R"({"Type":"secp256k1","PrivateKey":"ISEhISEhISEhISEhISEhISEhISEhISEhISEhISEhISE="})"));
  ASSERT_TRUE(FilecoinKeyring::DecodeImportPayload(exported, &key, &protocol));
  EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), imported);
  // Neither text belongs to an account of this keyring, so the key lookup fails before the
  // protocol digit matters.
  EXPECT_EQ(keyring.EncodePrivateKeyForExport("t3abc").view(), "");
  EXPECT_EQ(keyring.EncodePrivateKeyForExport("x").view(), "");
  EXPECT_TRUE(keyring.RemoveImportedAccount(address));
  // An HD account is not an import, so removal leaves it and reports false.
  EXPECT_FALSE(keyring.RemoveImportedAccount(hd->address));
}

TEST(FilecoinKeyringTest, DecodeImportPayloadRefusals) {
  std::vector<std::string> log;
  // The handler must be a plain function pointer, so the lambda cannot capture `log` and reaches
  // it through this static.
  static std::vector<std::string>* g_log;
  g_log = &log;
  logging::SetLogMessageHandler(
      [](logging::LogSeverity, const char*, int, const std::string& m) {
        g_log->push_back(m);
        // True marks the message as handled and keeps it from being printed as well.
        return true;
      });
  const int saved = logging::GetVlogLevel();
  // VLOG(1) is silent at lower levels, and `diagnosed` would then stay false.
  logging::SetVlogLevel(1);
  SecureByteVector key;
  int32_t protocol = 0;
  // The order of rows matters at the end: the last one succeeds and leaves the 31-byte key that is
  // checked after the loop. "AAAA" decodes to three zero bytes and still passes, because decoding
  // does not judge the key length.
  const struct {
    std::string payload;
    bool ok;
    int32_t protocol;
  } kCases[] = {
      {"", false, 0},
      {"abc", false, 0},
      {"zz", false, 0},
      {HexText("[1,2]"), false, 0},
      {HexText("not json: secretsecret"), false, 0},
      {HexText(R"({"Type":"BLS","PrivateKey":"AAAA"})"), false, 0},
      {HexText(R"({"Type":"bls","PrivateKey":""})"), false, 0},
      {HexText(R"({"Type":"bls","PrivateKey":"A==="})"), false, 0},
      {HexText(R"({"Type":"bls","PrivateKey":"AAAA"})"), true, 3},
      // 31 bytes decode; the import then refuses them.
      {HexText(R"({"Type":"secp256k1","PrivateKey":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="})"),
       true, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(FilecoinKeyring::DecodeImportPayload(c.payload, &key, &protocol), c.ok);
    // A refused payload leaves `protocol` as the previous row set it, so it is compared only on
    // success.
    if (c.ok) {
      EXPECT_EQ(protocol, c.protocol);
    }
  }
  EXPECT_EQ(key.size(), 31u);
  FilecoinKeyring keyring(Seed(), "f");
  EXPECT_EQ(keyring.ImportAccount(key).error(), ImportAccountError::kInvalidKey);
  bool diagnosed = false;
  for (const auto& line : log) {
    EXPECT_EQ(line.find("secretsecret"), std::string::npos);
    // Looks for the hex form too, since logging the raw payload would reveal the text in that
    // form.
    EXPECT_EQ(line.find(HexText("secret")), std::string::npos);
    diagnosed |= line.find("Invalid payload, could not parse JSON") != std::string::npos;
  }
  // Without this the two searches above would also pass on an empty log.
  EXPECT_TRUE(diagnosed);
  // `log` is local, so the handler must be gone before the test returns, or a later message would
  // be written through a dangling pointer.
  logging::SetVlogLevel(saved);
  logging::SetLogMessageHandler(nullptr);
}

// A BLS key of bytes 01..20 (little-endian value 0x201f...0201).
std::vector<uint8_t> BlsKey() {
  // The last byte is the most significant: 0x20 is below the 0x73 that tops the group order, so
  // the key is in range.
  std::vector<uint8_t> key;
  for (uint8_t i = 1; i <= 32; ++i) key.push_back(i);
  return key;
}

TEST(FilecoinKeyringTest, BlsImportExportAndRemoval) {
  FilecoinKeyring main(Seed(), "f");
  const std::string address = main.ImportFilecoinBLSAccount(BlsKey()).value_or("");
  EXPECT_EQ(address,
            "f3xdz2nqpdohj33oq2atts6p5lt3qe7hsxeom4643depowai2fsys6wrh6waw53cvitp2k"
            "lg67tbm575idqxaa");
  // 48 key bytes and 4 checksum bytes are 416 bits, or 84 base32 characters, after the
  // two-character prefix.
  EXPECT_EQ(address.size(), 86u);
  EXPECT_TRUE(FilAddress::IsValidAddress(address));
  // The same key again is refused; the testnet keyring gives a t3 address.
  EXPECT_EQ(main.ImportFilecoinBLSAccount(BlsKey()).error(), ImportAccountError::kDuplicate);
  FilecoinKeyring test(Seed(), "t");
  // The payload is the same public key, so the text after the protocol digit starts with the same
  // 'x' as on mainnet.
  EXPECT_EQ(test.ImportFilecoinBLSAccount(BlsKey()).value_or("").substr(0, 3), "t3x");

  // Export gives the "bls" type and the key back, protocol 3.
  const SecureString exported = main.EncodePrivateKeyForExport(address);
  EXPECT_EQ(exported.view(),
            HexText(R"({"Type":"bls","PrivateKey":"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA="})"));
  SecureByteVector key;
  int32_t protocol = 0;
  ASSERT_TRUE(FilecoinKeyring::DecodeImportPayload(exported.view(), &key, &protocol));
  EXPECT_EQ(protocol, 3);
  EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), BlsKey());

  // Imported secp256k1 accounts come first, then BLS ones in address order.
  const std::string secp = main.ImportAccount(std::vector<uint8_t>(32, 7)).value_or("");
  std::vector<uint8_t> other = BlsKey();
  // Changing the lowest byte from 1 to 2 gives another valid key.
  other[0] = 2;
  const std::string second = main.ImportFilecoinBLSAccount(other).value_or("");
  ASSERT_FALSE(second.empty());
  // The map sorts by address text, which has no relation to the order of import; min and max spare
  // the test from knowing which comes first.
  std::vector<std::string> expected = {secp, std::min(address, second),
                                       std::max(address, second)};
  EXPECT_EQ(main.GetImportedAccounts(), expected);
  const std::string hd = main.AddNewHDAccount()->address;
  EXPECT_FALSE(main.RemoveImportedAccount(hd));
  EXPECT_TRUE(main.RemoveImportedAccount(address));
  EXPECT_FALSE(main.RemoveImportedAccount(address));
  EXPECT_EQ(main.EncodePrivateKeyForExport(address).view(), "");
  EXPECT_EQ(main.GetImportedAccounts(), (std::vector<std::string>{secp, second}));
  // The key can come back after its removal.
  EXPECT_EQ(main.ImportFilecoinBLSAccount(BlsKey()).value_or(""), address);
}

TEST(FilecoinKeyringTest, BlsImportRefusals) {
  FilecoinKeyring keyring(Seed(), "f");
  // r in little-endian order, and r - 1 (accepted).
  std::vector<uint8_t> order = *HexStringToBytes(
      "01000000fffffffffe5bfeff02a4bd5305d8a10908d83933487d9d2953a7ed73");
  // The first two rows stop at the length test; the others have the right length and are refused
  // through the public key derived from them.
  const struct {
    const char* what;
    std::vector<uint8_t> key;
  } kRefused[] = {
      {"31 bytes", std::vector<uint8_t>(31, 1)},
      {"33 bytes", std::vector<uint8_t>(33, 1)},
      {"the group order", order},
      {"all 0xff", std::vector<uint8_t>(32, 0xff)},
      // Its public key is the point at infinity: anyone could sign for it.
      {"zero", std::vector<uint8_t>(32, 0)},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keyring.ImportFilecoinBLSAccount(c.key).error(), ImportAccountError::kInvalidKey);
  }
  EXPECT_TRUE(keyring.GetImportedAccounts().empty());
  // Byte 0 is the least significant, so turning 0x01 into 0x00 subtracts one and gives the largest
  // key in range.
  order[0] = 0;
  EXPECT_EQ(keyring.ImportFilecoinBLSAccount(order).value_or("").substr(0, 2), "f3");
}

TEST(FilecoinKeyringTest, SignsWithBlsAccounts) {
  FilecoinKeyring keyring(Seed(), "t");
  const std::string address = keyring.ImportFilecoinBLSAccount(BlsKey()).value_or("");
  const FilTransaction tx(3, "100", "200", 1000, "999",
                          FilAddress::FromAddress(address), "12345");
  auto signed_json = keyring.SignTransaction(address, &tx);
  ASSERT_TRUE(signed_json);
  auto value = FilTransaction::SignedTxToValue(*signed_json);
  ASSERT_TRUE(value && value->is_dict());
  // Signature types are numbered apart from address protocols: BLS is type 2 here although its
  // address digit is 3.
  EXPECT_EQ(*value->GetDict().FindIntByDottedPath("Signature.Type"), 2);
  const std::string* data = value->GetDict().FindStringByDottedPath("Signature.Data");
  ASSERT_TRUE(data);
  // A BLS signature has 96 bytes, and 96 / 3 * 4 = 128 with no padding.
  EXPECT_EQ(data->size(), 128u);
  // The same signature as the signer gives for the message and key.
  const auto message = tx.GetMessageToSign(FilAddress::FromAddress(address));
  ASSERT_TRUE(message);
  // BLS signing is deterministic, so the two texts can be compared directly. False selects
  // testnet, matching the "t" keyring.
  EXPECT_EQ(*data, SignFilecoinMessage(false, *message, BlsKey()));
  // A BLS address the keyring does not hold has no key.
  FilecoinKeyring other(Seed(), "t");
  EXPECT_FALSE(other.SignTransaction(address, &tx));
}

}  // namespace
}  // namespace talvex_wallet
