#include "components/talvex_wallet/browser/fil_transaction.h"

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/filecoin_keyring.h"
#include "components/talvex_wallet/browser/filecoin_message_signer.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

constexpr char kZeroF1[] = "f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa";

TEST(FilecoinMessageTest, CborEncodingAndCid) {
  const std::string message = std::string(R"({"From":")") + kZeroF1 +
                              R"(","To":")" + kZeroF1 +
                              R"(","Nonce":1,"Value":"1000","Method":0,"Params":"",)"
                              R"("GasLimit":1000,"GasFeeCap":"0","GasPremium":"256","Version":0})";
  auto encoded = EncodeFilecoinMessage(true, message);
  ASSERT_TRUE(encoded);
  const std::string address = "5501" + std::string(40, '0');
  EXPECT_EQ(HexEncodeLower(*encoded),
            "8a00" + address + address + "01430003e81903e840430001000040");
  const std::vector<uint8_t> cid = FilecoinMessageCid(*encoded);
  ASSERT_EQ(cid.size(), 38u);
  EXPECT_EQ(HexEncodeLower(std::span(cid).first(6)), "0171a0e40220");
  // The testnet reading refuses f addresses; arrays of nine values work.
  EXPECT_FALSE(EncodeFilecoinMessage(false, message));
  const std::string array = std::string("[\"") + kZeroF1 + "\",\"" + kZeroF1 +
                            R"(",1,"1000",0,"",1000,"0","256"])";
  EXPECT_EQ(EncodeFilecoinMessage(true, array), encoded);

  const char* kBad[] = {
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xb","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":-1,"Value":"1","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1.5","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":"1","Value":"1","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"","Method":0,"Params":"","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1","Method":0,"Params":"!!","GasLimit":1,"GasFeeCap":"0","GasPremium":"0"})",
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","Nonce":1,"Value":"1","Method":0,"Params":"","GasFeeCap":"0","GasPremium":"0"})",
      "[1,2,3]", "3", "",
  };
  for (const char* bad : kBad) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(EncodeFilecoinMessage(true, bad));
  }
}

TEST(FilecoinMessageTest, AmountsAndIdAddresses) {
  // Negative amounts carry the sign byte 01; ID addresses are LEB128.
  const std::string message =
      R"({"From":"f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa","To":"f0300",)"
      R"("Nonce":0,"Value":"-1","Method":3844450837,"Params":"AQI=",)"
      R"("GasLimit":18446744073709551615,"GasFeeCap":"-0","GasPremium":"0"})";
  auto encoded = EncodeFilecoinMessage(true, message);
  ASSERT_TRUE(encoded);
  const std::string hex = HexEncodeLower(*encoded);
  EXPECT_EQ(hex.substr(0, 12), "8a004300ac02");  // f0300: 00 ac 02.
  EXPECT_NE(hex.find("420101"), std::string::npos);
  EXPECT_NE(hex.find("1bffffffffffffffff"), std::string::npos);
  EXPECT_NE(hex.find("40401ae525aa15" "420102"), std::string::npos);
}

class FilTransactionTest : public testing::Test {
 protected:
  FilTransaction MakeTx(FilAddress to, std::optional<uint64_t> nonce = 5) {
    return FilTransaction(nonce, "100", "200", -3, "999", std::move(to), "12345");
  }
  const FilAddress to_ = FilAddress::FromAddress(kZeroF1);
};

TEST_F(FilTransactionTest, ValueFormRoundTrip) {
  const FilTransaction tx = MakeTx(to_);
  auto back = FilTransaction::FromValue(tx.ToValue());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToValue(), tx.ToValue());
  EXPECT_EQ(*tx.ToValue().FindString("MaxFee"), "999");
  base::Value::Dict bad = tx.ToValue();
  bad.Set("GasLimit", "");
  EXPECT_FALSE(FilTransaction::FromValue(bad));
  bad = tx.ToValue();
  bad.Set("Nonce", "x");
  EXPECT_FALSE(FilTransaction::FromValue(bad));
  bad = tx.ToValue();
  bad.Set("To", "not an address");
  auto lenient = FilTransaction::FromValue(bad);
  ASSERT_TRUE(lenient);
  EXPECT_TRUE(lenient->to().IsEmpty());
  bad = tx.ToValue();
  bad.Remove("Value");
  EXPECT_FALSE(FilTransaction::FromValue(bad));
}

