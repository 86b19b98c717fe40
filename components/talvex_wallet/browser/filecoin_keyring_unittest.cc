#include "components/talvex_wallet/browser/filecoin_keyring.h"

#include "base/logging.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

constexpr char kSeed[] =
    "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc19a5ac40b"
    "389cd370d086206dec8aa6c43daea6690f20ad3d8d48b2d2ce9e38e4";

std::vector<uint8_t> Seed() { return *HexStringToBytes(kSeed); }

std::string HexText(std::string_view text) {
  return HexEncodeLower(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(FilecoinKeyringTest, AccountsAndAddresses) {
  FilecoinKeyring main(Seed(), "f");
  FilecoinKeyring test(Seed(), "t");
  auto account = main.AddNewHDAccount();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->address.size(), 41u);
  EXPECT_EQ(account->address.substr(0, 2), "f1");
  EXPECT_TRUE(FilAddress::IsValidAddress(account->address));
  // m/44'/461'/0'/0/0 by hand.
  auto master = HDKey::GenerateFromSeed(Seed());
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
  ASSERT_TRUE(FilecoinKeyring::DecodeImportPayload(
      keyring.EncodePrivateKeyForExport(hd->address).view(), &key, &protocol));
  EXPECT_EQ(protocol, 1);
  EXPECT_EQ(key, keyring.GetHDKeyFromAddress(hd->address)->GetPrivateKeyBytes());

  std::vector<uint8_t> imported(32, 0x21);
  const std::string address = keyring.ImportAccount(imported);
  ASSERT_FALSE(address.empty());
  EXPECT_EQ(address.substr(0, 2), "t1");
  const std::string exported(keyring.EncodePrivateKeyForExport(address).view());
  EXPECT_EQ(exported, HexText(R"({"Type":"secp256k1","PrivateKey":"ISEhISEhISEhISEhISEhISEhISEhISEhISEhISEhISE="})"));
  ASSERT_TRUE(FilecoinKeyring::DecodeImportPayload(exported, &key, &protocol));
  EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), imported);
  EXPECT_EQ(keyring.EncodePrivateKeyForExport("t3abc").view(), "");
  EXPECT_EQ(keyring.EncodePrivateKeyForExport("x").view(), "");
  EXPECT_TRUE(keyring.RemoveImportedAccount(address));
  EXPECT_FALSE(keyring.RemoveImportedAccount(hd->address));
}

TEST(FilecoinKeyringTest, DecodeImportPayloadRefusals) {
  std::vector<std::string> log;
  static std::vector<std::string>* g_log;
  g_log = &log;
  logging::SetLogMessageHandler(
      [](logging::LogSeverity, const char*, int, const std::string& m) {
        g_log->push_back(m);
        return true;
      });
  const int saved = logging::GetVlogLevel();
  logging::SetVlogLevel(1);
  SecureByteVector key;
  int32_t protocol = 0;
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
    if (c.ok) {
      EXPECT_EQ(protocol, c.protocol);
    }
  }
  EXPECT_EQ(key.size(), 31u);
  FilecoinKeyring keyring(Seed(), "f");
  EXPECT_EQ(keyring.ImportAccount(key), "");
  bool diagnosed = false;
  for (const auto& line : log) {
    EXPECT_EQ(line.find("secretsecret"), std::string::npos);
    EXPECT_EQ(line.find(HexText("secret")), std::string::npos);
    diagnosed |= line.find("Invalid payload, could not parse JSON") != std::string::npos;
  }
  EXPECT_TRUE(diagnosed);
  logging::SetVlogLevel(saved);
  logging::SetLogMessageHandler(nullptr);
}

}  // namespace
}  // namespace talvex_wallet