TEST_F(FilTransactionTest, MessageToSign) {
  const FilAddress from = FilAddress::FromAddress(kZeroF1);
  auto message = MakeTx(to_, std::nullopt).GetMessageToSign(from);
  ASSERT_TRUE(message);
  EXPECT_NE(message->find(R"("Nonce":0)"), std::string::npos);
  EXPECT_NE(message->find(R"("GasLimit":-3)"), std::string::npos);
  EXPECT_NE(message->find(R"("Method":0)"), std::string::npos);
  EXPECT_EQ(message->find("MaxFee"), std::string::npos);
  const FilAddress delegated = FilAddress::FromFEVMAddress(
      true, "0x52963ef50e27e06d72d59fcb4f3c2a687be3cfef");
  auto to_contract = MakeTx(delegated).GetMessageToSign(from);
  EXPECT_NE(to_contract->find(R"("Method":3844450837)"), std::string::npos);
}

TEST_F(FilTransactionTest, SignedBySecp256k1Key) {
  FilecoinKeyring keyring(std::vector<uint8_t>(64, 9), "t");
  const std::string address = keyring.AddNewHDAccount()->address;
  const FilTransaction tx = MakeTx(FilAddress::FromAddress(address));
  // The gas limit of a signed message is unsigned: a negative one fails.
  EXPECT_FALSE(keyring.SignTransaction(address, &tx));
  const FilTransaction good(7, "100", "200", 1000, "999",
                            FilAddress::FromAddress(address), "12345");
  auto signed_json = keyring.SignTransaction(address, &good);
  ASSERT_TRUE(signed_json);
  EXPECT_EQ(signed_json->find("MaxFee"), std::string::npos);
  auto value = FilTransaction::SignedTxToValue(*signed_json);
  ASSERT_TRUE(value && value->is_dict());
  EXPECT_EQ(*value->GetDict().FindIntByDottedPath("Signature.Type"), 1);
  EXPECT_EQ(*value->GetDict().FindStringByDottedPath("Message.Nonce"), "7");
  const std::string* data = value->GetDict().FindStringByDottedPath("Signature.Data");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 88u);

  // The signature recovers the sender's key over BLAKE2b-256 of the CID.
  auto message = good.GetMessageToSign(FilAddress::FromAddress(address));
  auto encoded = EncodeFilecoinMessage(false, *message);
  ASSERT_TRUE(encoded);
  const auto digest = Blake2bHash(FilecoinMessageCid(*encoded), 32);
  const auto signature = base::Base64Decode(*data);
  ASSERT_EQ(signature->size(), 65u);
  auto recovered = HDKey::RecoverCompact(
      PublicKeyForm::kUncompressed, digest,
      std::span(*signature).first(64), (*signature)[64]);
  ASSERT_TRUE(recovered);
  EXPECT_EQ(FilAddress::FromUncompressedPublicKey(
                *recovered, FilAddressProtocol::kSecp256k1, "t")
                .EncodeAsString(),
            address);

  EXPECT_FALSE(keyring.SignTransaction(address, nullptr));
  EXPECT_FALSE(keyring.SignTransaction("t1bad", &good));
  EXPECT_FALSE(keyring.SignTransaction(kZeroF1, &good));
  // BLS senders are not signed here.
  EXPECT_EQ(SignFilecoinMessage(false, R"({"From":"t3abc"})",
                                std::vector<uint8_t>(32, 1)),
            "");
}

}  // namespace
}  // namespace talvex_wallet
